/*
 * Shows a portfolio's returns over a chosen period in one top-level window: a grid per security
 * with a bold last row, a chart of the same figures and a note line. The constructor reads the
 * portfolio's input once, applies the since-first-trade preset and computes. Later period edits
 * only recompute from that stored input, while Reload rereads it. Recompute fills the grid, passes
 * the chart points to the chart view and gathers notes, and Copy, Print and Preview all reuse the
 * last computed m_returns. A module-level guarded pointer keeps at most one such window, and an
 * activation that follows a deactivation rereads the files.
 */
#include "reports/ReturnsFrm.h"

#include "frame/Clock.h"
#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/Pictures.h"
#include "frame/PrinterUi.h"
#include "frame/StdUnitDates.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"
#include "portfolio/ReturnsChart.h"
#include "reports/ReportOpenersUi.h"
#include "reports/ReturnsReport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Guarded pointer to the single open window; it turns null by itself when the window is deleted,
// which WA_DeleteOnClose does on close.
QPointer<TReturnsForm> g_window;

// Chart text is 90% of the widget's font but never under 7 points: a 10-point font gives 9, and a
// 7.5-point font gives 6.75, which is raised to 7.
QFont chartFont(const QWidget *w)
{
    QFont font = w->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.9));
    return font;
}

} // namespace

// ---- chart ------------------------------------------------------------------

TReturnsChartView::TReturnsChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReturnsChart"));
    setMinimumSize(320, 180);
}

// Stores a copy of the points and schedules a repaint; nothing is laid out until the next paint or
// picture call.
void TReturnsChartView::setPoints(const QVector<TReturnsPoint> &points)
{
    m_points = points;
    update();
}

// Off-screen copy for the clipboard, drawn with the same layout and paint calls as paintEvent, so
// the image matches the widget at the requested logical size.
QImage TReturnsChartView::picture(const QSize &size, qreal pixelRatio) const
{
    QImage image = ChartPaper(size, pixelRatio);
    QPainter painter(&image);
    const QFont font = chartFont(this);
    PaintReturnsChart(painter, LayoutReturnsChart(m_points, QSizeF(size), font), font);
    return image;
}

void TReturnsChartView::paintEvent(QPaintEvent *)
{
    // Painted straight onto the widget: Qt hands the painter the screen's
    // pixel ratio, so lines and texts are sharp at any desktop scale. The
    // chart keeps its own white paper under a dark desktop scheme.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFont font = chartFont(this);
    PaintReturnsChart(painter, LayoutReturnsChart(m_points, QSizeF(size()), font), font);
}

// ---- window -----------------------------------------------------------------

TReturnsForm::TReturnsForm(const QString &portfolioFileName, const QString &portfolioName, QWidget *parent)
    : QWidget(parent, Qt::Window), m_fileName(portfolioFileName), m_name(portfolioName)
{
    setObjectName(QStringLiteral("ReturnsForm"));
    setWindowTitle(QStringLiteral("Portfolio Returns"));
    // Closing deletes the window, which in turn nulls g_window.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    PortfolioLabel = new QLabel(QStringLiteral("Portfolio: ") + portfolioName, this);
    PortfolioLabel->setObjectName(QStringLiteral("PortfolioLabel"));
    layout->addWidget(PortfolioLabel);

    auto *period = new QHBoxLayout;
    auto *fromLabel = new QLabel(QStringLiteral("&From:"), this);
    FromDate = new TDateBox(this, QStringLiteral("FromBtn"));
    FromDate->setObjectName(QStringLiteral("FromDate"));
    fromLabel->setBuddy(FromDate->edit());
    auto *toLabel = new QLabel(QStringLiteral("&To:"), this);
    ToDate = new TDateBox(this, QStringLiteral("ToBtn"));
    ToDate->setObjectName(QStringLiteral("ToDate"));
    toLabel->setBuddy(ToDate->edit());
    auto *presetLabel = new QLabel(QStringLiteral("P&eriod:"), this);
    PresetBox = new QComboBox(this);
    PresetBox->setObjectName(QStringLiteral("PresetBox"));
    PresetBox->addItems(ReturnsPresetNames());
    presetLabel->setBuddy(PresetBox);
    for (QWidget *w : std::initializer_list<QWidget *>{fromLabel, FromDate, toLabel, ToDate, presetLabel, PresetBox})
        period->addWidget(w);
    period->addStretch(1);
    layout->addLayout(period);

    // The column count is taken from the header list itself, so the labels and the columns always
    // agree in number.
    ReturnsGrid = new QTableWidget(0, int(ReturnsHeaders().size()), this);
    ReturnsGrid->setObjectName(QStringLiteral("ReturnsGrid"));
    ReturnsGrid->setHorizontalHeaderLabels(ReturnsHeaders());
    ReturnsGrid->verticalHeader()->hide();
    ReturnsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReturnsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReturnsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ReturnsGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(ReturnsGrid, 3);

    ReturnsChart = new TReturnsChartView(this);
    layout->addWidget(ReturnsChart, 2);
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);

    auto *buttons = new QHBoxLayout;
    CopyBtn = new QPushButton(QStringLiteral("&Copy"), this);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    PreviewBtn = new QPushButton(QStringLiteral("Pre&view"), this);
    PreviewBtn->setObjectName(QStringLiteral("PreviewBtn"));
    CloseBtn = new QPushButton(QStringLiteral("C&lose"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addStretch(1);
    for (QPushButton *b : {CopyBtn, PrintBtn, PreviewBtn, CloseBtn})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(760, 560);

    // activated fires only when the user chooses an item, not on setCurrentIndex, which is why the
    // constructor calls PresetChanged itself further down.
    connect(PresetBox, &QComboBox::activated, this, &TReturnsForm::PresetChanged);
    for (TDateBox *box : {FromDate, ToDate}) {
        // Typed dates recompute once both boxes hold valid dates. m_settingDates mutes this while
        // PresetChanged sets both boxes, so a preset causes one recompute rather than one per box
        // with a half-updated period.
        connect(box, &TDateBox::textChanged, this, [this] {
            if (!m_settingDates && FromDate->date().isValid() && ToDate->date().isValid())
                Recompute();
        });
    }
    connect(CopyBtn, &QPushButton::clicked, this, &TReturnsForm::CopyBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TReturnsForm::PrintBtnClick);
    connect(PreviewBtn, &QPushButton::clicked, this, &TReturnsForm::PreviewBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);

    // The initial read sets m_read, so the first WindowActivate after show does not read the files
    // a second time.
    m_input = ReadReturnsInput(m_fileName);
    m_read = true;
    // The combo index is cast straight to the preset enum here and in PresetChanged, so the item
    // order of ReturnsPresetNames must follow TReturnsPreset.
    PresetBox->setCurrentIndex(int(TReturnsPreset::SinceFirstTrade));
    PresetChanged(PresetBox->currentIndex());
}

TReturnsForm::~TReturnsForm() = default;

// Rereads the input and recomputes for the dates already in the boxes, so the user's period is
// kept.
void TReturnsForm::Reload()
{
    m_input = ReadReturnsInput(m_fileName);
    m_read = true;
    Recompute();
}

void TReturnsForm::PresetChanged(int index)
{
    // -1 arrives when the combo has no current item; there is then no preset to apply.
    if (index < 0)
        return;
    // Presets are resolved against today's date and the first trade date of the input last read.
    const auto [from, to] = ReturnsPresetPeriod(TReturnsPreset(index), Clock::Today(), FirstTradeDate(m_input));
    m_settingDates = true;
    FromDate->setDate(from);
    ToDate->setDate(to);
    m_settingDates = false;
    Recompute();
}

void TReturnsForm::Recompute()
{
    const QDate from = FromDate->date(), to = ToDate->date();
    // If either box holds an unparsable date, the previous grid, chart and notes stay in place.
    if (!from.isValid() || !to.isValid())
        return;
    // Dates go to the computation in stored-text form. A reversed period is still computed and is
    // only flagged in the notes below.
    m_returns = ComputeReturns(m_input, DateToStoredText(from), DateToStoredText(to));
    fillGrid();
    ReturnsChart->setPoints(m_returns.Chart);
    QStringList notes;
    if (from > to)
        notes << QStringLiteral("The period ends before it starts.");
    if (m_returns.ValuedAtCost)
        notes << QStringLiteral("A security without a price on or before a day is valued at its cost.");
    if (!m_input.Unreadable->isEmpty())
        notes << QStringLiteral("Could Not Read: ") + m_input.Unreadable->join(QStringLiteral(", "));
    // An empty list clears the label, so notes from an earlier period do not linger.
    NoteLabel->setText(notes.join(QLatin1Char('\n')));
}

void TReturnsForm::fillGrid()
{
    // setRowCount trims or grows the grid to the new row count, and every cell then gets a fresh
    // item.
    const QList<QVector<TReturnsCell>> rows = ReturnsRows(m_returns);
    ReturnsGrid->setRowCount(int(rows.size()));
    QFont bold = ReturnsGrid->font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const TReturnsCell &cell = rows[r][c];
            auto *item = new QTableWidgetItem(cell.Text);
            // Security names in column 0 align left and figures align right.
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            // Red stays red; every other text keeps the palette's own colour,
            // so a dark desktop scheme stays readable.
            if (cell.Negative)
                item->setForeground(QColor(Qt::red));
            // The last row is set in bold to mark it apart as the total.
            if (r == rows.size() - 1)
                item->setFont(bold);
            ReturnsGrid->setItem(r, c, item);
        }
    }
}

// Reads back what the grid shows; a cell without an item gives an empty string.
QString TReturnsForm::cellText(int row, int column) const
{
    const QTableWidgetItem *item = ReturnsGrid->item(row, column);
    return item ? item->text() : QString();
}

bool TReturnsForm::cellRed(int row, int column) const
{
    const QTableWidgetItem *item = ReturnsGrid->item(row, column);
    // A foreground that was never set is a brush with style NoBrush, so only cells that fillGrid
    // painted red count. The style test keeps an unset brush's colour out of the comparison.
    return item && item->foreground().style() != Qt::NoBrush && item->foreground().color() == QColor(Qt::red);
}

void TReturnsForm::CopyBtnClick()
{
    // The clipboard takes ownership of the mime data, so it is not deleted here. A paste target
    // can pick plain text, HTML or the chart image.
    auto *data = new QMimeData;
    data->setText(ReturnsPlainText(m_returns));
    data->setHtml(ReturnsHtml(m_returns));
    // Rendered at the chart's current on-screen size and this window's pixel ratio, so the image
    // is as sharp as the display.
    data->setImageData(ReturnsChart->picture(ReturnsChart->size(), devicePixelRatioF()));
    QApplication::clipboard()->setMimeData(data);
}

void TReturnsForm::print(bool preview)
{
    // Preview skips the printer dialog; printing returns without output when that dialog is
    // cancelled.
    if (!preview) {
        QPrintDialog dialog(AppPrinter(), this);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return;
    }
    TReturnsReport report;
    // The subject repeats the window caption and the portfolio name. The dates use display form,
    // not the stored form passed to ComputeReturns.
    report.Subject = windowTitle() + QStringLiteral(": ") + m_name;
    report.From = DisplayDateText(FromDate->date());
    report.To = DisplayDateText(ToDate->date());
    // The last computed returns are printed without recomputing, so the page matches the grid on
    // screen.
    report.Returns = m_returns;
    RunReportPages(this, preview, [&report](TReportPage &page) { WriteReturnsReport(page, report); });
}

void TReturnsForm::PrintBtnClick()
{
    print(false);
}

void TReturnsForm::PreviewBtnClick()
{
    print(true);
}

bool TReturnsForm::event(QEvent *event)
{
    // The files may have changed while another window was in front.
    if (event->type() == QEvent::WindowActivate && isVisible() && !m_read)
        Reload();
    // Deactivation marks the read as stale so the next activation rereads. Reload sets m_read
    // again, so repeated activations with no deactivation between them read only once.
    if (event->type() == QEvent::WindowDeactivate)
        m_read = false;
    return QWidget::event(event);
}

void TReturnsForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is listed only while shown, because hideEvent removes it again; the list follows
    // visibility, not existence.
    WindowListAdd(this);
}

void TReturnsForm::hideEvent(QHideEvent *event)
{
    WindowListRemove(this);
    QWidget::hideEvent(event);
}

// Null when no returns window exists.
TReturnsForm *ReturnsWindow()
{
    return g_window.data();
}

void CloseReturnsWindow()
{
    // Deletes the open window directly rather than closing it; the pointer is cleared and the
    // window unlisted first.
    if (TReturnsForm *w = g_window.data()) {
        g_window = nullptr;
        WindowListRemove(w);
        delete w;
    }
}

// Only one window exists at a time: the same portfolio reuses and reloads it, and a different
// portfolio replaces it.
void OpenReturnsWindow(QWidget *owner)
{
    // The current portfolio passed its access check when it was chosen.
    if (CurrentPortfolio.FileName.isEmpty())
        return;
    // The file name is the key that tells whether the open window already shows this portfolio.
    const QString fileName = CurrentPortfolio.FileName.text();
    if (g_window && g_window->portfolioFileName() == fileName) {
        g_window->Reload();
        BringWindowForward(g_window);
        return;
    }
    CloseReturnsWindow();
    // owner becomes the Qt parent, so the window is also deleted along with its owner, while
    // Qt::Window keeps it a separate top-level window.
    auto *w = new TReturnsForm(fileName, CurrentPortfolio.Name.text(), owner);
    g_window = w;
    w->show();
}
