#include "TestEnv.h"

#include "app/UpdateCommand.h"
#include "app/WorkspaceLock.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/WatchBase.h"
#include "transfer/ImportDefinition.h"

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
    QDir().mkpath(QFileInfo(WatchListPath()).path());
    {
        TWatchDatabase list(WatchListPath());
        TListRecord rec;
        rec.FileName = QStringLiteral("ACME");
        rec.Name = QStringLiteral("Acme Corp");
        list.Insert(rec);
    }
    env.writeFile("quotes/ACME.csv", "Date,Open,High,Low,Close,Adj Close,Volume\n2024-03-12,1,6,5,5.5,0,20\n");
    TImportSettings s;
    s.KindTag = ImportKindInfo(TImportKind::Prices).Tag;
    s.FileName = QStringLiteral("quotes/{SYMBOL}.csv");
    s.Layout = int(TextLayoutNames().indexOf(kLayoutComma));
    s.DateForm = int(DateFormNames().indexOf(kFormYYYY_MM_DD));
    s.LinesToSkip = 1;
    s.FieldRows = ImportKindInfo(TImportKind::Prices).FieldRows;
    s.Assignments = {"Field 1", "Field 3", "Field 4", "Field 5", "Field 7"};
    QVERIFY(SaveImportDefinition(env.path("Daily.imp"), BuildImportDefinition(s)));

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
    QCOMPARE(text.split('\n', Qt::SkipEmptyParts).last(), QStringLiteral("Prices Updated For 1 Securities, 1 Days Added"));
    QCOMPARE(TTestEnv::readFile(PriceFilePath("ACME")).size(), 48);
    QDir::setCurrent(startedIn);
    QV_VERIFY_ENV(env);
}

QTEST_GUILESS_MAIN(tst_UpdateCommand)
#include "tst_UpdateCommand.moc"
