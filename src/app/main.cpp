// The start-up sequence: splash window, the long-lived windows, at least five
// seconds of splash, then the event loop until the main window closes.

#include "app/AboutFrm.h"
#include "app/AppIdentity.h"
#include "frame/Clock.h"
#include "app/ConnectionsUi.h"
#include "frame/FixedLayoutUi.h"
#include "app/MainFrm.h"
#include "frame/Messages.h"
#include "frame/ModalUi.h"
#include "frame/Pictures.h"
#include "app/Splash.h"
#include "app/StartArguments.h"
#include "app/UpdateCommand.h"
#include "frame/InstalledCopies.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"
#include "app/WorkspaceLock.h"
#include "portfolio/commissionfrm.h"
#include "securities/StockDataFrm.h"
#include "securities/SymbolListFrm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>

#ifndef QV_DATA_FROM_BIN
#define QV_DATA_FROM_BIN "../share/quorvane"
#endif

namespace {

TStartPlace startPlace()
{
    TStartPlace place;
    place.programFolder = QCoreApplication::applicationDirPath();
    place.programFolderWritable = QFileInfo(place.programFolder).isWritable();
    place.workingFolder = QDir::currentPath();
    place.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    place.home = QDir::homePath();
    place.installedDataFolder = InstalledDataFolderFor(place.programFolder, QStringLiteral(QV_DATA_FROM_BIN));
    return place;
}

// The exit code for a request answered on the terminal, or -1 to start.
int answerOnTerminal(const TStartRequest &request, bool refuseHere)
{
    switch (request.action) {
    case TStartAction::PrintHelp:
        std::fputs(qPrintable(StartUsageText()), stdout);
        return 0;
    case TStartAction::PrintVersion:
        std::fputs(qPrintable(StartVersionText()), stdout);
        return 0;
    case TStartAction::Refuse:
        if (!refuseHere)
            return -1;
        std::fprintf(stderr, "quorvane: %s\nTry 'quorvane --help'.\n", qPrintable(request.error));
        return 2;
    case TStartAction::Start:
    case TStartAction::UpdatePrices:
        break;
    }
    return -1;
}

// `quorvane --update-prices DEFINITION [FOLDER]`: the update in the chosen
// workspace, its lines on standard output; 0, 1 or 2 as the run ended.
int updateFromCommandLine(const TStartRequest &request)
{
    const TStartPlace place = startPlace();
    const TWorkspace workspace = ChooseWorkspace(request, place);
    QString problem = workspace.error;
    if (problem.isEmpty())
        problem = PrepareWorkspace(workspace, QString());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(problem));
        return 2;
    }
    QTextStream out(stdout);
    return RunUpdatePricesInWorkspace(workspace.baseFolder, request.definition, out);
}

// The price history the sample is made from: the installed copy, or the
// source tree's beside a program run from its build folder.
QString sampleCsvPath(const TStartPlace &place)
{
    if (!place.installedDataFolder.isEmpty())
        return place.installedDataFolder + QStringLiteral("ttrc.csv");
#ifdef QV_SOURCE_SAMPLE_DIR
    return QStringLiteral(QV_SOURCE_SAMPLE_DIR "/ttrc.csv");
#else
    return QString();
#endif
}

} // namespace

int main(int argc, char **argv)
{
    // Dates are shown month/day/four-digit year everywhere; the date helpers
    // of the shared unit fix that form, so there is no locale setting to make.
    const qint64 started = Clock::TickCount();
    // --help and --version answer on a terminal without a display, so they
    // are looked at before the window system is; the rest after Qt has taken
    // its own options (-platform and the like) out of the list.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const TStartRequest early = ParseStartArguments(rawArguments);
    if (const int rc = answerOnTerminal(early, false); rc >= 0)
        return rc;
    if (early.action == TStartAction::UpdatePrices) {
        // For cron and timers: no display is needed, only the event loop
        // the web fetches wait in.
        QCoreApplication app(argc, argv);
        return updateFromCommandLine(early);
    }
    QApplication app(argc, argv);
    const TStartRequest request = ParseStartArguments(QCoreApplication::arguments().mid(1));
    if (const int rc = answerOnTerminal(request, true); rc >= 0)
        return rc;
    // Asked for after one of Qt's own options (-platform and the like).
    if (request.action == TStartAction::UpdatePrices)
        return updateFromCommandLine(request);
    const TStartPlace place = startPlace();
    const TWorkspace workspace = ChooseWorkspace(request, place);
    QString problem = workspace.error;
    if (problem.isEmpty())
        problem = PrepareWorkspace(workspace, sampleCsvPath(place));
    if (problem.isEmpty() && !QDir::setCurrent(workspace.baseFolder))
        problem = QStringLiteral("cannot work in the folder %1").arg(workspace.baseFolder);
    if (!problem.isEmpty()) {
        // Started from the desktop menu there is no terminal to read.
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(problem));
        InstallMessageBoxes();
        ShowError(QStringLiteral("The Quorvane Cannot Start: ") + problem);
        return 1;
    }
    SetInstalledCopiesFolder(workspace.fallbackFolder);
    // The working folder is the workspace from here on, as for a program
    // started inside it.
    InstallMessageBoxes();
    const TWorkspaceEntry workspaceEntry = EnterCurrentWorkspace();
    if (!workspaceEntry.problem.isEmpty()) {
        ShowError(workspaceEntry.problem);
        return 1;
    }
    if (!workspaceEntry.unsettled.isEmpty())
        ShowError(workspaceEntry.unsettled);

    auto splash = std::make_unique<TSplashForm>(6);
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    InstallApplicationIdentity();
    InstallMessageBoxes();
    // Windows drawn in fixed pixels widen where the desktop font needs it.
    InstallTextFitting();

    InstallWindowConnections();
    TMainForm mainForm;
    AdvanceSplash(splash.get());
    auto windowList = std::make_unique<TWindowListForm>(&mainForm);
    WindowListForm = windowList.get();
    AdvanceSplash(splash.get());
    auto commission = std::make_unique<TCommissionForm>();
    CommissionForm = commission.get();
    AdvanceSplash(splash.get());
    auto about = std::make_unique<TAboutBox>(&mainForm);
    AdvanceSplash(splash.get());
    auto symbolList = std::make_unique<TSymbolListForm>();
    SymbolListForm = symbolList.get();
    AdvanceSplash(splash.get());
    auto stockData = std::make_unique<TStockDataForm>();
    StockDataForm = stockData.get();
    AdvanceSplash(splash.get()); // stock data window

    while (Clock::TickCount() < started + 5000) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(20);
    }
    AdvanceSplash(splash.get());

    SetProgramFolder(workspace.programFolder);
    CreateMissingFolders();
    splash->hide();
    splash.reset();

    mainForm.show();
    mainForm.SplashClosed();
    const int rc = QApplication::exec();
    WindowListForm = nullptr;
    SymbolListForm = nullptr;
    StockDataForm = nullptr;
    CommissionForm = nullptr;
    return rc;
}
