/*
 * Runs the watch screening and shows its results in a read-only memo with a button row and a
 * two-panel status bar. RunBtnClick clears the memo, writes a title and an empty line, then calls
 * RunWatch. It passes a TRunWatchSink that writes progress into the panels and appends each
 * passing pair through addLine. m_targets keeps one name and symbol per memo block, so a
 * double-click (eventFilter, then LineAction) opens the right summary. m_running blocks a second
 * run and line actions while a run is going, and UpdateButtons keeps the buttons in step with it.
 */
#include "screening/runwatchfrm.h"

#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/PrinterUi.h"
#include "records/StdUnitLookups.h"
#include "frame/WindowListFrm.h"
#include "screening/WatchRun.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

// The one shared window, created by ShowRunWatchForm; the destructor clears it only when it still
// points at that window.
TRunWatchForm *RunWatchForm = nullptr;

namespace {

QColor toQColor(uint32_t c)
{
    // Colours arrive as 0x00BBGGRR with red in the low byte: 0x000080FF gives red 255, green 128,
    // blue 0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPushButton *makeButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(75, 25);
    return b;
}

} // namespace

// Shows what the run reports. The status bar is repainted at most about 20
// times a second so that a long run spends its time screening; the last
// state is always shown.
class TRunWatchSink : public TWatchRunSink
{
public:
    explicit TRunWatchSink(TRunWatchForm &form) : m_form(form) { m_clock.start(); }

    void status(const QString &security, const QString &function) override
    {
        m_form.m_panel[0]->setText(security);
        m_form.m_panel[1]->setText(function);
        // RunWatch runs without returning to the event loop, so the bar is painted at once with
        // repaint(). The 50 ms clock limits that, and the final empty status is always painted so
        // stale names do not stay up.
        if (m_clock.elapsed() >= 50 || (security.isEmpty() && function.isEmpty())) {
            m_form.StatusBar1->repaint();
            m_clock.restart();
        }
    }
    void passLine(const TWatchPass &pass) override
    {
        const QString name = pass.Entry.Name.text();
        const QString symbol = pass.Entry.FileName.text();
        // The name and symbol are stored beside the line, so a double-click never has to split the
        // displayed text.
        m_form.addLine(ResultLineText(name, symbol, pass.Description), pass.Color, {name, symbol});
    }
    void openStockForm(const TListRecord &entry) override { m_form.openSummary(SummaryRequestFor(entry)); }
    void openGraph(const TListRecord &entry) override
    {
        m_form.openGraph(entry.Name.text(), entry.FileName.text());
    }
    void error(const QString &text) override { ShowError(text); }

private:
    TRunWatchForm &m_form;
    QElapsedTimer m_clock;
};

TRunWatchForm::TRunWatchForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("RunWatchForm"));
    setWindowTitle(QStringLiteral("Run Watch"));
    resize(485, 263);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setUndoRedoEnabled(false);
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    // The filter is on the viewport because the mouse events go there, not to the QTextEdit
    // itself.
    Memo1->viewport()->installEventFilter(this);
    Memo1->document()->setDefaultFont(small);

    auto *panel = new QWidget(this);
    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(6, 4, 6, 4);
    PrintBtn = makeButton(panel, QStringLiteral("&Print"), "PrintBtn");
    CopyBtn = makeButton(panel, QStringLiteral("&Copy"), "CopyBtn");
    RunBtn = makeButton(panel, QStringLiteral("&Run"), "RunBtn");
    CloseBtn = makeButton(panel, QStringLiteral("Close"), "CloseBtn");
    buttons->addWidget(PrintBtn);
    buttons->addWidget(CopyBtn);
    buttons->addStretch(1);
    buttons->addWidget(RunBtn);
    buttons->addWidget(CloseBtn);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 0 shows the security, panel 1 the function.
    m_panel[0] = new QLabel(StatusBar1);
    m_panel[0]->setFixedWidth(240);
    m_panel[1] = new QLabel(StatusBar1);
    m_panel[1]->setMinimumWidth(50);
    StatusBar1->addWidget(m_panel[0]);
    StatusBar1->addWidget(m_panel[1], 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Memo1, 1);
    layout->addWidget(panel);
    layout->addWidget(StatusBar1);

    connect(RunBtn, &QPushButton::clicked, this, &TRunWatchForm::RunBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TRunWatchForm::PrintBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TRunWatchForm::CopyBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::hide);
    UpdateButtons();
}

TRunWatchForm::~TRunWatchForm()
{
    WindowListRemove(this);
    if (RunWatchForm == this)
        RunWatchForm = nullptr;
}

QString TRunWatchForm::statusPanelText(int panel) const
{
    // Any panel number other than 0 reads panel 1.
    return m_panel[panel == 0 ? 0 : 1]->text();
}

void TRunWatchForm::UpdateButtons()
{
    const bool idle = !m_running;
    // Run needs Scan.dat to hold a function; Print and Copy need text in the memo; none of them
    // work during a run.
    RunBtn->setEnabled(idle && HasWatchFunctions());
    const bool lines = !Memo1->document()->isEmpty();
    PrintBtn->setEnabled(idle && lines);
    CopyBtn->setEnabled(idle && lines);
}

void TRunWatchForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WindowListAdd(this);
    UpdateButtons();
}

void TRunWatchForm::hideEvent(QHideEvent *event)
{
    WindowListRemove(this);
    UpdateButtons();
    QWidget::hideEvent(event);
}

void TRunWatchForm::addLine(const QString &text, uint32_t color, const TLineTarget &target)
{
    // Each line is a new block at the end, so a block's number equals its index in m_targets: the
    // title is block 0, the empty line block 1, and the first result block 2.
    m_cursor.movePosition(QTextCursor::End);
    m_cursor.insertBlock();
    QTextCharFormat format;
    // Black lines take the memo's own text colour (black again on paper).
    if ((color & 0x00FFFFFFu) != 0)
        format.setForeground(toQColor(color));
    format.setFontPointSize(8);
    // Inserted as plain text: names may hold "&" or "<".
    m_cursor.insertText(text, format);
    // This push must follow every insertBlock, or double-clicks would open the security of a
    // neighbouring line.
    m_targets.push_back(target);
}

void TRunWatchForm::RunBtnClick()
{
    if (m_running)
        return;
    m_running = true;
    UpdateButtons();

    // The old text and its targets go together before a fresh cursor is taken on the emptied
    // document.
    Memo1->clear();
    m_targets.clear();
    QTextDocument *doc = Memo1->document();
    m_cursor = QTextCursor(doc);
    m_cursor.beginEditBlock();
    QTextCursor &cursor = m_cursor;
    QTextBlockFormat block;
    const qreal dpi = Memo1->logicalDpiX();
    // Tab stops at 165 and 220 points are turned into device pixels: at 96 dpi they fall at 220
    // and about 293 pixels. Later blocks inherit this format through insertBlock, so every result
    // line shares the columns.
    block.setTabPositions({QTextOption::Tab(165.0 * dpi / 72.0, QTextOption::LeftTab),
                           QTextOption::Tab(220.0 * dpi / 72.0, QTextOption::LeftTab)});
    cursor.setBlockFormat(block);
    QTextCharFormat title;
    title.setFontPointSize(24);
    cursor.insertText(QStringLiteral("Watch Results"), title);
    QTextCharFormat normal;
    normal.setFontPointSize(8);
    cursor.insertBlock(block, normal);
    // The title and the empty line get empty targets, which LineAction ignores.
    m_targets.resize(2);

    // Whatever way the run ends, the text is laid out and the buttons work again.
    const auto finish = qScopeGuard([this] {
        m_cursor.endEditBlock();
        m_running = false;
        UpdateButtons();
    });
    TRunWatchSink sink(*this);
    const TWatchRunResult result = RunWatch(sink, SharedWatchList());
    // A run with no passing pair and no error still leaves one line. Its colour 0 takes the memo's
    // own text colour, and its empty target makes double-clicks ignore it.
    if (!result.stopped && result.lines == 0)
        addLine(kNoPassText, 0, {});
}

bool TRunWatchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier) {
            // The whole line under the pointer is selected and shown before the action, so the
            // user sees which line opened.
            QTextCursor cursor = Memo1->cursorForPosition(mouse->position().toPoint());
            cursor.select(QTextCursor::BlockUnderCursor);
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            Memo1->setTextCursor(cursor);
            LineAction(cursor.block().blockNumber());
            // Consuming the event keeps QTextEdit from replacing the line selection with its own
            // word selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TRunWatchForm::LineAction(int line)
{
    if (m_running || line < 0)
        return;
    QString name, symbol;
    if (size_t(line) < m_targets.size()) {
        // What the run stored for the line, so that a name holding a tab still
        // opens the right security; "Watch Results" and the empty line have none.
        name = m_targets[size_t(line)].name;
        symbol = m_targets[size_t(line)].symbol;
        if (symbol.isEmpty())
            return;
    } else if (!ParseResultLine(Memo1->document()->findBlockByNumber(line).text(), name, symbol)) {
        return;
    }
    openSummary(SummaryRequestFor(name, symbol, SharedWatchList()));
}

void TRunWatchForm::openSummary(const TSummaryRequest &request)
{
    // A window already listed under the summary caption is brought forward instead of opening a
    // second one.
    if (QWidget *open = WindowListFind(request.Caption)) {
        BringWindowForward(open);
        return;
    }
    OpenWatchSummary(request);
}

void TRunWatchForm::openGraph(const QString &name, const QString &symbol)
{
    // Same rule for charts, keyed by the graph caption.
    if (QWidget *open = WindowListFind(GraphCaption(name, symbol))) {
        BringWindowForward(open);
        return;
    }
    OpenWatchGraph(name, symbol);
}

void TRunWatchForm::PrintBtnClick()
{
    QPrinter *printer = AppPrinter();
    QPrintDialog dialog(printer, this);
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    printer->setDocName(kAppTitle);
    Memo1->document()->print(printer);
    // The document prints without a word when the printer cannot start (a PDF
    // file that cannot be written, a printer gone); the user is told instead of
    // waiting for pages that never come.
    if (printer->printerState() == QPrinter::Error) {
        // When printing to a file, the message names the file; otherwise it names the printer.
        const QString target =
            printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName();
        ShowError(QStringLiteral("Error, Could Not Print To ") + target);
    }
}

void TRunWatchForm::CopyBtnClick()
{
    // The clipboard takes ownership of the data. HTML keeps the line colours and the title size,
    // and the plain text serves targets that do not read HTML.
    auto *data = new QMimeData;
    data->setHtml(Memo1->document()->toHtml());
    data->setText(Memo1->document()->toPlainText());
    QApplication::clipboard()->setMimeData(data);
    QTextCursor cursor = Memo1->textCursor();
    // Only the selection is dropped; the copy already holds the whole document, not just the
    // selection.
    cursor.clearSelection();
    Memo1->setTextCursor(cursor);
}

TRunWatchForm *ShowRunWatchForm(QWidget *owner)
{
    if (!RunWatchForm) {
        // A start from a data run names no owner; the main window still owns
        // the window so that it is released when the program ends.
        if (!owner) {
            // The first QMainWindow among the top-level widgets becomes the owner; if there is
            // none, the window has no parent.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMainWindow *>(w)) {
                    owner = w;
                    break;
                }
            }
        }
        // Created once; later calls only show and raise the same window.
        RunWatchForm = new TRunWatchForm(owner);
    }
    RunWatchForm->show();
    RunWatchForm->raise();
    return RunWatchForm;
}

void StartWatchRun(QWidget *owner)
{
    // The run finishes before this returns; if one is already going, RunBtnClick returns at once.
    ShowRunWatchForm(owner)->RunBtnClick();
}
