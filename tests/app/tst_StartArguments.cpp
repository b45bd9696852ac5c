// The command line and the workspace it leads to: the build-tree program
// works where it is started; an installed one (its folder not writable, or
// its data installed beside it) works in $XDG_DATA_HOME/quorvane or the
// folder it is given, which is base and program folder at once, and takes
// its start-up picture and sound from the installed copies until the
// workspace has its own. Nothing here installs anything: the place the
// program finds itself in is made of temporary folders.

#include "TestEnv.h"

#include "app/AppIdentity.h"
#include "app/StartArguments.h"
#include "app/UpdateCommand.h"
#include "app/WorkspaceLock.h"
#include "frame/InstalledCopies.h"
#include "frame/Stockcfg.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>
#include <QtTest>

// Registers the enum with Qt's meta-type system so it can be a column of QTest data rows and be
// read back by QFETCH.
Q_DECLARE_METATYPE(TStartAction)

namespace {

// The subfolders a prepared workspace must hold under its base folder; the first-start test checks
// each one is a directory.
const QStringList kDataFolders{"symbol", "watch", "notes", "data", "port"};

// A program folder, a working folder and a home inside `root`.
TStartPlace placeIn(const QString &root, bool installed)
{
    // The root is joined to each name by plain concatenation, so it must end with a separator. The
    // home folder is named but not made.
    TStartPlace place;
    place.programFolder = root + QStringLiteral("bin");
    place.workingFolder = root + QStringLiteral("cwd");
    place.home = root + QStringLiteral("home");
    QDir().mkpath(place.programFolder);
    QDir().mkpath(place.workingFolder);
    // The share folder is made before the lookup because InstalledDataFolderFor returns an empty
    // string when the folder is absent. The installed folder then resolves to root +
    // "share/quorvane/", which the workspace test expects as its fallback.
    if (installed) {
        QDir().mkpath(root + QStringLiteral("share/quorvane"));
        place.installedDataFolder =
            InstalledDataFolderFor(place.programFolder, QStringLiteral("../share/quorvane"));
    }
    return place;
}

} // namespace

class TestStartArguments : public QObject
{
    Q_OBJECT

private slots:
    // Rows other than Start and UpdatePrices check only the action (and, for Refuse, that there is
    // an error text), so their folder and sample columns are left empty and false.
    void commandLineForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TStartAction>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("sample");

        // No folder means an empty folder field; the choice of a default workspace is left to
        // ChooseWorkspace.
        QTest::newRow("none: the default workspace") << QStringList{} << TStartAction::Start << "" << false;
        QTest::newRow("a folder") << QStringList{"/data/mine"} << TStartAction::Start << "/data/mine"
                                  << false;
        QTest::newRow("sample into a folder")
            << QStringList{"--sample", "new"} << TStartAction::Start << "new" << true;
        QTest::newRow("help") << QStringList{"--help"} << TStartAction::PrintHelp << "" << false;
        // The short form "-h" also turns the whole request into help, even though a folder comes
        // first.
        QTest::newRow("help wins over a folder")
            << QStringList{"f", "-h"} << TStartAction::PrintHelp << "" << false;
        QTest::newRow("version") << QStringList{"--version"} << TStartAction::PrintVersion << "" << false;
        // The argument after --sample is its folder, so a bare --sample has nothing to fill and is
        // refused.
        QTest::newRow("sample without its folder")
            << QStringList{"--sample"} << TStartAction::Refuse << "" << false;
        // An option that is only a prefix of --update-prices is not accepted as that option.
        QTest::newRow("unknown option") << QStringList{"--update"} << TStartAction::Refuse << "" << false;
        // At most one folder may be given.
        QTest::newRow("two folders") << QStringList{"a", "b"} << TStartAction::Refuse << "" << false;
        QTest::newRow("sample and another folder")
            << QStringList{"--sample", "a", "b"} << TStartAction::Refuse << "" << false;
        // An empty argument is refused rather than read as "no folder".
        QTest::newRow("empty folder name") << QStringList{""} << TStartAction::Refuse << "" << false;
        QTest::newRow("update prices in the default workspace")
            << QStringList{"--update-prices", "daily.imp"} << TStartAction::UpdatePrices << "" << false;
        QTest::newRow("update prices in a folder")
            << QStringList{"--update-prices", "daily.imp", "/data/mine"} << TStartAction::UpdatePrices
            << "/data/mine" << false;
        // Options and the folder may come in either order; the argument right after
        // --update-prices is always the definition, never the folder.
        QTest::newRow("update prices, folder first")
            << QStringList{"/data/mine", "--update-prices", "daily.imp"} << TStartAction::UpdatePrices
            << "/data/mine" << false;
        QTest::newRow("update prices without a definition")
            << QStringList{"--update-prices"} << TStartAction::Refuse << "" << false;
        // The price-update option may be given once, and it cannot be combined with --sample.
        QTest::newRow("update prices twice")
            << QStringList{"--update-prices", "a.imp", "--update-prices", "b.imp"} << TStartAction::Refuse << ""
            << false;
        QTest::newRow("update prices with the sample")
            << QStringList{"--update-prices", "a.imp", "--sample", "x"} << TStartAction::Refuse << "" << false;
    }

    // Each parsed request is compared field by field, but only as far as its action makes those
    // fields meaningful.
    void commandLineForms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(TStartAction, action);
        QFETCH(QString, folder);
        QFETCH(bool, sample);
        const TStartRequest r = ParseStartArguments(arguments);
        QCOMPARE(r.action, action);
        if (action == TStartAction::Refuse)
            QVERIFY(!r.error.isEmpty());
        // The expected definition is whatever follows the option: for {"/data/mine",
        // "--update-prices", "daily.imp"}, indexOf gives 1, so element 2, "daily.imp", is
        // expected.
        if (action == TStartAction::UpdatePrices)
            QCOMPARE(r.definition, arguments[arguments.indexOf(QStringLiteral("--update-prices")) + 1]);
        // Help, version and refusal carry no folder or sample, so nothing more is compared for
        // them.
        if (action != TStartAction::Start && action != TStartAction::UpdatePrices)
            return;
        QCOMPARE(r.folder, folder);
        QCOMPARE(r.sample, sample);
    }

    void usageNamesEveryForm()
    {
        // The usage text must name each command-line form and the default workspace path. The
        // version text must match exactly, trailing newline included.
        const QString usage = StartUsageText();
        for (const char *form :
             {"--sample FOLDER", "--update-prices DEFINITION.imp [FOLDER]", "--help", "--version", "~/.local/share/quorvane"})
            QVERIFY2(usage.contains(QLatin1String(form)), form);
        QCOMPARE(StartVersionText(), QStringLiteral("The Quorvane Version 3.1\n"));
    }

    // Which folders become base and program folder (paths relative to the
    // test's root; "" = not used).
    void workspaceChoice_data()
    {
        // installedData decides whether share/quorvane exists beside bin. writable is copied into
        // programFolderWritable. In dataHome and the arguments, "@/" is replaced by the test's
        // root. base, program and fallback are expected paths relative to that root.
        QTest::addColumn<bool>("installedData");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("makeFolders");

        // With no installed data and a writable program folder, the program uses the working
        // folder and its own folder, and makes no folders.
        QTest::newRow("build tree: working folder and program folder as always")
            << false << true << "" << QStringList{} << "cwd/"
            << "bin/" << false << false;
        // A relative folder is resolved against the working folder, so "ws" becomes cwd/ws/, which
        // serves as both base and program folder and is made if missing.
        QTest::newRow("build tree given a folder: that folder is the whole workspace")
            << false << true << "" << QStringList{"ws"} << "cwd/ws/"
            << "cwd/ws/" << false << true;
        // "@/xdg" becomes an absolute path under the root, so the workspace goes to its quorvane
        // subfolder.
        QTest::newRow("installed: $XDG_DATA_HOME/quorvane")
            << true << false << "@/xdg" << QStringList{} << "xdg/quorvane/"
            << "xdg/quorvane/" << true << true;
        QTest::newRow("installed, no $XDG_DATA_HOME: ~/.local/share/quorvane")
            << true << false << "" << QStringList{} << "home/.local/share/quorvane/"
            << "home/.local/share/quorvane/" << true << true;
        // A $XDG_DATA_HOME that is not absolute is treated as unset, and the home default is used.
        QTest::newRow("installed, relative $XDG_DATA_HOME is ignored")
            << true << false << "rel/xdg" << QStringList{} << "home/.local/share/quorvane/"
            << "home/.local/share/quorvane/" << true << true;
        // Installed data beside the program is enough to count as installed, even when the program
        // folder is writable.
        QTest::newRow("installed data beside a writable program folder")
            << true << true << "" << QStringList{} << "home/.local/share/quorvane/"
            << "home/.local/share/quorvane/" << true << true;
        // An unwritable program folder alone also sends the workspace home, but with no installed
        // data there is no fallback folder for pictures and sounds.
        QTest::newRow("unwritable program folder without installed data")
            << false << false << "" << QStringList{} << "home/.local/share/quorvane/"
            << "home/.local/share/quorvane/" << false << true;
        // A folder given on the command line takes the place of $XDG_DATA_HOME, yet the installed
        // copies stay the fallback.
        QTest::newRow("installed, given a folder")
            << true << false << "@/xdg" << QStringList{"@/mine"} << "mine/"
            << "mine/" << true << true;
    }

    void workspaceChoice()
    {
        QFETCH(bool, installedData);
        QFETCH(bool, writable);
        QFETCH(QString, dataHome);
        QFETCH(QStringList, arguments);
        QFETCH(QString, base);
        QFETCH(QString, program);
        QFETCH(bool, fallback);
        QFETCH(bool, makeFolders);

        TTestEnv env;
        const QString root = env.dir();
        // The lambda takes its string by value, so replace changes only the copy. With root
        // "/tmp/t/", "@/mine" becomes "/tmp/t/mine", while "rel/xdg" has no "@/" and stays
        // relative.
        const auto rooted = [&](QString s) { return s.replace(QStringLiteral("@/"), root); };
        TStartPlace place = placeIn(root, installedData);
        place.programFolderWritable = writable;
        place.dataHome = rooted(dataHome);
        for (QString &a : arguments)
            a = rooted(a);

        // No row passes --sample, so fillSample must stay false throughout.
        const TWorkspace w = ChooseWorkspace(ParseStartArguments(arguments), place);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(w.baseFolder, root + base);
        QCOMPARE(w.programFolder, root + program);
        QCOMPARE(w.fallbackFolder, fallback ? root + QStringLiteral("share/quorvane/") : QString());
        QCOMPARE(w.makeFolders, makeFolders);
        QVERIFY(!w.fillSample);
    }

    void firstStartMakesTheWorkspaceWithItsFolders()
    {
        TTestEnv env;
        TStartPlace place = placeIn(env.dir(), true);
        // The workspace is chosen once, and the same choice is then prepared twice.
        const TWorkspace w = ChooseWorkspace(ParseStartArguments({}), place);
        const QString startedIn = QDir::currentPath();
        for (int start = 0; start < 2; ++start) { // a second start finds it all there
            // An empty string means success. The empty sample path asks for folders only, with no
            // sample content. The second pass shows that preparing a workspace that already exists
            // is not an error.
            QCOMPARE(PrepareWorkspace(w, QString()), QString());
            // EnterCurrentWorkspace works on the current folder, so the test moves into the base
            // folder first.
            QVERIFY(QDir::setCurrent(w.baseFolder));
            const TWorkspaceEntry entry = EnterCurrentWorkspace();
            QCOMPARE(entry.problem, QString());
        }
        // Puts back the current folder that the loop changed, so later tests start where they did.
        QDir::setCurrent(startedIn);
        for (const QString &f : kDataFolders)
            QVERIFY2(QFileInfo(w.baseFolder + f).isDir(), qPrintable(f));
        // Nothing of the user's lands in the program's own folders.
        QVERIFY(QDir(place.programFolder).isEmpty());
        // Both folders were left empty by placeIn, so any file here came from preparing or
        // entering the workspace.
        QVERIFY(QDir(place.installedDataFolder).isEmpty());
    }

    void aWorkspaceThatCannotBeMadeIsReported()
    {
        TTestEnv env;
        // A plain file stands where a parent folder would be needed, so making "file/ws/" must
        // fail.
        env.writeFile(QStringLiteral("file"), "not a folder");
        TWorkspace w;
        w.baseFolder = w.programFolder = env.path(QStringLiteral("file/ws/"));
        w.makeFolders = true;
        // The failure is returned as text rather than thrown, and it names what could not be made.
        QVERIFY(PrepareWorkspace(w, QString()).contains(QStringLiteral("cannot make")));
    }

    void sampleFillsANewFolder()
    {
        TTestEnv env;
        TStartPlace place = placeIn(env.dir(), true);
        // The folder "fresh" does not exist yet, which is what lets the sample fill it.
        const TWorkspace w = ChooseWorkspace(ParseStartArguments({"--sample", env.path("fresh")}), place);
        QVERIFY(w.fillSample);
        // Passing the sample CSV path is what copies the sample content in. Each listed file must
        // exist and be non-empty.
        QCOMPARE(PrepareWorkspace(w, SampleCsvPath()), QString());
        for (const QString &f : {QStringLiteral("Stocks.cfg"), QStringLiteral("data/TTRC.stk"),
                                 QStringLiteral("symbol/Stocks.sbl"), QStringLiteral("watch/Watch.sbl"),
                                 QStringLiteral("port/Port.sbl"), QStringLiteral("Convert.dat")})
            QVERIFY2(QFileInfo(w.baseFolder + f).size() > 0, qPrintable(f));
        // The settings name the sample's own folders, not the test's.
        QCOMPARE(GetFolders().Data, w.baseFolder + QStringLiteral("data/"));
        // Its price update works offline, from the quote files beside it: ten
        // newer days for each of its three securities, none already on file.
        const QString startedIn = QDir::currentPath();
        QString said;
        QTextStream out(&said);
        // Exit status 0 is success. The run changes the current folder, which is why the folder is
        // saved before it and restored on the next line.
        QCOMPARE(RunUpdatePricesInWorkspace(w.baseFolder, w.baseFolder + QStringLiteral("Daily CSV Files.imp"), out),
                 0);
        QDir::setCurrent(startedIn);
        // Only the last non-empty line is compared. Three securities with ten new days each give
        // the total of 30.
        QCOMPARE(said.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last(),
                 QStringLiteral("Prices Updated For 3 Securities, 30 Days Added"));
    }

    // The sample must not mix its portfolio and settings into someone's data.
    void sampleRefusesAFolderInUse()
    {
        TTestEnv env;
        TStartPlace place = placeIn(env.dir(), true);
        // An existing settings file marks the folder as in use.
        env.writeFile(QStringLiteral("used/Stocks.cfg"), "mine");
        const TWorkspace w = ChooseWorkspace(ParseStartArguments({"--sample", env.path("used")}), place);
        QVERIFY(!w.error.isEmpty());
        QVERIFY(!w.fillSample);
        // A refused sample leaves the user's file byte for byte as it was.
        QCOMPARE(TTestEnv::readFile(env.path("used/Stocks.cfg")), QByteArray("mine"));
        // An empty folder is as good as a new one.
        QDir().mkpath(env.path("empty"));
        // An existing folder with nothing in it is accepted for the sample, just as a missing one
        // is.
        QVERIFY(ChooseWorkspace(ParseStartArguments({"--sample", env.path("empty")}), place).fillSample);
    }

    void startupPictureAndSoundFallBackToTheInstalledCopies_data()
    {
        // "asked" is the path requested, relative to the test root. "used" is the path
        // WithInstalledCopy must return for it.
        QTest::addColumn<QString>("asked"); // relative to the root
        QTest::addColumn<bool>("workspaceHasOwn");
        QTest::addColumn<bool>("installedCopies");
        QTest::addColumn<QString>("used");

        QTest::newRow("workspace has none") << "ws/stock.bmp" << false << true << "share/stock.bmp";
        QTest::newRow("workspace's own wins") << "ws/stock.bmp" << true << true << "ws/stock.bmp";
        QTest::newRow("sound") << "ws/scanid.wav" << false << true << "share/scanid.wav";
        // Only stock.bmp and scanid.wav have installed copies, so link.wav keeps its workspace
        // path even though no file exists there.
        QTest::newRow("no installed copy of that name") << "ws/link.wav" << false << true << "ws/link.wav";
        // The fallback covers only files in the program folder "ws/". The same name asked for in
        // another folder is returned unchanged.
        QTest::newRow("a file elsewhere is the user's")
            << "pics/stock.bmp" << false << true << "pics/stock.bmp";
        // With no installed-copies folder set, every path comes back unchanged.
        QTest::newRow("build tree: no copies") << "ws/stock.bmp" << false << false << "ws/stock.bmp";
    }

    void startupPictureAndSoundFallBackToTheInstalledCopies()
    {
        QFETCH(QString, asked);
        QFETCH(bool, workspaceHasOwn);
        QFETCH(bool, installedCopies);
        QFETCH(QString, used);
        TTestEnv env;
        QDir().mkpath(env.path("ws"));
        // Both installed copies are written on every row, so a row's result depends only on the
        // workspace's own file and the folder setting.
        for (const char *f : {"share/stock.bmp", "share/scanid.wav"})
            env.writeFile(QString::fromLatin1(f), "installed");
        if (workspaceHasOwn)
            env.writeFile(asked, "own");
        SetProgramFolder(env.path("ws/"));
        SetInstalledCopiesFolder(installedCopies ? env.path("share") : QString());
        QCOMPARE(WithInstalledCopy(env.path(asked)), env.path(used));
        // The folder is a process-wide setting; clearing it keeps it from leaking into later
        // tests.
        SetInstalledCopiesFolder(QString());
    }

    void installedDataIsFoundFromTheProgramFolder()
    {
        TTestEnv env;
        QDir().mkpath(env.path("usr/bin"));
        // A missing target folder yields an empty string, not a path.
        QCOMPARE(InstalledDataFolderFor(env.path("usr/bin"), QStringLiteral("../share/quorvane")), QString());
        QDir().mkpath(env.path("usr/share/quorvane"));
        // Once the folder exists, the ".." is resolved away and a trailing separator is added.
        QCOMPARE(InstalledDataFolderFor(env.path("usr/bin"), QStringLiteral("../share/quorvane")),
                 env.path("usr/share/quorvane/"));
    }

    // Taskbars find the menu entry (and its icon) by the desktop file name;
    // the window shows the same icon at title-bar and switcher sizes.
    void windowsCarryTheDesktopEntryAndItsIcon()
    {
        // The application name is saved here and put back at the end, since the identity call sets
        // application-wide values.
        const QString savedName = QGuiApplication::applicationName();
        InstallApplicationIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.quorvane.Quorvane"));
        const QIcon icon = QGuiApplication::windowIcon();
        QVERIFY(!icon.isNull());
        // Each of these square sizes must be present as is, not just be producible by scaling.
        for (int size : {16, 48, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        QVERIFY(!icon.pixmap(16).isNull());
        QGuiApplication::setApplicationName(savedName);
    }
};

// Supplies main and the application object that the identity test's QGuiApplication calls need.
QTEST_MAIN(TestStartArguments)
#include "tst_StartArguments.moc"
