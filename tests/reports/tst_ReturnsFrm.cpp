// The Portfolio Returns window on a small workspace: presets set the period,
// the grid and its total follow, Copy carries text, HTML and the chart, the
// printed report holds the grid and the chart, and an activation reads the
// files afresh.

#include "ReportTestData.h"

#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/PrinterUi.h"
#include "portfolio/ReturnsChart.h"
#include "reports/Reports.h"
#include "reports/ReturnsFrm.h"
#include "reports/ReturnsReport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QMimeData>
#include <QPrinter>
#include <QTableWidget>
#include <QtTest>

namespace {

// One security bought a year before today at 10 and closing at 11 today;
// another sold short at 5 and closing at 6.
void makePortfolio(TTestEnv &env)
{
    // The clock is pinned to noon on 2024-01-02, the last price day, so "today" and the one-year
    // period stay fixed.
    MakeFolders(env);
    env.pinClock(QDateTime(QDate(2024, 1, 2), QTime(12, 0)));
    // ACME: 100 bought at 10 is $1,000 invested and worth 100 × 11 = $1,100; SHRT: −10 at 6 is
    // worth ($60.00), so the total value is 1,100 − 60 = $1,040.00.
    AddTrade(TransactionFilePath("P"), Trade("ACME", "20230102", 100, 10, 0));
    AddTrade(TransactionFilePath("P"), Trade("SHRT", "20230601", -10, 5, 0));
    AddDay("ACME", "20230102", 10, 1);
    AddDay("ACME", "20240102", 11, 1);
    AddDay("SHRT", "20230601", 5, 1);
    AddDay("SHRT", "20240102", 6, 1);
    CurrentPortfolio = Entry("P", "Growth");
}

// Reads every column of one grid row through cellText, so whole rows can be compared at once.
QStringList row(const TReturnsForm &w, int r)
{
    QStringList out;
    for (int c = 0; c < w.ReturnsGrid->columnCount(); ++c)
        out << w.cellText(r, c);
    return out;
}

} // namespace

class TestReturnsFrm : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, even a failed one: the shared returns window is closed, the current
    // portfolio cleared and any unused modal scripts dropped, so no state reaches the next test.
    void cleanup()
    {
        CloseReturnsWindow();
        CurrentPortfolio = TListRecord{};
        ClearModalScripts();
    }

    void presetsSetThePeriodAndTheGridFollows()
    {
        TTestEnv env;
        makePortfolio(env);
        OpenReturnsWindow(nullptr);
        TReturnsForm *w = ReturnsWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Portfolio Returns"));
        // Since the first trade, ending today.
        QCOMPARE(w->PresetBox->currentText(), QStringLiteral("Since First Trade"));
        QCOMPARE(w->FromDate->text(), QStringLiteral("01/02/2023"));
        QCOMPARE(w->ToDate->text(), QStringLiteral("01/02/2024"));
        // Two securities plus the Total row make three rows.
        QCOMPARE(w->ReturnsGrid->rowCount(), 3);
        // ACME gains 100 on 1,000, which is 10.00%; over exactly one year the annual figure equals
        // the period's.
        QCOMPARE(row(*w, 0), (QStringList{"ACME", "$1,000.00", "$1,100.00", "$0.00", "$0.00", "10.00%", "10.00%",
                                          "10.00%"}));
        QCOMPARE(w->cellText(1, 0), QStringLiteral("SHRT"));
        QCOMPARE(w->cellText(1, 2), QStringLiteral("($60.00)"));
        // The negative SHRT value is drawn red and the positive ACME value is not.
        QVERIFY(w->cellRed(1, 2) && !w->cellRed(0, 2));
        QCOMPARE(w->cellText(2, 0), QStringLiteral("Total"));
        QCOMPARE(w->cellText(2, 2), QStringLiteral("$1,040.00"));

        w->PresetBox->setCurrentIndex(0);
        // The slot is called directly after the index is set, so the period changes without
        // depending on the combo box's signal.
        w->PresetChanged(0);
        QCOMPARE(w->FromDate->text(), QStringLiteral("01/01/2024"));
        // Nothing traded in two days: no money-weighted rate, no annual figure.
        QCOMPARE(w->cellText(2, 5), QStringLiteral("N/A"));
        QCOMPARE(w->cellText(2, 7), QStringLiteral("N/A"));

        // A typed date recomputes at once.
        w->FromDate->setText(QStringLiteral("06/01/2023"));
        QCOMPARE(w->returns().Chart.first().Day, QDate(2023, 6, 1).toJulianDay());
        QCOMPARE(w->returns().Chart.last().Day, QDate(2024, 1, 2).toJulianDay());
        QV_VERIFY_ENV(env);
    }

    void anActivationReadsTheFilesAgain()
    {
        TTestEnv env;
        makePortfolio(env);
        OpenReturnsWindow(nullptr);
        TReturnsForm *w = ReturnsWindow();
        // The dividend is written after the window has read its files; only the deactivate and
        // activate pair makes it read them again, which shows $25.00.
        AddDividend("P", "ACME", "20230701", 25);
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(w, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        QCOMPARE(w->cellText(0, 4), QStringLiteral("$25.00"));
        // The menu item brings the same window forward, read again.
        AddDividend("P", "ACME", "20230801", 5);
        // Opening again returns the same window and reads again, so the second dividend brings the
        // total to 25 + 5 = $30.00.
        OpenReturnsWindow(nullptr);
        QCOMPARE(ReturnsWindow(), w);
        QCOMPARE(w->cellText(0, 4), QStringLiteral("$30.00"));
        QV_VERIFY_ENV(env);
    }

    void copyCarriesTheGridAndTheChart()
    {
        TTestEnv env;
        makePortfolio(env);
        OpenReturnsWindow(nullptr);
        TReturnsForm *w = ReturnsWindow();
        // Copy puts three formats on the clipboard: tab-separated text with "\r\n" row ends, an
        // HTML table and the chart picture.
        w->CopyBtnClick();
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->text().startsWith(QStringLiteral("Security\tInvested\tValue\t")));
        QVERIFY(data->text().contains(QStringLiteral("\r\nTotal\t")));
        QVERIFY(data->html().contains(QStringLiteral("<td align=\"left\">ACME</td>")));
        const QImage chart = qvariant_cast<QImage>(data->imageData());
        QVERIFY(!chart.isNull());
        // The value line is drawn in its colour somewhere in the picture.
        bool blue = false;
        for (int y = 0; y < chart.height() && !blue; ++y)
            for (int x = 0; x < chart.width() && !blue; ++x)
                blue = chart.pixelColor(x, y) == kReturnsValueColour;
        QVERIFY(blue);
        QV_VERIFY_ENV(env);
    }

    void theReportHoldsTheGridThenTheChart()
    {
        TTestEnv env;
        makePortfolio(env);
        OpenReturnsWindow(nullptr);
        TReturnsForm *w = ReturnsWindow();
        // The report is built from the window's own returns, with the title and the two period
        // texts given as strings.
        TReturnsReport report{QStringLiteral("Portfolio Returns: Growth"), QStringLiteral("01/02/2023"),
                              QStringLiteral("01/02/2024"), w->returns()};
        TRecordingTarget rec(96);
        TReports page;
        QVERIFY(page.Begin(&rec, nullptr));
        WriteReturnsReport(page, report);
        QVERIFY(page.End());
        // texts(1) gives the texts recorded on page 1; the grid, its total and the percentages
        // must all be there.
        const QStringList texts = rec.texts(1);
        for (const char *t : {"Portfolio Returns: Growth", "From 01/02/2023 To 01/02/2024", "Money-Weighted", "ACME",
                              "($60.00)", "Total", "10.00%"})
            QVERIFY2(texts.contains(QString::fromLatin1(t)), t);
        const auto picture = std::find_if(rec.items.cbegin(), rec.items.cend(),
                                          [](const TRecordedItem &i) { return i.kind == TRecordedItem::Picture; });
        QVERIFY(picture != rec.items.cend());
        const auto total = std::find_if(rec.items.cbegin(), rec.items.cend(),
                                        [](const TRecordedItem &i) { return i.text == QLatin1String("Total"); });
        // The picture starts below the Total line and is exactly kReturnsChartLines lines high.
        QVERIFY(picture->y > total->y);
        QCOMPARE(picture->y2 - picture->y, kReturnsChartLines * page.LineHeight());
        QCOMPARE(rec.pictures.size(), 1);
        // One page: the picture ends on the current line, no empty page follows.
        QCOMPARE(page.PageNumber(), 1);

        // A table long enough to fill the page puts the chart on the next one, whole.
        for (int i = 0; i < 50; ++i)
            report.Returns.Securities.append(report.Returns.Securities.first());
        TRecordingTarget longer(96);
        TReports second;
        QVERIFY(second.Begin(&longer, nullptr));
        WriteReturnsReport(second, report);
        QVERIFY(second.End());
        const auto moved = std::find_if(longer.items.cbegin(), longer.items.cend(),
                                        [](const TRecordedItem &i) { return i.kind == TRecordedItem::Picture; });
        QVERIFY(moved != longer.items.cend());
        QVERIFY(moved->page >= 2);
        QVERIFY(moved->y2 <= longer.PageHeight());
        QV_VERIFY_ENV(env);
    }

    void printGoesToThePrinter()
    {
        TTestEnv env;
        makePortfolio(env);
        OpenReturnsWindow(nullptr);
        const QString pdf = env.path(QStringLiteral("returns.pdf"));
        AppPrinter()->setOutputFormat(QPrinter::PdfFormat);
        AppPrinter()->setOutputFileName(pdf);
        // The print dialog is accepted; no pending scripts afterwards shows that the dialog did
        // open and used this script.
        QueueModalScript([](QDialog *) { return int(QDialog::Accepted); }); // the print dialog
        ReturnsWindow()->PrintBtnClick();
        QVERIFY(TTestEnv::readFile(pdf).startsWith("%PDF"));
        QCOMPARE(PendingModalScripts(), 0);
        QV_VERIFY_ENV(env);
    }

    void noCurrentPortfolioOpensNothing()
    {
        TTestEnv env;
        // No current portfolio is set (cleanup cleared it), so opening the returns window leaves
        // no window.
        MakeFolders(env);
        OpenReturnsWindow(nullptr);
        QVERIFY(!ReturnsWindow());
    }
};

QTEST_MAIN(TestReturnsFrm)
#include "tst_ReturnsFrm.moc"
