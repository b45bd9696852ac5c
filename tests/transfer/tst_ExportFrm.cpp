// The export dialog and the data conversion window, driven as the user
// would: scripted dialogs and message boxes, real files underneath.

#include "ProgressCaptions.h"
#include "TestEnv.h"

#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "securities/SymbolListFrm.h"
#include "transfer/DataConversion.h"
#include "transfer/ExportFrm.h"
#include "transfer/dataconversionfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Returns the row texts in display order, so comparisons also check the order the widget put them
// in.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// One day of ACME at 12.50 on 06/15/1999.
void addAcmeDay()
{
    // Writes a single record into the ACME price file in the test folder; the dialog tests export
    // this record and compare the bytes produced.
    TDataBase db(PriceFilePath("ACME"));
    TPriceRecord r;
    r.Date.setText("19990615");
    r.High = r.Low = r.Close = 12.5;
    r.Volume = 10;
    // On failure QVERIFY returns only from this helper; the failure is still recorded against the
    // running test.
    QVERIFY(db.Insert(r));
}

// Selects the field by its exact text and presses Copy, the same two steps a user takes to move a
// field into the export list.
void pick(TExportForm &f, const QString &field)
{
    const auto found = f.AvailableFields->findItems(field, Qt::MatchExactly);
    // Stops here when the dialog does not offer the field, instead of clicking Copy with nothing
    // selected.
    QVERIFY(!found.isEmpty());
    f.AvailableFields->setCurrentItem(found.first());
    f.CopyBtn->click();
}

// Builds a conversion format that differs between calls only in its description and source file.
// The window lists formats by description, and the sorting and duplicate checks below rely on
// that.
TConvRecord quoteFormat(const QString &description, const QString &file)
{
    TConvRecord r;
    r.Description.setText(description);
    r.KindTag.setText(kConversionKindTag);
    r.FileName.setText(file);
    r.Layout = 1;
    r.DateForm = 2;
    r.FieldRowCount = 6;
    // Maps the six fields to "Field 1" through "Field 6", one for each value of the six-value
    // quote line used by the run test.
    for (int i = 0; i < 6; ++i)
        r.FieldMap[i].setText(QStringLiteral("Field %1").arg(i + 1));
    return r;
}

} // namespace

class TestExportFrm : public QObject
{
    Q_OBJECT

private slots:
    // The fields arrive in any order and are listed alphabetically. The range defaults to
    // 01/01/1960 through the pinned day, and nothing can be exported or deleted before a field is
    // chosen.
    void presetsAndSortedFields()
    {
        TTestEnv env;
        // Pinning the clock to 7 March 2006 makes the default stop date the fixed text
        // "03/07/2006".
        env.pinClock(QDateTime(QDate(2006, 3, 7), QTime(9, 0)));
        TExportForm f;
        f.setAvailableFields({"Symbol", "Company", "Date", "High", "Low", "Close", "Volume"});
        QCOMPARE(items(f.AvailableFields),
                 (QStringList{"Close", "Company", "Date", "High", "Low", "Symbol", "Volume"}));
        QCOMPARE(f.StartDate->text(), QStringLiteral("01/01/1960"));
        QCOMPARE(f.StopDate->text(), QStringLiteral("03/07/2006"));
        QVERIFY(!f.IncludeHeader->isChecked());
        QVERIFY(!f.ExportBtn->isEnabled());
        QVERIFY(!f.DeleteBtn->isEnabled());
    }

    // Export becomes possible only once a file name, at least one field, a date form and a layout
    // are all set. Removing the last field takes that away again.
    void exportButtonFollowsTheControls()
    {
        TTestEnv env;
        TExportForm f;
        f.setAvailableFields({"Date", "Close"});
        f.ExportFileName->setText("out.txt");
        pick(f, "Close");
        // Index 0 of the date forms already counts as a choice, so the missing layout alone keeps
        // Export disabled.
        f.DateFormatCombo->setCurrentIndex(0);
        QVERIFY(!f.ExportBtn->isEnabled()); // no layout yet
        f.ExportCombo->setCurrentIndex(1);
        QVERIFY(f.ExportBtn->isEnabled());
        // Deleting the only chosen field leaves no row selected, so Delete turns off along with
        // Export.
        f.ExportFields->setCurrentRow(0);
        f.DeleteBtn->click();
        QVERIFY(!f.ExportBtn->isEnabled());
        QVERIFY(!f.DeleteBtn->isEnabled());

        // Symbols: no date form needed, the dates are not checked.
        TExportForm s;
        s.setAvailableFields({"Symbol"});
        // With dates turned off, the date controls are disabled and no date form is required. Even
        // an empty start date does not stop the export.
        s.setDatesEnabled(false);
        s.ExportFileName->setText("sym.txt");
        s.ExportCombo->setCurrentIndex(0);
        pick(s, "Symbol");
        QVERIFY(s.ExportBtn->isEnabled());
        QVERIFY(!s.StartDateBtn->isEnabled() && !s.StopDate->isEnabled());
        s.StartDate->setText("  /  /    ");
        // The dialog closes as accepted without a single message, which shows the empty date was
        // never checked.
        s.ExportBtn->click();
        QCOMPARE(s.result(), int(QDialog::Accepted));
        QVERIFY(env.messages.said.isEmpty());
    }

    // Copy with no selection adds nothing. The same field copied twice is kept twice in the
    // settings.
    void copyWithoutSelectionAddsNothingAndFieldsRepeat()
    {
        TTestEnv env;
        TExportForm f;
        f.setAvailableFields({"Close"});
        f.CopyBtn->click();
        QCOMPARE(f.ExportFields->count(), 0);
        pick(f, "Close");
        pick(f, "Close");
        QCOMPARE(f.settings().Fields, (QStringList{"Close", "Close"}));
    }

    void reversedDatesKeepTheDialogOpen()
    {
        TTestEnv env;
        TExportForm f;
        f.StartDate->setText("06/30/1999");
        f.StopDate->setText("06/01/1999");
        // Calls the handler directly, so the date check runs even though the Export button is
        // still disabled here.
        f.ExportBtnClick();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        // Start after stop gives exactly one error message that lists the problem under its
        // heading, and the dialog is not accepted.
        QCOMPARE(env.messages.said.size(), 1);
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QVERIFY(
            env.messages.said[0].text.startsWith("Invalid Data Has Been Entered For The Following Fields:"));
        QVERIFY(env.messages.said[0].text.endsWith("From Date Must Be Less than To Date."));
    }

    // The script fills the dialog as a user would when ExportStockData shows it. With layout index
    // 1 and date form index 2, the single record comes out as a quoted date, a comma, and the
    // close with six decimals.
    void exportStockDataFlow()
    {
        TTestEnv env;
        CreateMissingFolders();
        addAcmeDay();
        const QString out = env.path("out.txt");
        QString caption;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TExportForm *>(d);
            caption = f->windowTitle();
            f->ExportFileName->setText(out);
            f->ExportCombo->setCurrentIndex(1);
            f->DateFormatCombo->setCurrentIndex(2);
            pick(*f, "Date");
            pick(*f, "Close");
            f->ExportBtn->click();
            return f->result();
        });
        ExportStockData(nullptr, "ACME");
        QCOMPARE(caption, QStringLiteral("Export Stock Data Information"));
        QCOMPARE(TTestEnv::readFile(out), QByteArray("\"06/15/1999\",12.500000\r\n"));
        QCOMPARE(env.messages.texts(), QStringList{"Stock Data Information Exported"});
        QV_VERIFY_ENV(env);
    }

    // A name typed for any file that exists (a note, not an export): the
    // Export button asks with the warning icon;
    // No keeps the dialog open and the file byte for byte, Yes replaces it.
    void existingFileIsReplacedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void existingFileIsReplacedOnlyWhenConfirmed()
    {
        QFETCH(bool, yes);
        TTestEnv env;
        CreateMissingFolders();
        addAcmeDay();
        const QString out = env.writeFile("notes.txt", "keep me\r\n");
        const QString question = QStringLiteral("File %1 Already Exists, Replace It?").arg(out);
        // Registers the exact question, which names the file by its full path, together with the
        // answer to give.
        env.messages.expectQuestion(question, yes);
        bool stayedOpen = false;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TExportForm *>(d);
            f->ExportFileName->setText(out);
            f->ExportCombo->setCurrentIndex(1);
            f->DateFormatCombo->setCurrentIndex(2);
            pick(*f, "Date");
            pick(*f, "Close");
            f->ExportBtn->click();
            stayedOpen = f->result() != QDialog::Accepted;
            return f->result();
        });
        ExportStockData(nullptr, "ACME");
        // The first message is the replace question, and it must carry the warning icon.
        QCOMPARE(env.messages.said.first().icon, TMsgIcon::Warning);
        // With No the dialog is not accepted and the note keeps its bytes; with Yes the note holds
        // the exported line.
        QCOMPARE(stayedOpen, !yes);
        QCOMPARE(TTestEnv::readFile(out),
                 yes ? QByteArray("\"06/15/1999\",12.500000\r\n") : QByteArray("keep me\r\n"));
        QV_VERIFY_ENV(env);
    }

    // Export All from the stock data window: the dialog offers the seven
    // price fields with the date forms, the run shows its progress window and
    // skips a stored entry whose symbol could name no file; Cancel writes
    // nothing at all.
    void exportAllStockDataFlow()
    {
        TTestEnv env;
        CreateMissingFolders();
        addAcmeDay();
        {
            // The list is written inside its own block, so its database object is gone before the
            // export opens the same file.
            TWatchDatabase list(WatchListPath());
            TListRecord e;
            // An entry whose file name is ".." would point outside the data folder. The expected
            // output holds only the ACME line, so the run skips this entry.
            e.FileName.setText("..");
            e.Name.setText("ACME DOTS");
            list.Insert(e);
            e.FileName.setText("ACME");
            e.Name.setText("ACME, INC.");
            list.Insert(e);
        }
        const QString out = env.path("all.txt");
        QString caption;
        QStringList fields;
        bool datesEnabled = false;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TExportForm *>(d);
            caption = f->windowTitle();
            fields = items(f->AvailableFields);
            // Records whether the date form could be chosen. This run allows it; the symbol export
            // below does not.
            datesEnabled = f->DateFormatCombo->isEnabled();
            f->ExportFileName->setText(out);
            f->ExportCombo->setCurrentIndex(1);
            f->DateFormatCombo->setCurrentIndex(2);
            pick(*f, "Company");
            pick(*f, "Date");
            pick(*f, "Close");
            f->ExportBtn->click();
            return f->result();
        });
        // Collects the captions of the progress windows shown during the run; exactly one is
        // expected.
        TProgressCaptions shown;
        ExportAllStockData(nullptr, WatchListPath());
        QCOMPARE(caption, QStringLiteral("Export Stock Data Information"));
        QCOMPARE(fields, QStringList({"Close", "Company", "Date", "High", "Low", "Symbol", "Volume"}));
        QVERIFY(datesEnabled);
        QCOMPARE(shown.captions, QStringList{"Exporting Stock Data Information"});
        // Company comes first and holds a comma, so it is quoted; the date and close after it are
        // written bare.
        QCOMPARE(TTestEnv::readFile(out), QByteArray("\"ACME, INC.\",06/15/1999,12.500000\r\n"));
        QCOMPARE(env.messages.texts(), QStringList{"Stock Data Information Exported"});

        // Clearing the messages and the output file lets the cancelled run be judged on its own.
        env.messages.said.clear();
        QFile::remove(out);
        QueueModalScript([](QDialog *) { return int(QDialog::Rejected); });
        ExportAllStockData(nullptr, WatchListPath());
        QVERIFY(!QFile::exists(out));
        QVERIFY(env.messages.said.isEmpty());
        QV_VERIFY_ENV(env);
    }

    void symbolListExportWritesTheSymbolFile()
    {
        TTestEnv env;
        CreateMissingFolders();
        {
            // The block closes the symbol database before the window reads it in Refresh.
            TSymbolDataBase sym(GetFolders().Symbol + "Stocks.sbl");
            TSymbolRecord r;
            r.Symbol.setText("ACME");
            r.Name.setText("ACME INC");
            sym.Insert(r);
        }
        TSymbolListForm form;
        form.Refresh();
        const QString out = env.path("symbols.txt");
        QString caption;
        bool datesEnabled = true;
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TExportForm *>(d);
            caption = f->windowTitle();
            // True if either the date form or the start date can be edited; the symbol export must
            // allow neither.
            datesEnabled = f->DateFormatCombo->isEnabled() || f->StartDate->isEnabled();
            f->ExportFileName->setText(out);
            // Index 0 is the layout that pads each value to its column, as the blanks in the
            // expected line show.
            f->ExportCombo->setCurrentIndex(0);
            pick(*f, "Symbol");
            pick(*f, "Name");
            f->ExportBtn->click();
            return f->result();
        });
        form.ExportBtn->click();
        QCOMPARE(caption, QStringLiteral("Export Symbol Information"));
        QVERIFY(!datesEnabled);
        QCOMPARE(TTestEnv::readFile(out),
                 QByteArray("ACME     ACME INC                                  \r\n"));
        QCOMPARE(env.messages.texts(), QStringList{"Symbol Information Exported"});
        QV_VERIFY_ENV(env);
    }

    void conversionWindowButtonsAndDelete()
    {
        TTestEnv env;
        SetConversionDefinitionEditor({});
        {
            TDataConversionform w;
            // An empty format file leaves Edit, Delete and Run disabled.
            QVERIFY(!w.EditBtn->isEnabled() && !w.DeleteBtn->isEnabled() && !w.RunBtn->isEnabled());
        }
        {
            TConvDataBase file(ConvertDatPath());
            TConvRecord b = quoteFormat("B", "b.txt"), a = quoteFormat("A", "a.txt");
            // B is inserted before A, so the window must sort the formats rather than keep file
            // order.
            file.Insert(b);
            file.Insert(a);
        }
        TDataConversionform w;
        QCOMPARE(items(w.ListBox1), (QStringList{"A", "B"}));
        // The first row is current from the start; a confirmed delete removes that row, "A".
        QCOMPARE(w.ListBox1->currentRow(), 0);
        QVERIFY(w.DeleteBtn->isEnabled() && w.RunBtn->isEnabled());
        env.messages.expectQuestion("Are You Sure You Want To Delete This Conversion Format?", true);
        w.DeleteBtn->click();
        QCOMPARE(items(w.ListBox1), QStringList{"B"});
        QV_VERIFY_ENV(env);
    }

    void createThroughTheDefinitionEditor()
    {
        TTestEnv env;
        // The editor gives every new record the same description. The second Create is refused
        // with the duplicate message, and the list still has one entry.
        SetConversionDefinitionEditor([](QWidget *, TConvRecord &rec) {
            rec = quoteFormat("Sample Daily Quotes", "q.txt");
            return true;
        });
        TDataConversionform w;
        QVERIFY(w.CreateBtn->isEnabled());
        w.CreateBtn->click();
        QCOMPARE(items(w.ListBox1), QStringList{"Sample Daily Quotes"});
        w.CreateBtn->click();
        QCOMPARE(items(w.ListBox1), QStringList{"Sample Daily Quotes"});
        QCOMPARE(env.messages.texts(), QStringList{kDuplicateFormatText});
        // Resetting the editor hook keeps this lambda from reaching later tests.
        SetConversionDefinitionEditor({});
    }

    void runClosesTheWindowWhateverTheAnswer_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // Run asks for confirmation first. Whether the answer is No or Yes, the window closes as
    // accepted, but only Yes imports and creates the ACME price file.
    void runClosesTheWindowWhateverTheAnswer()
    {
        QFETCH(bool, yes);
        TTestEnv env;
        CreateMissingFolders();
        // One quote line of six comma-separated values, matching the six field mappings from
        // quoteFormat.
        const QString q = env.writeFile("q.txt", "ACME,06/15/1999,2,1,1.5,700\r\n");
        {
            TConvDataBase file(ConvertDatPath());
            TConvRecord r = quoteFormat("Daily", q);
            file.Insert(r);
        }
        TDataConversionform w;
        env.messages.expectQuestion("Are You Sure You Want To Run This Conversion Format?", yes);
        w.RunBtn->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(QFile::exists(PriceFilePath("ACME")), yes);
        if (yes)
            QCOMPARE(env.messages.texts().last(), QStringLiteral("Stock Data Information Imported"));
        QV_VERIFY_ENV(env);
    }
};

QTEST_MAIN(TestExportFrm)
#include "tst_ExportFrm.moc"
