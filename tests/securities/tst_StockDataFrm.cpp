// The stock data window, the summary window, the price record window and the
// purge, driven the way a user would with scripted dialogs and message boxes.

#include "SecuritiesTestData.h"
#include "SizeLimit.h"
#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/WindowListFrm.h"
#include "records/StdUnitLookups.h"
#include "securities/PriceEntry.h"
#include "securities/SplitFrm.h"
#include "securities/StockDataFrm.h"
#include "securities/StockDataListAddEditFrm.h"
#include "securities/StockDataListFrm.h"
#include "securities/StockFrm.h"
#include "securities/WatchListAddEditFrm.h"
#include "securities/purgefrm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace qvtest;

namespace {

// Collects the visible entries of ListBox1 from top to bottom, so a test can compare what the user
// sees against an expected list in one QCOMPARE.
QStringList listed(const TStockDataForm &form)
{
    QStringList out;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        out << form.ListBox1->item(i)->text();
    return out;
}

} // namespace

// Each private slot runs as one Qt Test case. Every case builds its own TTestEnv and folders,
// fills the symbol, watch and price files, drives the form through its click methods, and ends
// with QV_VERIFY_ENV(env).
class TestStockDataFrm : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any case, so every case below runs with record file syncing switched off.
    void initTestCase() { SetRecordFileSync(false); }

    // With no watch entries, only Add is usable. Every button that needs a selected entry stays
    // disabled, and the status reads zero of zero.
    void emptyListDisablesTheEntryButtons()
    {
        TTestEnv env;
        // The folders must exist before the form is built, since the form opens the watch list
        // there.
        makeFolders(env);
        TStockDataForm form;
        QCOMPARE(form.statusText(), QStringLiteral("Record 0 of 0"));
        for (QPushButton *b : {form.EditBtn, form.DeleteBtn, form.ExportBtn, form.OpenBtn, form.QuickBtn,
                               form.ReportBtn, form.WebSiteBtn})
            QVERIFY(!b->isEnabled());
        QVERIFY(form.AddBtn->isEnabled());
        // The form does not keep a private copy of the watch list. It works on the one
        // SharedWatchList() hands out.
        QCOMPARE(SharedWatchList(), form.listFile());
        QV_VERIFY_ENV(env);
    }

    // A's symbol record now names it "ALPHA NEW", but C already carries that name. A's entry
    // therefore keeps "ALPHA", and B, which has no symbol record, is shown as "B Not On File".
    void refreshFollowsTheSymbolFileWithoutMakingTwins()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA NEW", "http://a.example");
        addSymbol("C", "ALPHA NEW"); // C already carries the name A would get
        addWatch("A", "ALPHA");
        addWatch("B", "BETA");
        addWatch("C", "ALPHA NEW");
        TStockDataForm form;
        // The list is in name order, not in the order the entries were added.
        QCOMPARE(listed(form), QStringList({"ALPHA", "ALPHA NEW", "B Not On File"}));
        // selectRow counts from 1. Row 3 is B, which is not on file. Row 1 is A, whose symbol
        // record has a web address.
        form.selectRow(3);
        QVERIFY(!form.WebSiteBtn->isEnabled()); // not on file
        form.selectRow(1);
        QVERIFY(form.WebSiteBtn->isEnabled());
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 3"));
        // The file itself is in name order after the one rewrite.
        TWatchDatabase check(WatchListPath());
        TListRecord r;
        QStringList stored;
        for (int i = 0; i < check.RecordCount(); ++i) {
            check.ReadAt(r, i);
            stored << r.FileName.text() + "=" + r.Name.text();
        }
        // Worked case: A stays "ALPHA" because the new name is taken, C keeps "ALPHA NEW", and B's
        // stored name becomes the not-on-file text. The records are in that name order.
        QCOMPARE(stored, QStringList({"A=ALPHA", "C=ALPHA NEW", "B=B Not On File"}));
        QV_VERIFY_ENV(env);
    }

    void addingATakenNameShowsTheDuplicateMessage()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        addWatch("A", "ALPHA");
        TStockDataForm form;
        QString shownName;
        // The queued script answers the next modal dialog the form opens. Its return value becomes
        // that dialog's result. Returning d->result() after clicking Save keeps whatever the
        // dialog itself decided.
        QueueModalScript([&](QDialog *d) {
            // A lower-case symbol is typed on purpose, yet the label below still shows A's name,
            // "ALPHA".
            d->findChild<QLineEdit *>("Symbol")->setText("a");
            shownName = d->findChild<QLabel *>("SecurityName")->text();
            d->findChild<QPushButton *>("SaveBtn")->click();
            return d->result();
        });
        // Opens the entry dialog synchronously. The script has filled it and pressed Save before
        // this call returns.
        form.AddBtnClick();
        QCOMPARE(shownName, QStringLiteral("ALPHA"));
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        // The duplicate is reported by its security name, with "\r" breaks between the lines. The
        // list still holds its single record.
        QCOMPARE(env.messages.said[0].text,
                 QStringLiteral(
                     "The Following Error Has Occured:\r\rSecurity: ALPHA\rAlready On File In Database, "
                     "Security Not Added!"));
        QCOMPARE(form.listFile()->RecordCount(), 1);
        QV_VERIFY_ENV(env);
    }

    // ".." could not name a price file, so Save is refused with the invalid-data message.
    void entryDialogRefusesAnUnsafeSymbol()
    {
        TTestEnv env;
        makeFolders(env);
        TStockDataForm form;
        QueueModalScript([&](QDialog *d) {
            d->findChild<QLineEdit *>("Symbol")->setText("..");
            d->findChild<QPushButton *>("SaveBtn")->click();
            // Save left the dialog open after the message, so the script closes it by returning
            // Rejected itself.
            return int(QDialog::Rejected); // the user gives up after the message
        });
        form.AddBtnClick();
        QCOMPARE(env.messages.said.size(), 1);
        QVERIFY(
            env.messages.said[0].text.startsWith("Invalid Data Has Been Entered For The Following Fields:"));
        QCOMPARE(form.listFile()->RecordCount(), 0);
        QV_VERIFY_ENV(env);
    }

    void openTwiceBringsTheSummaryForward()
    {
        TTestEnv env;
        makeFolders(env);
        // The window list is published globally only for this case. It is cleared after the inner
        // block has destroyed the form, so the pointer never outlives its target.
        TWindowListForm windows;
        WindowListForm = &windows;
        addSymbol("A", "ALPHA");
        addSymbol("B", "BETA");
        addWatch("A", "ALPHA");
        addWatch("B", "BETA");
        writePrices("A", {price("19990104", 2, 1, 1.5, 10)});
        {
            TStockDataForm form;
            // Opening row 1 shows A's summary and moves the selection down to row 2.
            form.selectRow(1);
            form.OpenBtnClick();
            QCOMPARE(form.selectedRow(), 2); // walks down
            // Summary windows are children of the form, so findChildren counts how many are open.
            QCOMPARE(form.findChildren<TStockForm *>().size(), 1);
            auto *summary = form.findChildren<TStockForm *>().first();
            QCOMPARE(summary->windowTitle(), QStringLiteral("ALPHA (A)"));
            QCOMPARE(summary->statusText(), QStringLiteral("Records On File: 1"));
            // With a single price record, the graph button stays off. With no portfolio holding A,
            // the no-holdings label is shown.
            QVERIFY(!summary->GraphBtn->isEnabled());
            QVERIFY(summary->NoHoldings->isVisibleTo(summary));
            form.selectRow(1);
            // A second Open on A raises the existing summary instead of making another, and leaves
            // the selection on row 1.
            form.OpenBtnClick();
            QCOMPARE(form.findChildren<TStockForm *>().size(), 1);
            QCOMPARE(form.selectedRow(), 1); // bringing forward does nothing else
            form.selectRow(2);
            // Opening the last entry cannot walk further down, so row 2 stays selected and B gets
            // its own summary.
            form.OpenBtnClick(); // the last entry stays selected
            QCOMPARE(form.selectedRow(), 2);
            QCOMPARE(form.findChildren<TStockForm *>().size(), 2);
        }
        WindowListForm = nullptr;
        QV_VERIFY_ENV(env);
    }

    void quickEntryCarriesTheDateAndStopsOnAbort()
    {
        TTestEnv env;
        makeFolders(env);
        // Pins today at 06/15/2000 so that the proposed dates are fixed.
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));
        LoadConfig();
        // The day offset is saved to the settings before the quick entry round starts, so the
        // first proposed date is 06/15/2000 + 1 = 06/16/2000.
        ConfigRecord.Input.AddDays = 1;
        SaveConfig();
        for (const char *s : {"A", "B", "C", "D", "E"}) {
            addSymbol(s, (QByteArray("NAME ") + s).constData());
            addWatch(s, (QByteArray("NAME ") + s).constData());
        }
        TStockDataForm form;
        // The round starts from the selected row 3, security C, and goes down from there.
        form.selectRow(3);
        QStringList dates, captions;
        bool quickButtons = false;
        // The first script answers C's dialog. It records the caption and the proposed date,
        // checks that Abort is shown and Delete is hidden, then saves 06/19/2000 with a close of
        // 10 and a volume of 500.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            captions << d->windowTitle();
            dates << dialog->DateField->text();
            quickButtons = dialog->AbortBtn->isVisibleTo(d) && !dialog->DeleteBtn->isVisibleTo(d);
            dialog->DateField->setText("06/19/2000");
            dialog->CloseField->setText("10");
            dialog->VolumeField->setText("500");
            dialog->SaveBtn->click();
            return d->result();
        });
        // The second script answers D's dialog. It sees the date carried over from C, 06/19/2000,
        // not a fresh offset, then presses Abort.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            captions << d->windowTitle();
            dates << dialog->DateField->text();
            dialog->CloseField->setText("11");
            dialog->AbortBtn->click();
            return d->result();
        });
        // The confirmation question must be queued before the round starts. Here it is answered
        // yes.
        env.messages.expectQuestion("Are You Sure You Want To Do Quick Data Entry?", true);
        form.QuickBtnClick();
        QVERIFY(quickButtons);
        QCOMPARE(dates, QStringList({"06/16/2000", "06/19/2000"}));
        QCOMPARE(captions, QStringList({"Add Stock Data For NAME C (C)", "Add Stock Data For NAME D (D)"}));
        QCOMPARE(priceDates("C"), QStringList({"20000619"}));
        // Only Close was typed, yet the stored High reads 10.
        QCOMPARE(readPrices("C")[0].High, 10.0);
        // Abort ends the whole round. D gets no record, and E is never offered, so no price file
        // is made for it.
        QCOMPARE(priceDates("D"), QStringList());
        QVERIFY(!QFile::exists(PriceFilePath("E")));
        QV_VERIFY_ENV(env);
    }

    // Cancel passes one security by and the round goes on; a stored entry
    // whose symbol could name no file is never offered, and no file is made
    // for it; one whose price file cannot be opened is named, not offered.
    void quickEntryGoesOnAfterCancelAndSkipsUnsafeSymbols()
    {
        TTestEnv env;
        makeFolders(env);
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));
        addSymbol("A", "NAME A");
        addSymbol("C", "NAME C");
        addWatch("A", "NAME A");
        // ".." sorts as "NAME B", so it sits in row 2 between A and C.
        addWatch("..", "NAME B");
        addWatch("C", "NAME C");
        addWatch("D", "NAME D");
        // D's price path is made a folder, so its price file cannot be opened for a new day.
        QVERIFY(QDir().mkpath(PriceFilePath("D"))); // there, but no file to add to
        TStockDataForm form;
        form.selectRow(1);
        QStringList captions;
        // Cancel on A's dialog stores nothing for A and the round moves on.
        QueueModalScript([&](QDialog *d) {
            captions << d->windowTitle();
            return int(QDialog::Rejected);
        });
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            captions << d->windowTitle();
            dialog->CloseField->setText("10");
            dialog->VolumeField->setText("500");
            dialog->SaveBtn->click();
            return d->result();
        });
        env.messages.expectQuestion("Are You Sure You Want To Do Quick Data Entry?", true);
        form.QuickBtnClick();
        // Only A and C are offered. The ".." entry and D never get a dialog.
        QCOMPARE(captions, QStringList({"Add Stock Data For NAME A (A)", "Add Stock Data For NAME C (C)"}));
        QCOMPARE(priceDates("A"), QStringList());
        // Without a day offset set in this case, C's proposed date is the pinned day itself.
        QCOMPARE(priceDates("C"), QStringList({"20000615"}));
        // Nothing was created in the data folder under the ".." symbol's name.
        QVERIFY(!QFile::exists(GetFolders().Data + "...stk"));
        // D's file cannot take a day: said with its path before any typing.
        QCOMPARE(env.messages.texts(), QStringList({"Are You Sure You Want To Do Quick Data Entry?",
                                                    CannotWriteToFileMessage(PriceFilePath("D"))}));
        // The round ends with the selection on D, the last row.
        QCOMPARE(form.selectedRow(), 4);
        QV_VERIFY_ENV(env);
    }

    // A list the disk will not take: Add and Delete say so with the path and
    // the list keeps what it had; a note that cannot be removed is reported
    // after its entry is gone.
    void failedChangesAreReportedWithTheirPath()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        addSymbol("B", "BETA");
        // The note path is made a folder holding a child, so removing it as a file fails later.
        const QString note = env.path("notes/A.txt");
        QVERIFY(QDir().mkpath(note + "/inside")); // a folder: there, but no file to remove
        {
            TWatchDatabase db(WatchListPath());
            // The entry is inserted directly so that it carries that note path.
            TListRecord e = listEntry("A", "ALPHA", note);
            db.Insert(e);
        }
        const QByteArray before = TTestEnv::readFile(WatchListPath());
        TStockDataForm form;
        QueueModalScript([&](QDialog *d) {
            d->findChild<QLineEdit *>("Symbol")->setText("B");
            d->findChild<QPushButton *>("SaveBtn")->click();
            return d->result();
        });
        {
            // The size limit is exactly the file's current size, so any write that grows the watch
            // list fails. It lasts only for this block, so the Delete below runs without it.
            TSizeLimit full(before.size());
            form.AddBtnClick();
        }
        // The failed Add is reported once, with the watch list path. The file bytes and the
        // visible list are unchanged.
        QCOMPARE(env.messages.texts(), QStringList{CannotWriteToFileMessage(WatchListPath())});
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QCOMPARE(TTestEnv::readFile(WatchListPath()), before);
        QCOMPARE(listed(form), QStringList{"ALPHA"});

        // Clearing the recorded messages lets the Delete's message be checked on its own.
        env.messages.said.clear();
        bool asked = false;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TWatchListAddEditForm *>(d);
            asked = true;
            // Ticking CheckBox1 asks for the note file to be removed with the entry.
            dialog->CheckBox1->setChecked(true);
            dialog->DeleteBtn->click();
            return d->result();
        });
        form.selectRow(1);
        form.DeleteBtnClick();
        QVERIFY(asked);
        QCOMPARE(listed(form), QStringList());
        // The entry is gone from the list, and the only message names the note path that could not
        // be removed.
        QCOMPARE(env.messages.texts(), QStringList{CannotWriteToFileMessage(note)});
        QV_VERIFY_ENV(env);
    }

    // A browsed note path longer than the field holds is refused whole
    // rather than cut to the path of some other file.
    void noteBrowseRefusesAPathTooLong()
    {
        TTestEnv env;
        makeFolders(env);
        TWatchListAddEditForm dialog;
        dialog.NoteFile->setText("old.txt");
        // The path is well over 300 characters: 300 letters plus the folder and the extension.
        const QString longPath = env.path("notes/") + QString(300, QLatin1Char('n')) + ".txt";
        // The browse button opens a QFileDialog through the same modal script queue. Here it is
        // accepted with the long path selected.
        QueueModalScript([&](QDialog *d) {
            static_cast<QFileDialog *>(d)->selectFile(longPath);
            return int(QDialog::Accepted);
        });
        dialog.NoteBtnClick();
        // The field keeps its old text instead of a shortened path.
        QCOMPARE(dialog.NoteFile->text(), QStringLiteral("old.txt"));
        QCOMPARE(env.messages.texts(),
                 QStringList{"Invalid Data Has Been Entered For The Following Fields:\n\n"
                             "Securities Note File: The Path Cannot Be Stored"});
        QV_VERIFY_ENV(env);
    }

    // A day already on file is refused with its message and the run goes on;
    // a damaged day offset in the settings proposes a date in range.
    void quickEntryRefusesADayOnFileAndGoesOn()
    {
        TTestEnv env;
        makeFolders(env);
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));
        LoadConfig();
        // A huge day offset in the settings is not used as is. The proposed date is held within
        // 100 days of the pinned day.
        ConfigRecord.Input.AddDays = 2000000000;
        SaveConfig();
        for (const char *s : {"A", "B"}) {
            addSymbol(s, s);
            addWatch(s, s);
        }
        // A already has 06/16/2000 on file, which the first dialog will try to save again.
        writePrices("A", {price("20000616", 2, 1, 1.5, 10)});
        const QByteArray before = TTestEnv::readFile(PriceFilePath("A"));
        TStockDataForm form;
        form.selectRow(1);
        QStringList dates;
        // The same script is queued twice: once for A, whose save is refused, and once for B,
        // which stores the day.
        for (int i = 0; i < 2; ++i)
            QueueModalScript([&](QDialog *d) {
                auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
                dates << dialog->DateField->text();
                dialog->DateField->setText("06/16/2000");
                dialog->CloseField->setText("10");
                dialog->VolumeField->setText("5");
                dialog->SaveBtn->click();
                return d->result();
            });
        env.messages.expectQuestion("Are You Sure You Want To Do Quick Data Entry?", true);
        form.QuickBtnClick();
        // 06/15/2000 + 100 days: 15 days to June 30, then 31 in July, 31 in August, and 23 in
        // September gives 09/23/2000. dates.value(0) yields an empty string rather than failing if
        // no dialog appeared.
        QCOMPARE(dates.value(0), QStringLiteral("09/23/2000")); // 100 days on, the most allowed
        QCOMPARE(env.messages.texts().last(), QStringLiteral("Stock Data Already On File, Stock Not Saved!"));
        // The refused day leaves A's price file byte for byte as it was.
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), before);
        QCOMPARE(priceDates("B"), QStringList({"20000616"}));
        QV_VERIFY_ENV(env);
    }

    // The window lists itself while shown, and follows a new watch-list
    // folder at the next refresh, publishing the list it opened there.
    void windowListAndAChangedFolder()
    {
        TTestEnv env;
        makeFolders(env);
        TWindowListForm windows;
        WindowListForm = &windows;
        addSymbol("A", "ALPHA");
        addWatch("A", "ALPHA");
        {
            TStockDataForm form;
            // Showing the form adds its caption to the window list, and hiding it removes the
            // caption again.
            form.show();
            QCOMPARE(windows.captions(), QStringList{"Stock Data"});
            form.hide();
            QVERIFY(windows.captions().isEmpty());

            // The new folder exists before the settings point the watch list at it.
            QDir().mkpath(env.path("watch2"));
            LoadConfig();
            ConfigRecord.Folders.Watch = env.path("watch2/");
            SaveConfig();
            // Refresh re-reads the watch folder. The list is now the empty one opened there, and
            // the shared list publishes its path.
            form.Refresh();
            QCOMPARE(form.ListBox1->count(), 0);
            QVERIFY(SharedWatchList());
            QCOMPARE(SharedWatchList()->path(), env.path("watch2/Watch.sbl"));
        }
        // Once the form is destroyed, SharedWatchList() returns nullptr.
        QCOMPARE(SharedWatchList(), nullptr);
        WindowListForm = nullptr;
        QV_VERIFY_ENV(env);
    }

    void priceWindowOnAnEmptyFile()
    {
        TTestEnv env;
        makeFolders(env);
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        // With no prices the grid still has two rows and row 1 is selected. With three records,
        // the next case has four rows, so there is one row above the records.
        QCOMPARE(form.gridRowCount(), 2);
        QCOMPARE(form.selectedRow(), 1);
        // Every button that needs a price record is off, while Add stays on.
        for (QPushButton *b : {form.EditBtn, form.DeleteBtn, form.SplitBtn, form.ExportBtn})
            QVERIFY(!b->isEnabled());
        QVERIFY(form.AddBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void priceWindowEditsTheSelectedRecordAfterARepaint()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 3, 2, 2.5, 20),
                          price("19990106", 4, 3, 3.5, 30)});
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        QCOMPARE(form.gridRowCount(), 4);
        // The window opens with the last record, row 3, selected.
        QCOMPARE(form.selectedRow(), 3);
        // Row 2 is the second record, 01/05/1999.
        form.selectRow(2);
        QString caption, date;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            caption = d->windowTitle();
            date = dialog->DateField->text();
            TPriceRecord other;
            // Reading another record here stands in for a repaint during the dialog. The save must
            // still go to the record that was selected, not to the one read last.
            form.priceFile()->ReadAt(other, 2); // what drawing a cell does
            dialog->VolumeField->setText("77");
            dialog->SaveBtn->click();
            return d->result();
        });
        form.EditBtnClick();
        QCOMPARE(caption, QStringLiteral("Edit Stock Data For ALPHA (A)"));
        QCOMPARE(date, QStringLiteral("01/05/1999"));
        const QList<TPriceRecord> after = readPrices("A");
        // Index 1, the selected record, took the new volume, while index 2, the one read during
        // the dialog, kept its 30.
        QCOMPARE(after[1].Volume, 77);
        QCOMPARE(after[2].Volume, 30);
        QCOMPARE(form.selectedRow(), 2);

        // Deleting the last row selects the new last row.
        form.selectRow(3);
        bool deleteMode = false;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TStockDataListAddEditForm *>(d);
            // In delete mode the value fields are disabled and the Delete button is shown.
            deleteMode = !dialog->HighField->isEnabled() && dialog->DeleteBtn->isVisibleTo(d);
            dialog->DeleteBtn->click();
            return d->result();
        });
        form.DeleteBtnClick();
        QVERIFY(deleteMode);
        QCOMPARE(priceDates("A"), QStringList({"19990104", "19990105"}));
        // After the last row is removed, the new last row, row 2, is selected.
        QCOMPARE(form.selectedRow(), 2);
        QV_VERIFY_ENV(env);
    }

    void splitFromThePriceWindowChecksThenAdjusts()
    {
        TTestEnv env;
        makeFolders(env);
        // Two prices lie around the split day. A portfolio transaction of -100 shares at 40
        // predates both.
        writePrices("A", {price("19990528", 20, 10, 16, 100), price("19990601", 11, 6, 9, 300)});
        addPortfolio("p1", "FIRST");
        addTrans("p1", "A", "19990520", -100, 40);
        TStockDataListForm form(nullptr, "ALPHA (A)", "A");
        // Row 2 is 06/01/1999, which the split dialog proposes as its date.
        form.selectRow(2);
        QString caption, preset;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TSplitForm *>(d);
            caption = d->windowTitle();
            preset = dialog->SplitDate->text();
            // A non-numeric after value and a zero before value are refused together in one
            // message. The dialog stays open for a second try.
            dialog->AfterSplit->setText("x");
            dialog->BeforeSplit->setText("0");
            dialog->SplitBtn->click(); // refused: the dialog stays
            // If the bad values were ever accepted, the script stops here and the checks below
            // fail.
            if (d->result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            // A 2-for-1 split.
            dialog->AfterSplit->setText("2");
            dialog->BeforeSplit->setText("1");
            dialog->SplitBtn->click();
            return d->result();
        });
        form.SplitBtnClick();
        QCOMPARE(caption, QStringLiteral("Stock Split For ALPHA (A)"));
        QCOMPARE(preset, QStringLiteral("06/01/1999"));
        QCOMPARE(env.messages.texts(),
                 QStringList({"Invalid Data Has Been Entered For The Following Fields:\n\n"
                              "After Split Value Invalid.\nAfter Split Must Be Greater Than 0.\n"
                              "Before Split Must Be Greater Then 0."}));
        const QList<TPriceRecord> a = readPrices("A");
        // The 05/28/1999 record falls before the split date: its close goes from 16 to 8, while
        // its volume stays 100. The 06/01/1999 record keeps its close of 9.
        QCOMPARE(a[0].Close, 8.0);
        QCOMPARE(a[0].Volume, 100);
        QCOMPARE(a[1].Close, 9.0);
        const QList<TTransRecord> t = readTrans(TransactionFilePath("p1"));
        // The transaction in portfolio p1 is adjusted too: -100 shares at 40 becomes -200 at 20.
        QCOMPARE(t[0].Shares, -200.0);
        QCOMPARE(t[0].Price, 20.0);
        QCOMPARE(form.selectedRow(), 2);
        QV_VERIFY_ENV(env);
    }

    void deleteEntryRemovesTheNoteButNotThePrices()
    {
        TTestEnv env;
        makeFolders(env);
        const QString note = env.path("notes/B.txt");
        env.writeFile("notes/B.txt", "remember");
        addSymbol("A", "ALPHA");
        addSymbol("B", "BETA");
        addSymbol("C", "GAMMA");
        addWatch("A", "ALPHA");
        {
            TWatchDatabase db(WatchListPath());
            // B's entry is inserted directly so that it points at the note file written above.
            TListRecord b = listEntry("B", "BETA", note);
            db.Insert(b);
        }
        addWatch("C", "GAMMA");
        writePrices("B", {price("19990104", 2, 1, 1.5, 10)});
        TStockDataForm form;
        // Row 2 is BETA.
        form.selectRow(2);
        QString caption;
        bool deleteMode = false;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TWatchListAddEditForm *>(d);
            caption = d->windowTitle();
            // The delete dialog locks the symbol and note fields, hides Save, and shows the note
            // checkbox.
            deleteMode = !dialog->Symbol->isEnabled() && !dialog->NoteFile->isEnabled() &&
                         !dialog->SaveBtn->isVisibleTo(d) && dialog->CheckBox1->isVisibleTo(d);
            dialog->CheckBox1->setChecked(true);
            dialog->DeleteBtn->click();
            return d->result();
        });
        form.DeleteBtnClick();
        QCOMPARE(caption, QStringLiteral("Delete Stock Data"));
        QVERIFY(deleteMode);
        QCOMPARE(listed(form), QStringList({"ALPHA", "GAMMA"}));
        // After the delete, the following entry, GAMMA, moves up into row 2 and stays selected.
        QCOMPARE(form.selectedRow(), 2); // the following entry
        QVERIFY(!QFile::exists(note));
        // Removing the entry deletes its note but leaves B's price file untouched.
        QCOMPARE(priceDates("B"), QStringList{"19990104"});
        QV_VERIFY_ENV(env);
    }

    void editOntoATakenNameChangesNothing()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        addSymbol("B", "BETA");
        addWatch("A", "ALPHA");
        addWatch("B", "BETA");
        const QByteArray before = TTestEnv::readFile(WatchListPath());
        TStockDataForm form;
        form.selectRow(1);
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TWatchListAddEditForm *>(d);
            // Changing A's symbol to B would give a second BETA entry, so the save is refused and
            // the file bytes stay as they were.
            dialog->Symbol->setText("B");
            dialog->SaveBtn->click();
            return d->result();
        });
        form.EditBtnClick();
        QCOMPARE(
            env.messages.texts(),
            QStringList({"The Following Error Has Occured:\r\rSecurity: BETA\rAlready On File In Database, "
                         "Security Not Added!"}));
        QCOMPARE(TTestEnv::readFile(WatchListPath()), before);

        // Keeping the name while changing the note is no duplicate.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TWatchListAddEditForm *>(d);
            dialog->NoteFile->setText("/elsewhere/a.txt");
            dialog->SaveBtn->click();
            return d->result();
        });
        form.selectRow(1);
        form.EditBtnClick();
        TListRecord a;
        // A is record 0, and the count stays at 2.
        form.listFile()->ReadAt(a, 0);
        QCOMPARE(a.NoteFile.text(), QStringLiteral("/elsewhere/a.txt"));
        QCOMPARE(form.listFile()->RecordCount(), 2);
        QV_VERIFY_ENV(env);
    }

    void droppedRowsJoinTheListOnce()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("ACMECOR", "ACME");
        addSymbol("B", "BETA");
        addSymbol("C", "GAMMA");
        addWatch("B", "BETA");
        addWatch("C", "GAMMA");
        TStockDataForm form;
        // The dropped symbol is longer than a stored symbol. The entry keeps the first seven
        // characters, "ACMECOR", and gets a default note in the notes folder.
        form.DropSecurity("ACMECORPX", "ACME");
        QCOMPARE(listed(form), QStringList({"ACME", "BETA", "GAMMA"}));
        // The new entry sorts first and is selected: record 1 of 3.
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 3"));
        TListRecord added;
        form.listFile()->ReadAt(added, 0);
        QCOMPARE(added.FileName.text(), QStringLiteral("ACMECOR"));
        QCOMPARE(added.NoteFile.text(), GetFolders().Notes + "ACMECOR.txt");
        // This drop is refused because GAMMA is already in the list by name, even though its
        // symbol differs.
        form.DropSecurity("X", "GAMMA");
        QCOMPARE(
            env.messages.texts(),
            QStringList({"The Following Error Has Occured:\r\rSecurity: GAMMA\rAlready On File In Database, "
                         "Security Not Added!"}));
        QCOMPARE(form.listFile()->RecordCount(), 3);
        QV_VERIFY_ENV(env);
    }

    void volumeFirstOrderMovesRowsAndTabs()
    {
        TTestEnv env;
        LoadConfig();
        // Field order 1 puts Volume first. Both the row positions and the tab order follow this
        // setting.
        ConfigRecord.Input.FieldOrder = 1;
        SaveConfig();
        TStockDataListAddEditForm dialog;
        // Volume takes the top row at y 40, with High 24 pixels below it and Close at 112.
        QCOMPARE(dialog.VolumeField->y(), 40);
        QCOMPARE(dialog.HighField->y(), 64);
        QCOMPARE(dialog.CloseField->y(), 112);
        QStringList order;
        // The date box wraps a line edit. The walk starts from that edit and follows the focus
        // chain.
        QWidget *w = dialog.DateField->edit();
        // The walk stops after 40 steps, so a chain that cycles without four matching fields
        // cannot loop forever.
        for (int i = 0; i < 40 && order.size() < 4; ++i) {
            w = w->nextInFocusChain();
            if (w->objectName().endsWith("Field") && qobject_cast<QLineEdit *>(w))
                order << w->objectName();
        }
        QCOMPARE(order, QStringList({"VolumeField", "HighField", "LowField", "CloseField"}));
    }

    void purgeAsksAndNoLeavesEverything()
    {
        TTestEnv env;
        makeFolders(env);
        // With the clock at 06/15/2000, the purge dialog proposes 06/16/1999 as its stop date.
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(9, 0)));
        addWatch("A", "ALPHA");
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("20000105", 3, 2, 2.5, 20)});
        const QByteArray before = TTestEnv::readFile(PriceFilePath("A"));
        QString preset, caption;
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TPurgeForm *>(d);
            preset = dialog->StopDate->text();
            caption = d->windowTitle();
            dialog->PurgeBtn->click();
            return d->result();
        });
        // The first purge is answered No at the confirmation question, and the price file stays
        // byte for byte.
        env.messages.expectQuestion("Are You Sure You Want To Purge Files?", false);
        PurgeData(nullptr);
        QCOMPARE(preset, QStringLiteral("06/16/1999"));
        QCOMPARE(caption, QStringLiteral("Purge Stock Data"));
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), before);

        // A stop date typed in part is still that day, not a text that sorts
        // after every record and would empty the file.
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TPurgeForm *>(d);
            // A stop date typed with spaces is still read as January 4th, 2000. The 01/04/1999
            // record is purged, and the 01/05/2000 record is kept.
            dialog->StopDate->setText("1 /4 /2000");
            dialog->PurgeBtn->click();
            return d->result();
        });
        env.messages.expectQuestion("Are You Sure You Want To Purge Files?", true);
        PurgeData(nullptr);
        QCOMPARE(priceDates("A"), QStringList({"20000105"}));
        QV_VERIFY_ENV(env);
    }

    void purgeRefusesAnInvalidStopDate()
    {
        TTestEnv env;
        makeFolders(env);
        QueueModalScript([&](QDialog *d) {
            auto *dialog = static_cast<TPurgeForm *>(d);
            // February 30th is refused with the invalid-date message.
            dialog->StopDate->setText("02/30/2000");
            dialog->PurgeBtn->click();
            // The dialog stays open after the message, so the script closes it by rejecting.
            return int(QDialog::Rejected);
        });
        PurgeData(nullptr);
        QCOMPARE(env.messages.texts(),
                 QStringList(
                     {"Invalid Data Has Been Entered For The Following Fields:\n\nInvalid Date Entered."}));
        QV_VERIFY_ENV(env);
    }
};

// QTEST_MAIN supplies main() for this case class. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TestStockDataFrm)
#include "tst_StockDataFrm.moc"
