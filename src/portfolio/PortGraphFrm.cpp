/*
 * Shows one portfolio graph view as a bar chart in a modal dialog, ten bars to a page, and lets
 * the user page through it, open one year from the all-years view and go back, print it or copy
 * it. Build reads the portfolio files afresh, computes the view from m_kind and m_year, and resets
 * to page 0. drawPage then replaces the whole chart from m_view and m_page, so every change of
 * kind, year or page passes through one or both of these. ShowPortfolioGraph asks for the options
 * first and turns them into the view kind and flags the form is built with.
 */
#include "portfolio/PortGraphFrm.h"

#include "frame/Clock.h"
#include "frame/ModalUi.h"
#include "frame/NumberFormat.h"
#include "frame/Pictures.h"
#include "frame/PrinterUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnitDates.h"
#include "portfolio/PortGraphSetFrm.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFontInfo>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {
// A push button owned by parent, carrying the given object name.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
} // namespace

TPortGraphForm::TPortGraphForm(const QString &caption, const QString &portfolioFileName,
                               bool includeDividends, bool sellAll, TPortGraphViewKind kind, QWidget *parent)
    : QDialog(parent), m_caption(caption), m_fileName(portfolioFileName),
      m_includeDividends(includeDividends), m_sellAll(sellAll), m_kind(kind)
{
    setObjectName(QStringLiteral("PortGraphForm"));
    setWindowTitle(QStringLiteral("Portfoilio Graph"));
    setSizeGripEnabled(true);
    resize(640, 480);
    // The current-year view opens on the year of today's date; a double click on a bar in the
    // yearly view later replaces it with that bar's label.
    m_year = StoredYear(DateToStoredText(Clock::Today()));

    Chart1 = new QChartView(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    FooterLabel = new QLabel(this);
    FooterLabel->setObjectName(QStringLiteral("FooterLabel"));
    FooterLabel->setAlignment(Qt::AlignCenter);

    PrintBtn = button(QStringLiteral("&Print"), QStringLiteral("PrintBtn"), this);
    CopyBtn = button(QStringLiteral("C&opy"), QStringLiteral("CopyBtn"), this);
    ReturnBtn = button(QStringLiteral("&Return"), QStringLiteral("ReturnBtn"), this);
    PreviousBtn = button(QStringLiteral("&Previous"), QStringLiteral("PreviousBtn"), this);
    NextBtn = button(QStringLiteral("&Next"), QStringLiteral("NextBtn"), this);
    CloseBtn = button(QStringLiteral("Close"), QStringLiteral("CloseBtn"), this);
    // Return has a use only after a year has been opened; Previous and Next get their real state
    // from Build once the page count is known.
    ReturnBtn->setEnabled(false);
    PreviousBtn->setEnabled(false);
    NextBtn->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(PrintBtn);
    bar->addWidget(CopyBtn);
    bar->addWidget(ReturnBtn);
    bar->addStretch();
    bar->addWidget(PreviousBtn);
    bar->addWidget(NextBtn);
    bar->addWidget(CloseBtn);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Chart1, 1);
    main->addWidget(FooterLabel);
    main->addLayout(bar);

    connect(PrintBtn, &QPushButton::clicked, this, &TPortGraphForm::PrintBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TPortGraphForm::CopyBtnClick);
    connect(ReturnBtn, &QPushButton::clicked, this, &TPortGraphForm::ReturnBtnClick);
    connect(PreviousBtn, &QPushButton::clicked, this, &TPortGraphForm::PreviousBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TPortGraphForm::NextBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Build runs last, since it draws into Chart1 and sets the paging buttons, which must already
    // exist.
    Build();
}

void TPortGraphForm::Build()
{
    // Created before the files are read, so it lives across the reads and the computation and goes
    // when Build returns.
    TStatusTalk talk(this, QStringLiteral("The Quorvane"), QStringLiteral("Creating Graph, Please Wait"));
    // The files are read on every build, so opening a year or returning shows the files as they
    // are now.
    const TPortGraphInput input =
        ReadPortGraphInput(m_fileName, Clock::Today(), m_includeDividends, m_sellAll);
    m_view = BuildPortGraphView(input, m_kind, m_year, m_caption);
    // Every build starts on the first page; an empty view still has one page, so page(0) is always
    // valid here.
    m_page = 0;
    drawPage();
    PreviousBtn->setEnabled(false);
    // Next is enabled only with two or more pages, e.g. 23 bars give 3 pages.
    NextBtn->setEnabled(m_view.pageCount() >= 2);
}

void TPortGraphForm::drawPage()
{
    // A new QChart is built from scratch each time; the old one is deleted only after the view has
    // switched to the new one.
    const QVector<TPortGraphBar> bars = m_view.page(m_page);
    auto *chart = new QChart;
    // The title is rich text, so the heading is escaped before the line break joins it to the
    // second title.
    chart->setTitle(m_view.Heading.toHtmlEscaped() + QStringLiteral("<br>") + m_view.SecondTitle);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(16);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(Qt::blue);
    chart->legend()->hide();

    auto *set = new QBarSet(QStringLiteral("YearData"));
    set->setColor(Qt::red);
    set->setBorderColor(Qt::red);
    QStringList labels;
    // low and high start at 0, so the range always contains zero, even when every bar is positive
    // or every bar is negative.
    double low = 0;
    double high = 0;
    for (const TPortGraphBar &b : bars) {
        *set << b.Value;
        labels << b.Label;
        low = std::min(low, b.Value);
        high = std::max(high, b.Value);
    }
    auto *series = new QBarSeries;
    series->setName(QStringLiteral("YearData"));
    series->append(set);

    // Losses hang below a visible zero level: a flat blue band at 0 drawn
    // before the bars.
    if (low < 0) {
        auto *zero = new QLineSeries;
        zero->setName(QStringLiteral("ZeroLevel"));
        zero->append(-0.5, 0);
        // Category slots are centred on 0, 1, …, so for 4 bars the line runs from -0.5 to 3.5, the
        // full width of the category axis; the max with 1 keeps a nonzero span on an empty page.
        zero->append(std::max<qsizetype>(1, bars.size()) - 0.5, 0);
        QPen pen(Qt::blue);
        pen.setWidth(6);
        zero->setPen(pen);
        chart->addSeries(zero);
    }
    chart->addSeries(series);

    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setGridLineVisible(true);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    // The value axis carries its own labels: a value axis can only format
    // them printf-style, without thousands separators. Room is left above
    // (and below losses) for the value marks.
    const double margin = std::max(1.0, (high - low) * 0.1);
    // The margin is 10% of the span and at least 1: bars from -50 to 200 give 25, so the ticks
    // cover -75 to 225; all-zero bars still get 0 to 1.
    const QVector<double> ticks = PortGraphAxisTicks(low < 0 ? low - margin : 0, high + margin);
    auto *values = new QCategoryAxis;
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The axis starts a hair below the lowest tick, so that tick lies strictly above the start
    // value and gets its own label; ticks from -100 to 300 give a start of -100.0004.
    const double below = ticks.front() - (ticks.back() - ticks.front()) * 1e-6;
    values->setStartValue(below);
    for (const double t : ticks)
        values->append(PortGraphAxisText(t), t);
    // The range ends exactly on the top tick.
    values->setRange(below, ticks.back());
    values->setGridLineVisible(true);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);

    // Each bar is marked with its value just beyond its end, placed again
    // whenever the plot area moves.
    QVector<QGraphicsSimpleTextItem *> marks;
    // The marks are child items of the chart, so they are deleted along with it on the next
    // drawPage.
    for (const TPortGraphBar &b : bars) {
        auto *mark = new QGraphicsSimpleTextItem(PortGraphBarText(b.Value), chart);
        // The value is kept in item data slot 0, so placeMarks reads it from the item and needs no
        // copy of the bar list.
        mark->setData(0, b.Value);
        marks << mark;
    }
    // The pointers and the vector are captured by value; with chart as the connection context, the
    // connection ends when the chart is deleted.
    const auto placeMarks = [chart, series, marks]() {
        for (int i = 0; i < marks.size(); ++i) {
            const double v = marks[i]->data(0).toDouble();
            // Bar i sits at category i, so (i, v) maps to the top of a positive bar or the bottom
            // of a negative one; the mark is centred on the bar, 2 pixels beyond that end.
            const QPointF end = chart->mapToPosition(QPointF(i, v), series);
            const QRectF box = marks[i]->boundingRect();
            marks[i]->setPos(end.x() - box.width() / 2, v < 0 ? end.y() + 2 : end.y() - box.height() - 2);
        }
    };
    connect(chart, &QChart::plotAreaChanged, chart, placeMarks);
    // Each series other than the bars, which is the zero line when there is one, gets its own
    // hidden x axis over the category slots and shares the value axis, so it lines up with the
    // bars.
    for (QAbstractSeries *s : chart->series()) {
        if (s == series)
            continue;
        auto *x = new QValueAxis;
        x->setRange(-0.5, std::max<qsizetype>(1, bars.size()) - 0.5);
        x->setVisible(false);
        chart->addAxis(x, Qt::AlignTop);
        s->attachAxis(x);
        s->attachAxis(values);
    }
    // The index the bar set reports is the bar's position on the page shown, and BarDoubleClick
    // looks it up in that same page.
    connect(set, &QBarSet::doubleClicked, this, &TPortGraphForm::BarDoubleClick);

    QChart *old = Chart1->chart();
    Chart1->setChart(chart);
    // Deleted only after the view holds the new chart; on the first draw old is null and the
    // delete does nothing.
    delete old;
    FooterLabel->setText(m_view.Footer);
}

void TPortGraphForm::BarDoubleClick(int index)
{
    // index counts from the start of the current page, so the bars of that page are fetched, not
    // every bar of the view.
    const QVector<TPortGraphBar> bars = m_view.page(m_page);
    // In the yearly view a bar's label is its year and becomes m_year; in the current-year view
    // any double click goes back to all years; in the summary nothing happens.
    if (m_kind == TPortGraphViewKind::Yearly) {
        if (index < 0 || index >= bars.size())
            return;
        m_kind = TPortGraphViewKind::CurrentYear;
        m_year = bars[index].Label;
        ReturnBtn->setEnabled(true);
        Build();
    } else if (m_kind == TPortGraphViewKind::CurrentYear) {
        m_kind = TPortGraphViewKind::Yearly;
        ReturnBtn->setEnabled(false);
        Build();
    }
}

void TPortGraphForm::ReturnBtnClick()
{
    // m_year keeps the last opened year, but the yearly view does not use it.
    m_kind = TPortGraphViewKind::Yearly;
    ReturnBtn->setEnabled(false);
    Build();
}

void TPortGraphForm::NextBtnClick()
{
    // Does nothing on the last page; otherwise the button states are recomputed after the move.
    if (m_page + 1 >= m_view.pageCount())
        return;
    ++m_page;
    drawPage();
    PreviousBtn->setEnabled(true);
    // Next stays on while pages remain: with 3 pages, index 1 keeps it on and index 2 turns it
    // off.
    NextBtn->setEnabled(m_page < m_view.pageCount() - 1);
}

void TPortGraphForm::PreviousBtnClick()
{
    // Does nothing on the first page; Previous turns off again on reaching index 0.
    if (m_page <= 0)
        return;
    --m_page;
    drawPage();
    NextBtn->setEnabled(true);
    PreviousBtn->setEnabled(m_page >= 1);
}

// The result line belongs to the graph: it is drawn under the chart, in the
// label's font and centred, wherever the chart goes without its window.
static void drawFooter(QPainter &painter, const QRectF &strip, const QFont &font, const QString &text)
{
    // save and restore hand the caller back its own font and pen.
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(strip, Qt::AlignCenter, text);
    painter.restore();
}

int TPortGraphForm::footerHeight() const
{
    // The height of one text line in the label's font, plus 8 pixels of padding.
    return QFontMetrics(FooterLabel->font()).height() + 8;
}

QImage TPortGraphForm::chartImage() const
{
    const int footer = footerHeight();
    // The picture has the screen's pixels, as the chart on screen does, so a
    // copy from a scaled desktop is as sharp as the window.
    QImage image = ChartPaper(QSize(Chart1->width(), Chart1->height() + footer), devicePixelRatioF());
    QPainter painter(&image);
    Chart1->render(&painter);
    // The chart fills the top of the picture and the result line the strip below it, starting at
    // the chart's height.
    drawFooter(painter, QRectF(0, Chart1->height(), Chart1->width(), footer), FooterLabel->font(),
               FooterLabel->text());
    return image;
}

void TPortGraphForm::PrintBtnClick()
{
    QPrinter *printer = AppPrinter();
    QPrintDialog dialog(printer, this);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    printer->setDocName(QStringLiteral("The Quorvane"));
    QPainter painter;
    // Nothing is printed when the painter cannot begin on the printer.
    if (!painter.begin(printer))
        return;
    // The printable area in device pixels at the printer's resolution.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The window's picture, the chart over its result line, as large as the
    // printable area (less 5 pixels at the right and bottom) allows, scaled
    // alike both ways and centred: a chart stretched to the paper's shape
    // misleads the eye about the bars' proportions.
    QChart *chart = Chart1->chart();
    // The source is the chart's rectangle in its scene, so the chart is rendered rather than the
    // whole view widget.
    const QRectF source(chart->pos(), chart->size());
    const int footer = footerHeight();
    const QRectF target = FitCentred(QSizeF(source.width(), source.height() + footer),
                                     QRectF(0, 0, page.width() - 5, page.height() - 5));
    // One scale for both directions, taken from the widths: a 600-pixel chart in a 3000-pixel
    // target gives 5, which also sizes the footer strip.
    const double scale = target.width() / std::max(1.0, source.width());
    const QRectF chartTarget(target.topLeft(), source.size() * scale);
    Chart1->scene()->render(&painter, chartTarget, source, Qt::KeepAspectRatio);
    // The result line keeps its size relative to the chart.
    QFont footerFont = FooterLabel->font();
    // The footer font is scaled in pixels by the same factor, with a minimum of 1: a 13-pixel
    // label at scale 5 prints at 65 pixels.
    footerFont.setPixelSize(
        std::max(1, int(std::lround(QFontInfo(FooterLabel->font()).pixelSize() * scale))));
    drawFooter(painter, QRectF(target.left(), chartTarget.bottom(), target.width(), footer * scale),
               footerFont, FooterLabel->text());
    painter.end();
}

void TPortGraphForm::CopyBtnClick()
{
    // Puts the same picture chartImage builds, the chart over its result line, on the clipboard.
    QApplication::clipboard()->setImage(chartImage());
}

bool ShowPortfolioGraph(QWidget *owner, const QString &caption, const QString &portfolioFileName)
{
    TPortGraphSetForm options(owner);
    // Cancelling the options dialog shows no graph and returns false.
    if (ExecModal(&options) != QDialog::Accepted)
        return false;
    const TPortfolioGraphOptions o = options.options();
    // Any graph type other than summary and current year shows all years.
    const TPortGraphViewKind kind = o.GraphType == pgSummary       ? TPortGraphViewKind::Summary
                                    : o.GraphType == pgCurrentYear ? TPortGraphViewKind::CurrentYear
                                                                   : TPortGraphViewKind::Yearly;
    // The summary counts the shares still held at the latest close.
    const bool sellAll = kind == TPortGraphViewKind::Summary || (o.Options & pgSellAll);
    // The include-dividends bit of the option flags becomes the bool; any set bit there gives
    // true.
    TPortGraphForm graph(caption, portfolioFileName, o.Options & pgIncludeDividends, sellAll, kind, owner);
    // The graph dialog's result is ignored; true only means that the options were accepted.
    ExecModal(&graph);
    return true;
}
