/*
 * Qt Test suite that drives the portfolio list window, the holdings window and the transaction and
 * dividend windows with no one at the keyboard. Each modal dialog the code under test opens is
 * answered by a script queued beforehand with QueueModalScript. The script finds widgets by object
 * name, types, clicks and returns the dialog's result. A script must be queued before the click
 * that opens its dialog, and PendingModalScripts() of 0 shows that every queued script was used.
 * Tests seed files through TTestEnv and the data helpers, then check status text, enabled buttons,
 * grid cells, collected messages and file bytes.
 */
#include "PortfolioTestData.h"

#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "portfolio/PortfolioAccessUi.h"
#include "frame/Stockcfg.h"
#include "portfolio/DividendAddEditFrm.h"
#include "portfolio/Dividendsfrm.h"
#include "portfolio/PortfilioListFrm.h"
#include "portfolio/Transationfrm.h"
#include "portfolio/TransationsAddEditFrm.h"
#include "portfolio/portfoliofrm.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

namespace {

// Answers the next add/edit portfolio dialog by filling its four fields and clicking Save. A null
// verify copies the password so the two match, and the returned result is Accepted only if Save
// closed the dialog.
void scriptPortfolio(const QString &fileName, const QString &name, const QString &password = QString(),
                     const QString &verify = QString())
{
    QueueModalScript([=](QDialog *d) {
        d->findChild<QLineEdit *>("FileNameEdit")->setText(fileName);
        d->findChild<QLineEdit *>("PasswordEdit")->setText(password);
        d->findChild<QLineEdit *>("VerifyEdit")->setText(verify.isNull() ? password : verify);
        d->findChild<QLineEdit *>("NameEdit")->setText(name);
        d->findChild<QPushButton *>("SaveBtn")->click();
        return d->result();
    });
}

// Types the password only when the prompt is the one for portfolio "Growth". Any other dialog gets
// 99, a result no button yields, so a prompt for the wrong portfolio is never given the password.
void scriptPassword(const QString &typed)
{
    QueueModalScript([=](QDialog *d) {
        if (d->windowTitle() != QLatin1String("Portfolio Protected") ||
            d->findChild<QLineEdit *>("PortfolioEdit")->text() != QLatin1String("Growth"))
            return 99;
        d->findChild<QLineEdit *>("PasswordEdit")->setText(typed);
        d->findChild<QPushButton *>("LoginBtn")->click();
        return d->result();
    });
}

// Puts an entry straight into the portfolio list file without going through the dialogs. Insert is
// given a local copy, so the caller's const record stays untouched.
void storeEntry(const TListRecord &e)
{
    TWatchDatabase list(PortfolioListPath());
    TListRecord r = e;
    list.Insert(r);
}

} // namespace

// Qt Test runs each private slot as a test, calling cleanup after every one.
class TestPortfolioFrm : public QObject
{
    Q_OBJECT

private slots:
    // Shared state outlives a test: an open holdings window, leftover scripts that would answer
    // the next test's dialogs, and the global CurrentPortfolio. Each is reset here.
    void cleanup()
    {
        ClosePortfolioWindow();
        ClearModalScripts();
        CurrentPortfolio = TListRecord{};
    }

    void listOrderAndRecordTextAfterAdds()
    {
        TTestEnv env;
        MakeFolders(env);
        TPortfilioListForm form;
        // An empty list shows record 0 of 0 and offers none of the actions that need a selection.
        QCOMPARE(form.statusText(), QStringLiteral("Record 0 of 0"));
        QVERIFY(!form.EditBtn->isEnabled() && !form.DeleteBtn->isEnabled() && !form.OpenBtn->isEnabled());
        scriptPortfolio("B1", "beta");
        form.AddBtnClick();
        scriptPortfolio("B2", "Beta");
        form.AddBtnClick();
        // "Beta" is accepted beside "beta" with a different file name. It is listed first and
        // becomes the current record, so the selection follows the entry just added.
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 2"));
        scriptPortfolio("C1", "charlie");
        form.AddBtnClick();
        // "charlie" sorts last and, as the new entry, is record 3 of 3.
        QCOMPARE(form.statusText(), QStringLiteral("Record 3 of 3"));
        QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("Beta"));
        QVERIFY(form.OpenBtn->isEnabled());

        // The list file's bytes are kept so the refused add can be shown to write nothing.
        const QByteArray before = TTestEnv::readFile(PortfolioListPath());
        // An exact repeat of "Beta" is refused even under a new file name, although "beta" and
        // "Beta" coexist.
        scriptPortfolio("D1", "Beta");
        form.AddBtnClick();
        // The message text uses \r as its line separator.
        QCOMPARE(env.messages.texts(),
                 QStringList{
                     "The Following Error Has Occured:\r\rPortfolio Name: Beta\rAlready On File In Database, "
                     "Portfolio Not Added!"});
        QCOMPARE(TTestEnv::readFile(PortfolioListPath()), before);
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    void saveStaysOpenOnMismatchAndClearsVerify()
    {
        TTestEnv env;
        MakeFolders(env);
        TPortfilioListForm form;
        // What the script saw is checked here: a failed check and a cancel
        // look the same to the list window.
        bool ran = false, stayed = false, cleared = false;
        // The script reads the outcome itself, because the list window cannot tell a failed check
        // from a cancel. After the mismatched Save it empties the password to see Verify follow,
        // then cancels.
        QueueModalScript([&](QDialog *d) {
            ran = true;
            auto *pw = d->findChild<QLineEdit *>("PasswordEdit");
            auto *verify = d->findChild<QLineEdit *>("VerifyEdit");
            d->findChild<QLineEdit *>("FileNameEdit")->setText("G");
            d->findChild<QLineEdit *>("NameEdit")->setText("Growth");
            pw->setText("abc");
            verify->setText("abd");
            d->findChild<QPushButton *>("SaveBtn")->click();
            stayed = d->result() != QDialog::Accepted;
            pw->clear();
            cleared = verify->text().isEmpty() && !verify->isEnabled();
            return int(QDialog::Rejected);
        });
        form.AddBtnClick();
        QVERIFY(ran);
        QVERIFY2(stayed, "the dialog stays open on a mismatch");
        QVERIFY2(cleared, "emptying the password clears and disables Verify");
        // The mismatch gives exactly one message, and the cancelled add leaves the list empty.
        QCOMPARE(env.messages.texts(), QStringList{"Error, Passwords Do Not Match"});
        QCOMPARE(form.ListBox1->count(), 0);
    }

    void editAndDeleteMoveTheSelection()
    {
        TTestEnv env;
        MakeFolders(env);
        const QString noteB = env.writeFile("notes/b.txt", "n");
        const QString noteD = env.writeFile("notes/d.txt", "n");
        // Three entries: B and D each have a note file, F has none.
        for (const char *n : {"B", "D", "F"}) {
            TListRecord e = Entry(n, n);
            e.NoteFile = n[0] == 'B' ? noteB : n[0] == 'D' ? noteD : QString();
            storeEntry(e);
        }
        TPortfilioListForm form;
        form.ListBox1->setCurrentRow(0);
        // On edit the file name field is locked. Returning 99 when it is editable makes the edit
        // fail visibly.
        QueueModalScript([](QDialog *d) {
            const bool fileFixed = !d->findChild<QLineEdit *>("FileNameEdit")->isEnabled();
            d->findChild<QLineEdit *>("NameEdit")->setText("Z");
            d->findChild<QPushButton *>("SaveBtn")->click();
            return fileFixed ? d->result() : 99;
        });
        form.EditBtnClick();
        // Renaming B to "Z" moves it last, and the selection moves with it to record 3 of 3.
        QCOMPARE(form.statusText(), QStringLiteral("Record 3 of 3"));
        QCOMPARE(form.ListBox1->currentItem()->text(), QStringLiteral("Z"));

        // Deleting the last entry selects the new last one; a note file goes
        // only when asked for.
        QueueModalScript([](QDialog *) { return int(QDialog::Accepted); });
        form.DeleteBtnClick();
        QCOMPARE(form.statusText(), QStringLiteral("Record 2 of 2"));
        QVERIFY(QFile::exists(noteB));
        // After Z is gone, row 0 is D.
        form.ListBox1->setCurrentRow(0);
        QueueModalScript([](QDialog *d) {
            d->findChild<QCheckBox *>("DeleteNoteCheck")->setChecked(true);
            return int(QDialog::Accepted);
        });
        form.DeleteBtnClick();
        // Ticking DeleteNoteCheck removes D's note file along with the entry, leaving only F.
        QVERIFY(!QFile::exists(noteD));
        QCOMPARE(form.statusText(), QStringLiteral("Record 1 of 1"));
        QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("F"));
        QCOMPARE(PendingModalScripts(), 0);
    }

    void foreignCodeDeniesOpenEditAndDelete()
    {
        TTestEnv env;
        MakeFolders(env);
        // The list entry carries security code 4711, but the trade file holds code 99, so the
        // right password still cannot unlock the files.
        storeEntry(Entry("GRW", "Growth", "Se7", 4711));
        AddTrade(TransactionFilePath("GRW"), Trade("A", "20240102", 1, 1, 0, 99));
        const QString invalid =
            QStringLiteral("Access Denied to Portfolio: Growth\rInvalid Security Code Found In Files");
        const QString denied = QStringLiteral("Access Denied to Portfolio: Growth");
        CurrentPortfolio = Entry("OLD", "Old");
        {
            TPortfilioListForm form;
            scriptPassword("Se7");
            form.EditBtnClick();
            scriptPassword("Se7");
            form.DeleteBtnClick();
            scriptPassword("Se7");
            form.OpenBtnClick();
            // The list window's own result is Accepted even though every action was denied.
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        // Each of edit, delete and open passes the password, then fails the code check, and
        // reports two messages in that order.
        QCOMPARE(env.messages.texts(), (QStringList{invalid, denied, invalid, denied, invalid, denied}));
        // A denied open leaves the previously current portfolio in place, opens no window and
        // deletes nothing.
        QCOMPARE(CurrentPortfolio.Name.text(), QStringLiteral("Old"));
        QVERIFY(!PortfolioWindow());
        QVERIFY(QFile::exists(TransactionFilePath("GRW")));
    }

    void openWithPasswordShowsHoldings()
    {
        TTestEnv env;
        MakeFolders(env);
        storeEntry(Entry("GRW", "Growth", "Se7", 4711));
        AddPrice("X", "20240105", 7);
        AddTrade(TransactionFilePath("GRW"), Trade("X", "20240102", 10, 5, 1, 4711));
        AddTrade(TransactionFilePath("GRW"), Trade("X", "20240103", -4, 6, 1, 4711));
        AddTrade(DividendFilePath("GRW"), Trade("X", "20240104", 0, 2, 0, 4711));
        // Y has a trade but no price record.
        AddTrade(TransactionFilePath("GRW"), Trade("Y", "20240103", 1, 100, 0, 4711));
        {
            // A wrong-case password first: denied, nothing opens.
            TPortfilioListForm form;
            // "se7" differs from "Se7" only in case and is denied, so passwords are compared
            // case-sensitively.
            scriptPassword("se7");
            form.OpenBtnClick();
        }
        QVERIFY(!PortfolioWindow());
        QCOMPARE(env.messages.texts(), QStringList{"Access Denied to Portfolio: Growth"});
        {
            TPortfilioListForm form;
            scriptPassword("Se7");
            form.OpenBtnClick();
        }
        TPortfolioForm *w = PortfolioWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Portfolio Growth"));
        QCOMPARE(CurrentPortfolio.Name.text(), QStringLiteral("Growth"));
        QCOMPARE(w->StringGrid1->rowCount(), 2);
        QStringList row;
        for (int c = 0; c < 6; ++c)
            row << w->StringGrid1->item(0, c)->text();
        // X: 10 bought at 5 plus a fee of 1 costs 51, and 4 sold at 6 less a fee of 1 returns 23.
        // With the dividend of 2 and 6 shares worth 42 at the latest price of 7, the gain is 42 +
        // 23 + 2 − 51 = 16. There is no symbol record, so the name reads "X Not On File".
        QCOMPARE(row, (QStringList{"X", "X Not On File", "6.00", "$2.00", "$42.00", "$16.00"}));
        // Y's one share bought at 100 has no price and counts as −100, so the gain total is 16 −
        // 100 = −84, shown in parentheses. That negative total gets a different colour from the
        // value total.
        QCOMPARE(w->totalText(5), QStringLiteral("($84.00)"));
        QCOMPARE(w->totalColor(5), 0x0000FFu);
        QCOMPARE(w->totalColor(4), 0u);
        // No note file was set for this entry, so Notes is off.
        QVERIFY(!w->NotesBtn->isEnabled());

        // Deleting the portfolio releases its window and its files.
        {
            TPortfilioListForm form;
            scriptPassword("Se7");
            // Delete shows the entry read-only with Delete in place of Save. The script accepts
            // only when the dialog is in that state.
            QueueModalScript([](QDialog *d) {
                const bool greyed = !d->findChild<QLineEdit *>("NameEdit")->isEnabled() &&
                                    d->findChild<QPushButton *>("DeleteBtn")->isVisibleTo(d) &&
                                    !d->findChild<QPushButton *>("SaveBtn")->isVisibleTo(d);
                return greyed ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            form.DeleteBtnClick();
            QCOMPARE(form.ListBox1->count(), 0);
        }
        // Deleting the portfolio also closes its open window and removes both of its data files.
        QVERIFY(!PortfolioWindow());
        QVERIFY(!QFile::exists(TransactionFilePath("GRW")));
        QVERIFY(!QFile::exists(DividendFilePath("GRW")));
    }

    void recalculationKeepsTheChosenSymbolSelected()
    {
        TTestEnv env;
        MakeFolders(env);
        {
            TSymbolDataBase db(GetFolders().Symbol + QStringLiteral("Stocks.sbl"));
            // Symbol records with web addresses give the web button something to open.
            for (const char *sym : {"X", "Y"}) {
                TSymbolRecord r;
                r.Symbol = QString::fromLatin1(sym);
                r.Name = QString::fromLatin1(sym);
                r.WebAddress = QStringLiteral("http://example.invalid/") + r.Symbol.text();
                db.Insert(r);
            }
        }
        AddTrade(TransactionFilePath("GRW"), Trade("X", "20240102", 10, 5, 1, 7));
        AddTrade(TransactionFilePath("GRW"), Trade("Y", "20240103", 1, 100, 0, 7));
        // The entry has no password, so the window is opened directly without a prompt.
        OpenPortfolioWindow(nullptr, Entry("GRW", "Growth"));
        TPortfolioForm *w = PortfolioWindow();
        QVERIFY(w);
        QCOMPARE(w->StringGrid1->rowCount(), 2);
        // The web button stays off until a row with a symbol is selected.
        QVERIFY(!w->StockWebBtn->isEnabled());
        w->StringGrid1->setCurrentCell(1, 0);
        QVERIFY(w->StockWebBtn->isEnabled());

        // A symbol that sorts first arrives (as after the Transations window
        // closes): "Y" moves down a row and stays the one selected.
        AddTrade(TransactionFilePath("GRW"), Trade("A", "20240104", 1, 1, 0, 7));
        // Recompute rebuilds the grid from the files. The selection is kept by symbol, not by row
        // number, so Y now sits at row 2.
        w->Recompute();
        QCOMPARE(w->StringGrid1->rowCount(), 3);
        const int row = w->StringGrid1->currentRow();
        QVERIFY(row >= 0);
        QCOMPARE(w->StringGrid1->item(row, 0)->text(), QStringLiteral("Y"));
        QVERIFY(w->StringGrid1->item(row, 0)->isSelected());
        QVERIFY(w->StockWebBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void emptyPortfolioShowsOneBlankRowAndZeroTotals()
    {
        TTestEnv env;
        MakeFolders(env);
        OpenPortfolioWindow(nullptr, Entry("NEW", "Fresh"));
        TPortfolioForm *w = PortfolioWindow();
        QVERIFY(w);
        // With no trades the grid still has one row, with an empty or missing first cell.
        QCOMPARE(w->StringGrid1->rowCount(), 1);
        QVERIFY(!w->StringGrid1->item(0, 0) || w->StringGrid1->item(0, 0)->text().isEmpty());
        QCOMPARE(w->totalText(2), QStringLiteral("0.00"));
        QCOMPARE(w->totalText(5), QStringLiteral("$0.00"));
        QCOMPARE(w->totalColor(5), 0u);
        QVERIFY(!w->StockWebBtn->isEnabled());
        // Selecting the blank row still leaves the web button disabled.
        w->StringGrid1->setCurrentCell(0, 0); // the blank row names no security
        QVERIFY(!w->StockWebBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void editedTransactionUpdatesItsRowWhenTheWindowCloses()
    {
        TTestEnv env;
        MakeFolders(env);
        AddPrice("X", "20240105", 7);
        AddTrade(TransactionFilePath("GRW"), Trade("X", "20240102", 10, 5, 1, 7));
        OpenPortfolioWindow(nullptr, Entry("GRW", "Growth"));
        TPortfolioForm *w = PortfolioWindow();
        QVERIFY(w);
        QCOMPARE(w->StringGrid1->item(0, 2)->text(), QStringLiteral("10.00"));
        bool edited = false;
        // The transaction list opens modally from TransationBtn, and its Edit opens a second modal
        // inside it. The inner script must be queued before EditBtnClick, because that call blocks
        // until the inner dialog is answered.
        QueueModalScript([&](QDialog *d) {
            auto *list = qobject_cast<TTransationForm *>(d);
            // qobject_cast guards against some other dialog arriving first.
            if (!list)
                return int(QDialog::Rejected);
            list->reopenFile();
            QueueModalScript([](QDialog *e) {
                auto *dlg = static_cast<TTransationAddEditForm *>(e);
                dlg->SharesEdit->setText("20");
                dlg->SaveBtn->click();
                return e->result();
            });
            list->EditBtnClick();
            // The list cell shows shares to four decimals.
            edited = list->cellText(0, 3) == QLatin1String("20.0000");
            return int(QDialog::Accepted);
        });
        w->TransationBtn->click();
        QVERIFY(edited);
        // The holdings row is rebuilt when the list window closes: 20 shares at the price of 7 are
        // worth 140.
        QCOMPARE(w->StringGrid1->item(0, 2)->text(), QStringLiteral("20.00"));
        QCOMPARE(w->StringGrid1->item(0, 4)->text(), QStringLiteral("$140.00"));
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    void dividendsWindowOnAnEmptyFileOffersOnlyAddAndImport()
    {
        TTestEnv env;
        MakeFolders(env);
        TDividendsForm form(QStringLiteral("P"), 5);
        form.reopenFile();
        // With an empty file only Add and Import make sense. Edit, Delete and Export need a
        // record.
        QVERIFY(form.AddBtn->isEnabled());
        QVERIFY(form.ImportBtn->isEnabled());
        QVERIFY(!form.EditBtn->isEnabled());
        QVERIFY(!form.DeleteBtn->isEnabled());
        QVERIFY(!form.ExportBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void startupCheckUsesThePasswordDialog()
    {
        TTestEnv env;
        MakeFolders(env);
        storeEntry(Entry("GRW", "Growth", "Se7", 4711));
        // CurrentPortfolio holds no password, yet "Se7" typed at the prompt is accepted, matching
        // the entry stored in the list file.
        CurrentPortfolio = Entry("GRW", "Growth", "", 4711);
        scriptPassword("Se7");
        QVERIFY(CurrentPortfolioAccessAllowed(nullptr));
        // An entry with an empty file name passes the check as well.
        CurrentPortfolio = Entry("", "No Portfolio");
        QVERIFY(CurrentPortfolioAccessAllowed(nullptr));
        QCOMPARE(PendingModalScripts(), 0);
    }

    void transactionsAddEditAndChecks()
    {
        TTestEnv env;
        MakeFolders(env);
        // The pinned clock fixes "today", which the add dialog uses as its starting date.
        env.pinClock(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        TTransationForm form(QStringLiteral("P"), 321);
        form.reopenFile();
        QVERIFY(form.AddBtn->isEnabled() && form.ImportBtn->isEnabled());
        QVERIFY(!form.EditBtn->isEnabled() && !form.DeleteBtn->isEnabled() && !form.ExportBtn->isEnabled());

        // The two-line check message keeps the dialog open.
        QString startDate;
        bool stayedOpen = false;
        QueueModalScript([&](QDialog *d) {
            auto *dlg = static_cast<TTransationAddEditForm *>(d);
            startDate = dlg->DateEdit->text();
            // This is the date mask with no digits typed. Together with the missing symbol, the
            // check lists both problems in one message.
            dlg->DateEdit->setText(QStringLiteral("  /  /    "));
            dlg->SharesEdit->setText("1");
            dlg->PriceEdit->setText("1");
            dlg->FeeEdit->setText("0");
            dlg->SaveBtn->click();
            stayedOpen = d->result() != QDialog::Accepted;
            return int(QDialog::Rejected);
        });
        form.AddBtnClick();
        QCOMPARE(startDate, QStringLiteral("03/01/2024")); // the date starts as today
        QVERIFY(stayedOpen);
        QCOMPARE(env.messages.texts(),
                 QStringList{"Invalid Data Has Been Entered For The Following Fields:\n\nNo "
                             "Symbol Entered.\nInvalid Date Entered."});

        QString total;
        QueueModalScript([&](QDialog *d) {
            auto *dlg = static_cast<TTransationAddEditForm *>(d);
            dlg->SymbolEdit->setText("IBM");
            dlg->SharesEdit->setText("100");
            dlg->PriceEdit->setText("10.00");
            dlg->FeeEdit->setText("9.95");
            // Sold: 100 × 10.00 = 1000, less the fee of 9.95, gives 990.05 received.
            dlg->SoldBtn->click();
            total = dlg->TotalEdit->text();
            dlg->SaveBtn->click();
            return d->result();
        });
        form.AddBtnClick();
        QCOMPARE(total, QStringLiteral("$990.05"));
        QCOMPARE(form.file()->RecordCount(), 1);
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << form.cellText(0, c);
        // A sale is stored and listed with negative shares.
        QCOMPARE(cells, (QStringList{"IBM", "IBM Not On File", "03/01/2024", "-100.0000", "$10.00", "$9.95",
                                     "$990.05"}));
        QVERIFY(form.EditBtn->isEnabled());

        // Editing the date moves the record; the dialog shows the stored values.
        QString sharesShown;
        bool soldShown = false;
        QueueModalScript([&](QDialog *d) {
            auto *dlg = static_cast<TTransationAddEditForm *>(d);
            // The edit dialog shows the shares without sign and restores the Sold choice from that
            // sign.
            sharesShown = dlg->SharesEdit->text();
            soldShown = dlg->SoldBtn->isChecked();
            dlg->DateEdit->setText(QStringLiteral("02/01/2024"));
            dlg->SaveBtn->click();
            return d->result();
        });
        form.EditBtnClick();
        QCOMPARE(sharesShown, QStringLiteral("100"));
        QVERIFY(soldShown);
        QCOMPARE(form.cellText(0, 2), QStringLiteral("02/01/2024"));
        QCOMPARE(form.file()->RecordCount(), 1);
        TTransRecord stored;
        form.file()->ReadAt(stored, 0);
        // The security code given to the window, 321, is stamped on the stored record and survives
        // the edit.
        QCOMPARE(stored.SecurityCode, 321);

        bool deleteShown = false;
        QueueModalScript([&](QDialog *d) {
            // Delete reuses the edit dialog with its Delete button shown, and accepting it removes
            // the record.
            deleteShown = d->findChild<QPushButton *>("DeleteBtn")->isVisibleTo(d);
            return int(QDialog::Accepted);
        });
        form.DeleteBtnClick();
        QVERIFY(deleteShown);
        QCOMPARE(form.file()->RecordCount(), 0);
        QVERIFY(!form.EditBtn->isEnabled());
        QCOMPARE(PendingModalScripts(), 0);
    }

    // Column widths are laid out for an 8-point face; under the desktop's
    // larger font a five-digit loss and the "Symbol" header must still show.
    void transactionColumnsFitTheirTexts()
    {
        TTestEnv env;
        MakeFolders(env);
        TTransationForm form(QStringLiteral("P"), 321);
        auto *grid = form.findChild<QTableView *>(QStringLiteral("StringGrid1"));
        QVERIFY(grid);
        const QFontMetrics metrics(grid->font());
        QVERIFY(grid->columnWidth(0) >= metrics.horizontalAdvance(QStringLiteral("Symbol")) + 8);
        QVERIFY(grid->columnWidth(6) >= metrics.horizontalAdvance(QStringLiteral("($11,010.99)")) + 8);
        QVERIFY(grid->columnWidth(6) >= 80);
        int total = 0;
        for (int c = 0; c < 7; ++c)
            total += grid->columnWidth(c);
        // The seven columns fit inside the grid, and the window is wider than the grid.
        QVERIFY(grid->width() >= total);
        QVERIFY(form.width() > grid->width());
    }

    void dividendsDistributedRoundTrip()
    {
        TTestEnv env;
        MakeFolders(env);
        TDividendsForm form(QStringLiteral("P"), 5);
        form.reopenFile();
        QString label;
        QueueModalScript([&](QDialog *d) {
            auto *dlg = static_cast<TDividendAddEditForm *>(d);
            // A lowercase symbol is shown upper-cased, and with no symbol record the label reads
            // "ZZZ Not On File".
            dlg->SymbolEdit->setText("zzz");
            label = dlg->NameLabel->text();
            dlg->DividendEdit->setText("12.50");
            dlg->DistributedBtn->setChecked(true);
            dlg->SaveBtn->click();
            return d->result();
        });
        form.AddBtnClick();
        QCOMPARE(label, QStringLiteral("ZZZ Not On File"));
        // The list's company cell says only "Not On File", without the symbol.
        QCOMPARE(form.cellText(0, 1), QStringLiteral("Not On File"));
        // A distributed dividend is listed as a negative amount in parentheses.
        QCOMPARE(form.cellText(0, 3), QStringLiteral("($12.50)"));
        QString amountShown;
        bool distributedShown = false;
        QueueModalScript([&](QDialog *d) {
            auto *dlg = static_cast<TDividendAddEditForm *>(d);
            amountShown = dlg->DividendEdit->text();
            distributedShown = dlg->DistributedBtn->isChecked();
            return int(QDialog::Rejected);
        });
        form.EditBtnClick();
        // The edit dialog shows the positive amount, without trailing zeros, and re-ticks
        // Distributed. Rejecting it changes nothing and raises no message.
        QCOMPARE(amountShown, QStringLiteral("12.5"));
        QVERIFY(distributedShown);
        QCOMPARE(PendingModalScripts(), 0);
        QVERIFY(env.messages.texts().isEmpty());
    }
};

// QTEST_MAIN sets up the GUI application that the widgets need.
QTEST_MAIN(TestPortfolioFrm)
#include "tst_PortfolioFrm.moc"
