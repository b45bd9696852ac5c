#pragma once
// "&Reports" of the portfolio window and of the stock data window: the
// option dialog, then the chosen report on a preview or on the printer.

#include <functional>

class QWidget;
class TReportPage;
class TWatchDatabase;
struct TPortfolioInfo;

void RunPortfolioReports(QWidget *owner, const TPortfolioInfo &portfolio);
void RunStockReports(QWidget *owner, TWatchDatabase *list);
// One run of any report: `write` fills the pages, which then go to the
// printer or, for a preview, are shown. A run that fails has said why.
void RunReportPages(QWidget *owner, bool preview, const std::function<void(TReportPage &)> &write);
