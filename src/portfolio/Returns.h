#pragma once
// How well a portfolio and each of its securities did over a period: the
// money-weighted return (the annual rate that makes the period's cash flows
// worth nothing today, what the investor's money earned) and the
// time-weighted return (the chained day returns, what the holdings earned
// whatever the timing of money in and out), with the amounts behind them and
// the portfolio's value and net amount invested day by day for a chart.
//
// Reading and computing are apart: ReadReturnsInput reads the .tra, the .div
// and each price file once, in file order; ComputeReturns touches no file, so
// a change of period costs no reading at all.

#include "records/TransDatabase.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One security's closes, oldest first, as day numbers (QDate::toJulianDay).
struct TReturnsPrices
{
    QVector<qint64> Days;
    QVector<double> Closes;
};

struct TReturnsInput
{
    QVector<TTransRecord> Transactions; // in file order
    QVector<TTransRecord> Dividends;    // in file order
    // The price history of a symbol; empty when it has none or cannot name a file.
    std::function<TReturnsPrices(const QString &symbol)> Prices;
    // Files that were there but could not be read whole, the price files as
    // they are read; the window names them.
    std::shared_ptr<QStringList> Unreadable = std::make_shared<QStringList>();
};

struct TReturnFigures
{
    QString Symbol;       // empty for the portfolio's total
    double Invested = 0;  // value at the start + purchases − sale proceeds in the period
    double Value = 0;     // value at the end of the period
    double Realised = 0;  // first in, first out, for matches dated in the period
    double Dividends = 0; // received in the period
    // Fractions (0.1 is 10 %); empty where no rate or base exists.
    std::optional<double> MoneyWeighted;
    std::optional<double> TimeWeighted;
    std::optional<double> Annualised; // only for periods of 365 days or more
    // True when on some day of the period the security had no price on or
    // before that day and was valued at its cost so far.
    bool ValuedAtCost = false;
};

// The portfolio's value at the end of a counted day, and the net amount put
// in since the day before the period (the start value, purchases less sale
// proceeds).
struct TReturnsPoint
{
    qint64 Day = 0;
    double Value = 0;
    double Invested = 0;
};

struct TReturns
{
    QVector<TReturnFigures> Securities; // each symbol once, in order of first transaction
    TReturnFigures Total;
    // The period's first day (with the value held the day before), each
    // counted day, and the period's last day.
    QVector<TReturnsPoint> Chart;
    bool ValuedAtCost = false;    // any security was
};

// The cash flows of one money-weighted computation: amount and years from
// the period's first day (days / 365).
struct TCashFlow
{
    double Amount = 0;
    double Years = 0;
};

// The annual rate r with Σ amount·(1+r)^(−years) = 0, to 1e-10, found in
// (−99.99 %, +10,000 %) by Newton's method kept inside a bracket by bisection.
// Empty when the flows do not change sign or no rate in that range solves
// them. Where several rates solve them, the one nearest 0 is taken.
std::optional<double> SolveMoneyWeightedRate(const QVector<TCashFlow> &flows);

// The figures for the period [from, to] (stored date texts "YYYYMMDD").
TReturns ComputeReturns(const TReturnsInput &input, const QString &from, const QString &to);

// Reads the portfolio's files in the portfolio folder and the price files of
// its symbols (each once, lazily, as ComputeReturns asks).
TReturnsInput ReadReturnsInput(const QString &portfolioFileName);

// The stored date text of the portfolio's first dated transaction; empty
// when it has none.
QString FirstTradeDate(const TReturnsInput &input);

// The periods the window offers, ending today.
enum class TReturnsPreset { ThisYear, Last12Months, ThreeYears, SinceFirstTrade };
QStringList ReturnsPresetNames(); // "This Year", "Last 12 Months", "3 Years", "Since First Trade"
// From and to as calendar days; "since the first trade" starts today when
// there is no dated trade (`firstTrade` is a stored date text or empty).
std::pair<QDate, QDate> ReturnsPresetPeriod(TReturnsPreset preset, const QDate &today, const QString &firstTrade);

// The grid of the window, of the clipboard and of the printed report: a row
// per security, then the total ("Total"). Money in the desktop's currency
// format, rates as percentages with 2 decimals, "N/A" where there is none.
QStringList ReturnsHeaders();
struct TReturnsCell
{
    QString Text;
    bool Negative = false; // shown in red
};
QVector<TReturnsCell> ReturnsRowCells(const TReturnFigures &figures);
// The grid's rows: each security, then the total.
QList<QVector<TReturnsCell>> ReturnsRows(const TReturns &returns);
// Tab-separated lines (CR LF), headers first, for pasting into a spreadsheet.
QString ReturnsPlainText(const TReturns &returns);
// The same as an HTML table, negatives in red.
QString ReturnsHtml(const TReturns &returns);
