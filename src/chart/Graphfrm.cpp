/*
 * Shows one stock's price chart in its own window: a picture widget, a panel of indicator check
 * boxes, zoom and tool buttons, a scroll bar, and a five-part status bar that reads out the point
 * under the mouse. TGraphChart does the computing. This form turns its draw lists into m_image,
 * either by a full redraw on a fresh image or by painting one layer over the current one. The
 * chart is built once, on the first show, and nothing draws before that (m_built). The chart's
 * files stay open only while the window is active, and OpenGraphForm keeps one window per caption.
 */
#include "chart/Graphfrm.h"

#include "chart/Overlayfrm.h"
#include "frame/ModalUi.h"
#include "frame/Pictures.h"
#include "frame/PrinterUi.h"
#include "frame/StatusFrm.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The picture area: shows the chart image and hands the mouse to the form.
class TGraphImage : public QWidget
{
public:
    // The picture widget is a child of the form and hands back to it every mouse and resize event,
    // and reads the image from it. Mouse tracking is off, so moves arrive only while a button is
    // held.
    explicit TGraphImage(TGraphForm *form) : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("Image1"));
        setMouseTracking(false);
        setMinimumSize(1, 1);
    }

protected:
    // Draws the form's current image unscaled at the top left; before the first drawing the image
    // is null and the widget stays blank.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_form->m_image.isNull())
            p.drawImage(0, 0, m_form->m_image);
    }
    // Every size change, including those during the first layout, goes to the form, which ignores
    // it until the chart is built.
    void resizeEvent(QResizeEvent *) override { m_form->imageResized(); }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_form->Image1MouseDown(e->button(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_form->Image1MouseMove(e->buttons(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_form->Image1MouseUp(e->button(), e->position().toPoint());
    }

private:
    TGraphForm *m_form;
};

namespace {

// Every chart form alive: the constructor appends it and the destructor removes it. QPointer
// entries turn null when a form is deleted, and the destructor drops those too. OpenGraphForm
// searches this list when the window list has no match.
QList<QPointer<TGraphForm>> g_openCharts;

// An auto-raised tool button that shows only a standard style icon, with its text given as the
// tooltip.
QToolButton *glyphButton(QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

// The window title is also the key OpenGraphForm looks charts up by. For example, name "Sample"
// and symbol "SMP" give "Sample (SMP) - Graph", so two charts with the same name and symbol share
// one window.
QString TGraphForm::captionFor(const QString &symbol, const QString &name)
{
    return name + QStringLiteral(" (") + symbol + QStringLiteral(") - Graph");
}

// Only lays the widgets out and connects them; no file is opened and no chart is built until the
// first show. Qt::Window makes the form a separate top-level window that is deleted with its
// owner, and WA_DeleteOnClose deletes it when it closes.
TGraphForm::TGraphForm(const QString &symbol, const QString &name, QWidget *owner,
                       const TTextMetrics *metrics)
    : QWidget(owner, Qt::Window), m_symbol(symbol), m_name(name), m_chart(metrics)
{
    setObjectName(QStringLiteral("GraphForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(captionFor(symbol, name));
    resize(640, 480);

    Image1 = new TGraphImage(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(74);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));

    auto *bevel = new QFrame(Panel1);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    Std1 = checkBox(bevel, "Std1", QStringLiteral("Std #1"));
    std2 = checkBox(bevel, "std2", QStringLiteral("Std #2"));
    Moving = checkBox(bevel, "Moving", QStringLiteral("Moving Average"));
    BoughtSold = checkBox(bevel, "BoughtSold", QStringLiteral("Bought Sold"));
    HighLow = checkBox(bevel, "HighLow", QStringLiteral("High/Low"));
    Highest = checkBox(bevel, "Highest", QStringLiteral("Highest/Lowest"));
    auto *grid = new QGridLayout(bevel);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(0);
    grid->addWidget(Std1, 0, 0);
    grid->addWidget(std2, 1, 0);
    grid->addWidget(Moving, 0, 1);
    grid->addWidget(BoughtSold, 1, 1);
    grid->addWidget(HighLow, 0, 2);
    grid->addWidget(Highest, 1, 2);

    ZoomOutBtn = glyphButton(Panel1, "ZoomOutBtn", QStringLiteral("Zoom Out"), QStyle::SP_ArrowDown);
    ZoomInBtn = glyphButton(Panel1, "ZoomInBtn", QStringLiteral("Zoom In"), QStyle::SP_ArrowUp);
    CopyBtn = glyphButton(Panel1, "CopyBtn", QStringLiteral("Copy Image"), QStyle::SP_FileDialogContentsView);
    DefaultBtn =
        glyphButton(Panel1, "DefaultBtn", QStringLiteral("Default Layout"), QStyle::SP_BrowserReload);
    OverlayBtn =
        glyphButton(Panel1, "OverlayBtn", QStringLiteral("Overlay Stock"), QStyle::SP_FileDialogDetailedView);
    MaxBtn =
        glyphButton(Panel1, "MaxBtn", QStringLiteral("Max Record Display"), QStyle::SP_TitleBarMaxButton);
    PrintBtn = glyphButton(Panel1, "PrintBtn", QStringLiteral("Print"), QStyle::SP_DialogSaveButton);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"),
                              Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumHeight(36);

    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(bevel);
    for (QToolButton *b : {ZoomOutBtn, ZoomInBtn, CopyBtn, DefaultBtn, OverlayBtn, MaxBtn, PrintBtn})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(BitBtn1);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 2, 2);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(ScrollBar1);
    panelLayout->addLayout(row);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const QStringList texts{QStringLiteral("Date:"), QStringLiteral("High:"), QStringLiteral("Low:"),
                            QStringLiteral("Close:"), QStringLiteral("Volume:")};
    // The four price panels keep at least 120 pixels and do not stretch; the volume panel starts
    // at 50 and takes all remaining width (stretch 1).
    for (int i = 0; i < 5; ++i) {
        Panels[i] = new QLabel(texts[i], StatusBar1);
        Panels[i]->setMinimumWidth(i < 4 ? 120 : 50);
        StatusBar1->addWidget(Panels[i], i < 4 ? 0 : 1);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar1);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TGraphForm::ScrollBar1Change);
    connect(ZoomInBtn, &QToolButton::clicked, this, &TGraphForm::ZoomInBtnClick);
    connect(ZoomOutBtn, &QToolButton::clicked, this, &TGraphForm::ZoomOutBtnClick);
    connect(MaxBtn, &QToolButton::clicked, this, &TGraphForm::MaxBtnClick);
    connect(DefaultBtn, &QToolButton::clicked, this, &TGraphForm::DefaultBtnClick);
    connect(OverlayBtn, &QToolButton::clicked, this, &TGraphForm::OverlayBtnClick);
    connect(CopyBtn, &QToolButton::clicked, this, &TGraphForm::CopyBtnClick);
    connect(PrintBtn, &QToolButton::clicked, this, &TGraphForm::PrintBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    // Each indicator check box adds its layer on top of the current picture when switched on.
    // Switching one off needs a full redraw, since a painted layer cannot be taken off alone.
    connect(Moving, &QCheckBox::toggled, this,
            [this](bool on) { indicatorToggled(on, &TGraphChart::MovingAverages); });
    connect(Highest, &QCheckBox::toggled, this,
            [this](bool on) { indicatorToggled(on, &TGraphChart::HighestLowest); });
    connect(BoughtSold, &QCheckBox::toggled, this,
            [this](bool on) { indicatorToggled(on, &TGraphChart::Markers); });
    // Std #1 and Std #2 paint their band over the picture only once the chart is built. When
    // switched off, or before building, they go to FullDrawing, which itself does nothing before
    // building.
    connect(Std1, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_built)
            paintOver(m_chart.Band(1));
        else
            FullDrawing();
    });
    connect(std2, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_built)
            paintOver(m_chart.Band(2));
        else
            FullDrawing();
    });
    // High/Low changes the base drawing, so either state redraws in full. clicked, unlike toggled,
    // is not sent by setChecked, so restoring the saved options does not redraw.
    connect(HighLow, &QCheckBox::clicked, this, &TGraphForm::FullDrawing);

    g_openCharts.append(this);
}

// Drops the form from the window list and from g_openCharts, along with any entries whose forms
// are already gone.
TGraphForm::~TGraphForm()
{
    WindowListRemove(this);
    g_openCharts.removeAll(this);
    g_openCharts.removeAll(nullptr);
}

// Collects what the check boxes ask the chart to draw; bought/sold points count only while their
// box is enabled, which buildChart ties to a current portfolio file.
TChartShow TGraphForm::shown() const
{
    TChartShow s;
    s.HighLow = HighLow->isChecked();
    s.MovingAverage = Moving->isChecked();
    s.HighestLowest = Highest->isChecked();
    s.Std1 = Std1->isChecked();
    s.Std2 = std2->isChecked();
    s.BoughtSold = BoughtSold->isChecked() && BoughtSold->isEnabled();
    return s;
}

// Each show, first or after hiding, puts the form back in the window list and reopens the chart
// files that hideEvent closed.
void TGraphForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WindowListAdd(this);
    m_chart.OpenFiles();
    // Restoring a minimised chart, or showing a hidden one, shows it again:
    // the zoom, the overlay and the check boxes the user set stay.
    if (!m_built)
        buildChart();
}

// Runs once, from the first show, behind a status window with a moving animation. Order matters
// here: the saved size is applied and the layout activated before Build, so the chart is laid out
// for the picture's final width and height. m_built is set only afterwards, because every drawing
// and mouse handler returns early until then.
void TGraphForm::buildChart()
{
    TStatusTalk talk(this, kAppTitle, QStringLiteral("Please Wait, Creating Graph"));
    if (talk.form())
        talk.form()->setAnimationActive(true);
    const TGraphSettings g = GetGraphSettings();
    if (!g.DontRememberSize) {
        // A size saved by another screen, or damaged, must still give a
        // window that fits and can be used.
        QSize size(g.Width, g.Height);
        // For example, a saved 100x50 becomes 320x240, and a saved 4000x3000 on a 1920x1040
        // available area becomes 1920x1040.
        size = size.expandedTo(QSize(320, 240));
        if (const QScreen *screen = this->screen())
            size = size.boundedTo(screen->availableGeometry().size());
        resize(size);
    }
    // With the boxes' signals blocked, setting them from the saved options calls none of the
    // toggle handlers; the single FullDrawing at the end draws everything they ask for.
    const QSignalBlocker b1(Std1), b2(std2), b3(Moving), b4(BoughtSold), b5(HighLow), b6(Highest);
    Std1->setChecked(g.Options & goStdDev1);
    std2->setChecked(g.Options & goStdDev2);
    Moving->setChecked(g.Options & goMovingAverages);
    BoughtSold->setChecked(g.Options & goBuySellPoints);
    HighLow->setChecked(g.Options & goHighLow);
    Highest->setChecked(g.Options & goHighestLowest);
    // The box is disabled while no portfolio file is set, and shown() then leaves the bought/sold
    // points out.
    BoughtSold->setEnabled(!CurrentPortfolio.FileName.isEmpty());
    if (layout())
        layout()->activate();
    m_chart.Build(m_symbol, m_name, Image1->width(), Image1->height());
    m_built = true;
    syncScrollBar();
    ZoomInBtn->setEnabled(true);
    ZoomOutBtn->setEnabled(true);
    FullDrawing();
}

// A hidden or minimised chart holds no files and leaves the window list; showEvent reverses both.
void TGraphForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_chart.CloseFiles();
    WindowListRemove(this);
}

// Saves the window size unless the user chose not to remember it. Widget sizes are ints and the
// setting holds 16 bits, so a width of 70000 is stored as 65535.
void TGraphForm::closeEvent(QCloseEvent *event)
{
    TGraphSettings g = GetGraphSettings();
    if (!g.DontRememberSize) {
        g.Width = uint16_t(std::clamp(width(), 0, 65535));
        g.Height = uint16_t(std::clamp(height(), 0, 65535));
        SetGraphSettings(g);
    }
    m_chart.CloseFiles();
    WindowListRemove(this);
    event->accept();
}

void TGraphForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_built)
        return;
    // The files are open only while the window is active, so a purge or an
    // edit elsewhere is never hidden from the chart.
    if (isActiveWindow()) {
        // The view is copied before reopening. A changed start, end or count after OpenFiles shows
        // that the history changed meanwhile, and calls for a full redraw. An unchanged view keeps
        // the current picture, including any cursor line or zoom rectangle.
        const TGraphView before = m_chart.view();
        m_chart.OpenFiles();
        const TGraphView &now = m_chart.view();
        if (now.Start != before.Start || now.End != before.End || now.N != before.N)
            FullDrawing();
    } else
        m_chart.CloseFiles();
}

// Called for every resize of the picture widget. Before the chart is built, Build takes the size
// itself instead.
void TGraphForm::imageResized()
{
    if (!m_built)
        return;
    m_chart.Relayout(Image1->width(), Image1->height());
    FullDrawing();
}

// Starts a fresh image, draws every layer shown() asks for into it, resyncs the scroll bar and
// repaints. m_cursorX goes to -1 because the fresh image carries no cursor line. Otherwise a later
// eraseCursor would paint one onto the new picture.
void TGraphForm::FullDrawing()
{
    if (!m_built)
        return;
    // The picture has the screen's pixels, not the layout's: on a scaled
    // desktop lines and texts are drawn sharp rather than enlarged. The
    // layout stays in logical pixels; the painter scales it.
    m_image = ChartPaper(Image1->size(), Image1->devicePixelRatioF());
    PaintDrawList(m_image, m_chart.Draw(shown()), m_chart.settings().FontName);
    // Reopening the files may have started a fresh view (the history changed).
    syncScrollBar();
    m_cursorX = -1;
    Image1->update();
}

// Adds a draw list to the current image without clearing it. The cursor line and zoom rectangle
// are taken off again by painting the same list a second time. Nothing happens while no image has
// been drawn.
void TGraphForm::paintOver(const TDrawList &list)
{
    if (m_image.isNull())
        return;
    PaintDrawList(m_image, list, m_chart.settings().FontName);
    Image1->update();
}

// layer is a TGraphChart member that returns one layer's draw list. When checked, that layer is
// painted over the picture, or an empty list when the chart has no records. Unchecked, or for the
// bought/sold layer while its box is disabled, the whole chart is redrawn.
void TGraphForm::indicatorToggled(bool checked, TDrawList (TGraphChart::*layer)())
{
    if (!m_built)
        return;
    if (checked && !(layer == &TGraphChart::Markers && !BoughtSold->isEnabled()))
        paintOver(m_chart.HasRecords() ? (m_chart.*layer)() : TDrawList{});
    else
        FullDrawing();
}

void TGraphForm::syncScrollBar()
{
    const TScrollBarState &s = m_chart.scrollBar();
    // Blocked so that a position set here does not come back through valueChanged as a user
    // scroll, which would call ScrollTo and redraw again. A disabled bar keeps its old range and
    // position.
    const QSignalBlocker block(ScrollBar1);
    ScrollBar1->setEnabled(s.Enabled);
    if (s.Enabled) {
        ScrollBar1->setRange(s.Min, s.Max);
        ScrollBar1->setSingleStep(s.SmallChange);
        ScrollBar1->setPageStep(s.LargeChange);
        ScrollBar1->setValue(s.Position);
    }
}

void TGraphForm::ScrollBar1Change(int position)
{
    // Each position change, from dragging the thumb or from the arrows, moves the chart's view and
    // redraws it in full.
    m_chart.ScrollTo(position);
    FullDrawing();
}

void TGraphForm::enableZoomInWhenPossible()
{
    // Only ever enables the button, once the view's N is at least 15: 15 - 10 = 5 passes, 14 - 10
    // = 4 does not. Below that the button keeps whatever state it had.
    if (m_chart.view().N - 10 >= 5)
        ZoomInBtn->setEnabled(true);
}

void TGraphForm::ZoomInBtnClick()
{
    // A refused zoom turns this button off and leaves the picture as it is; a successful one
    // re-enables zoom out.
    if (!m_chart.ZoomIn()) {
        ZoomInBtn->setEnabled(false);
        return;
    }
    ZoomOutBtn->setEnabled(true);
    syncScrollBar();
    FullDrawing();
}

void TGraphForm::ZoomOutBtnClick()
{
    // A refused zoom out turns its button off; a successful one may re-enable zoom in, depending
    // on the view's new N.
    if (!m_chart.ZoomOut()) {
        ZoomOutBtn->setEnabled(false);
        return;
    }
    enableZoomInWhenPossible();
    syncScrollBar();
    FullDrawing();
}

void TGraphForm::MaxBtnClick()
{
    // After ShowMaximum the zoom out button stays off until a zoom in or a drag zoom turns it back
    // on.
    m_chart.ShowMaximum();
    ZoomOutBtn->setEnabled(false);
    enableZoomInWhenPossible();
    syncScrollBar();
    FullDrawing();
}

void TGraphForm::DefaultBtnClick()
{
    // Resetting leaves the zoom out button as it was; only zoom in may be re-enabled.
    m_chart.ResetToDefault();
    enableZoomInWhenPossible();
    syncScrollBar();
    FullDrawing();
}

void TGraphForm::OverlayBtnClick()
{
    // Any result changes the overlay: accepting sets the chosen stock, and cancelling removes an
    // overlay already shown. The dialog's symbol and name are read before it is deleted, and the
    // chart is redrawn either way.
    auto *dialog = new TOverlayForm(this);
    const int result = ExecModal(dialog);
    if (result == QDialog::Accepted)
        m_chart.SetOverlay(dialog->symbol(), dialog->name());
    else
        m_chart.ClearOverlay();
    delete dialog;
    FullDrawing();
}

void TGraphForm::CopyBtnClick()
{
    // Copies the picture as last drawn, including any cursor line or zoom rectangle, at the pixel
    // density it was drawn with.
    QApplication::clipboard()->setImage(m_image);
}

void TGraphForm::PrintBtnClick()
{
    // Uses the program's shared printer and sets one copy each time, with Selection preselected as
    // the range. Nothing is printed when the dialog is cancelled or the printer cannot be opened.
    QPrinter *printer = AppPrinter();
    printer->setCopyCount(1);
    auto *dialog = new QPrintDialog(printer, this);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, true);
    dialog->setPrintRange(QAbstractPrintDialog::Selection);
    const int result = ExecModal(dialog);
    delete dialog;
    if (result != QDialog::Accepted)
        return;
    printer->setDocName(kAppTitle);
    // grab() takes the whole form, buttons and status bar included, not only the chart picture.
    const QPixmap client = grab();
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // The client area, as large as the page allows, keeping its shape, centred.
    painter.drawPixmap(FitCentred(client.size(), QRectF(painter.viewport())), client, QRectF(client.rect()));
    painter.end();
}

// ---- mouse ------------------------------------------------------------------

QStringList TGraphForm::panelTexts() const
{
    QStringList out;
    for (QLabel *l : Panels)
        out << l->text();
    return out;
}

// When the chart has no reading for x, the status panels keep their previous texts.
void TGraphForm::readOut(int x)
{
    TReadOut r;
    if (!m_chart.ReadOut(x, r))
        return;
    Panels[0]->setText(r.Date);
    Panels[1]->setText(r.High);
    Panels[2]->setText(r.Low);
    Panels[3]->setText(r.Close);
    Panels[4]->setText(r.Volume);
}

// Takes the cursor line off by painting it again at the x where it was drawn, then forgets it.
// Without a drawn line it does nothing.
void TGraphForm::eraseCursor()
{
    if (m_cursorX < 0)
        return;
    paintOver(m_chart.CursorLine(m_cursorX));
    m_cursorX = -1;
}

// Every press first removes an earlier cursor line and forgets the anchor. Only a left press right
// of the chart's left margin, with records present, starts a drag. Anchor and corner both take the
// press point, the panels show the reading at that x, and a cursor line is drawn there.
void TGraphForm::Image1MouseDown(Qt::MouseButton button, QPoint pos)
{
    if (!m_built)
        return;
    eraseCursor();
    m_hasAnchor = false;
    if (button != Qt::LeftButton || pos.x() <= m_chart.view().Layout.LeftMargin || !m_chart.HasRecords())
        return;
    m_hasAnchor = true;
    m_anchor = m_corner = pos;
    readOut(pos.x());
    paintOver(m_chart.CursorLine(pos.x()));
    m_cursorX = pos.x();
}

void TGraphForm::Image1MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    const int margin = m_chart.view().Layout.LeftMargin;
    // Moves count only with the left button held after a valid press, and with both the anchor and
    // the pointer right of the margin.
    if (!m_built || !(buttons & Qt::LeftButton) || !m_hasAnchor || pos.x() <= margin ||
        m_anchor.x() <= margin)
        return;
    m_dragging = true;
    eraseCursor();
    // On the first move the corner is still on the anchor, so there is no rectangle to take off.
    // On later moves the previous rectangle is painted again to remove it before the new one is
    // drawn.
    if (m_corner.x() != m_anchor.x() && m_corner.y() != m_anchor.y())
        paintOver(m_chart.ZoomRect(m_anchor, m_corner));
    paintOver(m_chart.ZoomRect(m_anchor, pos));
    readOut(pos.x());
    m_corner = pos;
}

void TGraphForm::Image1MouseUp(Qt::MouseButton, QPoint)
{
    // A press without a move zooms nothing and leaves the cursor line standing.
    if (!m_dragging)
        return;
    if (m_corner.x() != m_anchor.x() && m_corner.y() != m_anchor.y())
        paintOver(m_chart.ZoomRect(m_anchor, m_corner));
    m_dragging = false;
    // The range is given in x alone, so the rectangle's height plays no part. If ZoomToRange
    // refuses, the picture stays, with the rectangle already removed. Zoom out is enabled after
    // any drag.
    if (m_chart.ZoomToRange(m_anchor.x(), m_corner.x())) {
        syncScrollBar();
        FullDrawing();
    }
    ZoomOutBtn->setEnabled(true);
}

// ---------------------------------------------------------------------------

TGraphForm *OpenGraphForm(QWidget *owner, const QString &symbol, const QString &name)
{
    // The caption is looked up first in the window list and then among g_openCharts. A new form is
    // made only when neither has a match, and either way the form goes to BringWindowForward.
    const QString caption = TGraphForm::captionFor(symbol, name);
    TGraphForm *form = qobject_cast<TGraphForm *>(WindowListFind(caption));
    if (!form) {
        // Without a window list (tests, early start) the open charts are
        // still one per caption.
        for (const QPointer<TGraphForm> &open : g_openCharts)
            if (open && open->windowTitle() == caption) {
                form = open;
                break;
            }
    }
    if (!form)
        form = new TGraphForm(symbol, name, owner);
    BringWindowForward(form);
    return form;
}
