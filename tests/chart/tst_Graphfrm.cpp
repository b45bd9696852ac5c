// The price chart window and the overlay dialog, driven as a user would.

#include "TestEnv.h"
#include "chart/Graphfrm.h"
#include "chart/Overlayfrm.h"
#include "frame/ModalUi.h"
#include "frame/PrinterUi.h"
#include "frame/StdUnitFiles.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Writes count daily price records on consecutive calendar days from 2000-01-03; closes cycle from
// 10 to 18 by i % 9, high and low sit one above and below, and volume is 1000 + i.
void writeSeries(const QString &symbol, int count)
{
    // The data folder may not exist yet in a fresh test environment.
    QDir().mkpath(GetFolders().Data);
    TDataBase file(PriceFilePath(symbol));
    // Records are appended to an in-memory image and written with ReplaceAll, which replaces
    // whatever the file held, so a second call for the same symbol leaves only the new count.
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        TPriceRecord r;
        r.Date = QDate(2000, 1, 3).addDays(i).toString(QStringLiteral("yyyyMMdd"));
        r.Close = 10.0 + (i % 9);
        r.High = r.Close + 1;
        r.Low = r.Close - 1;
        r.Volume = 1000 + i;
        file.AppendImage(bytes, r);
    }
    QVERIFY(file.ReplaceAll(bytes));
}

// Read-modify-write of the stored graph settings, so each test changes only the fields it names
// and keeps the rest as stored.
void setGraph(const std::function<void(TGraphSettings &)> &change)
{
    TGraphSettings g = GetGraphSettings();
    change(g);
    QVERIFY(SetGraphSettings(g));
}

// Appends one entry to the watch list, creating its folder first; the overlay tests rely on the
// dialog's rows following the order of these calls.
void addWatch(const char *symbol, const char *name)
{
    QDir().mkpath(GetFolders().Watch);
    TWatchDatabase list(WatchListPath());
    TListRecord r;
    r.FileName = QString::fromLatin1(symbol);
    r.Name = QString::fromLatin1(name);
    list.Insert(r);
}

// Adds a symbol and its current name to the Stocks.sbl symbol file, against which the overlay
// dialog's names are compared.
void addSymbol(const char *symbol, const char *name)
{
    QDir().mkpath(GetFolders().Symbol);
    TSymbolDataBase db(GetFolders().Symbol + QStringLiteral("Stocks.sbl"));
    TSymbolRecord r;
    r.Symbol = QString::fromLatin1(symbol);
    r.Name = QString::fromLatin1(name);
    db.Insert(r);
}

// Opens the chart of AAA and waits until it is drawn.
TGraphForm *openChart()
{
    // Returns the already open window when one exists for the same symbol and name.
    TGraphForm *form = OpenGraphForm(nullptr, QStringLiteral("AAA"), QStringLiteral("Aaa"));
    // Only a warning, since QVERIFY cannot be used in a function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("chart window not exposed");
    return form;
}

// Closes the form when the test leaves scope, even on an early return from a failed check, and
// flushes deferred deletions so the next test starts with no chart window; a null form only
// flushes.
struct TCloser
{
    TGraphForm *form;
    ~TCloser()
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class tst_Graphfrm : public QObject
{
    Q_OBJECT

private slots:
    void oneWindowPerCaption();
    void checkBoxesFollowTheOptionBits_data();
    void checkBoxesFollowTheOptionBits();
    void pressReadsOutAndDrawsTheCursor();
    void shortDragChangesNothingButEnablesZoomOut();
    void dragZoomsToTheRange();
    void zoomButtonsEnableAndDisable();
    void showingAgainKeepsTheViewAndTheCheckBoxes();
    void shortHistoriesDrawAndReadOut_data();
    void shortHistoriesDrawAndReadOut();
    void overlayDialog();
    void overlayDialogRewritesStaleNames();
    void rememberSizeChangesOnlyTheSizeBytes();
    void copyPutsThePictureOnTheClipboard();
    void printGivesOnePage();
    void purgeWhileOpenStartsAFreshView();
};

void tst_Graphfrm::oneWindowPerCaption()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    TGraphForm *form = openChart();
    TCloser closer{form};
    // The caption combines the name, the symbol in parentheses and a fixed suffix.
    QCOMPARE(form->windowTitle(), QStringLiteral("Aaa (AAA) - Graph"));
    // The same symbol and name again give back the very same window rather than opening a second
    // one.
    QCOMPARE(OpenGraphForm(nullptr, QStringLiteral("AAA"), QStringLiteral("Aaa")), form);
    // BBB has no price file written, yet it still gets a window of its own.
    TGraphForm *other = OpenGraphForm(nullptr, QStringLiteral("BBB"), QStringLiteral("Bbb"));
    TCloser closer2{other};
    QVERIFY(other != form);
    QVERIFY(!form->picture().isNull());
    QV_VERIFY_ENV(env);
}

void tst_Graphfrm::checkBoxesFollowTheOptionBits_data()
{
    // options is the stored bit set; the checked list expects bit 1 for Std1, 2 std2, 4 Moving, 8
    // BoughtSold, 16 HighLow and 32 Highest, so 63 ticks all six and 4 | 16 = 20 ticks Moving and
    // HighLow.
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("portfolio");
    QTest::addColumn<QList<bool>>("checked"); // Std1 std2 Moving BoughtSold HighLow Highest
    QTest::newRow("none") << 0 << true << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("all") << 63 << true << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("moving and high/low")
        << (4 | 16) << true << QList<bool>{false, false, true, false, true, false};
    // Bit 8 still ticks BoughtSold without a portfolio, but the box is then disabled.
    QTest::newRow("no portfolio") << 8 << false << QList<bool>{false, false, false, true, false, false};
}

void tst_Graphfrm::checkBoxesFollowTheOptionBits()
{
    QFETCH(int, options);
    QFETCH(bool, portfolio);
    QFETCH(QList<bool>, checked);
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    setGraph([&](TGraphSettings &g) { g.Options = uint16_t(options); });
    // With a portfolio file name set, BoughtSold is expected enabled; without one, disabled.
    if (portfolio)
        CurrentPortfolio.FileName = QStringLiteral("P1");
    TGraphForm *form = openChart();
    TCloser closer{form};
    const QList<bool> got{form->Std1->isChecked(),    form->std2->isChecked(),
                          form->Moving->isChecked(),  form->BoughtSold->isChecked(),
                          form->HighLow->isChecked(), form->Highest->isChecked()};
    QCOMPARE(got, checked);
    QCOMPARE(form->BoughtSold->isEnabled(), portfolio);
    // ticking an indicator draws it over the picture; unticking redraws without it
    const QImage before = form->picture();
    // Two toggles return Moving to where it started; the picture must match pixel for pixel, so
    // unticking has to redraw the chart rather than leave traces.
    form->Moving->setChecked(!form->Moving->isChecked());
    form->Moving->setChecked(!form->Moving->isChecked());
    QCOMPARE(form->picture(), before);
}

void tst_Graphfrm::pressReadsOutAndDrawsTheCursor()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    TGraphForm *form = openChart();
    TCloser closer{form};
    const QImage clean = form->picture();
    // The last pixel column maps to the last record, index 199 of 200; 199 % 9 = 1 gives close 11,
    // high 12, low 10 and volume 1000 + 199 = 1199.
    const int right = form->picture().width() - 1;
    form->Image1MouseDown(Qt::LeftButton, QPoint(right, 100));
    // at the right edge: the last record, 2000-07-20
    QCOMPARE(form->panelTexts(), (QStringList{"Date: 07/20/2000", "High: 12.0000", "Low: 10.0000",
                                              "Close: 11.0000", "Volume: 1199"}));
    QVERIFY(form->cursorX() >= 0);
    // Drawing the cursor line changes the picture; the saved clean image is the reference for
    // every later erase.
    QVERIFY(form->picture() != clean);
    form->Image1MouseUp(Qt::LeftButton, QPoint(right, 100));
    // a right press erases the line and starts nothing
    form->Image1MouseDown(Qt::RightButton, QPoint(right - 50, 100));
    // -1 is the cursor position meaning that no line is drawn.
    QCOMPARE(form->cursorX(), -1);
    QCOMPARE(form->picture(), clean);
    // The panel keeps the last read-out; a right press does not clear it.
    QCOMPARE(form->panelTexts().first(), QStringLiteral("Date: 07/20/2000"));
    // left of the margin: no read-out, no line, and a drag from there draws nothing
    form->Image1MouseDown(Qt::LeftButton, QPoint(2, 100));
    form->Image1MouseMove(Qt::LeftButton, QPoint(300, 150));
    form->Image1MouseUp(Qt::LeftButton, QPoint(300, 150));
    QCOMPARE(form->cursorX(), -1);
    QCOMPARE(form->picture(), clean);
    QCOMPARE(form->panelTexts().first(), QStringLiteral("Date: 07/20/2000"));
}

void tst_Graphfrm::shortDragChangesNothingButEnablesZoomOut()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 400);
    TGraphForm *form = openChart();
    TCloser closer{form};
    // Showing every record leaves nothing to zoom out to, so the button starts disabled here.
    form->MaxBtnClick();
    QVERIFY(!form->ZoomOutBtn->isEnabled());
    const QImage clean = form->picture();
    const TGraphView before = form->chart().view();
    // RecordX gives a record's pixel column, so the drag starts on record Start + 20 whatever the
    // window size.
    const int x = form->chart().RecordX(before.Start + 20);
    form->Image1MouseDown(Qt::LeftButton, QPoint(x, 80));
    // A drag of six pixels is too short to zoom: the view stays as it was, but the zoom out button
    // still becomes enabled.
    form->Image1MouseMove(Qt::LeftButton, QPoint(x + 3, 120));
    form->Image1MouseMove(Qt::LeftButton, QPoint(x + 6, 130));
    form->Image1MouseUp(Qt::LeftButton, QPoint(x + 6, 130));
    QCOMPARE(form->chart().view().Start, before.Start);
    QCOMPARE(form->chart().view().N, before.N);
    QCOMPARE(form->picture(), clean); // cursor and rectangle both erased
    QVERIFY(form->ZoomOutBtn->isEnabled());
}

void tst_Graphfrm::dragZoomsToTheRange()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 400);
    TGraphForm *form = openChart();
    TCloser closer{form};
    TGraphChart &c = form->chart();
    const int start = c.view().Start;
    // Both ends sit one pixel left of the columns of records Start + 10 and Start + 40; the zoom
    // keeps 30 records ending at Start + 40.
    const int x1 = c.RecordX(start + 10) - 1;
    const int x2 = c.RecordX(start + 40) - 1;
    form->Image1MouseDown(Qt::LeftButton, QPoint(x1, 80));
    form->Image1MouseMove(Qt::LeftButton, QPoint(x2, 130));
    form->Image1MouseUp(Qt::LeftButton, QPoint(x2, 130));
    QCOMPARE(c.view().N, 30);
    QCOMPARE(c.view().End, start + 40);
    // The scroll bar's value follows the view's last record.
    QCOMPARE(form->ScrollBar1->value(), start + 40);
    QCOMPARE(form->cursorX(), -1);
}

void tst_Graphfrm::zoomButtonsEnableAndDisable()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 400);
    // Starting from 25 records, each zoom in step removes 10 records, and 5 is the floor.
    setGraph([](TGraphSettings &g) { g.DefaultRecords = 25; });
    TGraphForm *form = openChart();
    TCloser closer{form};
    form->ZoomInBtn->click(); // 15
    form->ZoomInBtn->click(); // 5
    QCOMPARE(form->chart().view().N, 5);
    QVERIFY(form->ZoomInBtn->isEnabled());
    form->ZoomInBtn->click(); // no further
    QVERIFY(!form->ZoomInBtn->isEnabled());
    form->ZoomOutBtn->click(); // 15: zooming in is possible again
    QCOMPARE(form->chart().view().N, 15);
    QVERIFY(form->ZoomInBtn->isEnabled());
    form->MaxBtn->click();
    QVERIFY(!form->ZoomOutBtn->isEnabled());
    QVERIFY(form->ZoomInBtn->isEnabled());
    // Enabling the button by hand checks that a click at full width keeps N as it is and disables
    // the button again instead of widening the view.
    form->ZoomOutBtn->setEnabled(true);
    form->ZoomOutBtn->click(); // N is already the maximum
    QVERIFY(!form->ZoomOutBtn->isEnabled());
    // Default returns to the stored DefaultRecords count of 25, and the scroll bar is usable
    // again.
    form->DefaultBtn->click();
    QCOMPARE(form->chart().view().N, 25);
    QVERIFY(form->ScrollBar1->isEnabled());
}

void tst_Graphfrm::showingAgainKeepsTheViewAndTheCheckBoxes()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 400);
    // Options 0 starts every indicator unticked, so a reset from the stored settings on re-show
    // would clear Moving.
    setGraph([](TGraphSettings &g) {
        g.DefaultRecords = 25;
        g.Options = 0;
    });
    TGraphForm *form = openChart();
    TCloser closer{form};
    form->ZoomInBtn->click();
    form->Moving->setChecked(true);
    const TGraphView zoomed = form->chart().view();
    QCOMPARE(zoomed.N, 15);

    // Minimize and restore, then hide and show, each show the window again; none may reset the
    // zoom of 15 or reread the options.
    form->showMinimized();
    form->showNormal(); // restored from the task bar
    form->hide();
    form->show();
    QCOMPARE(form->chart().view().N, zoomed.N);
    QCOMPARE(form->chart().view().Start, zoomed.Start);
    QVERIFY(form->Moving->isChecked());
    QV_VERIFY_ENV(env);
}

// The watch run opens charts from two days on; the summary's Graph button
// for any history. One day has no step between days: the read-out must not
// divide by it.
void tst_Graphfrm::shortHistoriesDrawAndReadOut_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("stepped");
    QTest::addColumn<QString>("rightmost");
    // One record gives no step between days, so Step stays 0; two records give a positive Step,
    // and the right edge reads the second day, 01/04/2000.
    QTest::newRow("one day") << 1 << false << "Date: 01/03/2000";
    QTest::newRow("two days") << 2 << true << "Date: 01/04/2000";
}

void tst_Graphfrm::shortHistoriesDrawAndReadOut()
{
    QFETCH(int, records);
    QFETCH(bool, stepped);
    QFETCH(QString, rightmost);
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), records);
    TGraphForm *form = openChart();
    TCloser closer{form};
    QCOMPARE(form->chart().view().Step > 0, stepped);
    form->Image1MouseDown(Qt::LeftButton, QPoint(form->picture().width() - 1, 100));
    QCOMPARE(form->panelTexts().value(0), rightmost);
    form->Image1MouseUp(Qt::LeftButton, QPoint(form->picture().width() - 1, 100));
    QV_VERIFY_ENV(env);
}

void tst_Graphfrm::overlayDialog()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    writeSeries(QStringLiteral("BBB"), 200);
    addSymbol("AAA", "Aaa");
    addSymbol("BBB", "Bbb");
    addWatch("AAA", "Aaa");
    addWatch("BBB", "Bbb");
    TGraphForm *form = openChart();
    TCloser closer{form};
    // Queues a script for the next modal dialog: it selects row and presses Overlay, or rejects
    // for a negative row or any other dialog; the int it returns becomes the dialog's result.
    auto choose = [](int row) {
        QueueModalScript([row](QDialog *d) {
            auto *dialog = qobject_cast<TOverlayForm *>(d);
            if (!dialog || dialog->windowTitle() != QStringLiteral("Select Overlay"))
                return int(QDialog::Rejected);
            if (row < 0)
                return int(QDialog::Rejected);
            dialog->ListBox1->setCurrentRow(row);
            dialog->OverlayBtn->click();
            return dialog->result();
        });
    };
    // Row 1 is BBB, the second watch entry, which adds a second series.
    choose(1);
    form->OverlayBtn->click();
    QCOMPARE(form->chart().seriesCount(), 2);
    QCOMPARE(form->chart().series(1).Symbol, QStringLiteral("BBB"));
    choose(-1); // Cancel clears it
    form->OverlayBtn->click();
    QCOMPARE(form->chart().seriesCount(), 1);
    choose(1);
    form->OverlayBtn->click();
    choose(0); // the charted security itself clears it too
    form->OverlayBtn->click();
    QCOMPARE(form->chart().seriesCount(), 1);
    QV_VERIFY_ENV(env);
}

void tst_Graphfrm::overlayDialogRewritesStaleNames()
{
    TTestEnv env;
    addSymbol("AAA", "Renamed Aaa");
    addWatch("AAA", "Old Aaa");
    addWatch("ZZZ", "Zed");
    {
        // The dialog upper-cases names found in the symbol file, marks symbols missing from it as
        // Not On File, and selects the first row.
        TOverlayForm dialog;
        QCOMPARE(dialog.ListBox1->count(), 2);
        QCOMPARE(dialog.ListBox1->item(0)->text(), QStringLiteral("RENAMED AAA"));
        QCOMPARE(dialog.ListBox1->item(1)->text(), QStringLiteral("ZZZ Not On File"));
        QCOMPARE(dialog.ListBox1->currentRow(), 0);
        QVERIFY(dialog.OverlayBtn->isEnabled());
    }
    // Reading the list back after the dialog is gone shows that the rewritten names were stored in
    // the file and not only shown.
    TWatchDatabase list(WatchListPath());
    TListRecord r;
    list.ReadAt(r, 0);
    QCOMPARE(r.Name.text(), QStringLiteral("RENAMED AAA"));
    list.ReadAt(r, 1);
    QCOMPARE(r.Name.text(), QStringLiteral("ZZZ Not On File"));
    // an empty or missing list offers only Cancel and creates nothing
    QFile::remove(WatchListPath());
    TOverlayForm empty;
    QCOMPARE(empty.ListBox1->count(), 0);
    QVERIFY(!empty.OverlayBtn->isEnabled());
    // Opening the dialog with no list must not create the file.
    QVERIFY(!QFile::exists(WatchListPath()));
}

void tst_Graphfrm::rememberSizeChangesOnlyTheSizeBytes()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    // 0 means the window size is saved when the chart closes.
    setGraph([](TGraphSettings &g) { g.DontRememberSize = 0; });
    // The whole configuration file is read beforehand so it can be compared byte by byte after
    // closing.
    const QByteArray before = TTestEnv::readFile(env.path(QStringLiteral("Stocks.cfg")));
    TGraphForm *form = openChart();
    form->resize(700, 500);
    form->close();
    // Delivers the deferred deletion, so the window's closing work has run before the file is read
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QByteArray after = TTestEnv::readFile(env.path(QStringLiteral("Stocks.cfg")));
    // The file is rewritten at the same length, so offsets can be compared directly.
    QCOMPARE(after.size(), before.size());
    QList<int> changed;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed << i;
    // Every differing byte must fall at offsets 3754 to 3757, that is 3562 + 192 through 3562 +
    // 195; QVERIFY2 prints any stray offset.
    for (int i : changed)
        QVERIFY2(i >= 3562 + 192 && i <= 3562 + 195, qPrintable(QString::number(i)));
    QCOMPARE(GetGraphSettings().Width, 700);
    QCOMPARE(GetGraphSettings().Height, 500);
    TGraphForm *next = openChart();
    TCloser closer{next};
    // A new chart opens at the saved size.
    QCOMPARE(next->size(), QSize(700, 500));
}

void tst_Graphfrm::copyPutsThePictureOnTheClipboard()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    TGraphForm *form = openChart();
    TCloser closer{form};
    form->CopyBtn->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), form->picture().size());
    // Converting the clipboard image to the picture's format makes only size and pixels decide
    // equality.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), form->picture());
}

void tst_Graphfrm::printGivesOnePage()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 200);
    TGraphForm *form = openChart();
    TCloser closer{form};
    const QString pdf = env.path(QStringLiteral("chart.pdf"));
    // Sending the shared printer to a PDF file lets the test count pages without a real printer;
    // the queued script accepts the print dialog.
    AppPrinter()->setOutputFormat(QPrinter::PdfFormat);
    AppPrinter()->setOutputFileName(pdf);
    QueueModalScript([](QDialog *) { return int(QDialog::Accepted); });
    form->PrintBtn->click();
    QCOMPARE(AppPrinter()->docName(), QStringLiteral("The Quorvane"));
    const QByteArray bytes = TTestEnv::readFile(pdf);
    QVERIFY(!bytes.isEmpty());
    // Counts page objects as /Type /Page followed by anything but s, which leaves out the /Pages
    // tree node.
    const auto pages =
        QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    QCOMPARE(pages, 1);
    QV_VERIFY_ENV(env);
}

void tst_Graphfrm::purgeWhileOpenStartsAFreshView()
{
    TTestEnv env;
    writeSeries(QStringLiteral("AAA"), 400);
    TGraphForm *form = openChart();
    TCloser closer{form};
    QCOMPARE(form->chart().view().End, 399);
    // After the files are closed the price file is rewritten with only 100 records, while the view
    // still ends at 399.
    form->chart().CloseFiles(); // the window lost the focus to the purge
    writeSeries(QStringLiteral("AAA"), 100);
    // A full redraw reopens the data and starts a fresh view, End 99 and Start 0, rather than
    // keeping the old range.
    form->FullDrawing();
    QCOMPARE(form->chart().view().End, 99);
    QCOMPARE(form->chart().view().Start, 0);
}

QTEST_MAIN(tst_Graphfrm)
#include "tst_Graphfrm.moc"
