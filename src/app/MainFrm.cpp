/*
 * The main window. Its constructor builds the menu bar, a two-panel status bar and a central area
 * that paints the background picture. It then loads that picture, takes the startup portfolio from
 * the configuration, and records duties for the first activation. Most menu items hand off to
 * functions of other subsystems and then refresh the item states that depend on files or on the
 * current portfolio. FormActivate runs each pending duty (the error-log question, opening the
 * startup portfolio) at most once, whether it is reached through an activation event or through
 * SplashClosed. Closing the window closes every other visible top-level window and ends the event
 * loop.
 */
#include "app/MainFrm.h"

#include "app/AboutFrm.h"
#include "app/Background.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "portfolio/PortfolioAccessUi.h"
#include "frame/PrinterUi.h"
#include "frame/StdUnit.h"
#include "frame/StdUnitShellUi.h"
#include "frame/InstalledCopies.h"
#include "frame/Stockcfg.h"
#include "app/SettingsFrm.h"
#include "frame/WindowListFrm.h"
#include "portfolio/PortfilioListFrm.h"
#include "portfolio/ReturnEstfrm.h"
#include "portfolio/commissionfrm.h"
#include "reports/ReturnsFrm.h"
#include "tools/Calendarfrm.h"
#include "screening/runwatchfrm.h"
#include "screening/scanfrm.h"
#include "securities/StockDataFrm.h"
#include "securities/SymbolListFrm.h"
#include "securities/purgefrm.h"
#include "transfer/dataconversionfrm.h"
#include "transfer/UpdatePricesFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

// The client area: paints the background picture tiled with one pixel of
// overlap, and nothing while the picture's file is gone.
class TBackgroundArea : public QWidget
{
public:
    explicit TBackgroundArea(TMainForm *form)
        : QWidget(form), m_form(form)
    {
        setObjectName(QStringLiteral("BackgroundArea"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The file is checked at each paint, so a picture whose file has been deleted stops being
        // drawn at the next repaint, even though m_background still holds the decoded image.
        if (m_form->m_backgroundPath.isEmpty() || !QFile::exists(m_form->m_backgroundPath))
            return;
        QPainter p(this);
        // Each origin from TileOrigins gets one full copy of the picture; the painter clips what
        // falls outside the widget.
        for (const QPoint &at : TileOrigins(m_form->m_background.size(), size()))
            p.drawImage(at, m_form->m_background);
    }

private:
    TMainForm *m_form;
};

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kAppTitle);
    resize(644, 480);
    // The central area must exist before LoadBackground below, which repaints it when present.
    setCentralWidget(new TBackgroundArea(this));
    buildMenus();

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(bar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(250);
    StatusPanel1 = new QLabel(bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(50);
    bar->addWidget(StatusPanel0);
    bar->addWidget(StatusPanel1);
    setStatusBar(bar);

    LoadBackground();
    bool openOnStartup = false;
    // The access check inside may clear the portfolio, and then hasPortfolio is false and nothing
    // is opened.
    const bool hasPortfolio = takeStartupPortfolio(&openOnStartup);
    PlaySoundFile(GetFiles().StartupSound, false);
    if (hasPortfolio)
        m_openPortfolioPending = openOnStartup;
    ShowCurrentPortfolio();
    // Viewing the current portfolio is offered only when one survived the access check.
    ViewPortfilio1->setEnabled(hasPortfolio);
    UpdateLogMenuStates();
    // Set last, so that whichever comes first, an activation event or SplashClosed, asks the
    // error-log question.
    m_firstActivationPending = true;
}

TMainForm::~TMainForm() = default;

QAction *TMainForm::addItem(QMenu *menu, const char *name, const QString &caption)
{
    // The object name is the member's own name, so the action can be looked up by the same name
    // the menu table uses.
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    PrinterSetup1 = addItem(File1, "PrinterSetup1", QStringLiteral("P&rinter Setup"));
    File1->addSeparator();
    ViewErrorLog1 = addItem(File1, "ViewErrorLog1", QStringLiteral("Err&or Log"));
    DeleteErrorLog1 = addItem(File1, "DeleteErrorLog1", QStringLiteral("&Delete Error Log"));
    File1->addSeparator();
    ViewLoadData1 = addItem(File1, "ViewLoadData1", QStringLiteral("S&ummary File"));
    DeleteSummaryFile1 = addItem(File1, "DeleteSummaryFile1", QStringLiteral("D&elete Summary File"));
    File1->addSeparator();
    Settings1 = addItem(File1, "Settings1", QStringLiteral("&Settings"));
    File1->addSeparator();
    Exit1 = addItem(File1, "Exit1", QStringLiteral("E&xit"));

    Tools1 = bar->addMenu(QStringLiteral("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    CommissionCalculator1 = addItem(Tools1, "CommissionCalculator1", QStringLiteral("&Commission Calculator"));
    ReturnEstimator1 = addItem(Tools1, "ReturnEstimator1", QStringLiteral("&Return Estimator"));
    Tools1->addSeparator();
    Calander1 = addItem(Tools1, "Calander1", QStringLiteral("C&alander"));
    Calculator1 = addItem(Tools1, "Calculator1", QStringLiteral("Ca&lculator"));
    NotePad1 = addItem(Tools1, "NotePad1", QStringLiteral("&Note Pad"));
    Tools1->addSeparator();
    Watch1 = addItem(Tools1, "Watch1", QStringLiteral("&Watch Data"));
    RunWatch1 = addItem(Tools1, "RunWatch1", QStringLiteral("R&un Watch"));
    Tools1->addSeparator();
    DataConversion1 = addItem(Tools1, "DataConversion1", QStringLiteral("&Data Conversion"));
    // After a price update the log and summary items are re-checked, because their enabled state
    // follows the files' existence.
    connect(addItem(Tools1, "UpdatePrices1", QStringLiteral("U&pdate Prices")), &QAction::triggered, this, [this] {
        ShowUpdatePrices(this);
        UpdateLogMenuStates();
    });

    Securities1 = bar->addMenu(QStringLiteral("&Securities"));
    Securities1->setObjectName(QStringLiteral("Securities1"));
    StockData1 = addItem(Securities1, "StockData1", QStringLiteral("View &Stock Data"));
    ViewPortfilio1 = addItem(Securities1, "ViewPortfilio1", QStringLiteral("&View Current Portfilio"));
    PortfolioReturns1 = addItem(Securities1, "PortfolioReturns1", QStringLiteral("Portfolio R&eturns"));
    Portfilio1 = addItem(Securities1, "Portfilio1", QStringLiteral("Select &Portfilios"));
    Symbols1 = addItem(Securities1, "Symbols1", QStringLiteral("View S&ymbols"));
    Securities1->addSeparator();
    PurgeData1 = addItem(Securities1, "PurgeData1", QStringLiteral("P&urge Data"));

    Window1 = bar->addMenu(QStringLiteral("&Window"));
    Window1->setObjectName(QStringLiteral("Window1"));
    List1 = addItem(Window1, "List1", QStringLiteral("&List"));

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Index1 = addItem(Help1, "Index1", QStringLiteral("&Index")); // no help viewer on this platform
    Help1->addSeparator();
    About1 = addItem(Help1, "About1", QStringLiteral("&About"));

    connect(PrinterSetup1, &QAction::triggered, this, &TMainForm::PrinterSetup1Click);
    connect(ViewErrorLog1, &QAction::triggered, this, &TMainForm::ViewErrorLog1Click);
    connect(DeleteErrorLog1, &QAction::triggered, this, &TMainForm::DeleteErrorLog1Click);
    connect(ViewLoadData1, &QAction::triggered, this, &TMainForm::ViewLoadData1Click);
    connect(DeleteSummaryFile1, &QAction::triggered, this, &TMainForm::DeleteSummaryFile1Click);
    // Exit goes through close(), so closeEvent's shutdown of the other windows runs for it too.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(Calculator1, &QAction::triggered, this, &TMainForm::Calculator1Click);
    connect(NotePad1, &QAction::triggered, this, &TMainForm::NotePad1Click);
    connect(ViewPortfilio1, &QAction::triggered, this, &TMainForm::ViewPortfilio1Click);
    connect(PortfolioReturns1, &QAction::triggered, this, &TMainForm::PortfolioReturns1Click);
    connect(Portfilio1, &QAction::triggered, this, [this] {
        // Only the status panel follows the choice; whether "&View Current
        // Portfilio" is offered is settled at start and by the settings.
        ShowPortfolioList(this);
        ShowCurrentPortfolio();
    });
    connect(CommissionCalculator1, &QAction::triggered, this, &TMainForm::CommissionCalculator1Click);
    connect(Symbols1, &QAction::triggered, this, &TMainForm::Symbols1Click);
    connect(StockData1, &QAction::triggered, this, [] {
        // When the stock data window does not exist, the item does nothing.
        if (!StockDataForm)
            return;
        StockDataForm->Refresh(); // picks up renames and a changed folder
        BringWindowForward(StockDataForm);
    });
    connect(PurgeData1, &QAction::triggered, this, [this] { PurgeData(this); });
    connect(List1, &QAction::triggered, this, &TMainForm::List1Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    connect(DataConversion1, &QAction::triggered, this, [this] {
        // The dialog lives on the stack for the modal run only; afterwards the log items are
        // re-checked from the files.
        TDataConversionform dialog(this);
        ExecModal(&dialog);
        UpdateLogMenuStates();
    });
    connect(ReturnEstimator1, &QAction::triggered, this, [this] { ShowReturnEstimator(this); });
    connect(Calander1, &QAction::triggered, this, [this] { ShowCalendar(this); });
    connect(Settings1, &QAction::triggered, this, [this] {
        // Only an accepted dialog reloads the background and the startup portfolio.
        if (RunSettingsDialog(this))
            SettingsAccepted();
    });
    connect(Watch1, &QAction::triggered, this, [this] {
        TScanForm form(this);
        ExecModal(&form);
    });
    connect(RunWatch1, &QAction::triggered, this, [this] { ShowRunWatchForm(this); });
}

void TMainForm::LoadBackground()
{
    m_background = QImage();
    // An installed program's own picture stands in until the workspace has one.
    m_backgroundPath = WithInstalledCopy(GetFiles().Background);
    TBackgroundLoad load = LoadBackgroundPicture(m_backgroundPath);
    // A load error is reported, but the window still takes whatever image the load returned,
    // possibly a null one, which paints nothing useful.
    if (!load.error.isEmpty())
        ShowError(load.error);
    m_background = load.image;
    // Schedules a repaint so the new picture shows without waiting for another paint event.
    if (centralWidget())
        centralWidget()->update();
}

bool TMainForm::takeStartupPortfolio(bool *openOnStartup)
{
    const TStartupPortfolio startup = GetStartupPortfolio();
    CurrentPortfolio = startup.Portfolio;
    // A portfolio counts as named by its file name alone; the display name plays no part.
    bool named = !startup.Portfolio.FileName.isEmpty();
    // A refused access check clears both file and name, so the status bar shows "No Portfolio" and
    // the portfolio items are disabled.
    if (!CurrentPortfolioAccessAllowed(this)) {
        CurrentPortfolio.FileName.clear();
        CurrentPortfolio.Name.clear();
        named = false;
    }
    *openOnStartup = named && startup.OpenOnStartup != 0;
    return named;
}

void TMainForm::ShowCurrentPortfolio()
{
    const bool named = !CurrentPortfolio.FileName.isEmpty();
    StatusPanel0->setText(QStringLiteral("Portfolio: ")
                          + (named ? CurrentPortfolio.Name.text() : QStringLiteral("No Portfolio")));
    // Returns are those of the current portfolio, so the item follows it.
    PortfolioReturns1->setEnabled(named);
}

QString TMainForm::statusPanelText(int panel) const
{
    // Any panel number other than 0 reads panel 1.
    return panel == 0 ? StatusPanel0->text() : StatusPanel1->text();
}

void TMainForm::UpdateLogMenuStates()
{
    // Each pair of View and Delete items follows the existence of its file, so neither item is
    // offered for a missing file.
    const bool log = QFile::exists(ErrorLogPath());
    ViewErrorLog1->setEnabled(log);
    DeleteErrorLog1->setEnabled(log);
    const bool summary = QFile::exists(SummaryFilePath());
    ViewLoadData1->setEnabled(summary);
    DeleteSummaryFile1->setEnabled(summary);
}

void TMainForm::SplashClosed()
{
    // Without a window manager no activation ever arrives; the first
    // activation's duties then run as soon as the event loop does. FormActivate
    // runs each duty only once, so a real activation later asks nothing again.
    QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The base class decides acceptance first; when the close was ignored, no other window is
    // touched and the program keeps running.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The program ends with the main window: the symbol list, the calculator
    // and every other window close with it, so none is left on screen and
    // the event loop ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w != this && w->isVisible())
            w->close();
    }
    // Ends the event loop even if some window ignored its own close.
    QCoreApplication::exit(0);
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only gaining activation counts; losing it does not run the duties.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::FormActivate()
{
    // Each flag is cleared before its action. The Yes/No question and the portfolio window can
    // reactivate the main window, which calls FormActivate again, and that call must not repeat
    // the duty.
    if (m_firstActivationPending) {
        m_firstActivationPending = false;
        if (QFile::exists(ErrorLogPath()) && AskYesNo(QStringLiteral("Error Log Exists, View Error Log?")))
            OpenDocument(this, ErrorLogPath());
    }
    // Set only by the constructor, so a later activation never reopens the portfolio window.
    if (m_openPortfolioPending) {
        m_openPortfolioPending = false;
        OpenCurrentPortfolioWindow(this);
    }
}

void TMainForm::SettingsAccepted()
{
    LoadBackground();
    bool openOnStartup = false;
    const bool hasPortfolio = takeStartupPortfolio(&openOnStartup);
    ShowCurrentPortfolio();
    ViewPortfilio1->setEnabled(hasPortfolio);
    // Unlike at start-up, the portfolio window opens at once here, as the main window is already
    // active.
    if (hasPortfolio && openOnStartup)
        OpenCurrentPortfolioWindow(this);
    // Paints at once rather than waiting for the event loop.
    repaint();
}

void TMainForm::PrinterSetup1Click()
{
    PrinterSetup(this);
}

void TMainForm::ViewErrorLog1Click()
{
    OpenDocument(this, ErrorLogPath());
}

void TMainForm::DeleteErrorLog1Click()
{
    if (!AskYesNo(QStringLiteral("Are You Sure You Want To Delete The Error Log?")))
        return;
    QFile::remove(ErrorLogPath());
    // The items are switched off directly rather than by re-checking the file.
    ViewErrorLog1->setEnabled(false);
    DeleteErrorLog1->setEnabled(false);
}

void TMainForm::ViewLoadData1Click()
{
    OpenDocument(this, SummaryFilePath());
}

void TMainForm::DeleteSummaryFile1Click()
{
    if (!AskYesNo(QStringLiteral("Are You Sure You Want To Delete The Summary File?")))
        return;
    QFile::remove(SummaryFilePath());
    ViewLoadData1->setEnabled(false);
    DeleteSummaryFile1->setEnabled(false);
}

void TMainForm::Calculator1Click()
{
    RunProgram(this, GetFiles().Calculator);
}

void TMainForm::NotePad1Click()
{
    OpenDocument(this, GetFiles().NoteFile);
}

void TMainForm::PortfolioReturns1Click()
{
    OpenReturnsWindow(this);
}

void TMainForm::ViewPortfilio1Click()
{
    OpenCurrentPortfolioWindow(this);
}

void TMainForm::CommissionCalculator1Click()
{
    BringWindowForward(CommissionForm);
}

void TMainForm::Symbols1Click()
{
    BringWindowForward(SymbolListForm);
}

void TMainForm::List1Click()
{
    if (!WindowListForm)
        return;
    // A cancelled or missing choice leaves every window where it is; only an accepted selection is
    // brought forward.
    if (ExecModal(WindowListForm) != QDialog::Accepted)
        return;
    BringWindowForward(WindowListForm->selectedWindow());
}

void TMainForm::About1Click()
{
    // The box lives only for its modal run.
    TAboutBox box(this);
    ExecModal(&box);
}
