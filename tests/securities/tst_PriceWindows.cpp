// The price record window, its dialogs and the purge as the user meets them:
// the texts of the duplicate-date boxes, the captions of the dialogs and of
// the progress windows, and the date the Add dialog starts with.

#include "ProgressCaptions.h"
#include "SecuritiesTestData.h"
#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "securities/PriceEntry.h"
#include "securities/SplitFrm.h"
#include "securities/StockDataListAddEditFrm.h"
#include "securities/StockDataListFrm.h"
#include "securities/purgefrm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace qvtest;

// A Qt Test class whose private slots run as the tests, each with its own `_data` rows where it
// has them. Every test builds a fresh `TTestEnv`, calls `makeFolders`, and ends with
// `QV_VERIFY_ENV` on that environment.
class TestPriceWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. Record-file syncing is switched off here and stays off for every
    // test in the run.
    void initTestCase() { SetRecordFileSync(false); }

    // The same clash of dates is pushed through Add and through Edit, and each path must give its
    // own text. The two texts differ only in "Stock" against "Stock Data".
    void aDateOnFileIsRefusedWithItsOwnMessage_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << true << "Stock Data Already On File, Stock Not Saved!";
        QTest::newRow("edit") << false << "Stock Data Already On File, Stock Data Not Saved!";
    }
    void aDateOnFileIsRefusedWithItsOwnMessage()
    {
        QFETCH(bool, adding);
        QFETCH(QString, message);
        TTestEnv env;
        makeFolders(env);
        // Two records are on file, 01/04/1999 and 01/05/1999, and the script types 01/04/1999, the
        // date of the first.
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 3, 2, 2.5, 20)});
        // The bytes taken here are compared at the end, to prove the refused save left the price
        // file exactly as it was.
        const QByteArray before = TTestEnv::readFile(PriceFilePath("A"));
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        // The queued script fills every field of the Add/Edit dialog and presses Save. It returns
        // the dialog's own result, so the form sees whatever Save decided.
        QueueModalScript([](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            dialog->DateField->setText("01/04/1999");
            dialog->HighField->setText("9");
            dialog->LowField->setText("8");
            dialog->CloseField->setText("8.5");
            dialog->VolumeField->setText("5");
            dialog->SaveBtn->click();
            return d->result();
        });
        if (adding) {
            form.AddBtnClick();
        } else {
            form.selectRow(2);
            form.EditBtnClick();
        }
        // The refusal must be one error box with the expected text, an unchanged file and the grid
        // still at its row count of 3.
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QCOMPARE(env.messages.said[0].text, message);
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), before);
        QCOMPARE(form.gridRowCount(), 3);
        QV_VERIFY_ENV(env);
    }

    // The split date 05/03/1999 falls before the first price record (19990601), so the price file
    // stays byte-identical. The 19990301 trade is still adjusted: a 2-for-1 split turns 100 shares
    // at 40 into 200 at 20, and the 19990602 trade keeps its 10 shares.
    void splitBeforeTheFirstRecordStillAdjustsOlderTrades()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990601", 20, 10, 16, 100), price("19990602", 22, 12, 18, 200)});
        addPortfolio("p1", "FIRST");
        addTrans("p1", "A", "19990301", 100, 40);
        addTrans("p1", "A", "19990602", 10, 18);
        const QByteArray prices = TTestEnv::readFile(PriceFilePath("A"));
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QueueModalScript([](QDialog *d) {
            auto *dialog = static_cast<TSplitForm *>(d);
            dialog->SplitDate->setText("05/03/1999");
            dialog->AfterSplit->setText("2");
            dialog->BeforeSplit->setText("1");
            dialog->SplitBtn->click();
            return d->result();
        });
        // `shown` collects the captions of the progress windows opened while it exists. The price
        // phase must come before the portfolio phase, with the captions exactly as written.
        TProgressCaptions shown;
        form.SplitBtnClick();
        QCOMPARE(shown.captions, QStringList({"Spliting Stock Data", "Spliting Portfolio Data"}));
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), prices);
        const QList<TTransRecord> t = readTrans(TransactionFilePath("p1"));
        QCOMPARE(t[0].Shares, 200.0);
        QCOMPARE(t[0].Price, 20.0);
        QCOMPARE(t[1].Shares, 10.0); // after the split date
        QV_VERIFY_ENV(env);
    }

    // The date box hands over its blanks; the split must still take the
    // day typed, for prices (strictly before) and trades (on or before).
    void aSplitDateTypedInPartIsThatDay_data()
    {
        // Each row types the split date 06/01/1999 with a blank in a different place.
        QTest::addColumn<QString>("typed");
        QTest::newRow("blanks in front") << " 6/ 1/1999";
        QTest::newRow("blanks behind") << "6 /1 /1999";
    }
    void aSplitDateTypedInPartIsThatDay()
    {
        QFETCH(QString, typed);
        TTestEnv env;
        makeFolders(env);
        // The closes trace the rule: 19990528 is strictly before the split, so 16 halves to 8.
        // 19990601 is on the date, so it keeps 18, and 19991001 keeps 20.
        writePrices("A", {price("19990528", 20, 10, 16, 100), price("19990601", 22, 12, 18, 200),
                          price("19991001", 24, 14, 20, 300)});
        addPortfolio("p1", "FIRST");
        // For trades the date itself counts: the 19990601 trade doubles from 100 to 200 shares,
        // and the 19990602 trade keeps 10.
        addTrans("p1", "A", "19990601", 100, 40);
        addTrans("p1", "A", "19990602", 10, 18);
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        // The script captures by reference because it reads `typed`, a local of this test.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TSplitForm *>(d);
            dialog->SplitDate->setText(typed);
            dialog->AfterSplit->setText("2");
            dialog->BeforeSplit->setText("1");
            dialog->SplitBtn->click();
            return d->result();
        });
        form.SplitBtnClick();
        QList<double> closes;
        for (const TPriceRecord &r : readPrices("A"))
            closes << r.Close;
        QCOMPARE(closes, QList<double>({8, 18, 20}));
        const QList<TTransRecord> t = readTrans(TransactionFilePath("p1"));
        QCOMPARE(t[0].Shares, 200.0);
        QCOMPARE(t[1].Shares, 10.0);
        QV_VERIFY_ENV(env);
    }

    // One portfolio that cannot be written stops the whole split before any
    // file changes, the price file included: one error box names that file
    // and why.
    void aSplitThatCannotWriteAPortfolioChangesNoFile()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990528", 20, 10, 16, 100), price("19990601", 22, 12, 18, 200)});
        addPortfolio("p1", "FIRST");
        addPortfolio("p2", "SECOND");
        addTrans("p1", "A", "19990520", 100, 40);
        addTrans("p2", "A", "19990520", 100, 40);
        // A folder standing where p2's staged ".new" file would go makes writing that portfolio
        // fail with "Is a directory". p1 is adjusted before p2, yet it must still end up
        // unchanged.
        QDir().mkpath(TransactionFilePath("p2") + ".new");
        const QStringList paths{PriceFilePath("A"), TransactionFilePath("p1"), TransactionFilePath("p2")};
        QList<QByteArray> before;
        for (const QString &p : paths)
            before << TTestEnv::readFile(p);
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QueueModalScript([](QDialog *d) {
            auto *dialog = static_cast<TSplitForm *>(d);
            dialog->SplitDate->setText("06/01/1999");
            dialog->AfterSplit->setText("2");
            dialog->BeforeSplit->setText("1");
            dialog->SplitBtn->click();
            return d->result();
        });
        TProgressCaptions shown;
        form.SplitBtnClick();
        // Both phases are shown before the failure: the error comes from the portfolio phase, not
        // from the prices.
        QCOMPARE(shown.captions, QStringList({"Spliting Stock Data", "Spliting Portfolio Data"}));
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QCOMPARE(env.messages.said[0].text,
                 "Error, Could Not Write To File: " + TransactionFilePath("p2") + "\nIs a directory");
        // Each of the three files is compared with its own snapshot, so a partly written price
        // file or p1 would fail here.
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(TTestEnv::readFile(paths[i]), before[i]);
        QV_VERIFY_ENV(env);
    }

    void aSplitThatWouldOverflowWritesNothing()
    {
        TTestEnv env;
        makeFolders(env);
        // With After 1 and Before 1e300, prices scale by 1e300, the inverse of the halving in the
        // 2-for-1 test. The high of 2e10 would become 2e310, beyond the largest double, so the
        // price phase reports a range error.
        writePrices("A", {price("19990528", 2e10, 1e10, 1.5e10, 100), price("19990601", 22, 12, 18, 200)});
        addPortfolio("p1", "FIRST");
        addTrans("p1", "A", "19990520", 100, 40);
        const QByteArray prices = TTestEnv::readFile(PriceFilePath("A"));
        const QByteArray trades = TTestEnv::readFile(TransactionFilePath("p1"));
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QueueModalScript([](QDialog *d) {
            auto *dialog = static_cast<TSplitForm *>(d);
            dialog->AfterSplit->setText("1");
            dialog->BeforeSplit->setText("1e300"); // passes the ratio check
            dialog->SplitBtn->click();
            return d->result();
        });
        TProgressCaptions shown;
        form.SplitBtnClick();
        // Only the price caption appears, so the portfolio phase never starts, and both files keep
        // their bytes.
        QCOMPARE(shown.captions, QStringList{"Spliting Stock Data"});
        QCOMPARE(env.messages.texts(),
                 QStringList{"The Split Ratio Is Out Of Range For File: " + PriceFilePath("A")});
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), prices);
        QCOMPARE(TTestEnv::readFile(TransactionFilePath("p1")), trades);
        QV_VERIFY_ENV(env);
    }

    // A price file that is there but will not open looks like an empty
    // history; the window says which file it is and offers no change to it.
    void aPriceFileThatWillNotOpenIsNamed_data()
    {
        // An empty ordinary file must open as a history with no records. A folder at the price
        // path cannot be opened at all.
        QTest::addColumn<bool>("folder");
        QTest::newRow("ordinary file") << false;
        QTest::newRow("folder of that name") << true;
    }
    void aPriceFileThatWillNotOpenIsNamed()
    {
        QFETCH(bool, folder);
        TTestEnv env;
        makeFolders(env);
        if (folder)
            QVERIFY(QDir().mkpath(PriceFilePath("A")));
        else
            writePrices("A", {});
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        form.show();
        // Only the folder case brings an error box, and it names the path.
        QCOMPARE(env.messages.texts(),
                 folder ? QStringList{"Error, Could Not Open The File " + PriceFilePath("A")}
                        : QStringList());
        // Add and Import follow whether the file opened. Edit and Split stay off in both cases,
        // since there is no record to edit or split.
        QCOMPARE(form.AddBtn->isEnabled(), !folder);
        QCOMPARE(form.ImportBtn->isEnabled(), !folder);
        QVERIFY(!form.EditBtn->isEnabled() && !form.SplitBtn->isEnabled());
        form.hide();
        QV_VERIFY_ENV(env);
    }

    void deleteDialogNamesTheSecurity()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10)});
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QString caption;
        // The script only reads the title and rejects the dialog, so the one record must still be
        // on file afterwards.
        QueueModalScript([&](QDialog *d) {
            caption = d->windowTitle();
            return int(QDialog::Rejected);
        });
        form.DeleteBtnClick();
        QCOMPARE(caption, QStringLiteral("Delete Stock Data For ALPHA (A)"));
        QCOMPARE(priceDates("A"), QStringList{"19990104"});
        QV_VERIFY_ENV(env);
    }

    void purgeShowsItsProgressWindow()
    {
        TTestEnv env;
        makeFolders(env);
        addWatch("A", "ALPHA");
        // A stop date of 01/04/2000 lies between the two records: 20000103 is purged and 20000105
        // stays.
        writePrices("A", {price("20000103", 2, 1, 1.5, 1), price("20000105", 2, 1, 1.5, 3)});
        QueueModalScript([](QDialog *d) {
            auto *dialog = static_cast<TPurgeForm *>(d);
            dialog->StopDate->setText("01/04/2000");
            dialog->PurgeBtn->click();
            return d->result();
        });
        // The confirmation is answered yes in advance, so the purge goes on after the dialog.
        env.messages.expectQuestion("Are You Sure You Want To Purge Files?", true);
        TProgressCaptions shown;
        PurgeData(nullptr);
        QCOMPARE(shown.captions, QStringList{"Purging Old Stock Data"});
        QCOMPARE(priceDates("A"), QStringList{"20000105"});
        QV_VERIFY_ENV(env);
    }

    void purgeSaysWhenTheListCannotBeOpened()
    {
        TTestEnv env;
        makeFolders(env);
        // A folder at the watch list's path makes the list impossible to open as a file.
        QDir().mkpath(WatchListPath()); // a folder where the list should be
        QueueModalScript([](QDialog *d) {
            // No stop date is typed; the dialog's starting value is used.
            static_cast<TPurgeForm *>(d)->PurgeBtn->click();
            return d->result();
        });
        env.messages.expectQuestion("Are You Sure You Want To Purge Files?", true);
        PurgeData(nullptr);
        // Only the last of the two recorded messages is checked for icon and text.
        QCOMPARE(env.messages.texts().size(), 2);
        QCOMPARE(env.messages.said.last().icon, TMsgIcon::Error);
        QCOMPARE(env.messages.said.last().text, "Error, Could Not Open File: " + WatchListPath());
        QV_VERIFY_ENV(env);
    }

    void addDaysOutOfRangeStillGivesADate_data()
    {
        // Each row is an offset for the Add dialog's starting date, with the date it must show.
        // Offsets of plus or minus two billion days must still produce a real date, not an empty
        // or broken field.
        QTest::addColumn<int>("addDays");
        QTest::addColumn<QString>("date");
        QTest::newRow("in range") << 3 << "06/18/2000";
        QTest::newRow("2,000,000,000") << 2000000000 << "09/23/2000";
        QTest::newRow("-2,000,000,000") << -2000000000 << "03/07/2000";
    }
    void addDaysOutOfRangeStillGivesADate()
    {
        QFETCH(int, addDays);
        QFETCH(QString, date);
        TTestEnv env;
        makeFolders(env);
        // With the clock pinned at 06/15/2000, the in-range offset of 3 gives 06/18/2000.
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));
        // The offset goes through load, change and save, so the form picks it up from the saved
        // configuration.
        LoadConfig();
        ConfigRecord.Input.AddDays = addDays;
        SaveConfig();
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QString shown;
        QueueModalScript([&](QDialog *d) {
            shown = static_cast<TStockDataListAddEditForm *>(d)->DateField->text();
            return int(QDialog::Rejected);
        });
        form.AddBtnClick();
        QCOMPARE(shown, date);
        QV_VERIFY_ENV(env);
    }
};

// Creates the Qt application and runs every private slot of the class, feeding each test its
// `_data` rows.
QTEST_MAIN(TestPriceWindows)
#include "tst_PriceWindows.moc"
