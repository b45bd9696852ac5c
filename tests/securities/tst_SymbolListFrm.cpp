/*
 * Exercises the symbol list window and its dialogs, driven as a user would with scripted dialogs.
 * The helpers make the working folders, write Stocks.sbl records directly, read them back as
 * "SYMBOL=NAME" pairs in file order, and queue scripts that fill and answer the symbol and find
 * dialogs. Each case builds a fresh TTestEnv, adds records, calls a form's click methods, then
 * checks the stored file, the grid selection and status, the recorded message boxes, and ends with
 * QV_VERIFY_ENV. The last cases call the name lookup and the search step function directly.
 */
#include "SizeLimit.h"
#include "TestEnv.h"

#include "frame/ModalUi.h"
#include "frame/StdUnit.h"
#include "records/StdUnitLookups.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "securities/FindSymbolFrm.h"
#include "securities/SymbolAddEditFrm.h"
#include "frame/SymbolChecks.h"
#include "securities/SymbolListFrm.h"
#include "records/SymbolLookup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

namespace {

// Creates the five working folders under the test environment's root.
void makeFolders(const TTestEnv &env)
{
    for (const char *f : {"symbol", "watch", "notes", "data", "port"})
        QDir().mkpath(env.path(f));
}

// Stocks.sbl sits in the configured symbol folder, so this path follows the current folder
// settings.
QString symbolFile()
{
    return GetFolders().Symbol + "Stocks.sbl";
}

// Each call opens the symbol file afresh and inserts one record. The char literals are read as
// Latin-1.
void addSymbol(const char *symbol, const char *name, const char *web = "")
{
    TSymbolDataBase db(symbolFile());
    TSymbolRecord r;
    r.Symbol = QString::fromLatin1(symbol);
    r.Name = QString::fromLatin1(name);
    r.WebAddress = QString::fromLatin1(web);
    db.Insert(r);
}

// storedSymbols reads the file in record order. After an edit, the cases below see symbols in
// sorted order, M before Z.
QStringList storedSymbols()
{
    TSymbolDataBase db(symbolFile());
    QStringList out;
    TSymbolRecord r;
    for (int i = 0; i < db.RecordCount(); ++i) {
        db.ReadAt(r, i);
        out << r.Symbol.text() + "=" + r.Name.text();
    }
    return out;
}

// Fills the symbol dialog and presses "&Save" the way a user would.
void scriptSave(const QString &symbol, const QString &name, const QString &web = QString())
{
    // The arguments are captured by value because the script runs later, inside the form's click
    // method, after this function has returned.
    QueueModalScript([=](QDialog *d) {
        d->findChild<QLineEdit *>("SymbolEdit")->setText(symbol);
        d->findChild<QLineEdit *>("SymbolNameEdit")->setText(name);
        d->findChild<QLineEdit *>("WebAddress")->setText(web);
        d->findChild<QPushButton *>("SaveBtn")->click();
        return d->result();
    });
}

void scriptFind(const QString &text, bool byName)
{
    // No button is pressed. The script returns Accepted, and the form then reads the search text
    // and column from the fields.
    QueueModalScript([=](QDialog *d) {
        d->findChild<QLineEdit *>("FindWhat")->setText(text);
        d->findChild<QRadioButton *>(byName ? "FindName" : "FindSymbol")->setChecked(true);
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestSymbolListFrm : public QObject
{
    Q_OBJECT

private slots:
    void buttonsFollowTheFileContents()
    {
        TTestEnv env;
        makeFolders(env);
        TSymbolListForm form;
        form.Refresh();
        // An empty file still shows one blank data row, and the status reads record 1 of 1.
        QCOMPARE(form.dataRowCount(), 1);
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 1"));
        for (QPushButton *b : {form.EditBtn, form.DeleteBtn, form.FindBtn, form.ExportBtn})
            QVERIFY(!b->isEnabled());
        QVERIFY(form.AddBtn->isEnabled() && form.ImportBtn->isEnabled());
        QVERIFY(!form.WebBtn->isEnabled());

        // The lower-case symbol and name are stored upper-cased.
        scriptSave("ibm", "international business", "http://example.com/ibm");
        form.AddBtnClick();
        QCOMPARE(storedSymbols(), QStringList({"IBM=INTERNATIONAL BUSINESS"}));
        for (QPushButton *b : {form.EditBtn, form.DeleteBtn, form.FindBtn, form.ExportBtn})
            QVERIFY(b->isEnabled());
        QVERIFY(form.WebBtn->isEnabled());
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 1"));
        QV_VERIFY_ENV(env);
    }

    // A new workspace: the list is made before its folder exists. Once the
    // folder is there, the first addition must be stored.
    void symbolFolderMadeAfterTheListStillTakesAdditions()
    {
        TTestEnv env;
        TSymbolListForm form;
        // The form is built before its folder exists, so the symbol file is not open yet. The Add
        // after makeFolders must still reach the disk.
        QVERIFY(!form.symbolFile()->IsOpen());
        makeFolders(env);
        scriptSave("ibm", "international business");
        form.AddBtnClick();
        QCOMPARE(storedSymbols(), QStringList({"IBM=INTERNATIONAL BUSINESS"}));
        QV_VERIFY_ENV(env);
    }

    // Without its folder the symbol file cannot be opened: the user is told,
    // with the path, before typing anything that would be lost.
    void symbolFileThatCannotBeOpenedIsReported()
    {
        TTestEnv env;
        TSymbolListForm form;
        // With no folder there, the open fails before any dialog appears. No script is queued for
        // one, and no file is created.
        form.AddBtnClick();
        QCOMPARE(env.messages.texts(),
                 QStringList({"Error, Could Not Open The File " + env.path("symbol/Stocks.sbl")}));
        QCOMPARE(env.messages.said.front().icon, TMsgIcon::Error);
        QVERIFY(!QFile::exists(env.path("symbol/Stocks.sbl")));
        QV_VERIFY_ENV(env);
    }

    // The longest symbol (7) and name (40) show whole in the grid and in the
    // symbol dialog, whatever the font.
    void longestSymbolAndNameShowWhole_data()
    {
        QTest::addColumn<int>("pointSize");
        // Point size 0 keeps the application font. 14 enlarges it for the whole application during
        // the case.
        QTest::newRow("desktop font") << 0;
        QTest::newRow("large font") << 14;
    }
    void longestSymbolAndNameShowWhole()
    {
        QFETCH(int, pointSize);
        TTestEnv env;
        makeFolders(env);
        const QFont saved = QApplication::font();
        if (pointSize > 0) {
            QFont large = saved;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        {
            TSymbolListForm form;
            const QFontMetrics grid(form.StringGrid1->font());
            // Column 0 must fit seven wide letters, and column 1 forty of them. The grid must fit
            // both columns plus a vertical scroll bar.
            QVERIFY(form.StringGrid1->columnWidth(0) >= 76);
            QVERIFY(form.StringGrid1->columnWidth(0) > grid.horizontalAdvance("WWWWWWW"));
            QVERIFY(form.StringGrid1->columnWidth(1) > grid.horizontalAdvance(QString(40, 'W')));
            QVERIFY(form.StringGrid1->width() >= form.StringGrid1->columnWidth(0) +
                                                     form.StringGrid1->columnWidth(1) +
                                                     form.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            QVERIFY(form.AddBtn->x() > form.StringGrid1->geometry().right());
            QVERIFY(form.width() > form.CloseBtn->geometry().right());

            TSymbolAddEditForm dialog;
            const QFontMetrics box(dialog.SymbolEdit->font());
            // The symbol dialog's edits leave more than 8 pixels beyond the widest text of each
            // length.
            QVERIFY(dialog.SymbolEdit->width() > box.horizontalAdvance("WWWWWWW") + 8);
            QVERIFY(dialog.SymbolNameEdit->width() > box.horizontalAdvance(QString(40, 'W')) + 8);
            QVERIFY(dialog.width() > dialog.SymbolNameEdit->geometry().right());
            QVERIFY(dialog.CancelBtn->geometry().right() < dialog.width());
        }
        // The form and dialog are destroyed in the block above before the saved font is put back
        // for later cases.
        QApplication::setFont(saved);
        QV_VERIFY_ENV(env);
    }

    void duplicateSymbolIsRefusedWithItsMessage()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("IBM", "INTERNATIONAL BUSINESS");
        TSymbolListForm form;
        form.Refresh();
        scriptSave("IBM", "SOMETHING ELSE");
        form.AddBtnClick();
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        // The duplicate message names the stored record's symbol and description, not the typed
        // name, with "\r" breaks between the lines.
        QCOMPARE(env.messages.said[0].text,
                 QStringLiteral("The Following Error Has Occured:\r\rSymbol: IBM\rDescription: INTERNATIONAL "
                                "BUSINESS\r\rSymbol Already On File In Database, Symbol Data Not Added!"));
        QCOMPARE(storedSymbols(), QStringList({"IBM=INTERNATIONAL BUSINESS"}));
        QV_VERIFY_ENV(env);
    }

    // A full disk (here the file size limit) refuses the new symbol: the box
    // names the file and Stocks.sbl keeps exactly what it had.
    void failedWriteIsReportedWithTheFileName()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("IBM", "INTERNATIONAL BUSINESS");
        addSymbol("XOM", "EXXON");
        const QByteArray before = TTestEnv::readFile(symbolFile());
        TSymbolListForm form;
        form.Refresh();

        {
            // The limit equals the current file size, so any insert fails. One symbol sorts before
            // the stored ones and one after, and both are refused with the same message.
            TSizeLimit full(before.size());
            scriptSave("AAA", "FIRST IN ORDER");
            form.AddBtnClick();
            scriptSave("ZZZ", "LAST IN ORDER");
            form.AddBtnClick();
        }

        const QString text = QStringLiteral("Unable To Write To ") + symbolFile();
        QCOMPARE(env.messages.texts(), QStringList({text, text}));
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        // The file keeps its exact bytes, and the grid still shows its two rows.
        QCOMPARE(TTestEnv::readFile(symbolFile()), before);
        QCOMPARE(form.dataRowCount(), 2);
        QV_VERIFY_ENV(env);
    }

    void symbolsThatCannotNameAFileAreRefused_data()
    {
        QTest::addColumn<QString>("symbol");
        // Four symbols that cannot name a file: empty, blank, one containing a slash, and "..".
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("slash") << "A/B";
        QTest::newRow("dotdot") << "..";
    }
    void symbolsThatCannotNameAFileAreRefused()
    {
        QFETCH(QString, symbol);
        TTestEnv env;
        makeFolders(env);
        TSymbolListForm form;
        form.Refresh();
        scriptSave(symbol, "NAME");
        form.AddBtnClick();
        QCOMPARE(storedSymbols(), QStringList());
        QCOMPARE(env.messages.said.size(), 1);
        QVERIFY(env.messages.said[0].text.startsWith(
            "Invalid Data Has Been Entered For The Following Fields:\n\n"));
        QV_VERIFY_ENV(env);
    }

    // A name or web address with characters a record cannot hold is refused
    // with the field named, never stored changed ("CAFÉ ???? ?MEGA").
    void textsBeyondLatin1AreRefusedByField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("line");
        // One row breaks the name and the other the web address. Each expects the message line for
        // its own field.
        QTest::newRow("name") << QString::fromUtf8("Café 株式会社 Ωmega") << ""
                              << "Securities Name: Only Western European Characters Can Be Stored";
        QTest::newRow("web address") << "Cafe" << QString::fromUtf8("http://例え.jp")
                                     << "Web Address: Only Western European Characters Can Be Stored";
    }
    void textsBeyondLatin1AreRefusedByField()
    {
        QFETCH(QString, name);
        QFETCH(QString, web);
        QFETCH(QString, line);
        TTestEnv env;
        makeFolders(env);
        TSymbolListForm form;
        form.Refresh();
        scriptSave("CAFE", name, web);
        form.AddBtnClick();
        QCOMPARE(storedSymbols(), QStringList());
        QCOMPARE(env.messages.texts(),
                 QStringList{"Invalid Data Has Been Entered For The Following Fields:\n\n" + line});
        QV_VERIFY_ENV(env);
    }

    void deletingTheLastRowSelectsTheNewLastRow()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        addSymbol("B", "BETA");
        addSymbol("C", "GAMMA");
        TSymbolListForm form;
        form.Refresh();
        // Row 3 is the last of the three symbols.
        form.selectRow(3);
        QString caption;
        bool fieldsEnabled = true, saveShown = true, deleteShown = false;
        QueueModalScript([&](QDialog *d) {
            caption = d->windowTitle();
            fieldsEnabled = d->findChild<QLineEdit *>("SymbolEdit")->isEnabled();
            saveShown = d->findChild<QPushButton *>("SaveBtn")->isVisibleTo(d);
            deleteShown = d->findChild<QPushButton *>("DeleteBtn")->isVisibleTo(d);
            // The script inspects the delete-mode dialog and returns Accepted without clicking a
            // button. That result alone confirms the delete.
            return int(QDialog::Accepted);
        });
        form.DeleteBtnClick();
        QCOMPARE(caption, QStringLiteral("Delete Symbol Information"));
        QVERIFY(!fieldsEnabled);
        QVERIFY(!saveShown && deleteShown);
        QCOMPARE(storedSymbols(), QStringList({"A=ALPHA", "B=BETA"}));
        QCOMPARE(form.selectedRow(), 2);
        QCOMPARE(form.statusText(), QStringLiteral("Record 2 of 2"));
        QV_VERIFY_ENV(env);
    }

    void editingTheNameOnlyTouchesNothingElse()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        {
            // Opening the price database in its own block makes A's price file, which the edit
            // must leave in place.
            TDataBase prices(PriceFilePath("A"));
        }
        TSymbolListForm form;
        form.Refresh();
        scriptSave("A", "ALPHA CORP", "http://a.example");
        form.EditBtnClick();
        QCOMPARE(storedSymbols(), QStringList({"A=ALPHA CORP"}));
        QVERIFY(QFile::exists(PriceFilePath("A")));
        // A name-only edit neither opens nor creates the watch list.
        QVERIFY(!QFile::exists(WatchListPath())); // no watch list was opened or created
        QV_VERIFY_ENV(env);
    }

    void editingTheSymbolMovesItsFiles()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        addSymbol("M", "MIDDLE");
        {
            TDataBase prices(PriceFilePath("A"));
            TPriceRecord r;
            r.Date = QStringLiteral("20240102");
            r.Close = 3;
            prices.Insert(r);
            // Both a price record and a watch entry for A are written, so the move of each can be
            // checked.
            TWatchDatabase watch(WatchListPath());
            TListRecord w;
            w.FileName = QStringLiteral("A");
            w.Name = QStringLiteral("ALPHA");
            watch.Insert(w);
        }
        TSymbolListForm form;
        form.Refresh();
        form.selectRow(1);
        scriptSave("Z", "ALPHA");
        form.EditBtnClick();
        // Z now sorts after M, and A's price file is gone while its close of 3 is readable under
        // Z.
        QCOMPARE(storedSymbols(), QStringList({"M=MIDDLE", "Z=ALPHA"}));
        QVERIFY(!QFile::exists(PriceFilePath("A")));
        QCOMPARE(ClosePriceOn("Z", "20240102"), 3.0);
        TWatchDatabase watch(WatchListPath());
        TListRecord w;
        // The watch entry is found by its name, ALPHA, and now points at Z.
        QVERIFY(watch.Find(w, "ALPHA"));
        QCOMPARE(w.FileName.text(), QStringLiteral("Z"));
        // The moved security stays selected in its new place, row 2.
        QCOMPARE(form.selectedRow(), 2); // the moved security stays selected
        QV_VERIFY_ENV(env);
    }

    void searchByNameAnyCaseThenFindNext()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "FIRST BANK");
        addSymbol("B", "SECOND MOTORS");
        addSymbol("C", "THIRD BANKCORP");
        TSymbolListForm form;
        form.Refresh();
        // "bank" matches FIRST BANK in row 1 and THIRD BANKCORP in row 3, in any case.
        scriptFind("bank", true);
        form.FindBtnClick();
        QCOMPARE(form.selectedRow(), 1);
        QVERIFY(form.FindNextBtn->isEnabled());
        form.FindNextBtnClick();
        QCOMPARE(form.selectedRow(), 3);
        // Past the last match, Find Next says so and turns itself off.
        form.FindNextBtnClick();
        QCOMPARE(env.messages.texts(), QStringList({"No More Items Matched The Search"}));
        QVERIFY(!form.FindNextBtn->isEnabled());

        // The dialog comes back with the last text and column.
        QString shown;
        bool nameChecked = false;
        // The find dialog reopens with the last text and the name column still checked. The new
        // text "zzz" matches nothing.
        QueueModalScript([&](QDialog *d) {
            shown = d->findChild<QLineEdit *>("FindWhat")->text();
            nameChecked = d->findChild<QRadioButton *>("FindName")->isChecked();
            d->findChild<QLineEdit *>("FindWhat")->setText("zzz");
            return int(QDialog::Accepted);
        });
        form.FindBtnClick();
        QCOMPARE(shown, QStringLiteral("bank"));
        QVERIFY(nameChecked);
        QCOMPARE(env.messages.texts().last(), QStringLiteral("Could Not Find Search String"));
        QV_VERIFY_ENV(env);
    }

    void draggedRowCarriesSymbolAndName()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        TSymbolListForm form;
        form.Refresh();
        std::unique_ptr<QMimeData> data(
            form.StringGrid1->model()->mimeData({form.StringGrid1->model()->index(0, 0)}));
        QVERIFY(data);
        // A dragged row carries its symbol and name joined by a tab.
        QCOMPARE(data->data(kSymbolMimeType), QByteArray("A\tALPHA"));
    }

    void nameLookUp()
    {
        TTestEnv env;
        makeFolders(env);
        addSymbol("A", "ALPHA");
        TSymbolName found = SymbolName("A");
        QCOMPARE(found.Name, QStringLiteral("ALPHA"));
        QCOMPARE(found.Color, 0u);
        // The lookup does not match "a" to A. The result is the not-on-file text, with colour
        // 0x0000FF instead of 0.
        TSymbolName missing = SymbolName("a");
        QCOMPARE(missing.Name, QStringLiteral("a Not On File"));
        QCOMPARE(missing.Color, 0x0000FFu);
        // A 40-character unknown symbol would overflow with the suffix, but the name is held to 40
        // characters.
        QCOMPARE(SymbolName(QString(40, 'X')).Name.size(), 40);
    }

    void searchStepTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("match");
        QTest::addColumn<int>("next");
        // Rows count from 1 over the three cells. A match of 0 means none, and next is the row
        // after the match, or 4, one past the end, when nothing is left. For "an" from row 2,
        // "Motors" fails and "Bancorp" matches: match 3, next 4.
        QTest::newRow("first") << "an" << 1 << 1 << 2;
        QTest::newRow("below") << "an" << 2 << 3 << 4;
        QTest::newRow("none left") << "an" << 4 << 0 << 4;
        // The search ignores case, so "BANK" matches "First Bank".
        QTest::newRow("upper-cased") << "BANK" << 1 << 1 << 2;
        QTest::newRow("absent") << "zz" << 1 << 0 << 4;
    }
    void searchStepTable()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, match);
        QFETCH(int, next);
        const QStringList cells{"First Bank", "Motors", "Bancorp"};
        const TSearchStep s = SearchStep(cells, text, from);
        QCOMPARE(s.matchRow, match);
        QCOMPARE(s.nextPosition, next);
    }
};

QTEST_MAIN(TestSymbolListFrm)
#include "tst_SymbolListFrm.moc"
