// A full disk (the file size limit here) never passes unnoticed: the settings
// file keeps its old contents and the box names it, and the error log raises
// its error instead of losing the line in a buffer. Both say the system's
// reason, also when the disk took part of the write first.

#include "SizeLimit.h"
#include "TestEnv.h"

#include "frame/IoError.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"

#include <QFile>
#include <QtTest>

class TestWriteFailures : public QObject
{
    Q_OBJECT

private slots:
    void settingsThatCannotBeSavedAreReportedAndKept()
    {
        TTestEnv env;
        LoadConfig();
        QVERIFY(SaveConfig());
        const QString path = env.path(QStringLiteral("Stocks.cfg"));
        const QByteArray before = TTestEnv::readFile(path);
        QCOMPARE(before.size(), 3848);
        ConfigRecord.CommissionSchedule = 2;
        bool saved = true;
        {
            TSizeLimit limit(1000);
            saved = SaveConfig();
        }
        QVERIFY(!saved);
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QVERIFY(env.messages.said[0].text.contains(path));
        QVERIFY2(env.messages.said[0].text.contains(QStringLiteral("File too large")),
                 qPrintable(env.messages.said[0].text));
        QCOMPARE(TTestEnv::readFile(path), before);
        env.messages.said.clear();
    }

    void errorLogThatCannotBeWrittenRaises_data()
    {
        QTest::addColumn<int>("room");
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for part of the line") << 5;
    }
    void errorLogThatCannotBeWrittenRaises()
    {
        QFETCH(int, room);
        TTestEnv env;
        LoadConfig();
        LogError(QStringLiteral("first"));
        const QString path = ErrorLogPath();
        const QByteArray before = TTestEnv::readFile(path);
        QString message;
        {
            TSizeLimit limit(before.size() + room);
            try {
                LogError(QStringLiteral("a line the disk has no room for"));
            } catch (const EInOutError &e) {
                message = e.message();
            }
        }
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_WriteFailures.moc"
