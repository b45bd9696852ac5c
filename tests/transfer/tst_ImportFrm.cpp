/*
 * Drives the import dialog TImportForm through its public widgets and slots. The tests check how
 * each import kind sets up the form, how the preview of the chosen file follows the layout and the
 * skipped lines, and when Import and Save become enabled. File and message dialogs are answered
 * ahead of time: QueueModalScript queues a callback that gets the next modal dialog, and the
 * message recorder of TTestEnv holds the expected answers to questions and keeps every message
 * said. fillPrices builds a complete prices form, so the tests that need one all start from the
 * same state. The last tests open the dialog through ImportPricesUi and the symbol list form, and
 * check that answering No to the overwrite question leaves the stored file as it was.
 */
#include "TestEnv.h"

#include "frame/ModalUi.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "securities/SymbolListFrm.h"
#include "transfer/ImportFrm.h"
#include "transfer/ImportRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// The user picks `path` in the next file dialog.
void scriptFile(const QString &path)
{
    // The callback gets whichever modal dialog opens next. A dialog that is not a file dialog is
    // rejected rather than given the path.
    QueueModalScript([=](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Column 1 of a field row holds the preview column assigned to it, and column 0 holds the row's
// name. The item must exist, so the row must be within the kind's rows.
QString assigned(const TImportForm &f, int row)
{
    return f.ImportGrid->item(row, 1)->text();
}

// A prices dialog on a comma file with a heading line, every row assigned.
void fillPrices(TImportForm &f, const QString &file)
{
    // The kind comes first because it decides the five field rows that the loop below fills.
    f.setKind(TImportKind::Prices);
    f.Description->setText("Broker prices");
    // Layout index 1 is the comma layout, which the load test confirms through kLayoutComma. Date
    // form index 0 is kFormYYYY_MM_DD.
    f.ImportFormat->setCurrentIndex(1);
    f.DateFormat->setCurrentIndex(0);
    f.ImportFileName->setText(file);
    // Skipping one line drops the heading of kPriceFile.
    f.SpinEdit1->setValue(1);
    // Rows 0 to 4 (Date, High, Low, Close, Volume) get Field 1 to Field 5 in order.
    for (int r = 0; r < 5; ++r)
        f.ImportGridDragDrop(r, QStringLiteral("Field %1").arg(r + 1));
}

// A heading and two data lines with CRLF endings. With one line skipped, the preview holds two
// rows of five fields.
const QByteArray kPriceFile =
    "Date,High,Low,Close,Volume\r\n2001-01-02,11,10,10.5,2000\r\n2001-01-03,12,11,11.5,3000\r\n";

} // namespace

class tst_ImportFrm : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each test starts with record file sync
    // switched off.
    void init() { SetRecordFileSync(false); }

    // Each row gives a kind, the caption it should show and the names of its field rows. It also
    // says whether the date form list is enabled and whether the kind only defines a format, as
    // conversion does, instead of importing.
    void kindSetsCaptionRowsAndControls_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("dateForms");
        QTest::addColumn<bool>("definitionOnly");
        QTest::newRow("symbols") << int(TImportKind::Symbols) << "Import Symbol Information"
                                 << QStringList{"Symbol", "Name", "Web Link"} << false << false;
        QTest::newRow("prices") << int(TImportKind::Prices) << "Import Stock Data Information"
                                << QStringList{"Date", "High", "Low", "Close", "Volume"} << true << false;
        QTest::newRow("transactions")
            << int(TImportKind::Transactions) << "Import Transation Information"
            << QStringList{"Symbol", "Date", "Shares", "Price", "Fee"} << true << false;
        QTest::newRow("dividends") << int(TImportKind::Dividends) << "Import Dividend Information"
                                   << QStringList{"Symbol", "Date", "Dividend"} << true << false;
        QTest::newRow("conversion") << int(TImportKind::Conversion) << "Define Data Conversion Information"
                                    << QStringList{"Symbol", "Date", "High", "Low", "Close", "Volume"} << true
                                    << true;
    }
    void kindSetsCaptionRowsAndControls()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        QFETCH(bool, definitionOnly);
        TTestEnv env;
        TImportForm f;
        // Until a kind is set, the caption is just "Import".
        QCOMPARE(f.windowTitle(), QStringLiteral("Import"));
        f.setKind(TImportKind(kind));
        QTEST(f.windowTitle(), "caption");
        QTEST(f.DateFormat->isEnabled(), "dateForms");
        QCOMPARE(f.ImportGrid->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(f.ImportGrid->item(r, 0)->text(), rows[r]);
        // A definition-only kind hides Load, Import and Append and shows the volume divisor and
        // summary controls. The other kinds show the reverse.
        QCOMPARE(f.LoadBtn->isVisibleTo(&f), !definitionOnly);
        QCOMPARE(f.ImportBtn->isVisibleTo(&f), !definitionOnly);
        QCOMPARE(f.AppendToFile->isVisibleTo(&f), !definitionOnly);
        QCOMPARE(f.Volume->isVisibleTo(&f), definitionOnly);
        QCOMPARE(f.Summary->isVisibleTo(&f), definitionOnly);
        // A fresh form has no assignments, so both buttons start disabled.
        QVERIFY(!f.SaveBtn->isEnabled() && !f.ImportBtn->isEnabled());
        QVERIFY(f.AppendToFile->isChecked());
        QCOMPARE(f.SpinEdit1->value(), 0);
        // The settings carry the tag of the kind just set.
        QCOMPARE(f.settings().KindTag, ImportKindInfo(TImportKind(kind)).Tag);
    }

    // A conversion format is a record: a description or file name it could
    // not hold as typed keeps the editor open, the field named.
    void conversionFormatTextsMustBeStorable_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("problems");
        // In each row one text holds a character outside Latin-1 (Ω) and the other holds only
        // Latin-1 (é). The message must name only the field that fails.
        QTest::newRow("description") << QString::fromUtf8("Café Ωmega") << QString::fromUtf8("quotes-é.txt")
                                     << "Description: Only Western European Characters Can Be Stored";
        QTest::newRow("file name") << QString::fromUtf8("Café") << QString::fromUtf8("quotes-Ω.txt")
                                   << "File Name: Only Western European Characters Can Be Stored";
    }
    void conversionFormatTextsMustBeStorable()
    {
        QFETCH(QString, description);
        QFETCH(QString, fileName);
        QFETCH(QString, problems);
        TTestEnv env;
        TImportForm f;
        f.setKind(TImportKind::Conversion);
        f.Description->setText(description);
        f.ImportFileName->setText(fileName);
        // The slot is called directly because Save is still disabled with no fields assigned, and
        // clicking a disabled button does nothing.
        f.SaveBtnClick();
        // The editor is not accepted, so it stays open.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(env.messages.texts(),
                 QStringList{"Invalid Data Has Been Entered For The Following Fields:\n\n" + problems});
    }

    void previewShowsTheLinesAfterTheSkippedOnes()
    {
        TTestEnv env;
        TImportForm f;
        f.setKind(TImportKind::Prices);
        QVERIFY(f.NoFileLabel->isVisibleTo(&f));
        f.ImportFileName->setText(env.writeFile("p.csv", kPriceFile));
        // A file name alone, with no layout chosen, builds no preview.
        QVERIFY(!f.previewShown()); // no layout yet
        f.ImportFormat->setCurrentIndex(1);
        QVERIFY(f.previewShown());
        QVERIFY(!f.NoFileLabel->isVisibleTo(&f));
        // Nothing is skipped yet, so the heading counts as one of the three rows.
        QCOMPARE(f.StringGrid1->rowCount(), 3);
        f.SpinEdit1->setValue(1);
        QCOMPARE(f.StringGrid1->rowCount(), 2);
        QCOMPARE(f.StringGrid1->columnCount(), 5);
        // The headings are generic "Field n" names, not the heading text of the file.
        QCOMPARE(f.StringGrid1->horizontalHeaderItem(0)->text(), QStringLiteral("Field 1"));
        QCOMPARE(f.StringGrid1->horizontalHeaderItem(4)->text(), QStringLiteral("Field 5"));
        QCOMPARE(f.StringGrid1->item(0, 0)->text(), QStringLiteral("2001-01-02"));
        // Comma preview columns are Fixed, while the layout used in the next test gives
        // Interactive columns.
        QCOMPARE(f.StringGrid1->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(f.StringGrid1->toolTip(), QStringLiteral("Drage The Field You Want To Import"));
        const int widest = QFontMetrics(f.StringGrid1->font()).horizontalAdvance("2001-01-02");
        // Each column is at least as wide as its widest text plus 4 pixels.
        QVERIFY(f.StringGrid1->columnWidth(0) >= widest + 4);
    }

    void previewShowsAtMost101Lines()
    {
        TTestEnv env;
        QByteArray content;
        // 250 identical lines, so the 101-row cap is reached.
        for (int i = 0; i < 250; ++i)
            content += "20010102  1  2\n";
        TImportForm f;
        f.setKind(TImportKind::Prices);
        f.ImportFormat->setCurrentIndex(0);
        f.ImportFileName->setText(env.writeFile("p.txt", content));
        // Under layout index 0 the line "20010102  1  2" yields three columns.
        QCOMPARE(f.StringGrid1->rowCount(), 101);
        QCOMPARE(f.StringGrid1->columnCount(), 3);
        QCOMPARE(f.StringGrid1->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    }

    void droppedFieldsFillRowsAndEnableTheButtons()
    {
        TTestEnv env;
        TImportForm f;
        f.setKind(TImportKind::Symbols);
        f.ImportFormat->setCurrentIndex(1);
        f.ImportFileName->setText(env.writeFile("s.csv", "IBM,International\n"));
        // With only Symbol assigned, Name is still missing, so Import stays off.
        f.ImportGridDragDrop(0, "Field 1");
        QVERIFY(!f.ImportBtn->isEnabled());
        f.ImportGridDragDrop(99, "Field 3"); // below the last row: the last row
        QCOMPARE(assigned(f, 2), QStringLiteral("Field 3"));
        QVERIFY(!f.ImportBtn->isEnabled());
        f.ImportGridDragDrop(1, "Field 1"); // one field may feed several rows
        QVERIFY(f.ImportBtn->isEnabled() && f.SaveBtn->isEnabled());
        f.ImportGridDragDrop(1, "Field 2"); // and a row's assignment is replaced
        QCOMPARE(assigned(f, 1), QStringLiteral("Field 2"));
        // "Web Link" is optional: symbol and name are enough.
        f.ImportGridDragDrop(2, QString());
        QVERIFY(f.ImportBtn->isEnabled());
        // Without a layout there is nothing to import.
        f.ImportFormat->setCurrentIndex(-1);
        QVERIFY(!f.ImportBtn->isEnabled());
    }

    void datedKindsAlsoNeedADateForm()
    {
        TTestEnv env;
        TImportForm f;
        // fillPrices yields a complete form; clearing only the date form then disables both
        // buttons.
        fillPrices(f, env.writeFile("p.csv", kPriceFile));
        QVERIFY(f.ImportBtn->isEnabled());
        f.DateFormat->setCurrentIndex(-1);
        QVERIFY(!f.ImportBtn->isEnabled() && !f.SaveBtn->isEnabled());
    }

    void definitionOnlyNeedsADescriptionAndSaveCloses()
    {
        TTestEnv env;
        TImportForm f;
        f.setKind(TImportKind::Conversion);
        f.ImportFormat->setCurrentIndex(1);
        f.DateFormat->setCurrentIndex(0);
        f.ImportFileName->setText(env.writeFile("q.csv", "IBM,2001-01-02,1,1,1,100\n"));
        // Conversion has six field rows, Symbol through Volume.
        for (int r = 0; r < 6; ++r)
            f.ImportGridDragDrop(r, QStringLiteral("Field %1").arg(r + 1));
        // Every row is assigned, but with no description Save stays off.
        QVERIFY(!f.SaveBtn->isEnabled());
        f.Description->setText("Daily quotes");
        QVERIFY(f.SaveBtn->isEnabled());
        f.Volume->setValue(100);
        f.Summary->setChecked(true);
        // Unlike the import kinds, no file dialog is queued here: Save accepts the dialog and the
        // definition is read back from the form.
        f.SaveBtn->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const TImportDefinition d = f.definition();
        QCOMPARE(d.KindTag.text(), QStringLiteral("Quorvane Data Conversion"));
        QCOMPARE(d.VolumeDivisor, 100.0);
        // The checked Summary box is stored as 1.
        QCOMPARE(int(d.Summary), 1);
        QCOMPARE(d.FieldRowCount, 6);
        QV_VERIFY_ENV(env);
    }

    // A definition's divisor is a decimal number: it loads and saves unchanged.
    void volumeDivisorKeepsItsDecimalValue_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // Each value must round-trip through the form, including one above the spin box's range
        // and one below 1.
        QTest::newRow("fraction") << 2.5 << "2.5";
        QTest::newRow("above the spin range") << 2e7 << "20000000";
        QTest::newRow("below one") << 0.25 << "0.25";
        QTest::newRow("whole") << 1000.0 << "1000";
    }
    void volumeDivisorKeepsItsDecimalValue()
    {
        QFETCH(double, stored);
        QFETCH(QString, shown);
        TImportForm f;
        f.setKind(TImportKind::Conversion);
        TImportDefinition d = f.definition();
        d.VolumeDivisor = stored;
        f.applyDefinition(d);
        // The divisor is shown without an exponent or trailing zeros, so 2e7 reads "20000000" and
        // 1000.0 reads "1000".
        QCOMPARE(f.Volume->text(), shown);
        QCOMPARE(f.definition().VolumeDivisor, stored);
        f.Volume->selectAll();
        // Typing over the selected text replaces the value, and definition() reads back what was
        // typed.
        QTest::keyClicks(f.Volume, QStringLiteral("12.75"));
        QCOMPARE(f.definition().VolumeDivisor, 12.75);
    }

    // "No" to the overwrite question leaves the price file as it was, byte
    // for byte, and says nothing more.
    void noToTheOverwriteQuestionLeavesTheFileUntouched()
    {
        TTestEnv env;
        const QString data = env.writeFile("p.csv", kPriceFile);
        const QString path = env.path("IBM.stk");
        {
            TDataBase db(path);
            TPriceRecord r;
            r.Date = QStringLiteral("19990104");
            r.Close = 5;
            QVERIFY(db.Insert(r));
        }
        const QByteArray before = TTestEnv::readFile(path);
        QVERIFY(!before.isEmpty());
        // The script fills the dialog that ImportPricesUi opens. Unchecking Append asks to replace
        // the file, which raises the overwrite question.
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TImportForm *>(d);
            if (!f)
                return int(QDialog::Rejected);
            fillPrices(*f, data);
            f->AppendToFile->setChecked(false);
            f->ImportBtn->click();
            return f->result();
        });
        // The recorded question is answered No.
        env.messages.expectQuestion("Warning, This will overwrite the current Stock Data File, Proceed?",
                                    false);
        {
            TDataBase db(path);
            // After No, ImportPricesUi returns false and the one seeded record remains.
            QVERIFY(!ImportPricesUi(nullptr, db));
            QCOMPARE(db.RecordCount(), 1);
        }
        QCOMPARE(TTestEnv::readFile(path), before);
        // The question is the only message: nothing else is reported after No.
        QCOMPARE(env.messages.said.size(), 1);
        // No script is left queued, so the dialog did open and used it.
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    void missingFileClearsTheAssignments()
    {
        TTestEnv env;
        TImportForm f;
        fillPrices(f, env.writeFile("p.csv", kPriceFile));
        // Pointing the name at a missing file clears every assignment, disables Import and shows
        // the no-file label again.
        f.ImportFileName->setText(env.path("gone.csv"));
        for (int r = 0; r < 5; ++r)
            QVERIFY(assigned(f, r).isEmpty());
        QVERIFY(!f.ImportBtn->isEnabled());
        QVERIFY(f.NoFileLabel->isVisibleTo(&f));
    }

    void browseButtonPutsThePickedFileIntoTheName()
    {
        TTestEnv env;
        TImportForm f;
        f.setKind(TImportKind::Prices);
        f.ImportFormat->setCurrentIndex(1);
        const QString file = env.writeFile("p.csv", kPriceFile);
        // The answer is queued before the click because the modal file dialog opens inside the
        // click itself.
        scriptFile(file);
        f.GetFileBtn->click();
        QCOMPARE(f.ImportFileName->text(), file);
        QVERIFY(f.previewShown());
        QV_VERIFY_ENV(env);
    }

    void onlyPreviewColumnsCanBeDropped()
    {
        QMimeData ours;
        // Only the import field MIME type is accepted. The symbol list's own type and plain text
        // are refused, even when they carry the same text.
        ours.setData(kImportFieldMimeType, "Field 2");
        QMimeData symbolRow;
        symbolRow.setData(kSymbolMimeType, "IBM\tINTERNATIONAL");
        QMimeData text;
        text.setText("Field 2");
        QVERIFY(TImportFieldGrid::acceptsDrop(&ours));
        QVERIFY(!TImportFieldGrid::acceptsDrop(&symbolRow));
        QVERIFY(!TImportFieldGrid::acceptsDrop(&text));
    }

    // Without a mouse: each row's list offers the preview's columns; the keys
    // open it on the current row, pick, and Delete empties a row again.
    void fieldRowsAreChosenWithTheKeyboard()
    {
        TTestEnv env;
        TImportForm f;
        fillPrices(f, env.writeFile("p.csv", kPriceFile));
        // Every row is cleared so each keyboard choice starts from an empty row.
        for (int r = 0; r < 5; ++r)
            f.ImportGridDragDrop(r, QString());
        // The form must be shown and exposed for focus, key handling and the popup list to work.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableWidget *grid = f.ImportGrid;
        // Tab goes from the preview to the field rows, not from cell to cell.
        f.StringGrid1->setFocus();
        QTest::keyClick(f.StringGrid1, Qt::Key_Tab);
        QVERIFY(grid->hasFocus());
        // Sets the current row, presses the opening key and finds the FieldChoice list. It expects
        // six entries, an empty one plus Field 1 to Field 5, and steps down `downs` entries from
        // the empty one before Return; for row 0, one Down picks "Field 1". Each failure returns
        // its own label so the QCOMPARE shows the step that failed, and a list still present after
        // Return reports "still open".
        const auto choose = [&](int row, int key, Qt::KeyboardModifiers mods, int downs) -> QString {
            grid->setCurrentCell(row, 0);
            QTest::keyClick(grid, Qt::Key(key), mods);
            auto *box = grid->findChild<QComboBox *>("FieldChoice");
            if (!box)
                return QStringLiteral("no list");
            if (box->count() != 6 || box->itemText(0) != QString() || box->itemText(5) != "Field 5")
                return box->count() ? box->itemText(box->count() - 1) : QStringLiteral("empty list");
            // The list opens with its entries shown.
            if (!QTest::qWaitFor([&] { return box->view()->isVisible(); }))
                return QStringLiteral("list not shown");
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
            // A zero wait lets queued events run, so the editor has closed before it is looked
            // for.
            QTest::qWait(0);
            return grid->findChild<QComboBox *>("FieldChoice") ? QStringLiteral("still open") : assigned(f, row);
        };
        // F2, Space and Alt+Down each open the list.
        QCOMPARE(choose(0, Qt::Key_F2, {}, 1), QString("Field 1"));
        QCOMPARE(choose(1, Qt::Key_Space, {}, 2), QString("Field 2"));
        QCOMPARE(choose(2, Qt::Key_Down, Qt::AltModifier, 3), QString("Field 3"));
        // Three of the five rows are assigned, so Import stays off.
        QVERIFY(!f.ImportBtn->isEnabled());
        QCOMPARE(choose(3, Qt::Key_F2, {}, 4), QString("Field 4"));
        QCOMPARE(choose(4, Qt::Key_F2, {}, 5), QString("Field 5"));
        QVERIFY(f.ImportBtn->isEnabled());
        // Keyboard choices reach the settings in row order.
        QCOMPARE(f.settings().Assignments,
                 QStringList({"Field 1", "Field 2", "Field 3", "Field 4", "Field 5"}));
        // The names of the rows are not for editing; Delete takes a choice back.
        grid->setCurrentCell(2, 0);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(assigned(f, 2), QString());
        // Delete empties only column 1; the row name "Low" stays and cannot be edited.
        QCOMPARE(grid->item(2, 0)->text(), QString("Low"));
        QVERIFY(!(grid->item(2, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!f.ImportBtn->isEnabled());
        // A row whose assignment the preview lacks keeps it on offer.
        QCOMPARE(f.fieldChoices(0), QStringList({"", "Field 1", "Field 2", "Field 3", "Field 4", "Field 5"}));
        f.ImportGridDragDrop(0, "Field 9");
        QCOMPARE(f.fieldChoices(0).last(), QString("Field 9"));
        QV_VERIFY_ENV(env);
    }

    void savedDefinitionLoadsBackIntoItsKindOnly()
    {
        TTestEnv env;
        const QString data = env.writeFile("p.csv", kPriceFile);
        const QString imp = env.path("prices.imp");
        {
            // The first form saves a prices definition with Append off and one line skipped. The
            // file dialog is answered with the .imp path.
            TImportForm f;
            fillPrices(f, data);
            f.AppendToFile->setChecked(false);
            scriptFile(imp);
            f.SaveBtn->click();
            // The saved file's size is compared exactly.
            QCOMPARE(TTestEnv::readFile(imp).size(), 1912);
        }
        {
            TImportForm f;
            f.setKind(TImportKind::Symbols);
            scriptFile(imp);
            // A prices definition loaded into a symbols form is refused with an error, and nothing
            // from it is taken over.
            f.LoadBtn->click();
            QCOMPARE(env.messages.texts(),
                     QStringList{"Error, This Import File Is Not For The Data You Are Trying To Import."});
            QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
            QVERIFY(f.Description->text().isEmpty());
        }
        TImportForm f;
        f.setKind(TImportKind::Prices);
        scriptFile(imp);
        // A prices form takes back every value that was saved, including the unchecked Append.
        f.LoadBtn->click();
        QCOMPARE(f.Description->text(), QStringLiteral("Broker prices"));
        QCOMPARE(f.ImportFileName->text(), data);
        QCOMPARE(f.ImportFormat->currentText(), kLayoutComma);
        QCOMPARE(f.DateFormat->currentText(), kFormYYYY_MM_DD);
        QCOMPARE(f.SpinEdit1->value(), 1);
        QVERIFY(!f.AppendToFile->isChecked());
        QCOMPARE(assigned(f, 4), QStringLiteral("Field 5"));
        // The preview is rebuilt from the loaded file name, layout and skip count: the heading is
        // skipped, so two rows remain.
        QCOMPARE(f.StringGrid1->rowCount(), 2);
        QVERIFY(f.ImportBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void loadAndSaveFailuresAreReported_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // 100 bytes are too few for a definition, so loading stops at the end of the file. The
        // other row saves into a folder that does not exist.
        QTest::newRow("short definition") << false << QByteArray(100, 'x') << "Read beyond end of file";
        QTest::newRow("cannot create") << true << QByteArray() << "Error, Could Not Create Import File.";
    }
    void loadAndSaveFailuresAreReported()
    {
        QFETCH(bool, save);
        QFETCH(QByteArray, content);
        TTestEnv env;
        TImportForm f;
        fillPrices(f, env.writeFile("p.csv", kPriceFile));
        if (save) {
            scriptFile(env.path("no/such/folder/x.imp"));
            f.SaveBtn->click();
        } else {
            scriptFile(env.writeFile("short.imp", content));
            f.LoadBtn->click();
            QCOMPARE(f.Description->text(), QStringLiteral("Broker prices")); // nothing taken over
        }
        // Each failure gives exactly one message, with the error icon.
        QCOMPARE(env.messages.said.size(), 1);
        QTEST(env.messages.said[0].text, "message");
        QCOMPARE(env.messages.said[0].icon, TMsgIcon::Error);
        QV_VERIFY_ENV(env);
    }

    void symbolListImportReplacesOnlyAfterYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("stored");
        // Answering No keeps the seeded "OLD" symbol. Answering Yes replaces the file with the two
        // imported symbols, upper-cased and in order.
        QTest::newRow("No leaves the file") << false << QStringList{"OLD"};
        QTest::newRow("Yes replaces it") << true << QStringList{"AA", "IBM"};
    }
    void symbolListImportReplacesOnlyAfterYes()
    {
        QFETCH(bool, yes);
        TTestEnv env;
        // These folders are created under the test ground before the symbol list opens.
        for (const char *d : {"symbol", "watch", "notes", "data", "port"})
            QDir().mkpath(env.path(d));
        const QString file = env.writeFile("s.csv", "ibm,International\naa,Alcoa\n");
        {
            // Seeds the symbol file with one record so that replacing it can be seen.
            TSymbolDataBase db(GetFolders().Symbol + "Stocks.sbl");
            TSymbolRecord r;
            r.Symbol = QStringLiteral("OLD");
            db.Insert(r);
        }
        TSymbolListForm list;
        list.Refresh();
        QueueModalScript([&](QDialog *d) {
            auto *f = qobject_cast<TImportForm *>(d);
            // Only the symbol import dialog is filled; any other dialog is rejected.
            if (!f || f->windowTitle() != "Import Symbol Information")
                return int(QDialog::Rejected);
            f->ImportFormat->setCurrentIndex(1);
            f->ImportFileName->setText(file);
            f->ImportGridDragDrop(0, "Field 1");
            f->ImportGridDragDrop(1, "Field 2");
            // Append off asks to replace the file, so the overwrite question below is asked.
            f->AppendToFile->setChecked(false);
            f->ImportBtn->click();
            return f->result();
        });
        env.messages.expectQuestion("Warning, This will overwrite the current Symbol File, Proceed?", yes);
        // The list's own Import button opens the dialog that the script fills.
        list.ImportBtn->click();
        QStringList stored;
        TSymbolRecord r;
        for (int i = 0; i < list.symbolFile()->RecordCount(); ++i) {
            list.symbolFile()->ReadAt(r, i);
            stored << r.Symbol.text();
        }
        QTEST(stored, "stored");
        // The list shows one row for each record in the file.
        QCOMPARE(list.dataRowCount(), stored.size());
        // The success message appears only when the import went ahead.
        QCOMPARE(env.messages.texts().contains("Symbol Information Imported"), yes);
        QV_VERIFY_ENV(env);
    }
};

// QTEST_MAIN creates a full application object, which the widgets in these tests need.
QTEST_MAIN(tst_ImportFrm)
#include "tst_ImportFrm.moc"
