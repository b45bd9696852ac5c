// A report run on preview pages and on the printer: the progress texts, the
// page files in the run's own folder and their removal, and a printer that
// cannot start reported once with nothing claimed as printed.

#include "ReportTestData.h"
#include "TestEnv.h"
#include "frame/PrinterUi.h"
#include "reports/ReportPrinterUi.h"
#include "reports/ReportRun.h"
#include "reports/Reports.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>
#include <QtTest>

// Each slot makes its own TTestEnv and its own run or page writer, and ends with QV_VERIFY_ENV, so
// every case starts from the same state whatever ran before it.
class TestReportRun : public QObject
{
    Q_OBJECT
private slots:
    void previewPagesLiveInTheRunsOwnFolder()
    {
        TTestEnv env;
        // Somebody else's page 1 in the shared temporary folder stays as it is.
        const QString foreign = QDir::tempPath() + QStringLiteral("/1.jpg");
        // The foreign page 1 may or may not exist before the run; both its presence and its bytes
        // are captured here so the end of the test can show the run neither overwrote nor deleted
        // it.
        const bool hadForeign = QFileInfo::exists(foreign);
        const QByteArray foreignBytes = hadForeign ? TTestEnv::readFile(foreign) : QByteArray();

        TFakeRunTalk talk;
        TReportRun run;
        QVERIFY(run.BeginPreview(&talk));
        // Two NewPage calls on top of the page a begun run already holds give the three pages that
        // PageCount reports below.
        for (int page = 1; page < 3; ++page)
            run.Page().NewPage();
        QVERIFY(run.End());
        QCOMPARE(run.PageCount(), 3);
        // A preview that succeeds produces progress texts from page 1 to page 3 and nothing in
        // talk.said, which only receives messages meant for the user.
        QCOMPARE(talk.progressTexts.first(), QStringLiteral("Sending Page: 1 To Preview."));
        QVERIFY(talk.progressTexts.contains(QStringLiteral("Sending Page: 3 To Preview.")));
        QVERIFY(talk.said.isEmpty());
        for (int page = 1; page <= 3; ++page) {
            const QString file = run.PageFile(page);
            QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("%1.jpg").arg(page));
            // Each page file is named by its number, yet its folder is not the shared temporary
            // folder itself, which is why the foreign 1.jpg there is never touched.
            QVERIFY(QFileInfo(file).path() != QDir::tempPath());
            // Worked numbers: 8.5 in × 96 = 816 pixels wide and 11 in × 96 = 1056 pixels high.
            QCOMPARE(QImageReader(file).size(), QSize(816, 1056)); // letter paper at 96 ppi
        }
        // The path of page 1 is taken before DeletePages so its absence afterwards can still be
        // checked.
        const QString first = run.PageFile(1);
        run.DeletePages();
        QVERIFY(!QFileInfo::exists(first));
        QCOMPARE(QFileInfo::exists(foreign), hadForeign);
        if (hadForeign)
            QCOMPARE(TTestEnv::readFile(foreign), foreignBytes);
        QV_VERIFY_ENV(env);
    }

    void printerThatCannotStartIsOneError()
    {
        TTestEnv env;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folders in this path are never created, so the printer cannot open its output file
        // and the run cannot begin.
        printer.setOutputFileName(env.path(QStringLiteral("no/such/folder/out.pdf")));
        TFakeRunTalk talk;
        TReportRun run;
        QVERIFY(!run.Begin(std::make_unique<TPrinterTarget>(&printer), &talk));
        run.Page().NewPage(); // writing on a failed run does nothing
        // End on a run that failed to begin also returns false, and Begin and End together report
        // exactly one message, prefixed "error: ".
        QVERIFY(!run.End());
        QCOMPARE(talk.said.size(), 1);
        QVERIFY(talk.said.first().startsWith(QStringLiteral("error: ")));
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("no/such/folder/out.pdf"))));
        QV_VERIFY_ENV(env);
    }

    void printerRunCountsItsPages()
    {
        TTestEnv env;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = env.path(QStringLiteral("out.pdf"));
        printer.setOutputFileName(pdf);
        TFakeRunTalk talk;
        TReportRun run;
        QVERIFY(run.Begin(std::make_unique<TPrinterTarget>(&printer), &talk));
        run.Page().NewPage();
        QVERIFY(run.End());
        QCOMPARE(printer.docName(), QStringLiteral("The Quorvane"));
        // After one NewPage the last progress text names page 2, matching the two pages counted in
        // the PDF.
        QCOMPARE(talk.progressTexts.last(), QStringLiteral("Sending Page: 2 To Printer."));
        // Counts page objects in the raw PDF: "/Type /Page" followed by a character other than
        // "s", so the "/Type /Pages" tree node is not counted.
        const auto pages = QString::fromLatin1(TTestEnv::readFile(pdf))
                               .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
        QCOMPARE(pages, 2);
        QV_VERIFY_ENV(env);
    }

    // Positions are inches from the paper's edge: the printer's unprintable
    // margin is taken off, and nothing is placed outside the page.
    void positionsTakeOffTheMarginAndStayOnThePage_data()
    {
        QTest::addColumn<int>("leftOffset");
        QTest::addColumn<double>("inches");
        QTest::addColumn<int>("pixel");
        // At 96 ppi, 0.5 in is 48 px and a margin of 20 leaves 28; a margin of 60 gives −12,
        // clamped to 0; 0.52 in is 49.92, cut to 49; 9 in is 864 px, which is past 816 with or
        // without the margin (864 − 20 = 844), so it clamps to 816.
        QTest::newRow("no margin") << 0 << 0.5 << 48;
        QTest::newRow("margin taken off") << 20 << 0.5 << 28;
        QTest::newRow("inside the margin clamps to 0") << 60 << 0.5 << 0;
        QTest::newRow("truncated, not rounded") << 0 << 0.52 << 49;
        QTest::newRow("beyond the right edge") << 0 << 9.0 << 816;
        QTest::newRow("beyond the edge with a margin") << 20 << 9.0 << 816;
    }
    void positionsTakeOffTheMarginAndStayOnThePage()
    {
        QFETCH(int, leftOffset);
        QFETCH(double, inches);
        QFETCH(int, pixel);
        // The recording target is given 96 ppi, the row's left offset and a letter page of 816 ×
        // 1056 pixels.
        TRecordingTarget rec(96, leftOffset, 816, 1056);
        TReports page;
        QVERIFY(page.Begin(&rec, nullptr));
        QCOMPARE(page.PixelX(inches), pixel);
        // Items recorded by Begin are cleared first, so the first item left is the text, and its x
        // must equal what PixelX returned for the same inches.
        rec.items.clear();
        page.TextLeft(QStringLiteral("x"), inches);
        QCOMPARE(rec.items.value(0).x, pixel);
        QVERIFY(page.End());
    }
};

QTEST_MAIN(TestReportRun)
#include "tst_ReportRun.moc"
