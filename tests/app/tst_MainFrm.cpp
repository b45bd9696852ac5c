/*
 * Checks the main window and the small windows around it: the menu items and their captions, the
 * items that Stock.err and Summary.txt enable, the error-log question on first activation, the
 * startup portfolio, the window list, closing, printer setup, captions, the sample start-up sound,
 * the about box, the splash gauge and the progress window. Most tests work in a TTestEnv
 * workspace. Each QueueModalScript callback answers the next modal dialog, and each env.messages
 * expectation answers one message box; QV_VERIFY_ENV then checks them. Globals such as
 * WindowListForm, SymbolListForm, CommissionForm and CurrentPortfolio are set for one test and
 * reset at its end.
 */
#include "TestEnv.h"

#include "app/AboutFrm.h"
#include "app/AppIdentity.h"
#include "app/MainFrm.h"
#include "frame/ModalUi.h"
#include "portfolio/PortfolioAccessUi.h"
#include "frame/PrinterUi.h"
#include "app/Splash.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"
#include "portfolio/commissionfrm.h"
#include "records/WatchBase.h"
#include "securities/SymbolListFrm.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// Writes the startup portfolio into the saved configuration and points the note viewer at
// /bin/true, a command that exits at once and shows nothing. An entry goes into the portfolio list
// only when a file name is given.
void saveStartupPortfolio(const QString &fileName, const QString &name, bool openOnStartup)
{
    LoadConfig();
    ConfigRecord.Startup.Portfolio.FileName = fileName;
    ConfigRecord.Startup.Portfolio.Name = name;
    ConfigRecord.Startup.OpenOnStartup = openOnStartup ? 1 : 0;
    ConfigRecord.Files.NoteViewer = QStringLiteral("/bin/true");
    SaveConfig();
    // The access check looks the startup portfolio up in the portfolio list.
    if (!fileName.isEmpty()) {
        QDir().mkpath(QFileInfo(PortfolioListPath()).path());
        TWatchDatabase list(PortfolioListPath());
        TListRecord entry = ConfigRecord.Startup.Portfolio;
        list.Insert(entry);
    }
}

// Counts how often the portfolio window would have been opened.
struct TOpenCounter
{
    // This is the number of times the opener was called since construction.
    int opened = 0;
    // Replaces the portfolio window opener with a counter for the counter's lifetime. The
    // destructor installs an empty opener.
    TOpenCounter()
    {
        SetPortfolioWindowOpener([this](QWidget *) { ++opened; });
    }
    ~TOpenCounter() { SetPortfolioWindowOpener({}); }
};

} // namespace

class TestMainFrm : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an action's object name with its exact caption. The comparison includes the &
    // mnemonic markers and the spelling as given.
    void menuCarriesEveryItemWithItsCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char *rows[][2] = {
            {"PrinterSetup1", "P&rinter Setup"},
            {"ViewErrorLog1", "Err&or Log"},
            {"DeleteErrorLog1", "&Delete Error Log"},
            {"ViewLoadData1", "S&ummary File"},
            {"DeleteSummaryFile1", "D&elete Summary File"},
            {"Settings1", "&Settings"},
            {"Exit1", "E&xit"},
            {"CommissionCalculator1", "&Commission Calculator"},
            {"ReturnEstimator1", "&Return Estimator"},
            {"Calander1", "C&alander"},
            {"Calculator1", "Ca&lculator"},
            {"NotePad1", "&Note Pad"},
            {"Watch1", "&Watch Data"},
            {"RunWatch1", "R&un Watch"},
            {"DataConversion1", "&Data Conversion"},
            {"StockData1", "View &Stock Data"},
            {"ViewPortfilio1", "&View Current Portfilio"},
            {"Portfilio1", "Select &Portfilios"},
            {"Symbols1", "View S&ymbols"},
            {"PurgeData1", "P&urge Data"},
            {"List1", "&List"},
            {"Index1", "&Index"},
            {"About1", "&About"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString(r[0]) << QString(r[1]);
    }
    // Every row also checks the window title and the fixed 644 by 480 size.
    void menuCarriesEveryItemWithItsCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TTestEnv env;
        TMainForm form;
        auto *action = form.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(form.windowTitle(), QStringLiteral("The Quorvane"));
        QCOMPARE(form.size(), QSize(644, 480));
    }

    // A fresh workspace has no portfolio and no log files. The portfolio and log items are
    // therefore disabled while Settings is enabled, and no background picture is loaded.
    void newInstallationShowsNoPortfolioAndNoLogs()
    {
        TTestEnv env;
        TMainForm form;
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: No Portfolio"));
        QCOMPARE(form.statusPanelText(1), QString());
        QVERIFY(!form.ViewPortfilio1->isEnabled());
        QVERIFY(!form.ViewErrorLog1->isEnabled());
        QVERIFY(!form.DeleteErrorLog1->isEnabled());
        QVERIFY(!form.ViewLoadData1->isEnabled());
        QVERIFY(!form.DeleteSummaryFile1->isEnabled());
        QVERIFY(form.Settings1->isEnabled());
        QVERIFY(form.backgroundBitmap().isNull());
        // No error log: the first activation asks nothing.
        form.FormActivate();
        QV_VERIFY_ENV(env);
    }

    // Files with any content are enough to enable their menu items. The first activation then asks
    // the error-log question, answered No here.
    void logFilesEnableTheirItems()
    {
        TTestEnv env;
        env.writeFile("Stock.err", "x\r\n");
        env.writeFile("Summary.txt", "y\r\n");
        TMainForm form;
        QVERIFY(form.ViewErrorLog1->isEnabled());
        QVERIFY(form.DeleteErrorLog1->isEnabled());
        QVERIFY(form.ViewLoadData1->isEnabled());
        QVERIFY(form.DeleteSummaryFile1->isEnabled());
        env.messages.expectQuestion("Error Log Exists, View Error Log?", false);
        form.FormActivate();
        QV_VERIFY_ENV(env);
    }

    // Answering No keeps the file and its items. Answering Yes deletes Stock.err and disables only
    // the two error-log items, and the summary file is handled by its own question.
    void deletingALogAsksFirst()
    {
        TTestEnv env;
        env.writeFile("Stock.err", "x\r\n");
        env.writeFile("Summary.txt", "y\r\n");
        TMainForm form;
        env.messages.expectQuestion("Are You Sure You Want To Delete The Error Log?", false);
        form.DeleteErrorLog1->trigger();
        QVERIFY(QFile::exists(env.path("Stock.err")));
        QVERIFY(form.ViewErrorLog1->isEnabled() && form.DeleteErrorLog1->isEnabled());

        env.messages.expectQuestion("Are You Sure You Want To Delete The Error Log?", true);
        form.DeleteErrorLog1->trigger();
        QVERIFY(!QFile::exists(env.path("Stock.err")));
        QVERIFY(!form.ViewErrorLog1->isEnabled() && !form.DeleteErrorLog1->isEnabled());
        QVERIFY(form.ViewLoadData1->isEnabled());

        env.messages.expectQuestion("Are You Sure You Want To Delete The Summary File?", true);
        form.DeleteSummaryFile1->trigger();
        QVERIFY(!QFile::exists(env.path("Summary.txt")));
        QVERIFY(!form.ViewLoadData1->isEnabled() && !form.DeleteSummaryFile1->isEnabled());
        QV_VERIFY_ENV(env);
    }

    // The saved configuration names no startup portfolio and has opening switched off, so the
    // error-log question is the only thing activation asks. Three activations still give exactly
    // one message.
    void errorLogQuestionIsAskedOnceAndCanOpenTheLog()
    {
        TTestEnv env;
        saveStartupPortfolio(QString(), QStringLiteral("No Portfolio"), false);
        env.writeFile("Stock.err", "x\r\n");
        TMainForm form;
        QVERIFY(form.firstActivationPending());
        env.messages.expectQuestion("Error Log Exists, View Error Log?", true);
        form.FormActivate();
        form.FormActivate();
        form.FormActivate();
        QVERIFY(!form.firstActivationPending());
        QCOMPARE(env.messages.said.size(), 1);
        QV_VERIFY_ENV(env);
    }

    // The startup portfolio is current as soon as the form is built, but its window opens only at
    // the first activation, and only once. The View item opens it again on every trigger.
    void startupPortfolioIsCurrentAndOpensOnFirstActivation()
    {
        TTestEnv env;
        TOpenCounter counter;
        saveStartupPortfolio(QStringLiteral("RETIRE"), QStringLiteral("Retirement"), true);
        TMainForm form;
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: Retirement"));
        QVERIFY(form.ViewPortfilio1->isEnabled());
        QCOMPARE(CurrentPortfolio.FileName.text(), QStringLiteral("RETIRE"));
        QCOMPARE(counter.opened, 0);
        form.FormActivate();
        QCOMPARE(counter.opened, 1);
        form.FormActivate();
        QCOMPARE(counter.opened, 1);
        form.ViewPortfilio1->trigger();
        QCOMPARE(counter.opened, 2);
    }

    // In the first round the scripted dialog sets a portfolio and rejects; the status panel
    // follows it, but View stays disabled. In the second round View is enabled by hand and the
    // portfolio is cleared, and View stays enabled. CurrentPortfolio is a global, so it is reset
    // at the end.
    void selectPortfoliosLeavesViewCurrentAsItWas()
    {
        TTestEnv env;
        TOpenCounter counter;
        TMainForm form;
        QVERIFY(!form.ViewPortfilio1->isEnabled());
        QueueModalScript([](QDialog *) {
            CurrentPortfolio.FileName = QStringLiteral("TRADE");
            CurrentPortfolio.Name = QStringLiteral("Trading");
            return int(QDialog::Rejected);
        });
        form.Portfilio1->trigger();
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: Trading"));
        QVERIFY(!form.ViewPortfilio1->isEnabled());

        form.ViewPortfilio1->setEnabled(true);
        QueueModalScript([](QDialog *) {
            CurrentPortfolio = TListRecord{};
            return int(QDialog::Rejected);
        });
        form.Portfilio1->trigger();
        QVERIFY(form.ViewPortfilio1->isEnabled());
        QCOMPARE(PendingModalScripts(), 0);
        CurrentPortfolio = TListRecord{};
        QV_VERIFY_ENV(env);
    }

    // SettingsAccepted reads the saved configuration again. A startup portfolio set to open is
    // opened at once, which raises the count to 1. Switching back to none disables View and opens
    // nothing.
    void settingsAcceptedTakesTheNewStartupPortfolio()
    {
        TTestEnv env;
        TOpenCounter counter;
        TMainForm form;
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: No Portfolio"));
        saveStartupPortfolio(QStringLiteral("TRADE"), QStringLiteral("Trading"), true);
        form.SettingsAccepted();
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: Trading"));
        QVERIFY(form.ViewPortfilio1->isEnabled());
        QCOMPARE(counter.opened, 1); // opened at once, not on a later activation
        saveStartupPortfolio(QString(), QStringLiteral("No Portfolio"), false);
        form.SettingsAccepted();
        QCOMPARE(form.statusPanelText(0), QStringLiteral("Portfolio: No Portfolio"));
        QVERIFY(!form.ViewPortfilio1->isEnabled());
        QCOMPARE(counter.opened, 1);
    }

    // The first form lives in its own block so it is destroyed before stock.bmp is overwritten.
    // The second form finds text that does not decode and reports exactly one error box.
    void backgroundFromConfiguration()
    {
        TTestEnv env;
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(env.path("stock.bmp"), "BMP"));
        {
            TMainForm form;
            QCOMPARE(form.backgroundBitmap().size(), QSize(30, 20));
        }
        // An undecodable picture is reported and not drawn.
        env.writeFile("stock.bmp", "not a picture");
        TMainForm form;
        QVERIFY(form.backgroundBitmap().isNull());
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
    }

    // The list holds one entry per caption. Adding a twice, and c with a's caption, still leaves
    // one "Symbols", and WindowListFind returns a, the first added. Captions come back with
    // Commission Calculator before Symbols even though Symbols was added first, and the trailing
    // space is kept. Removing a drops the caption rather than falling back to c. With
    // WindowListForm null, WindowListAdd does nothing.
    void windowListHoldsEachCaptionOnce()
    {
        TTestEnv env;
        TWindowListForm list;
        WindowListForm = &list;
        QWidget a, b, c;
        a.setWindowTitle("Symbols");
        b.setWindowTitle("Commission Calculator ");
        c.setWindowTitle("Symbols");
        WindowListAdd(&a);
        WindowListAdd(&b);
        WindowListAdd(&a);
        WindowListAdd(&c);
        QCOMPARE(list.captions(), QStringList({"Commission Calculator ", "Symbols"}));
        QCOMPARE(WindowListFind("Symbols"), &a);
        WindowListRemove(&a);
        QCOMPARE(list.captions(), QStringList({"Commission Calculator "}));
        QCOMPARE(WindowListFind("Symbols"), nullptr);
        WindowListForm = nullptr;
        WindowListAdd(&a); // no list: nothing happens
    }

    // Calendar is listed as row 0, so opening the list moves the selection back from the leftover
    // row 1 to b. Return accepts with b still chosen.
    void windowListOpensWithTheFirstEntryChosen()
    {
        TTestEnv env;
        TWindowListForm list;
        WindowListForm = &list;
        QWidget a, b;
        a.setWindowTitle("Symbols");
        b.setWindowTitle("Calendar");
        WindowListAdd(&a);
        WindowListAdd(&b);
        list.WindowList->setCurrentRow(1); // left there by an earlier use
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(list.selectedWindow(), &b);
        QTest::keyClick(list.WindowList, Qt::Key_Return);
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.selectedWindow(), &b);
        WindowListForm = nullptr;
    }

    // Minimising hides a window without closing it: it stays listed (so no
    // second window of its caption opens), is restored when brought forward,
    // and an entry never hands out a window that has been deleted.
    void windowListKeepsMinimisedWindowsAndDropsDeletedOnes()
    {
        // Listed adds itself when shown and removes itself when hidden. The test expects
        // minimising to keep the entry, and BringWindowForward to restore the window.
        struct Listed : QWidget
        {
            void showEvent(QShowEvent *) override { WindowListAdd(this); }
            void hideEvent(QHideEvent *) override { WindowListRemove(this); }
        };
        TTestEnv env;
        TWindowListForm list;
        WindowListForm = &list;
        Listed a;
        a.setWindowTitle("ACME (ACME)");
        a.show();
        QCOMPARE(list.captions(), QStringList{"ACME (ACME)"});
        a.setWindowState(Qt::WindowMinimized);
        QVERIFY(a.isMinimized());
        QCOMPARE(WindowListFind("ACME (ACME)"), &a);
        BringWindowForward(&a);
        QVERIFY(!a.isMinimized());
        QVERIFY(a.isVisible());
        a.hide();
        QVERIFY(list.captions().isEmpty());

        // The widget is deleted while still listed. Find returning null and an empty caption list
        // show that the list drops entries whose widgets are destroyed.
        auto *gone = new QWidget;
        gone->setWindowTitle("Gone");
        WindowListAdd(gone);
        delete gone; // deleted without hiding first
        QCOMPARE(WindowListFind("Gone"), nullptr);
        QVERIFY(list.captions().isEmpty());
        WindowListForm = nullptr;
    }

    // The widget was never shown. Choosing its row and accepting the list dialog through List1
    // makes it visible.
    void listCommandShowsTheChosenWindow()
    {
        TTestEnv env;
        TMainForm form;
        TWindowListForm list;
        WindowListForm = &list;
        QWidget hidden;
        hidden.setWindowTitle("Portfolio Retirement");
        WindowListAdd(&hidden);
        QueueModalScript([](QDialog *d) {
            auto *l = d->findChild<QListWidget *>("WindowList");
            l->setCurrentRow(0);
            return int(QDialog::Accepted);
        });
        form.List1->trigger();
        QVERIFY(hidden.isVisible());
        WindowListForm = nullptr;
        QV_VERIFY_ENV(env);
    }

    // Triggering Symbols twice still leaves one entry. Its Close button hides the window and
    // removes the entry. The calculator's caption keeps its trailing space.
    void toolsAndSecuritiesItemsShowTheirWindows()
    {
        TTestEnv env;
        TMainForm form;
        TWindowListForm list;
        WindowListForm = &list;
        TSymbolListForm symbols;
        SymbolListForm = &symbols;
        form.Symbols1->trigger();
        form.Symbols1->trigger();
        QVERIFY(symbols.isVisible());
        QCOMPARE(list.captions(), QStringList({"Symbol List"}));
        symbols.CloseBtn->click();
        QVERIFY(!symbols.isVisible());
        QCOMPARE(list.captions(), QStringList());
        SymbolListForm = nullptr;

        TCommissionForm calculator;
        CommissionForm = &calculator;
        form.CommissionCalculator1->trigger();
        QVERIFY(calculator.isVisible());
        QCOMPARE(list.captions(), QStringList({"Commission Calculator "}));
        CommissionForm = nullptr;
        WindowListForm = nullptr;
    }

    // Without a window manager no activation arrives: once the splash is gone
    // the error-log question still comes, once, however many activations follow.
    void errorLogQuestionComesWithoutActivationAndOnlyOnce()
    {
        TTestEnv env;
        env.writeFile("Stock.err", "x\r\n");
        TMainForm form; // never shown, so never activated
        env.messages.expectQuestion("Error Log Exists, View Error Log?", false);
        // SplashClosed defers the question to the event loop, so it is still pending right after
        // the call. QTRY_VERIFY spins the loop until the question has run, and a later activation
        // adds no second message.
        form.SplashClosed();
        QVERIFY(form.firstActivationPending()); // not before the event loop runs
        QTRY_VERIFY(!form.firstActivationPending());
        form.FormActivate();
        QApplication::processEvents();
        QCOMPARE(env.messages.said.size(), 1);
        QV_VERIFY_ENV(env);
    }

    // Closing the main window, by its close box or "E&xit", ends the program:
    // the symbol list and the calculator close with it and the event loop ends.
    void closingTheMainWindowClosesEveryWindow_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("close box") << false;
        QTest::newRow("Exit") << true;
    }
    // The list window is a child of the main form. The close is queued with a zero timer so it
    // happens inside exec(). exec() returning 0 with the 20-second guard unused shows that the
    // close itself ended the loop.
    void closingTheMainWindowClosesEveryWindow()
    {
        QFETCH(bool, byExit);
        TTestEnv env;
        TMainForm form;
        TWindowListForm list(&form);
        WindowListForm = &list;
        TSymbolListForm symbols;
        SymbolListForm = &symbols;
        TCommissionForm calculator;
        CommissionForm = &calculator;
        form.show();
        form.Symbols1->trigger();
        form.CommissionCalculator1->trigger();
        QVERIFY(symbols.isVisible() && calculator.isVisible());
        QTimer::singleShot(0, &form, [&] {
            if (byExit)
                form.Exit1->trigger();
            else
                form.close();
        });
        // A loop that the close does not end would hang here: the guard ends
        // it and the check below fails.
        bool guarded = false;
        QTimer::singleShot(20000, &form, [&] {
            guarded = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!guarded);
        QVERIFY(!form.isVisible());
        QVERIFY(!symbols.isVisible());
        QVERIFY(!calculator.isVisible());
        QCOMPARE(list.captions(), QStringList());
        SymbolListForm = nullptr;
        CommissionForm = nullptr;
        WindowListForm = nullptr;
        QV_VERIFY_ENV(env);
    }

    // "P&rinter Setup" offers the printer choice: the print dialog on the
    // program's one printer.
    void printerSetupChoosesThePrinter()
    {
        TTestEnv env;
        TMainForm form;
        QPrinter *shown = nullptr;
        QStringList confirm;
        // The script records the printer the dialog works on and the text of every OK button in
        // its button boxes, then rejects. The printer must be the program's shared AppPrinter.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            shown = dialog ? dialog->printer() : nullptr;
            for (QDialogButtonBox *box : d->findChildren<QDialogButtonBox *>())
                if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                    confirm << ok->text();
            return int(QDialog::Rejected);
        });
        form.PrinterSetup1->trigger();
        QCOMPARE(shown, AppPrinter());
        // Setting up prints nothing: the button says OK, not Print.
        QCOMPARE(confirm, QStringList{QStringLiteral("OK")});
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    // Captions read exactly as given: no application display name is set,
    // which the desktop would append to every caption but the main one.
    void captionsCarryNoApplicationName()
    {
        TTestEnv env;
        const QString savedName = QGuiApplication::applicationName();
        // The probe shows that an unset display name follows the application name. The saved name
        // is restored before any window is built. Titles are read from windowHandle(), which is
        // the text the desktop receives.
        InstallApplicationIdentity();
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("The Quorvane"));
        // A display name that was never set follows the application name.
        QGuiApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        QGuiApplication::setApplicationName(savedName);
        TSymbolListForm symbols;
        TCommissionForm calculator;
        TMainForm form;
        for (QWidget *w : {static_cast<QWidget *>(&symbols), static_cast<QWidget *>(&calculator),
                           static_cast<QWidget *>(&form)})
            w->show();
        QCOMPARE(symbols.windowHandle()->title(), QStringLiteral("Symbol List"));
        QCOMPARE(calculator.windowHandle()->title(), QStringLiteral("Commission Calculator "));
        QCOMPARE(form.windowHandle()->title(), QStringLiteral("The Quorvane"));
        QV_VERIFY_ENV(env);
    }

    // The sample workspace's start-up sound: a valid PCM wave file of a
    // fraction of a second, under the name the configuration defaults to.
    void sampleStartupSoundIsAShortPcmWave()
    {
        TTestEnv env;
        // The file is expected in the folder of the sample CSV. u16 and u32 read little-endian
        // values, low byte first.
        const QString path = QFileInfo(SampleCsvPath()).absolutePath() + "/scanid.wav";
        const QByteArray wav = TTestEnv::readFile(path);
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        auto u16 = [&](int at) { return int(uchar(wav[at])) | int(uchar(wav[at + 1])) << 8; };
        auto u32 = [&](int at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
        // The RIFF size at offset 4 counts everything after its own eight bytes.
        QCOMPARE(u32(4), qint64(wav.size() - 8));
        QCOMPARE(u16(20), 1); // PCM
        const int channels = u16(22);
        const qint64 rate = u32(24);
        const int bits = u16(34);
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        const qint64 bytes = u32(40);
        // A data size of exactly file size minus 44 means the header is the plain 44-byte form
        // with no extra chunks.
        QCOMPARE(bytes, qint64(wav.size() - 44));
        // Bytes per second are rate times channels times bytes per sample. For example, 8000 Hz
        // mono 16-bit gives 16000 bytes per second, so 8000 data bytes last 0.5 seconds, inside
        // the 0.1 to 1.0 range.
        const double seconds = double(bytes) / (rate * channels * (bits / 8));
        QVERIFY(seconds > 0.1 && seconds < 1.0);
        LoadConfig();
        QCOMPARE(QFileInfo(GetFiles().StartupSound).fileName(), QStringLiteral("scanid.wav"));
    }

    // The script reads the Version label from the dialog that About1 opens. The product name must
    // fit in 273 pixels at its label's font.
    void aboutWindowShowsNameAndVersion()
    {
        TTestEnv env;
        TMainForm form;
        QString version;
        QueueModalScript([&](QDialog *d) {
            version = d->findChild<QLabel *>("Version")->text();
            return int(QDialog::Accepted);
        });
        form.About1->trigger();
        QCOMPARE(version, QStringLiteral("Version 3.1"));
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("The Quorvane"));
        QVERIFY(QFontMetrics(box.ProductName->font()).horizontalAdvance("The Quorvane") <= 273);
        QV_VERIFY_ENV(env);
    }

    void splashGaugeAdvancesOnlyWhenShown()
    {
        // A gauge maximum of 6 with eight advances must stop at 6. A splash built with 0 hides its
        // gauge, and advancing it leaves the value at -1, the bar's reset value.
        TSplashForm splash(6);
        QCOMPARE(splash.windowTitle(), QStringLiteral("The Quorvane"));
        QCOMPARE(splash.Gauge1->maximum(), 6);
        for (int i = 0; i < 8; ++i)
            AdvanceSplash(&splash);
        QCOMPARE(splash.Gauge1->value(), 6);
        TSplashForm none(0);
        QVERIFY(none.Gauge1->isHidden());
        none.advance();
        QCOMPARE(none.Gauge1->value(), -1); // never started
        // A null splash must be accepted and do nothing.
        AdvanceSplash(nullptr);
    }

    void progressWindowCarriesTheMessage()
    {
        // The default progress window is 397 by 150. The update run's talk makes it 180 high to
        // fit its Cancel button.
        TStatusTalk talk(nullptr, "The Quorvane", "Please Wait");
        QCOMPARE(talk.form()->size(), QSize(397, 150));
        QCOMPARE(talk.form()->message(), QStringLiteral("Please Wait"));
        talk.progress("IBM");
        QCOMPARE(talk.form()->message(), QStringLiteral("IBM"));

        // The closing message and an error box come without the progress
        // window behind them; the run's next step shows it again.
        struct TSeesProgress : TMessageResponder
        {
            TStatusForm *form = nullptr;
            QList<bool> shown;
            // The responder records whether the progress window is visible at the moment each box
            // appears.
            TMsgResult respond(TMsgIcon, const QString &, TMsgButtons) override
            {
                shown << form->isVisible();
                return TMsgResult::Ok;
            }
        } sees;
        sees.form = talk.form();
        TMessageResponder *before = MessageResponder();
        SetMessageResponder(&sees);
        talk.error("Error");
        QVERIFY(talk.form()->isHidden());
        talk.progress("MSFT");
        QVERIFY(talk.form()->isVisible());
        talk.information("Done");
        SetMessageResponder(before);
        // Both the error box and the closing information box appeared with the progress window
        // hidden. The progress call in between showed it again.
        QCOMPARE(sees.shown, QList<bool>({false, false}));
    }
};

QTEST_MAIN(TestMainFrm)
#include "tst_MainFrm.moc"
