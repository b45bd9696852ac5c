#pragma once
// Fills a workspace folder with the sample data set: a real daily price
// history, two generated securities that say so in their names, a watch
// list, screening functions, a portfolio with trades and dividends, a quote
// file with its conversion format and a calendar picture. The folder becomes
// the base and program folder. Running it on a workspace that already has
// data adds nothing twice.

#include <QString>

struct TSampleSummary
{
    int prices = 0; // days of the real history written
    int securities = 0;
    int portfolioRecords = 0; // trades and dividends written
};

// `csvPath` is the real history ("YYYY-MM-DD,Open,High,Low,Close,Volume").
// Returns an empty text, or what could not be done.
QString MakeSampleWorkspace(const QString &folder, const QString &csvPath, TSampleSummary *summary = nullptr);
