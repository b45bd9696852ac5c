/*
 * Runs the two report menus. Each one shows its option dialog modally and goes on only when the
 * dialog closes with Preview or Print. It then copies the chosen options into local values and
 * passes a page-writing function to RunReportPages. RunReportPages starts a run on a preview form,
 * lets the function write, ends the run and, for a preview, shows the pages.
 */
#include "reports/ReportOpenersUi.h"

#include "frame/DateBoxUi.h"
#include "frame/ModalUi.h"
#include "portfolio/portfoliofrm.h"
#include "reports/ReportPreviewFrm.h"
#include "reports/ReportRuns.h"
#include "reports/ReportsFrm.h"

#include <QSpinBox>

void RunReportPages(QWidget *owner, bool preview, const std::function<void(TReportPage &)> &write)
{
    TReportPreviewForm run(owner);
    // A run that could not start has already shown its error box, so nothing is written.
    if (!run.BeginRun(preview))
        return;
    write(run.Page());
    // The pages are shown only when the run ended without failure; a printer run has already
    // printed inside EndRun.
    if (run.EndRun() && preview)
        run.Execute();
}


void RunPortfolioReports(QWidget *owner, const TPortfolioInfo &portfolio)
{
    TPortReportsform dialog(owner);
    const auto result = TReportResult(ExecModal(&dialog));
    if (result != TReportResult::Preview && result != TReportResult::Print)
        return;
    TPortfolioReportRequest request;
    request.Kind = dialog.kind();
    // The owner's title is used when there is an owner; otherwise the caption is built from the
    // portfolio's name.
    request.Caption = owner ? owner->windowTitle() : QStringLiteral("Portfolio ") + portfolio.Name;
    request.FileName = portfolio.FileName;
    request.Threshold = ThresholdFromText(dialog.percentText());
    request.Start = dialog.StartDate->date();
    request.End = dialog.EndDate->date();
    // The lambda holds `request` by reference, which works because RunReportPages calls it before
    // this function returns.
    RunReportPages(owner, result == TReportResult::Preview,
                   [&](TReportPage &page) { WritePortfolioReport(page, request); });
}

void RunStockReports(QWidget *owner, TWatchDatabase *list)
{
    TStockReportsForm dialog(owner);
    const auto result = TReportResult(ExecModal(&dialog));
    if (result != TReportResult::Preview && result != TReportResult::Print)
        return;
    const TStockReportKind kind = dialog.kind();
    const QDate start = dialog.StartDate->date(), end = dialog.EndDate->date();
    const double threshold = dialog.PercentEdit->value();
    RunReportPages(owner, result == TReportResult::Preview, [&](TReportPage &page) {
        // A null list leaves the run with only the page headers written by Begin.
        if (list)
            WriteStockReport(page, kind, *list, threshold, start, end);
    });
}
