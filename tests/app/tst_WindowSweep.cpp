// Every window and dialog of the program, opened on the sample workspace, as
// a user would meet it on a desktop: with the default face, with a 13-point
// face, each under a light and a dark colour scheme. The same program runs a
// second time at a scale factor of 2 (see the build file), where the scale
// and the larger face together are the hardest case. In each of them no
// text may be cut, every list a window must show whole must be in sight, and
// no text may be drawn in a colour its background all but hides.

#include "TestEnv.h"
#include "WindowChecks.h"
#include "app/AboutFrm.h"
#include "app/DirectoryListFrm.h"
#include "app/MainFrm.h"
#include "app/SampleWorkspace.h"
#include "app/SettingsFrm.h"
#include "app/Splash.h"
#include "chart/Graphfrm.h"
#include "chart/Overlayfrm.h"
#include "frame/FixedLayoutUi.h"
#include "frame/InvalidDateFrm.h"
#include "frame/StatusFrm.h"
#include "frame/Stockcfg.h"
#include "frame/WindowListFrm.h"
#include "portfolio/DividendAddEditFrm.h"
#include "portfolio/PortfolioTransfer.h"
#include "portfolio/Dividendsfrm.h"
#include "portfolio/Passwordfrm.h"
#include "portfolio/PortGraphFrm.h"
#include "portfolio/PortGraphSetFrm.h"
#include "portfolio/PortListAddEditfrm.h"
#include "portfolio/PortfilioListFrm.h"
#include "portfolio/ReturnEstfrm.h"
#include "portfolio/TransationsAddEditFrm.h"
#include "portfolio/Transationfrm.h"
#include "portfolio/commissionfrm.h"
#include "portfolio/portfoliofrm.h"
#include "reports/ReportPreviewFrm.h"
#include "reports/ReportsFrm.h"
#include "reports/ReturnsFrm.h"
#include "screening/FunctionAddEditFrm.h"
#include "screening/FunctionsFieldsFrm.h"
#include "screening/runwatchfrm.h"
#include "screening/scanfrm.h"
#include "securities/FindSymbolFrm.h"
#include "securities/SplitFrm.h"
#include "securities/StockDataFrm.h"
#include "securities/StockDataListAddEditFrm.h"
#include "securities/StockDataListFrm.h"
#include "securities/StockFrm.h"
#include "securities/SymbolAddEditFrm.h"
#include "securities/SymbolListFrm.h"
#include "securities/WatchListAddEditFrm.h"
#include "securities/purgefrm.h"
#include "tools/Calendarfrm.h"
#include "transfer/ExportFrm.h"
#include "transfer/ImportFrm.h"
#include "transfer/UpdatePricesFrm.h"
#include "transfer/dataconversionfrm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Turns each grid with hidden rows into one line naming its view, the pixels it needs and the
// pixels it has. An empty list gives an empty string, which problemsOf reads as "no problem".
QString describeShort(const QList<TShortGrid> &grids)
{
    QStringList out;
    for (const TShortGrid &g : grids)
        out << QStringLiteral("rows hidden: %1 needs %2 px, has %3")
                   .arg(g.View->objectName())
                   .arg(g.Need)
                   .arg(g.Room);
    return out.join(QStringLiteral("; "));
}

// The rows of a list the user must see whole that lie outside its view.
QString rowsOutOfSight(const QString &name, QAbstractItemView *view)
{
    // Only column 0 of each row is tested. QRect::contains with a rectangle needs full
    // containment, so a row that is partly clipped also counts as out of sight. Each such row is
    // named by its display text.
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (!view->viewport()->rect().contains(view->visualRect(view->model()->index(r, 0))))
            out << view->model()->index(r, 0).data().toString();
    return out.isEmpty() ? QString()
                         : QStringLiteral("%1: rows out of sight: %2").arg(name, out.join(QStringLiteral(", ")));
}

// Everything wrong with one window in the state it is in.
QStringList problemsOf(const QString &name, QWidget *window)
{
    // Runs four independent checks and prefixes each finding with the window's name, so one window
    // can contribute several lines.
    QStringList out;
    const QString cuts = DescribeCuts(CutTexts(window));
    if (!cuts.isEmpty())
        out << name + QStringLiteral(": cut: ") + cuts;
    const QString hidden = describeShort(ShortGrids(window));
    if (!hidden.isEmpty())
        out << name + QStringLiteral(": ") + hidden;
    const QStringList faint = UnreadableTexts(window);
    if (!faint.isEmpty())
        out << name + QStringLiteral(": unreadable: ") + faint.join(QStringLiteral("; "));
    // A window that does not fit on the screen hides its own controls.
    const QRect screen = window->screen()->availableGeometry();
    // The available geometry of the window's own screen is used. A 1300-pixel-wide window on the
    // 1280-wide desktop set up in main is reported.
    if (window->width() > screen.width() || window->height() > screen.height())
        out << QStringLiteral("%1: %2x%3 is larger than the screen %4x%5")
                   .arg(name)
                   .arg(window->width())
                   .arg(window->height())
                   .arg(screen.width())
                   .arg(screen.height());
    return out;
}

// A window to sweep: how to make it, and the states it shows in turn (its
// pages, its kinds); the window is checked in each.
struct TSweepWindow
{
    // The name is used in every problem line, and as the prefix of the per-state names.
    QString Name;
    // Called once for each sweep. The caller takes ownership of the result through a unique_ptr.
    std::function<QWidget *()> Make;
    // Runs after the first-show check on the same window and returns its own problem lines.
    std::function<QStringList(QWidget *)> States; // empty: the first show only
};

// For windows with a default constructor: a new F is made on each call, and there are no extra
// states.
template <class F> TSweepWindow plain(const char *name)
{
    return {QString::fromLatin1(name), [] { return new F; }, {}};
}

TSweepWindow made(const char *name, std::function<QWidget *()> make)
{
    return {QString::fromLatin1(name), std::move(make), {}};
}

QList<TSweepWindow> everyWindow()
{
    // CurrentPortfolio is read when the list is built, so it must already be set. The lambdas
    // below capture these copies by value.
    const QString portfolio = CurrentPortfolio.FileName.text();
    const QString portfolioName = CurrentPortfolio.Name.text();
    const int32_t code = CurrentPortfolio.SecurityCode;
    // The order here is the order of the sweep; each entry builds a fresh window.
    QList<TSweepWindow> all = {
        plain<TMainForm>("main window"),
        plain<TAboutBox>("about box"),
        made("folder list", [] { return new TDirectoryForm(QStringLiteral("Select A Folder"), BaseFolder()); }),
        made("splash", [] { return new TSplashForm(10); }),
        plain<TWindowListForm>("window list"),
        plain<TStatusForm>("progress window"),
        plain<TInvalidDateForm>("invalid date"),
        plain<TSymbolListForm>("symbol list"),
        plain<TSymbolAddEditForm>("symbol add and edit"),
        plain<TFindSymbolForm>("find symbol"),
        plain<TStockForm>("security"),
        plain<TStockDataForm>("price records"),
        made("price list", [] { return new TStockDataListForm(nullptr, QStringLiteral("TTRC (TTRC Sample History)"),
                                                              QStringLiteral("TTRC")); }),
        plain<TStockDataListAddEditForm>("price add and edit"),
        plain<TWatchListAddEditForm>("watch list add and edit"),
        plain<TSplitForm>("split"),
        plain<TPurgeForm>("purge"),
        made("price chart",
             [] { return new TGraphForm(QStringLiteral("TTRC"), QStringLiteral("TTRC Sample History")); }),
        plain<TOverlayForm>("overlay"),
        plain<TScanForm>("scan"),
        plain<TRunWatchForm>("run watch"),
        made("function add", [] { return new TFunctionAddEditForm(TFunctionAddEditForm::AddMode); }),
        made("function edit", [] { return new TFunctionAddEditForm(TFunctionAddEditForm::EditMode); }),
        made("function delete", [] { return new TFunctionAddEditForm(TFunctionAddEditForm::DeleteMode); }),
        made("function list", [] { return new TFunctionsFieldsForm(TFunctionsFieldsForm::Functions); }),
        made("field list", [] { return new TFunctionsFieldsForm(TFunctionsFieldsForm::Fields); }),
        plain<TCalendarForm>("calendar"),
        plain<TPortfilioListForm>("portfolio list"),
        plain<TPortListAddEditForm>("portfolio add and edit"),
        plain<TPasswordForm>("password"),
        made("holdings",
             [=] {
                 // The holdings window gets its portfolio after construction, through
                 // setPortfolio, with the sample's file, code and name.
                 auto *w = new TPortfolioForm;
                 w->setPortfolio({QString(), portfolio, QString(), code, portfolioName});
                 return w;
             }),
        made("transactions", [=] { return new TTransationForm(portfolio, code); }),
        made("dividends", [=] { return new TDividendsForm(portfolio, code); }),
        plain<TTransationAddEditForm>("transaction add and edit"),
        plain<TDividendAddEditForm>("dividend add and edit"),
        plain<TCommissionForm>("commissions"),
        plain<TReturnEstForm>("return estimate"),
        plain<TPortGraphSetForm>("portfolio graph settings"),
        plain<TPortReportsform>("portfolio reports"),
        plain<TStockReportsForm>("security reports"),
        plain<TReportPreviewForm>("report preview"),
        made("portfolio returns", [=] { return new TReturnsForm(portfolio, portfolioName); }),
        plain<TDataConversionform>("conversion list"),
        plain<TUpdatePricesForm>("price update"),
    };
    // One entry for each view kind, all under the same name, so identical problems from them can
    // repeat in the report.
    for (auto kind : {TPortGraphViewKind::Summary, TPortGraphViewKind::CurrentYear, TPortGraphViewKind::Yearly})
        all << made("portfolio graph", [=] {
            return new TPortGraphForm(QStringLiteral("Portfolio Graph"), portfolio, true, false, kind);
        });
    // The States function ignores the swept window and builds a new dialog for each import kind.
    // Its name comes from the window title after setKind.
    all << TSweepWindow{QStringLiteral("import"),
                        [] { return new TImportForm; },
                        [](QWidget *) {
                            QStringList out;
                            for (auto kind : {TImportKind::Symbols, TImportKind::Prices, TImportKind::Transactions,
                                              TImportKind::Dividends, TImportKind::Conversion}) {
                                // Each kind as its opener shows it: a fresh dialog.
                                TImportForm fresh;
                                fresh.setKind(kind);
                                fresh.show();
                                const QString name = QStringLiteral("import %1").arg(fresh.windowTitle());
                                out << problemsOf(name, &fresh);
                                // Every field row is a drop target.
                                const QString hidden = rowsOutOfSight(name, fresh.ImportGrid);
                                if (!hidden.isEmpty())
                                    out << hidden;
                            }
                            return out;
                        }};
    all << TSweepWindow{QStringLiteral("export"),
                        [] { return new TExportForm; },
                        [](QWidget *) {
                            // The field lists of each export: every field offered is in
                            // sight, and so is every one chosen once all are.
                            QStringList out;
                            // Three field lists are written out here and two are taken from the
                            // program's own export field names.
                            const QList<QStringList> kinds = {
                                {"Symbol", "Name", "Web Link"},
                                {"Date", "High", "Low", "Close", "Volume"},
                                {"Symbol", "Company", "Date", "High", "Low", "Close", "Volume"},
                                ExportFieldNames(TTransferKind::Transactions),
                                ExportFieldNames(TTransferKind::Dividends)};
                            for (const QStringList &fields : kinds) {
                                TExportForm fresh;
                                fresh.setAvailableFields(fields);
                                fresh.show();
                                const QString name = QStringLiteral("export of %1").arg(fields.join(QLatin1Char(',')));
                                out << problemsOf(name, &fresh);
                                // Selects each available row in turn and runs the copy handler, as
                                // clicks on the copy button would, so that the chosen list is
                                // checked when full.
                                for (int r = 0; r < fresh.AvailableFields->count(); ++r) {
                                    fresh.AvailableFields->setCurrentRow(r);
                                    fresh.CopyBtnClick();
                                }
                                // Both lists are checked only after all the copying, each under
                                // the export's name.
                                for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(fresh.AvailableFields),
                                                                static_cast<QAbstractItemView *>(fresh.ExportFields)}) {
                                    const QString hidden = rowsOutOfSight(name, list);
                                    if (!hidden.isEmpty())
                                        out << hidden;
                                }
                            }
                            return out;
                        }};
    all << TSweepWindow{QStringLiteral("settings"),
                        [] { return new TSettingsForm; },
                        [](QWidget *w) {
                            // Unlike import and export, the settings states use the swept window
                            // itself and step through every tab of its page control. The whole
                            // form is checked on each page.
                            auto *form = static_cast<TSettingsForm *>(w);
                            QStringList out;
                            for (int i = 0; i < form->PageControl1->count(); ++i) {
                                form->PageControl1->setCurrentIndex(i);
                                out << problemsOf(QStringLiteral("settings page %1").arg(form->PageControl1->tabText(i)),
                                                  form);
                            }
                            return out;
                        }};
    return all;
}

// Built from a default palette. Setting a colour for a role without a group sets it in all groups,
// and the three text roles are then overridden for the disabled group only.
QPalette darkPalette()
{
    // As a dark desktop scheme gives it, disabled texts dimmer.
    QPalette dark;
    // Light grey text (0xee) on dark greys: the window is 0x35 and edit backgrounds are 0x2a.
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

} // namespace

class tst_WindowSweep : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start: every window is fitted as it shows.
    void initTestCase() { InstallTextFitting(); }

    // Four rows in total: a point size of 0 keeps the application's own font, and 13 sets a larger
    // one. Each is run under a light and a dark palette. The row name includes the device pixel
    // ratio, so rows from the scaled run can be told apart.
    void everyWindowFitsAndReads_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("dark");
        for (int points : {0, 13})
            for (bool dark : {false, true})
                QTest::addRow("%s face, %s scheme, scale %g", points ? "13-point" : "default",
                              dark ? "dark" : "light", QGuiApplication::primaryScreen()->devicePixelRatio())
                    << points << dark;
    }

    void everyWindowFitsAndReads()
    {
        QFETCH(int, points);
        QFETCH(bool, dark);
        TTestEnv env;
        // An empty string means the sample workspace was built. LoadConfig then reads that
        // workspace's settings.
        QCOMPARE(MakeSampleWorkspace(env.dir(), SampleCsvPath()), QString());
        LoadConfig();
        // Windows that need a portfolio take the sample's start-up portfolio, which must name a
        // file.
        CurrentPortfolio = ConfigRecord.Startup.Portfolio;
        QVERIFY(!CurrentPortfolio.FileName.text().isEmpty());

        // The font and palette are saved so each row starts from the defaults. Rows run in the
        // order light, dark, light, dark; without the restore, the second row's dark palette would
        // still be set in the third row's "light" case.
        const QFont font = QApplication::font();
        const QPalette palette = QApplication::palette();
        if (points > 0) {
            QFont big = font;
            big.setPointSize(points);
            QApplication::setFont(big);
        }
        if (dark)
            QApplication::setPalette(darkPalette());

        QStringList problems;
        int checked = 0;
        for (const TSweepWindow &entry : everyWindow()) {
            // Each window is built fresh for each row. The unique_ptr deletes it at the end of its
            // iteration.
            std::unique_ptr<QWidget> window(entry.Make());
            window->show();
            // Windows that read their files on activation fill their grids
            // then. (A splash window never takes the focus.)
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window.get(), 1000);
            // The first-show check comes before any state changes, so it sees the window as it
            // opens.
            problems << problemsOf(entry.Name, window.get());
            if (entry.States)
                problems << entry.States(window.get());
            // Closing before the next window is made stops two windows competing for activation.
            window->close();
            ++checked;
        }
        QApplication::setFont(font);
        QApplication::setPalette(palette);
        CurrentPortfolio = TListRecord{};
        // Repeated lines, such as those from the three same-named portfolio graphs, are reported
        // once.
        problems.removeDuplicates();
        // Guards against a sweep that passes because it checked too few windows.
        QVERIFY(checked >= 50);
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QStringLiteral("\n"))));
        env.messages.said.clear();
    }
};

// The offscreen platform's one screen is 800 by 800 pixels; the sweep wants
// the desktops it stands for: 1280 by 1024, and 2560 by 1600 at a scale
// factor of 2 (1280 by 800 to the windows).
int main(int argc, char **argv)
{
    // The temporary file must outlive the application object, since the offscreen platform reads
    // it when QApplication is created.
    QTemporaryFile config;
    // The screen is replaced only on the offscreen platform; on any other platform the real
    // screens are used.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && config.open()) {
        // At scale 2 the screen is 2560 by 1600 pixels, which the windows see as 1280 by 800.
        const bool scaled = qgetenv("QT_SCALE_FACTOR") == "2";
        config.write(QStringLiteral(R"({"screens":[{"name":"desk","x":0,"y":0,"width":%1,"height":%2,)"
                                    R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                         .arg(scaled ? 2560 : 1280)
                         .arg(scaled ? 1600 : 1024)
                         .toUtf8());
        // Flushing writes the JSON to disk before the platform opens the file by its name.
        config.flush();
        // This has to happen before QApplication is constructed, because the platform plugin reads
        // its options then.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    tst_WindowSweep test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowSweep.moc"
