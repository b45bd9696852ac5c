// A split is one change over a price file and every transaction file it
// adjusts. Killed after any of its disk steps (in a child process, so the
// kill is real), the files found afterwards (by the start-up, or by the next
// open of one of them) are all the old ones or all the new ones, together,
// and nothing of the run is left lying about.

#include "SecuritiesTestData.h"
#include "records/FileSet.h"
#include "securities/PriceRuns.h"

#include <QFileInfo>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace qvtest;

namespace {

int g_stepsLeft = 0;
void countStep()
{
    if (--g_stepsLeft == 0)
        ::raise(SIGKILL);
}

const char *const kPortfolios[] = {"p1", "p2", "p3"};

QStringList splitFiles()
{
    return {PriceFilePath("A"), TransactionFilePath("p1"), TransactionFilePath("p2"),
            TransactionFilePath("p3")};
}

// A.stk with 30 days, three portfolios that each hold trades in A (and p2
// one in B, which the split leaves alone).
void writeWorkspace()
{
    QList<TPriceRecord> days;
    for (int i = 0; i < 30; ++i)
        days << price(qPrintable(QDate(1999, 5, 1).addDays(i).toString("yyyyMMdd")), 20 + i, 10 + i, 15 + i,
                      100 * i);
    writePrices("A", days);
    int n = 0;
    for (const char *p : kPortfolios) {
        addPortfolio(p, p);
        for (int i = 0; i < 5; ++i)
            addTrans(p, "A", qPrintable(QDate(1999, 4, 1).addDays(7 * i + n).toString("yyyyMMdd")),
                     10 * (i + 1), 12 + i);
        ++n;
    }
    addTrans("p2", "B", "19990401", 10, 5);
}

QList<QByteArray> readAll(const QStringList &paths)
{
    QList<QByteArray> out;
    for (const QString &p : paths)
        out << TTestEnv::readFile(p);
    return out;
}

void restore(const QStringList &paths, const QList<QByteArray> &images)
{
    for (int i = 0; i < paths.size(); ++i) {
        QFile f(paths[i]);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(images[i]);
        QFile::remove(paths[i] + ".new");
    }
    QFile::remove(FileSetManifestPath());
}

bool runSplit()
{
    TRecordingTalk talk;
    TDataBase file(PriceFilePath("A"));
    TSplitChange change;
    return SplitPriceFile(file, "19990520", 0.5, change, talk) &&
           SplitPortfolios("A", "19990520", 0.5, change, talk) && CommitSplit(change, file, talk);
}

// Runs the split in a child killed right after its k-th disk step; true when
// the child was killed, false when the split finished before step k.
bool splitKilledAfter(int k)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        SetRecordFileSync(true); // flushes count as steps, as on a real run
        g_stepsLeft = k;
        SetRecordIoObserver(countStep);
        ::_exit(runSplit() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

class TestSplitCrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetRecordFileSync(false); }

    // road 0: the start-up finds what the run left; road 1: the next open of
    // one of its files (the last portfolio's) does.
    void killedAtAnyStepLeavesAllOldOrAllNew_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("start-up") << 0;
        QTest::newRow("open of a listed file") << 1;
    }
    void killedAtAnyStepLeavesAllOldOrAllNew()
    {
        QFETCH(int, road);
        TTestEnv env;
        makeFolders(env);
        writeWorkspace();
        const QStringList paths = splitFiles();
        const QList<QByteArray> before = readAll(paths);
        QVERIFY(runSplit());
        const QList<QByteArray> after = readAll(paths);
        for (int i = 0; i < paths.size(); ++i)
            QVERIFY2(after[i] != before[i], qPrintable(paths[i]));

        int kills = 0, oldSeen = 0, newSeen = 0;
        for (int k = 1; k < 200; ++k) {
            restore(paths, before);
            const bool killed = splitKilledAfter(k);
            if (road == 0) {
                QVERIFY(RecoverFileSet());
            } else {
                TTransBase opened(TransactionFilePath("p3"));
                QVERIFY(opened.IsWritable());
            }
            const QList<QByteArray> now = readAll(paths);
            const QString where = QStringLiteral("killed after step %1").arg(k);
            QVERIFY2(now == before || now == after, qPrintable(where));
            // Every file opened once more: nothing of the run stays behind.
            for (const QString &p : paths) {
                TTransBase reader(p, TOpenMode::ReadOnly);
                QVERIFY2(reader.IsOpen(), qPrintable(where));
            }
            QCOMPARE(readAll(paths), now);
            for (const QString &p : paths)
                QVERIFY2(!QFileInfo::exists(p + ".new"), qPrintable(where + " " + p));
            // Killed after the last rename, the manifest names nothing left
            // to do and no open has a staged file to look it up for; the next
            // start removes it.
            if (road == 1 && QFileInfo::exists(FileSetManifestPath())) {
                QCOMPARE(now, after);
                QVERIFY(RecoverFileSet());
                QCOMPARE(readAll(paths), after);
            }
            QVERIFY2(!QFileInfo::exists(FileSetManifestPath()), qPrintable(where));
            if (!killed) {
                QCOMPARE(now, after);
                break;
            }
            ++kills;
            oldSeen += now == before;
            newSeen += now == after;
        }
        // Four staged files (open, write, flush each), the manifest, four
        // renames and the manifest's removal.
        QVERIFY(kills >= 20);
        QVERIFY(oldSeen >= 1 && newSeen >= 1);
        qInfo("%d kills, %d left the old files, %d the new ones", kills, oldSeen, newSeen);
    }

    // A manifest cut short (here by five bytes, as a crash while it was
    // written would) was never acted on: it goes, with the staged files it
    // names, and the files keep their old contents.
    void tornManifestIsDroppedWithItsStagedFiles()
    {
        TTestEnv env;
        makeFolders(env);
        writeWorkspace();
        const QStringList paths = splitFiles();
        const QList<QByteArray> before = readAll(paths);
        // Walk the kills: the first that leaves every file staged and no
        // manifest, and the manifest as the last kill before a rename left it
        // (written whole and flushed).
        int stagedAt = 0;
        QByteArray manifest;
        for (int k = 1; k < 200; ++k) {
            restore(paths, before);
            QVERIFY(splitKilledAfter(k));
            if (readAll(paths) != before)
                break;
            bool staged = true;
            for (const QString &p : paths)
                staged = staged && QFileInfo::exists(p + ".new");
            if (staged && !stagedAt && !QFileInfo::exists(FileSetManifestPath()))
                stagedAt = k;
            manifest = TTestEnv::readFile(FileSetManifestPath());
        }
        QVERIFY(stagedAt > 0);
        QVERIFY(manifest.size() > 16);
        restore(paths, before);
        QVERIFY(splitKilledAfter(stagedAt));
        env.writeFile(QLatin1String(kFileSetManifestName), manifest.left(manifest.size() - 5));
        QVERIFY(RecoverFileSet());
        QCOMPARE(readAll(paths), before);
        for (const QString &p : paths)
            QVERIFY(!QFileInfo::exists(p + ".new"));
        QVERIFY(!QFileInfo::exists(FileSetManifestPath()));
    }
};

QTEST_GUILESS_MAIN(TestSplitCrash)
#include "tst_SplitCrash.moc"
