// One program per workspace: a second lock on the same folder is refused
// while the first program runs, and the lock of a program that died (or a
// lock file damaged beyond reading) is taken over.

#include "TestEnv.h"

#include "app/WorkspaceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

class TestWorkspaceLock : public QObject
{
    Q_OBJECT

private slots:
    // Each inner block destroys its locks at its closing brace; the lock taken after both blocks
    // succeeds only if that destruction released the folder.
    void secondProgramOnTheSameFolderIsRefused()
    {
        TTestEnv env;
        QTemporaryDir other;
        {
            // Both locks live in this one process, so the refusal does not depend on the holder
            // being a different program.
            TWorkspaceLock first(env.dir());
            QVERIFY(first.acquired());
            TWorkspaceLock second(env.dir());
            QVERIFY(!second.acquired());
            // Another folder is another workspace.
            TWorkspaceLock elsewhere(other.path());
            QVERIFY(elsewhere.acquired());
        }
        {
            TWorkspaceLock first(env.dir());
            TWorkspaceLock second(env.dir());
            // A refused lock reports why: the holder is alive, as opposed to CannotCreate when the
            // lock file cannot be made at all.
            QCOMPARE(second.state(), TWorkspaceLock::TState::HeldByRunningProgram);
            QCOMPARE(second.problemText(), kAlreadyRunningText);
        }
        TWorkspaceLock afterExit(env.dir());
        QVERIFY(afterExit.acquired());
        // Pins the exact wording of the shared refusal message, so any change to the constant
        // shows up here.
        QCOMPARE(kAlreadyRunningText, QStringLiteral("The Quorvane Is Already Running In This Folder."));
    }

    void lockOfACrashedProgramIsTakenOver()
    {
        TTestEnv env;
        // The child takes the lock and leaves through _exit, which runs no destructors, so the
        // lock is never released and its file stays behind with a dead owner.
        const pid_t pid = ::fork();
        if (pid == 0) {
            TWorkspaceLock lock(env.dir());
            ::_exit(lock.acquired() ? 0 : 1); // dies holding the lock
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Exit status 0 proves the child really held the lock before dying; 1 would mean it had
        // been refused.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The leftover file shows that the takeover below faces a real stale lock, not an absent
        // one.
        QVERIFY(QFile::exists(TWorkspaceLock::lockFileName(env.dir())));
        TWorkspaceLock lock(env.dir());
        QVERIFY(lock.acquired());
    }

    void damagedLockFileIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock\n");
    }
    // A lock file written beforehand with unreadable content, whether empty or not, must not block
    // a new lock.
    void damagedLockFileIsTakenOver()
    {
        QFETCH(QByteArray, content);
        TTestEnv env;
        QFile f(TWorkspaceLock::lockFileName(env.dir()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        TWorkspaceLock lock(env.dir());
        QVERIFY(lock.acquired());
    }

    // A lock that cannot be made is no running program: the start names the
    // folder and the system's reason, and nothing in the folder changes.
    void lockThatCannotBeCreatedNamesTheFolderAndWhy_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder where the lock goes") << "folder" << "Is a directory";
        QTest::newRow("a workspace folder that is gone") << "missing" << "No such file or directory";
    }
    void lockThatCannotBeCreatedNamesTheFolderAndWhy()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        TTestEnv env;
        QString folder = env.dir();
        // The folder row makes a directory at the lock file's own path; the other row points the
        // lock at a subfolder that is never created.
        if (blocker == "folder")
            QVERIFY(QDir().mkpath(TWorkspaceLock::lockFileName(folder)));
        else
            folder = env.path("gone");
        // Every entry, hidden and system ones included, is listed before the attempt to show that
        // the failed lock leaves the folder as it was.
        const QStringList before = QDir(env.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        TWorkspaceLock lock(folder);
        QVERIFY(!lock.acquired());
        QCOMPARE(lock.state(), TWorkspaceLock::TState::CannotCreate);
        QCOMPARE(lock.problemText(),
                 "Error, Could Not Create The Lock File In Folder: " + QDir::toNativeSeparators(folder) + "\n" +
                     reason);
        QCOMPARE(QDir(env.dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
        // The blocking directory survives the failed attempt, and in the missing-folder row no
        // lock file appears in the parent folder.
        QVERIFY(QFileInfo(TWorkspaceLock::lockFileName(env.dir())).isDir() == (blocker == "folder"));
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceLock)
#include "tst_WorkspaceLock.moc"
