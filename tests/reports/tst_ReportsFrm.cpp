// The two report option dialogs: their checks, which boxes each choice
// enables, "&Print" cancelled, and "&Reports" running the chosen report on a
// preview and on the printer.

#include "ReportTestData.h"
#include "TestEnv.h"
#include "app/ConnectionsUi.h"
#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "frame/PrinterUi.h"
#include "portfolio/portfoliofrm.h"
#include "reports/ReportOpenersUi.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPreviewFrm.h"
#include "reports/ReportsFrm.h"
#include "securities/StockDataFrm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// The stock data window's Reports: the range summary of March 2024, printed
// to a PDF file.
void printRangeSummaryTo(const QString &pdf)
{
    // The output settings go on the shared program printer before the dialog runs, so the print
    // path inside RunStockReports writes to this file.
    AppPrinter()->setOutputFormat(QPrinter::PdfFormat);
    AppPrinter()->setOutputFileName(pdf);
    // The scripts are nested: the outer one drives the stock reports dialog and queues the print
    // dialog's answer only just before clicking Print, because that modal opens from inside the
    // click.
    QueueModalScript([](QDialog *p) {
        auto *d = qobject_cast<TStockReportsForm *>(p);
        // Any other dialog is rejected, so an unexpected first modal ends the run instead of
        // waiting for input.
        if (!d)
            return int(QDialog::Rejected);
        d->RangeSummaryBtn->setChecked(true);
        d->StartDate->setText(QStringLiteral("03/01/2024"));
        d->EndDate->setText(QStringLiteral("03/04/2024"));
        QueueModalScript([](QDialog *) { return int(QDialog::Accepted); }); // the print dialog
        d->PrintBtn->click();
        // The dialog's own result is returned, whatever the Print click set it to.
        return d->result();
    });
    // The reports run on the watch list stored at WatchListPath, with no parent window.
    TWatchDatabase list(WatchListPath());
    RunStockReports(nullptr, &list);
}

} // namespace

class TestReportsFrm : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the two switches with their texts and the exact lines expected; a switch that
    // is off means its texts are not checked at all, and the lines always come in the order start
    // date, end date, ordering, percent.
    void checks_data()
    {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("percentText");
        QTest::addColumn<QStringList>("lines");
        const QStringList none;
        QTest::newRow("boxes off: bad texts pass") << false << "13/45/x"
                                                   << "" << false << "" << none;
        // Equal dates pass, so the ordering line appears only when the end date is earlier than
        // the start date.
        QTest::newRow("equal dates") << true << "03/04/2024"
                                     << "03/04/2024" << true << "0" << none;
        QTest::newRow("end a day early")
            << true << "03/04/2024"
            << "03/03/2024" << true << "5" << QStringList{"Start Date Must Be Less than Stop Date."};
        // Month 13 makes the start date invalid; once it is invalid, no ordering line is given,
        // even though the end date is earlier.
        QTest::newRow("bad start, cleared percent")
            << true << "13/04/2024"
            << "03/03/2024" << true << ""
            << QStringList{"Invalid Start Date Entered.", "Invalid Value For Precent Change."};
        // 2100 is divisible by 100 but not by 400, so it has no 29 February, while 2000 below is
        // divisible by 400 and has one.
        QTest::newRow("no such day in 2100")
            << true << "02/28/2100"
            << "02/29/2100" << false << "" << QStringList{"Invalid End Date Entered."};
        QTest::newRow("leap day 2000") << true << "02/29/2000"
                                       << "03/01/2000" << true << "-3" << none;
        QTest::newRow("all four kinds in order")
            << true << ""
            << "x" << true << "abc"
            << QStringList{"Invalid Start Date Entered.", "Invalid End Date Entered.",
                           "Invalid Value For Precent Change."};
    }
    void checks()
    {
        QFETCH(bool, dates);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, percent);
        QFETCH(QString, percentText);
        QFETCH(QStringList, lines);
        // The options are passed in field order: dates on, start, end, percent on, percent text.
        QCOMPARE(ReportOptionProblems({dates, start, end, percent, percentText}), lines);
    }

    // In the portfolio dialog, checking each button must set kind() to that button's index, enable
    // the percent box only for the three percent kinds and the date boxes only for the two range
    // kinds.
    void portfolioDialogEnablesWhatAChoiceUses()
    {
        TTestEnv env;
        TPortReportsform d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Portfolio Reports"));
        QVERIFY(d.SummaryBtn->isChecked());
        QCOMPARE(d.PercentEdit->value(), 0);
        // The start date begins at Clock::Today() rather than at an empty or fixed date.
        QCOMPARE(d.StartDate->date(), Clock::Today());
        const QList<QRadioButton *> buttons{d.SummaryBtn, d.DetailBtn, d.OneDayBtn, d.RangeSummaryBtn,
                                            d.RangeDetailBtn};
        const QStringList texts{"Portfolio Report (Summary)", "Portfoilio Report (Detail)",
                                "Precent Change One Day", "Percent Change Range (Summary)",
                                "Precent Change Range (Detail)"};
        const QList<bool> percent{false, false, true, true, true}, dates{false, false, false, true, true};
        for (int i = 0; i < buttons.size(); ++i) {
            buttons[i]->setChecked(true);
            QCOMPARE(buttons[i]->text(), texts[i]);
            QCOMPARE(int(d.kind()), i);
            QCOMPARE(d.PercentEdit->isEnabled(), percent[i]);
            QCOMPARE(d.StartDate->isEnabled(), dates[i]);
            QCOMPARE(d.EndDate->isEnabled(), dates[i]);
            // the whole text shows, inside the group, whatever the font
            QVERIFY(buttons[i]->width() >= buttons[i]->sizeHint().width());
            QVERIFY(buttons[i]->geometry().right() < d.ReportsGroup->width());
        }
        // The reports group lies wholly left of the options group, and the options group ends
        // inside the dialog.
        QVERIFY(d.ReportsGroup->geometry().right() < d.OptionsGroup->x());
        QVERIFY(d.OptionsGroup->geometry().right() < d.width());
        QV_VERIFY_ENV(env);
    }

    // The stock dialog has only three kinds, indexed 0 to 2 in its own order; the percent box
    // stays enabled for all of them, and dates only for the two range kinds.
    void stockDialogKeepsThePercentOn()
    {
        TTestEnv env;
        TStockReportsForm d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Stock Reports"));
        QVERIFY(d.OneDayBtn->isChecked());
        QVERIFY(d.SelectedStockBox->isChecked());
        QCOMPARE(d.SelectedStockBox->text(), QStringLiteral("Run Report On Selected Stock"));
        const QList<QRadioButton *> buttons{d.OneDayBtn, d.RangeSummaryBtn, d.RangeDetailBtn};
        const QList<bool> dates{false, true, true};
        for (int i = 0; i < buttons.size(); ++i) {
            buttons[i]->setChecked(true);
            QCOMPARE(int(d.kind()), i);
            QVERIFY(d.PercentEdit->isEnabled());
            QCOMPARE(d.StartDate->isEnabled(), dates[i]);
        }
        QV_VERIFY_ENV(env);
    }

    void failedChecksKeepTheDialogOpen()
    {
        TTestEnv env;
        TPortReportsform d;
        d.RangeSummaryBtn->setChecked(true);
        // 2024 is a leap year, so February has 29 days and 02/30/2024 is invalid.
        d.StartDate->setText(QStringLiteral("02/30/2024"));
        // Clearing the spin box's inner line edit leaves an empty percent text, which the checks
        // report as invalid.
        d.PercentEdit->findChild<QLineEdit *>()->clear();
        d.PreviewBtn->click();
        // A result of 0 means the dialog was not accepted and stays open; the single message joins
        // the heading and each problem line with newlines.
        QCOMPARE(d.result(), 0);
        QCOMPARE(env.messages.texts(),
                 QStringList{"Invalid Data Has Been Entered For The Following Fields:\n\n"
                             "Invalid Start Date Entered.\nInvalid Value For Precent Change."});
        QV_VERIFY_ENV(env);
    }

    void printCancelledClosesWithCancel()
    {
        TTestEnv env;
        TPortReportsform d;
        bool asked = false;
        // Print asks first with a QPrintDialog; the script records that this is the dialog it got,
        // then rejects it.
        QueueModalScript([&asked](QDialog *p) {
            asked = qobject_cast<QPrintDialog *>(p) != nullptr;
            return int(QDialog::Rejected);
        });
        d.PrintBtn->click();
        QVERIFY(asked);
        // Rejecting the print dialog closes the reports dialog with TReportResult::Cancel instead
        // of leaving it open.
        QCOMPARE(d.result(), int(TReportResult::Cancel));
        QV_VERIFY_ENV(env);
    }

    // "&Reports" of the holdings window runs through the start-up wiring:
    // the detail report previewed, its pages gone after the preview closes.
    void portfolioDetailPreviewFromTheWiring()
    {
        TTestEnv env;
        MakeFolders(env);
        // One price and one trade in portfolio P1 give the detail report at least one line to
        // print.
        AddPrice("IBM", "20240301", 12);
        AddTrade(TransactionFilePath("P1"), Trade("IBM", "20240102", 10, 10, 1));
        // The start-up wiring is installed before RunPortfolioReports so the holdings window's
        // "&Reports" goes through the same path as in the program; it also sets the stock data
        // window's hook, which is checked at the end.
        InstallWindowConnections();
        // Scripts answer modals in the order they open: first the options dialog, then the preview
        // it starts.
        QueueModalScript([](QDialog *p) {
            auto *d = qobject_cast<TPortReportsform *>(p);
            if (!d)
                return int(QDialog::Rejected);
            d->DetailBtn->setChecked(true);
            d->PreviewBtn->click();
            return d->result();
        });
        QString firstPage;
        int pages = 0;
        QueueModalScript([&](QDialog *p) {
            auto *preview = qobject_cast<TReportPreviewForm *>(p);
            if (!preview)
                return int(QDialog::Rejected);
            // The page count and the path of page 1 are saved while the preview is still open,
            // since the pages are deleted once it closes.
            pages = preview->Run().PageCount();
            firstPage = preview->Run().PageFile(1);
            // QCOMPARE and QVERIFY return from the function they sit in on failure, so they are
            // wrapped in an immediately called void lambda while the script itself still returns
            // an int.
            [&] {
                QCOMPARE(preview->windowTitle(), QStringLiteral("Report Preview"));
                QCOMPARE(preview->PageShown(), 1);
                QVERIFY(QFileInfo::exists(firstPage));
            }();
            return int(QDialog::Accepted);
        });
        TPortfolioInfo info;
        info.Name = QStringLiteral("One");
        info.FileName = QStringLiteral("P1");
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Portfolio One"));
        RunPortfolioReports(&owner, info);
        QVERIFY(pages >= 1);
        QVERIFY(!firstPage.isEmpty());
        // Once RunPortfolioReports returns, the file that existed during the preview is gone.
        QVERIFY(!QFileInfo::exists(firstPage));
        QVERIFY(TStockDataForm::ReportsHook);
        QV_VERIFY_ENV(env);
    }

    void stockReportPrintsToPdf()
    {
        TTestEnv env;
        MakeFolders(env);
        // Two AAA days inside 03/01/2024 to 03/04/2024 give the range summary something to print.
        AddDay("AAA", "20240301", 10, 100);
        AddDay("AAA", "20240304", 11, 100);
        AddWatch("AAA", "Aaa");
        const QString pdf = env.path(QStringLiteral("stock.pdf"));
        printRangeSummaryTo(pdf);
        // A file that starts with "%PDF" shows the printer wrote a real PDF.
        QVERIFY(TTestEnv::readFile(pdf).startsWith("%PDF"));
        QV_VERIFY_ENV(env);
    }

    // Previous is offered from page 2 on, Next up to the last but one page.
    void previewButtonsFollowThePageShown()
    {
        TTestEnv env;
        TReportPreviewForm preview;
        // Before ShowPage neither button is enabled; with three pages, page 1 offers only Next,
        // page 2 both, and page 3 only Previous.
        QVERIFY(preview.BeginRun(true));
        preview.Page().NewPage();
        preview.Page().NewPage();
        QVERIFY(preview.EndRun());
        QCOMPARE(preview.Run().PageCount(), 3);
        QVERIFY(!preview.PreviousBtn->isEnabled() && !preview.NextBtn->isEnabled()); // nothing shown yet
        preview.ShowPage(1);
        QVERIFY(!preview.PreviousBtn->isEnabled());
        QVERIFY(preview.NextBtn->isEnabled());
        preview.NextBtn->click();
        QCOMPARE(preview.PageShown(), 2);
        QVERIFY(preview.PreviousBtn->isEnabled());
        QVERIFY(preview.NextBtn->isEnabled());
        preview.NextBtn->click();
        QCOMPARE(preview.PageShown(), 3);
        QVERIFY(preview.PreviousBtn->isEnabled());
        QVERIFY(!preview.NextBtn->isEnabled());
        preview.PreviousBtn->click();
        preview.PreviousBtn->click();
        QCOMPARE(preview.PageShown(), 1);
        QVERIFY(!preview.PreviousBtn->isEnabled());

        // A single-page run offers neither button, even with page 1 shown.
        TReportPreviewForm single;
        QVERIFY(single.BeginRun(true));
        QVERIFY(single.EndRun());
        single.ShowPage(1);
        QVERIFY(!single.PreviousBtn->isEnabled() && !single.NextBtn->isEnabled());
        QV_VERIFY_ENV(env);
    }

    void printThatCannotStartNamesThePdf()
    {
        TTestEnv env;
        MakeFolders(env);
        AddDay("AAA", "20240301", 10, 100);
        AddWatch("AAA", "Aaa");
        // The folder "missing" is never made, so the printer cannot start and the message names
        // this full path.
        const QString pdf = env.path(QStringLiteral("missing/stock.pdf"));
        printRangeSummaryTo(pdf);
        QCOMPARE(env.messages.texts(),
                 QStringList{QStringLiteral("The printer could not start the report: ") + pdf});
        QVERIFY(!QFileInfo::exists(pdf));
        // The program printer is shared between tests, so its output file is cleared here to keep
        // later prints from aiming at this path.
        AppPrinter()->setOutputFileName(QString());
        QV_VERIFY_ENV(env);
    }
};

QTEST_MAIN(TestReportsFrm)
#include "tst_ReportsFrm.moc"
