#pragma once
// The printed form of the returns window: a heading block, the grid (a line
// per security, then the total) and the chart of value and amount invested
// below it, through the same page model as every other report.

#include "portfolio/Returns.h"

class TReportPage;

struct TReturnsReport
{
    QString Subject; // the window's caption, e.g. "Portfolio Returns: Growth"
    QString From, To; // display dates of the period
    TReturns Returns;
};

// Lines the chart takes on paper.
inline constexpr int kReturnsChartLines = 26;

void WriteReturnsReport(TReportPage &page, const TReturnsReport &report);
