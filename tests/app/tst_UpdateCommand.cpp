#include "../securities/SecuritiesTestData.h"
#include "TestEnv.h"

#include "app/UpdateCommand.h"
#include "app/WorkspaceLock.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/WatchBase.h"
#include "transfer/UpdatePrices.h"

#include <QDir>
#include <QTextStream>
#include <QtTest>

class tst_UpdateCommand : public QObject
{
    Q_OBJECT

private slots:
    void refusedWhileWorkspaceLocked();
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

QTEST_GUILESS_MAIN(tst_UpdateCommand)
#include "tst_UpdateCommand.moc"
