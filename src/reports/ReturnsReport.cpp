#include "reports/ReturnsReport.h"

#include "portfolio/ReturnsChart.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPage.h"

#include <QFont>
#include <QPainter>
#include <array>

using namespace ReportLayout;

namespace {

constexpr uint32_t kRed = 0x0000FF;
// The security at the left margin, then the right edges of the seven figures.
constexpr double kSecurityX = 0.55;
constexpr std::array<double, 7> kRightEdges{2.05, 2.95, 3.85, 4.75, 5.85, 6.95, 7.95};
constexpr std::array<double, 7> kRules{1.35, 2.1, 3.0, 3.9, 4.8, 5.9, 7.0};

void heading(TReportPage &page, const TReturnsReport &report)
{
    page.SetFont(10, kBlack, false);
    PrintedLine(page, report.Subject);
    page.NewLine();
    PageLine(page, QStringLiteral("From %1 To %2").arg(report.From, report.To));
    page.NewLine();
    page.NewLine();
    // The table's lines are as high as its smaller face: the band and its
    // rules are drawn once that face is set.
    page.SetFont(8, kBlack, true);
    Shade(page, 0.5, 8);
    Pen(page);
    page.HorizontalRule(true, 8, 0.5);
    page.HorizontalRule(false, 8, 0.5);
    Rules(page, {0.5, 8});
    for (const double x : kRules)
        page.VerticalRule(x);
    const QStringList headers = ReturnsHeaders();
    page.TextLeft(headers[0], kSecurityX);
    for (int i = 0; i < 7; ++i)
        page.TextRight(headers[i + 1], kRightEdges[size_t(i)]);
    page.SetFont(8, kBlack, false);
}

void row(TReportPage &page, const QVector<TReturnsCell> &cells, bool bold)
{
    Pen(page);
    Rules(page, {0.5, 8});
    for (const double x : kRules)
        page.VerticalRule(x);
    page.SetFont(8, kBlack, bold);
    page.TextLeft(cells[0].Text, kSecurityX);
    for (int i = 0; i < 7; ++i) {
        const TReturnsCell &c = cells[i + 1];
        page.SetFont(8, c.Negative ? kRed : kBlack, bold);
        page.TextRight(c.Text, kRightEdges[size_t(i)]);
    }
    page.SetFont(8, kBlack, false);
}

} // namespace

void WriteReturnsReport(TReportPage &page, const TReturnsReport &report)
{
    heading(page, report);
    const auto again = [&] { heading(page, report); };
    for (const TReturnFigures &f : report.Returns.Securities) {
        NextLine(page, again);
        row(page, ReturnsRowCells(f), false);
    }
    NextLine(page, again);
    Shade(page, 0.5, 8);
    Pen(page);
    page.HorizontalRule(true, 8, 0.5);
    page.HorizontalRule(false, 8, 0.5);
    row(page, ReturnsRowCells(report.Returns.Total), true);
    page.SetFont(10, kBlack, false);

    page.NewLine();
    page.NewLine();
    const QVector<TReturnsPoint> points = report.Returns.Chart;
    page.Picture(0.5, 8, kReturnsChartLines, [points](QPainter &painter, const QSizeF &size) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPixelSize(12);
        PaintReturnsChart(painter, LayoutReturnsChart(points, size, font), font);
    });
    // The current line ends on the picture's last line, so a picture that
    // ends at the foot of a page leaves no empty page behind it.
    for (int i = 1; i < kReturnsChartLines; ++i)
        page.NewLine();
}
