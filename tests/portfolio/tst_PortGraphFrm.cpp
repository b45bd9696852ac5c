/*
 * Tests the portfolio graph options dialog and the graph window built from a portfolio's
 * transaction file. The options tests check that stored choices are shown, that choosing Summary
 * forces Sell All on, and that choices are saved only when Remember Settings is ticked. The window
 * tests write twelve profitable years for portfolio GROW. They then drive the window directly or
 * through queued modal scripts, which answer the options dialog and the graph in turn. Printing
 * goes to PDF and is checked with the poppler tools for shape, centring, page count and printed
 * footer text; copying must put the footer under the chart.
 */
#include "TestEnv.h"

#include "frame/ModalUi.h"
#include "frame/PrinterUi.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "portfolio/PortGraphFrm.h"
#include "portfolio/PortGraphSetFrm.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Writes each record as its raw bytes, sizeof the record, so the file holds exactly what the graph
// reads back. A failed open fails the test but returns only from this helper.
void writeTransactions(const QString &file, const QVector<TTransRecord> &records)
{
    // Opening a file for writing does not create missing folders, so the portfolio folder is made
    // first.
    QDir().mkpath(GetFolders().Portfolio);
    QFile f(TransactionFilePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const TTransRecord &r : records)
        f.write(reinterpret_cast<const char *>(&r), sizeof r);
}

// Only symbol, date, shares and price are set; every other field keeps the record's default.
TTransRecord trans(const QString &symbol, const QString &date, double shares, double price)
{
    TTransRecord rec;
    rec.Symbol.setText(symbol);
    rec.Date.setText(date);
    rec.Shares = shares;
    rec.Price = price;
    return rec;
}

// Twelve years, 1990 .. 2001, each with a profit of 1.
QVector<TTransRecord> twelveYears()
{
    QVector<TTransRecord> out;
    for (int y = 1990; y <= 2001; ++y) {
        // Each year buys one share at 1 on 1 January and sells it at 2 on 2 February. That is 1
        // profit a year, 12 over the twelve years, which gives the footer "Profit: $12.00".
        out << trans("IBM", QString::number(y) + "0101", 1, 1)
            << trans("IBM", QString::number(y) + "0202", -1, 2);
    }
    return out;
}

// The yearly graph of portfolio GROW, shown at 640 by 420.
std::unique_ptr<TPortGraphForm> shownYearlyGraph()
{
    // The fixed 640 by 420 size gives the chart and footer a known shape, which the print and copy
    // tests measure against.
    auto g = std::make_unique<TPortGraphForm>(QStringLiteral("Portfolio Growth"), QStringLiteral("GROW"),
                                              true, true, TPortGraphViewKind::Yearly);
    g->resize(640, 420);
    g->show();
    return g;
}

} // namespace

class TestPortGraphFrm : public QObject
{
    Q_OBJECT

private slots:
    // Stored options are include-dividends with the yearly graph. Ticking Summary checks Sell All
    // and locks it; moving to Current Year unlocks it but leaves it checked. So the remembered
    // options become pgIncludeDividends | pgSellAll with type pgCurrentYear.
    void optionsShowStoredChoicesAndSummaryForcesSellAll()
    {
        TTestEnv env;
        SetPortfolioGraphOptions({pgIncludeDividends, pgYearly});
        TPortGraphSetForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Portfolio Graph Options"));
        QVERIFY(form.IncludeDividends->isChecked());
        QVERIFY(!form.SellAll->isChecked());
        QVERIFY(form.SellAll->isEnabled());
        QVERIFY(form.Yearly->isChecked());
        form.Summary->setChecked(true);
        QVERIFY(form.SellAll->isChecked());
        QVERIFY(!form.SellAll->isEnabled());
        form.CurrentYear->setChecked(true);
        QVERIFY(form.SellAll->isEnabled());

        form.RememberSettings->setChecked(true);
        form.GraphBtn->click();
        QCOMPARE(GetPortfolioGraphOptions().Options, uint16_t(pgIncludeDividends | pgSellAll));
        QCOMPARE(GetPortfolioGraphOptions().GraphType, uint16_t(pgCurrentYear));
        QV_VERIFY_ENV(env);
    }

    // Type 7 matches no radio button, so the form falls back to Summary. Without Remember
    // Settings, pressing Graph leaves the stored 7 untouched.
    void optionsWithoutRememberStoreNothing()
    {
        TTestEnv env;
        SetPortfolioGraphOptions({0, 7}); // an unknown type leaves "Summary"
        TPortGraphSetForm form;
        QVERIFY(form.Summary->isChecked());
        form.Yearly->setChecked(true);
        form.GraphBtn->click();
        QCOMPARE(GetPortfolioGraphOptions().GraphType, uint16_t(7));
        QV_VERIFY_ENV(env);
    }

    void yearlyGraphPagesAndSwitchesViews()
    {
        TTestEnv env;
        // The clock is pinned so the run does not depend on today's date.
        env.pinClock(QDateTime(QDate(2004, 6, 15), QTime(10, 0)));
        SetModalStrict(true);
        writeTransactions("GROW", twelveYears());
        SetPortfolioGraphOptions({0, pgYearly});
        // Modal scripts are used in queue order. The first answers the options dialog and accepts
        // only if Yearly was preselected from the stored options; the second answers the graph
        // window itself.
        QueueModalScript([](QDialog *d) {
            auto *o = qobject_cast<TPortGraphSetForm *>(d);
            return o && o->Yearly->isChecked() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        bool checked = false;
        QueueModalScript([&checked](QDialog *d) {
            auto *g = qobject_cast<TPortGraphForm *>(d);
            if (!g)
                return int(QDialog::Rejected);
            // QCOMPARE and QVERIFY return from the enclosing function on failure, which needs a
            // void function, so the checks run in this void lambda. The int-returning script still
            // accepts the dialog, and `checked` is set only when every check passed.
            [&] {
                QCOMPARE(g->windowTitle(), QStringLiteral("Portfoilio Graph"));
                QCOMPARE(g->view().Heading, QStringLiteral("Yearly Data For: Portfolio Growth"));
                QCOMPARE(g->view().Bars.size(), 12);
                QCOMPARE(g->FooterLabel->text(), QStringLiteral("Profit: $12.00"));
                // Twelve bars take two pages: Next is enabled only on page 0 and Previous only on
                // page 1.
                QVERIFY(g->NextBtn->isEnabled());
                QVERIFY(!g->PreviousBtn->isEnabled());
                g->NextBtn->click();
                QCOMPARE(g->pageIndex(), 1);
                QVERIFY(!g->NextBtn->isEnabled());
                QVERIFY(g->PreviousBtn->isEnabled());
                g->PreviousBtn->click();
                QVERIFY(!g->PreviousBtn->isEnabled());
                QVERIFY(g->NextBtn->isEnabled());

                // Double-clicking a year bar drills into that year: the kind becomes CurrentYear
                // and paging is turned off, and Return brings back the yearly view.
                g->BarDoubleClick(2); // newest first: 1999
                QCOMPARE(g->kind(), TPortGraphViewKind::CurrentYear);
                QCOMPARE(g->view().Heading, QStringLiteral("Year 1999 Data For: Portfolio Growth"));
                QVERIFY(g->ReturnBtn->isEnabled());
                QVERIFY(!g->NextBtn->isEnabled());
                g->ReturnBtn->click();
                QCOMPARE(g->kind(), TPortGraphViewKind::Yearly);
                QVERIFY(!g->ReturnBtn->isEnabled());
                // After returning, the rendered chart starts with a white background at its
                // top-left pixel.
                QCOMPARE(g->chartImage().pixelColor(0, 0), QColor(Qt::white));
                checked = true;
            }();
            return int(QDialog::Accepted);
        });
        QVERIFY(ShowPortfolioGraph(nullptr, QStringLiteral("Portfolio Growth"), QStringLiteral("GROW")));
        // Fails if the graph script never ran or if a check inside it stopped early.
        QVERIFY(checked);
        SetModalStrict(false);
        QV_VERIFY_ENV(env);
    }

    // A portfolio with no transaction file gives no bars, a zero loss with return N/A, and no
    // pages to move to. Opening the graph must not create the file.
    void summaryOfAMissingPortfolioIsEmpty()
    {
        TTestEnv env;
        TPortGraphForm g(QStringLiteral("Portfolio None"), QStringLiteral("NONE"), true, true,
                         TPortGraphViewKind::Summary);
        QVERIFY(g.view().Bars.isEmpty());
        QCOMPARE(g.FooterLabel->text(), QStringLiteral("Loss: $0.00    Return: N/A"));
        QVERIFY(!g.NextBtn->isEnabled());
        // With no bars, a double-click has nothing to drill into and the kind stays Summary.
        g.BarDoubleClick(0); // nothing in the summary
        QCOMPARE(g.kind(), TPortGraphViewKind::Summary);
        QVERIFY(!QFile::exists(TransactionFilePath("NONE")));
        QV_VERIFY_ENV(env);
    }
    // Printed on upright or sideways paper, the picture keeps the window's
    // shape, fills the printable area one way and sits in its middle.
    void printKeepsTheWindowsShapeCentred_data()
    {
        // One run with upright paper and one with sideways paper.
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }

    void printKeepsTheWindowsShapeCentred()
    {
        QFETCH(bool, landscape);
        TTestEnv env;
        writeTransactions("GROW", twelveYears());
        const std::unique_ptr<TPortGraphForm> graph = shownYearlyGraph();
        TPortGraphForm &g = *graph;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QString pdf = env.path(QStringLiteral("shape.pdf"));
        QPrinter *printer = AppPrinter();
        // The shared application printer's orientation is saved here and restored after printing,
        // and its output file is cleared, so later tests get the printer as before.
        const QPageLayout::Orientation was = printer->pageLayout().orientation();
        printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Accepts whatever modal dialog the Print button opens, so printing goes ahead to the PDF
        // file.
        QueueModalScript([](QDialog *) { return int(QDialog::Accepted); });
        g.PrintBtn->click();
        printer->setOutputFileName(QString());
        printer->setPageOrientation(was);

        QProcess render;
        // Renders the single page at 40 dpi; -singlefile writes shape.png with no page-number
        // suffix.
        render.start("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, env.path(QStringLiteral("shape"))});
        QVERIFY2(render.waitForFinished(20000) && render.exitCode() == 0, "pdftoppm (poppler-utils) renders");
        const QImage page(env.path(QStringLiteral("shape.png")));
        QVERIFY(!page.isNull());
        // The ink box is the union of every pixel darker than grey level 200, covering the chart
        // and footer but not the white paper.
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // The ink lies within the picture: never wider or taller in
        // proportion than the window's chart and result line.
        const double shape = double(g.Chart1->width()) / (g.Chart1->height() + g.FooterLabel->height());
        const double inkShape = double(ink.width()) / ink.height();
        QVERIFY2(inkShape > shape * 0.8 && inkShape < shape * 1.25,
                 qPrintable(QStringLiteral("%1 vs %2").arg(inkShape).arg(shape)));
        // In the middle both ways (the printable margins are alike).
        const QPoint off = ink.center() - page.rect().center();
        // The ink's centre must lie within a twelfth of the page's width and height of the page
        // centre.
        QVERIFY2(qAbs(off.x()) < page.width() / 12 && qAbs(off.y()) < page.height() / 12,
                 qPrintable(QStringLiteral("%1,%2 of %3x%4")
                                .arg(off.x())
                                .arg(off.y())
                                .arg(page.width())
                                .arg(page.height())));
        QV_VERIFY_ENV(env);
    }

    // The chart must keep the window's size after printing; the document is
    // one page.
    void printGivesOnePageAndRestoresTheWindow()
    {
        TTestEnv env;
        writeTransactions("GROW", twelveYears());
        const std::unique_ptr<TPortGraphForm> graph = shownYearlyGraph();
        TPortGraphForm &g = *graph;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The chart's size is recorded to show that printing, which may resize the chart for the
        // page, puts it back.
        const QSizeF before = g.Chart1->chart()->size();
        const QString pdf = env.path(QStringLiteral("graph.pdf"));
        AppPrinter()->setOutputFormat(QPrinter::PdfFormat);
        AppPrinter()->setOutputFileName(pdf);
        QueueModalScript([](QDialog *) { return int(QDialog::Accepted); });
        g.PrintBtn->click();
        QCOMPARE(g.Chart1->chart()->size(), before);
        const QByteArray bytes = TTestEnv::readFile(pdf);
        QVERIFY(!bytes.isEmpty());
        // Counts page objects; "[^s]" keeps the "/Type /Pages" tree node out of the count.
        const auto pages =
            QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
        QCOMPARE(pages, 1);
        // The result line is printed with the chart.
        QProcess text;
        // "-" makes pdftotext write the extracted text to standard output.
        text.start("pdftotext", {pdf, "-"});
        QVERIFY2(text.waitForFinished(20000) && text.exitCode() == 0,
                 "pdftotext (poppler-utils) reads the PDF");
        // The printed font may join "fi" into one glyph; compatibility
        // normalisation takes it apart again.
        const QString printed =
            QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The footer text must appear in the printed text, so the result line is printed with the
        // chart.
        QVERIFY2(printed.contains(g.FooterLabel->text()), qPrintable(g.FooterLabel->text()));
        AppPrinter()->setOutputFileName(QString());
        QV_VERIFY_ENV(env);
    }

    // A copy carries the chart with its result line under it.
    void copyCarriesTheResultLine()
    {
        TTestEnv env;
        writeTransactions("GROW", twelveYears());
        const std::unique_ptr<TPortGraphForm> graph = shownYearlyGraph();
        TPortGraphForm &g = *graph;
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(!g.FooterLabel->text().isEmpty());
        g.CopyBtn->click();
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(copied.height() > g.Chart1->height());
        QCOMPARE(copied.width(), g.Chart1->width());
        // The strip below the chart holds the text: something other than white.
        bool ink = false;
        // Scans only the rows below the chart and stops at the first pixel with lightness under
        // 128.
        for (int y = g.Chart1->height(); y < copied.height() && !ink; ++y)
            for (int x = 0; x < copied.width() && !ink; ++x)
                ink = copied.pixelColor(x, y).lightness() < 128;
        QVERIFY2(ink, "the result line is drawn under the chart");
        QV_VERIFY_ENV(env);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets, the window exposure and the clipboard
// need.
QTEST_MAIN(TestPortGraphFrm)
#include "tst_PortGraphFrm.moc"
