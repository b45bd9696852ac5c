// The transactions and dividends windows' Import and Export: the shared
// dialogs in the portfolio kinds, their settings handed to the portfolio
// runs, driven as the user would.

#include "TestEnv.h"

#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/StatusFrm.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "portfolio/Dividendsfrm.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/PortfolioTransferUi.h"
#include "portfolio/TransListFrm.h"
#include "portfolio/Transationfrm.h"
#include "records/TransDatabase.h"
#include "transfer/ExportFrm.h"
#include "transfer/ImportFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace {

// Creates the five named subfolders under the test environment's root before any window or run
// uses them. QDir::mkpath also succeeds when a folder already exists, so a test may call this more
// than once.
void makeFolders(const TTestEnv &env)
{
    for (const char *f : {"symbol", "watch", "notes", "data", "port"})
        QDir().mkpath(env.path(QString::fromLatin1(f)));
}

// Reads column 0 of each row of the import dialog's field grid, top to bottom, so a test can
// compare the field names the dialog offers with an expected list.
QStringList rows(const TImportForm &f)
{
    QStringList out;
    for (int r = 0; r < f.ImportGrid->rowCount(); ++r)
        out << f.ImportGrid->item(r, 0)->text();
    return out;
}

// Collects a list widget's texts in display order, so a test can check what the export dialog
// offers before fields are moved.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The transactions or the dividends window of portfolio "P".
std::unique_ptr<TTransListForm> listForm(bool trades)
{
    // Both windows are built for portfolio "P" with security code 321 and handed back through the
    // base class, so the parameterized tests run the same steps against either kind.
    if (trades)
        return std::make_unique<TTransationForm>(QStringLiteral("P"), 321);
    return std::make_unique<TDividendsForm>(QStringLiteral("P"), 321);
}

// A comma file with MM/DD/YYYY dates, its fields in the rows' order.
void fillImport(TImportForm &f, const QString &in, bool append, int fieldCount)
{
    f.ImportFileName->setText(in);
    // Format and date form are chosen by their position in the combo boxes, so reordering those
    // entries changes what every test using this helper imports.
    f.ImportFormat->setCurrentIndex(1);
    f.DateFormat->setCurrentIndex(2); // without a date form Import stays off
    f.AppendToFile->setChecked(append);
    // Assigns "Field 1" to grid row 0, "Field 2" to row 1 and so on. The files in these tests are
    // laid out in the grid's row order: with 3 dividend rows, Symbol reads field 1, Date field 2
    // and Dividend field 3.
    for (int r = 0; r < fieldCount; ++r)
        f.ImportGridDragDrop(r, QStringLiteral("Field %1").arg(r + 1));
}

// Passes every box on to the test's script and notes whether a progress
// window stood on screen when it came.
class TProgressSpy : public TMessageResponder
{
public:
    // Installs itself as the message responder and keeps the previous one, which the destructor
    // puts back. The spy must therefore be destroyed before the responder it wraps.
    explicit TProgressSpy(TMessageResponder *next) : m_next(next) { SetMessageResponder(this); }
    ~TProgressSpy() override { SetMessageResponder(m_next); }
    // Checks at the moment each message arrives whether any visible top-level window is a
    // TStatusForm, records the text if so, and then forwards the call so the test's scripted
    // answers still apply.
    TMsgResult respond(TMsgIcon icon, const QString &text, TMsgButtons buttons) override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TStatusForm *>(w) && w->isVisible())
                progressShownAt << text;
        return m_next->respond(icon, text, buttons);
    }
    // Texts of the messages that arrived while a progress window was visible, in arrival order.
    QStringList progressShownAt;

private:
    TMessageResponder *m_next;
};

// Selects the exact-match entry among the available fields and clicks the copy button. A failed
// QVERIFY here only returns from this helper, so the calling test goes on, though the failure is
// recorded.
void pick(TExportForm &f, const QString &field)
{
    const auto found = f.AvailableFields->findItems(field, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    f.AvailableFields->setCurrentItem(found.first());
    f.CopyBtn->click();
}

TImportSettings assigned(const QStringList &rows, const QStringList &assignments)
{
    // Only the rows and their assignments are filled; the caller sets the file, layout, date form
    // and other fields.
    TImportSettings s;
    s.FieldRows = rows;
    s.Assignments = assignments;
    return s;
}

} // namespace

class TestPortfolioTransferUi : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts with the portfolio dialogs installed. cleanup clears both hooks with empty
    // values so no later test uses them.
    void init() { InstallPortfolioTransferDialogs(); }
    void cleanup()
    {
        SetPortfolioImportDialog({});
        SetPortfolioExportDialog({});
    }

    void importFieldNumbers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QList<int>>("numbers");
        const QStringList trades{"Symbol", "Date", "Shares", "Price", "Fee"};
        // Assignment text "Field N" maps to number N, one number per grid row, in row order.
        QTest::newRow("in order") << int(TTransferKind::Transactions) << trades
                                  << QStringList{"Field 1", "Field 2", "Field 3", "Field 4", "Field 5"}
                                  << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("shuffled, one field twice")
            << int(TTransferKind::Transactions) << trades
            << QStringList{"Field 4", "Field 1", "Field 10", "Field 10", "Field 2"}
            << QList<int>{4, 1, 10, 10, 2};
        // An empty assignment, a non-numeric one and "Field 0" all give 0, and the other rows keep
        // their numbers.
        QTest::newRow("unassigned and damaged rows read nothing")
            << int(TTransferKind::Transactions) << trades
            << QStringList{"Field 1", "", "Field x", "Field 0", "Field 3"} << QList<int>{1, 0, 0, 0, 3};
        QTest::newRow("dividends") << int(TTransferKind::Dividends)
                                   << QStringList{"Symbol", "Date", "Dividend"}
                                   << QStringList{"Field 3", "Field 1", "Field 2"} << QList<int>{3, 1, 2};
    }

    void importFieldNumbers()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, assignments);
        QFETCH(QList<int>, numbers);
        TImportSettings s = assigned(rows, assignments);
        s.FileName = "/x/in.txt";
        s.Layout = 2;
        s.DateForm = 2;
        s.LinesToSkip = 3;
        s.Append = false;
        // Besides the field numbers, this checks how the index settings translate: layout 2
        // becomes "ASCII Tab Delimited" and date form 2 becomes "MM-DD-YYYY". File path, skip
        // count and the append flag are passed through unchanged.
        const TTransferImportSettings out = PortfolioImportSettings(TTransferKind(kind), s);
        QCOMPARE(out.FieldNumbers, numbers);
        QCOMPARE(out.FilePath, QStringLiteral("/x/in.txt"));
        QCOMPARE(out.Layout, QStringLiteral("ASCII Tab Delimited"));
        QCOMPARE(out.DateForm, QStringLiteral("MM-DD-YYYY"));
        QCOMPARE(out.SkipLines, 3);
        QVERIFY(!out.Append);
    }

    void exportDatesBecomeStoredTexts_data()
    {
        // A date box's display text in MM/DD/YYYY becomes stored YYYYMMDD text. Blank-padded parts
        // are read as numbers, while an empty box or an impossible day gives empty text.
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full") << "06/30/1999"
                              << "19990630";
        QTest::newRow("typed in part") << " 1/ 5/2001"
                                       << "20010105";
        QTest::newRow("empty box") << "  /  /    "
                                   << "";
        QTest::newRow("no such day") << "02/30/2001"
                                     << "";
    }

    void exportDatesBecomeStoredTexts()
    {
        QFETCH(QString, display);
        QFETCH(QString, stored);
        TExportSettings s;
        s.FileName = "/x/out.txt";
        s.Layout = "ASCII Coma Delimited";
        s.DateForm = "YYYY-MM-DD";
        // A field named twice stays twice; the export settings keep the chosen list exactly as
        // given.
        s.Fields = {"Total", "Total"};
        s.IncludeHeader = true;
        s.FromDate = display;
        s.ToDate = "12/31/2001";
        const TTransferExportSettings out = PortfolioExportSettings(s);
        QCOMPARE(out.From, stored);
        QCOMPARE(out.To, QStringLiteral("20011231"));
        QCOMPARE(out.Fields, (QStringList{"Total", "Total"}));
        QVERIFY(out.HeaderLine);
        QCOMPARE(out.FilePath, QStringLiteral("/x/out.txt"));
    }

    void transactionsImportThroughTheDialog()
    {
        TTestEnv env;
        makeFolders(env);
        env.pinClock(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        // Fields in a foreign order: date, symbol, price, shares, fee.
        const QString in = env.writeFile("trades.csv", "Date,Sym,Price,Qty,Fee\r\n"
                                                       "01/05/2001,ibm,10.00,100,5.00\r\n"
                                                       "01/05/2001,ibm,11.00,-50,5.00\r\n");
        TTransationForm form(QStringLiteral("P"), 321);
        form.reopenFile();
        QString caption;
        QStringList fieldRows;
        bool dateForms = false;
        // The script runs when the dialog opens modally, and its return value becomes the dialog's
        // result. 99 and 98 are neither Accepted nor Rejected and mark which check stopped the
        // script.
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TImportForm *>(d);
            if (!f)
                return 99;
            caption = f->windowTitle();
            fieldRows = rows(*f);
            dateForms = f->DateFormat->isEnabled();
            f->ImportFileName->setText(in);
            f->ImportFormat->setCurrentIndex(1);
            f->DateFormat->setCurrentIndex(2);
            // Skips the heading line "Date,Sym,...", which is why exactly two records arrive.
            f->SpinEdit1->setValue(1);
            f->AppendToFile->setChecked(false);
            // The file's columns are Date, Sym, Price, Qty, Fee. So grid row Symbol reads field 2,
            // Date reads 1, Shares 4, Price 3 and Fee 5.
            const int fields[] = {2, 1, 4, 3, 5};
            for (int r = 0; r < 5; ++r)
                f->ImportGridDragDrop(r, QStringLiteral("Field %1").arg(fields[r]));
            if (!f->ImportBtn->isEnabled())
                return 98;
            f->ImportBtn->click();
            return f->result();
        });
        // The answer is queued before the click because the overwrite question is asked during the
        // click; Yes lets the import replace the file.
        env.messages.expectQuestion("Warning, This will overwrite the current Transation File, Proceed?",
                                    true);
        form.ImportBtn->click();
        QCOMPARE(caption, QStringLiteral("Import Transation Information"));
        QCOMPARE(fieldRows, (QStringList{"Symbol", "Date", "Shares", "Price", "Fee"}));
        QVERIFY(dateForms);
        QCOMPARE(env.messages.texts().last(), QStringLiteral("Transation Data Information Imported"));
        QCOMPARE(form.file()->RecordCount(), 2);
        TTransRecord a, b;
        form.file()->ReadAt(a, 0);
        form.file()->ReadAt(b, 1);
        // The lower-case "ibm" is stored in upper case, and 01/05/2001 is stored as 20010105.
        QCOMPARE(a.Symbol.text(), QStringLiteral("IBM"));
        QCOMPARE(a.Date.text(), QStringLiteral("20010105"));
        // Sums keep the check independent of record order: shares 100 + -50 = 50 and prices 10 +
        // 11 = 21.
        QCOMPARE(a.Shares + b.Shares, 50.0);
        QCOMPARE(a.Price + b.Price, 21.0);
        QCOMPARE(a.SecurityCode, 321);
        // No script left means the dialog really opened and consumed it.
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    // The window reopens its file whenever it becomes active. Under a window
    // manager it is activated while the import runs (the dialog closing, a
    // click behind the progress window); the run's file must survive that.
    void activationDuringAnImportLeavesTheFileToTheRun_data()
    {
        QTest::addColumn<bool>("trades");
        QTest::newRow("transactions") << true;
        QTest::newRow("dividends") << false;
    }

    void activationDuringAnImportLeavesTheFileToTheRun()
    {
        QFETCH(bool, trades);
        TTestEnv env;
        makeFolders(env);
        QByteArray lines;
        // One line per day from 01/01 to 01/28, so the run lasts long enough for the posted
        // activation to arrive during it.
        for (int day = 1; day <= 28; ++day)
            lines += QString::asprintf(trades ? "IBM,01/%02d/2001,10,12.5,1\r\n" : "IBM,01/%02d/2001,2.5\r\n", day)
                         .toLatin1();
        const QString in = env.writeFile("in.csv", lines);
        std::unique_ptr<TTransListForm> form = listForm(trades);
        form->show();
        // Showing the window has opened its file before the import starts.
        QVERIFY(form->file() && form->file()->IsOpen());
        const int fieldCount = trades ? 5 : 3;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TImportForm *>(d);
            if (!f)
                return 99;
            fillImport(*f, in, true, fieldCount);
            f->ImportBtn->click();
            // Delivered by the first repaint of the progress window, inside the run.
            QCoreApplication::postEvent(form.get(), new QEvent(QEvent::WindowActivate));
            return f->result();
        });
        form->ImportBtn->click();
        // Exactly one message, the completion text, so the activation during the run added no
        // error or question.
        QCOMPARE(env.messages.texts(), QStringList{trades ? QStringLiteral("Transation Data Information Imported")
                                                          : QStringLiteral("Dividend Data Information Imported")});
        QVERIFY(!form->fileHeld());
        // All 28 appended days are on the file the window reads after the run.
        QCOMPARE(form->file()->RecordCount(), 28);
        QCOMPARE(form->cellText(0, 0), QStringLiteral("IBM"));
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    // The overwrite question comes before the progress window, which never
    // shows when the answer is No.
    void overwriteQuestionComesBeforeTheProgressWindow_data()
    {
        QTest::addColumn<bool>("trades");
        QTest::addColumn<bool>("yes");
        QTest::newRow("transactions, no") << true << false;
        QTest::newRow("transactions, yes") << true << true;
        QTest::newRow("dividends, no") << false << false;
    }

    void overwriteQuestionComesBeforeTheProgressWindow()
    {
        QFETCH(bool, trades);
        QFETCH(bool, yes);
        TTestEnv env;
        makeFolders(env);
        const QString in =
            env.writeFile("in.csv", trades ? "IBM,01/05/2001,10,12.5,1\r\n" : "IBM,01/05/2001,2.5\r\n");
        std::unique_ptr<TTransListForm> form = listForm(trades);
        form->reopenFile();
        const int fieldCount = trades ? 5 : 3;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TImportForm *>(d);
            if (!f)
                return 99;
            fillImport(*f, in, false, fieldCount);
            if (!f->ImportBtn->isEnabled())
                return 98;
            f->ImportBtn->click();
            return f->result();
        });
        const QString question =
            trades ? QStringLiteral("Warning, This will overwrite the current Transation File, Proceed?")
                   : QStringLiteral("Warning, This will overwrite the current Dividend File, Proceed?");
        env.messages.expectQuestion(question, yes);
        // The spy wraps env.messages after the question is queued, so the scripted Yes or No still
        // reaches the run.
        TProgressSpy spy(&env.messages);
        form->ImportBtn->click();
        // The question's text was not recorded, so no progress window was visible when it was
        // asked.
        QVERIFY(!spy.progressShownAt.contains(question));
        QCOMPARE(form->file()->RecordCount(), yes ? 1 : 0);
        // Yes gives the question plus the completion message; No gives only the question and
        // imports nothing.
        QCOMPARE(env.messages.texts().size(), yes ? 2 : 1);
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    void cancelledImportLeavesTheFile()
    {
        TTestEnv env;
        makeFolders(env);
        TDividendsForm form(QStringLiteral("P"), 5);
        form.reopenFile();
        QString caption;
        // Rejects whatever dialog opens, so no import runs and no message is shown.
        QueueModalScript([&](QDialog *d) {
            caption = d->windowTitle();
            return int(QDialog::Rejected);
        });
        form.ImportBtn->click();
        QCOMPARE(caption, QStringLiteral("Import Dividend Information"));
        QCOMPARE(form.file()->RecordCount(), 0);
        QVERIFY(env.messages.said.isEmpty());
        QV_VERIFY_ENV(env);
    }

    void dividendsExportThroughTheDialog()
    {
        TTestEnv env;
        makeFolders(env);
        {
            TTransBase file(DividendFilePath(QStringLiteral("P")));
            // Only 19990630 lies inside the 06/01/1999–06/30/1999 range picked below.
            const char *dates[] = {"19990515", "19990630", "19990701"};
            for (const char *date : dates) {
                TTransRecord r;
                r.Symbol = QStringLiteral("IBM");
                r.Date = QString::fromLatin1(date);
                r.Price = 1.25;
                bool added = false;
                file.Insert(r, added);
                QVERIFY(added);
            }
        }
        TDividendsForm form(QStringLiteral("P"), 5);
        form.reopenFile();
        const QString out = env.path("div.txt");
        QString caption;
        QStringList available;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TExportForm *>(d);
            if (!f)
                return 99;
            caption = f->windowTitle();
            available = items(f->AvailableFields);
            // Dividend export needs both the date form and the date range enabled; 98 marks that
            // they were not.
            if (!f->DateFormatCombo->isEnabled() || !f->StartDate->isEnabled())
                return 98;
            f->ExportFileName->setText(out);
            f->ExportCombo->setCurrentIndex(1);
            f->DateFormatCombo->setCurrentIndex(2);
            f->StartDate->setText(QStringLiteral("06/01/1999"));
            f->StopDate->setText(QStringLiteral("06/30/1999"));
            pick(*f, "Symbol");
            pick(*f, "Company");
            pick(*f, "Date");
            pick(*f, "Dividend");
            f->ExportBtn->click();
            return f->result();
        });
        form.ExportBtn->click();
        QCOMPARE(caption, QStringLiteral("Export Dividend Information"));
        // The available fields are listed in alphabetical order, not in the order they are picked.
        QCOMPARE(available, (QStringList{"Company", "Date", "Dividend", "Symbol"}));
        // Only the day inside the range; the first three fields quoted.
        QCOMPARE(TTestEnv::readFile(out), QByteArray("\"IBM\",\"Not On File\",\"06/30/1999\",1.2500\r\n"));
        QCOMPARE(env.messages.texts(), QStringList{"Dividend Data Exported"});
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }
};

// QTEST_MAIN creates a QApplication, which the windows and dialogs need.
QTEST_MAIN(TestPortfolioTransferUi)
#include "tst_PortfolioTransferUi.moc"
