#include "../securities/SecuritiesTestData.h"
#include "TestEnv.h"

#include "app/UpdateCommand.h"
#include "app/WorkspaceLock.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/FileSet.h"
#include "records/RecordFile.h"
#include "records/WatchBase.h"
#include "transfer/UpdatePrices.h"

#include <QDir>
#include <QTextStream>
#include <QtTest>

namespace {

QString g_trades;
QByteArray g_manifest, g_staged;

// Called after every disk step of a change over several files.
void catchDecidedChange()
{
    if (g_manifest.isEmpty() && QFileInfo::exists(FileSetManifestPath()) && QFileInfo::exists(g_trades + ".new")) {
        g_manifest = TTestEnv::readFile(FileSetManifestPath());
        g_staged = TTestEnv::readFile(g_trades + ".new");
    }
}

} // namespace

class tst_UpdateCommand : public QObject
{
    Q_OBJECT

private slots:
    void refusedWhileWorkspaceLocked();
    void aFolderWithoutALockSaysWhy();
    void aChangeLeftByAKilledRunIsFinishedFirst();
};

void tst_UpdateCommand::refusedWhileWorkspaceLocked()
{
    TTestEnv env;
    const QString startedIn = QDir::currentPath();
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    env.writeFile("quotes/ACME.csv",
                  "Date,Open,High,Low,Close,Adj Close,Volume\n2024-03-12,1,6,5,5.5,0,20\n");
    QVERIFY(SaveImportDefinition(env.path("Daily.imp"),
                                 BuildImportDefinition(DailyCsvSettings("quotes/{SYMBOL}.csv"))));

    QString text;
    QTextStream out(&text);
    {
        TWorkspaceLock running(env.dir());
        QVERIFY(running.acquired());
        QCOMPARE(RunUpdatePricesInWorkspace(env.dir(), env.path("Daily.imp"), out), 2);
        QCOMPARE(text.trimmed(), kAlreadyRunningText);
        QVERIFY(!QFile::exists(PriceFilePath("ACME")));
    }
    text.clear();
    QCOMPARE(RunUpdatePricesInWorkspace(env.dir(), env.path("Daily.imp"), out), 0);
    QCOMPARE(text.split('\n', Qt::SkipEmptyParts).last(),
             QStringLiteral("Prices Updated For 1 Securities, 1 Days Added"));
    QCOMPARE(TTestEnv::readFile(PriceFilePath("ACME")).size(), 48);
    QDir::setCurrent(startedIn);
    QV_VERIFY_ENV(env);
}

// A lock that cannot be made is not a running program: the command names the
// folder and the reason, and makes nothing in the folder.
void tst_UpdateCommand::aFolderWithoutALockSaysWhy()
{
    TTestEnv env;
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir().mkpath(TWorkspaceLock::lockFileName(env.dir())));
    QString text;
    QTextStream out(&text);
    QCOMPARE(RunUpdatePricesInWorkspace(env.dir(), env.path("Daily.imp"), out), 2);
    QVERIFY2(text.startsWith(QStringLiteral("Error, Could Not Create The Lock File In Folder")), qPrintable(text));
    QVERIFY(!QFileInfo::exists(env.path("data")));
    QDir::setCurrent(startedIn);
    QV_VERIFY_ENV(env);
}

// A change over several files whose renames were decided when its run was
// killed is finished by the command before it reads a file, as at a start of
// the windows: here one portfolio file the update itself never opens.
void tst_UpdateCommand::aChangeLeftByAKilledRunIsFinishedFirst()
{
    TTestEnv env;
    const QString startedIn = QDir::currentPath();
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    env.writeFile("quotes/ACME.csv",
                  "Date,Open,High,Low,Close,Adj Close,Volume\n2024-03-12,1,6,5,5.5,0,20\n");
    QVERIFY(SaveImportDefinition(env.path("Daily.imp"),
                                 BuildImportDefinition(DailyCsvSettings("quotes/{SYMBOL}.csv"))));
    const QString trades = TransactionFilePath("P");
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    QVERIFY(put(trades, QByteArray(16, 'o')));
    // Catch the manifest and the staged file as they stand once the renames
    // are decided, then put the old file back: what a kill there leaves.
    g_trades = trades;
    SetRecordIoObserver(catchDecidedChange);
    QVERIFY(ReplaceFilesTogether({{trades, QByteArray(16, 'n')}}));
    SetRecordIoObserver(nullptr);
    QVERIFY(g_manifest.size() > 16);
    QCOMPARE(g_staged, QByteArray(16, 'n'));
    QVERIFY(put(trades, QByteArray(16, 'o')));
    QVERIFY(put(trades + ".new", g_staged));
    QVERIFY(put(FileSetManifestPath(), g_manifest));

    QString text;
    QTextStream out(&text);
    QCOMPARE(RunUpdatePricesInWorkspace(env.dir(), env.path("Daily.imp"), out), 0);
    QCOMPARE(TTestEnv::readFile(trades), QByteArray(16, 'n'));
    QVERIFY(!QFileInfo::exists(FileSetManifestPath()));
    QVERIFY(!QFileInfo::exists(trades + ".new"));
    QDir::setCurrent(startedIn);
    QV_VERIFY_ENV(env);
}

QTEST_GUILESS_MAIN(tst_UpdateCommand)
#include "tst_UpdateCommand.moc"
