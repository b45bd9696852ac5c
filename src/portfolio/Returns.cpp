#include "portfolio/Returns.h"

#include "frame/NumberFormat.h"
#include "frame/StdUnitFiles.h"
#include "portfolio/PortGraph.h"
#include "records/Database.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kDaysPerYear = 365.0;
// The rate is looked for in (−99.99 %, +10,000 %), as 1 + rate.
constexpr double kLowestGrowth = 1e-4;
constexpr double kHighestGrowth = 101.0;

// The day number (as QDate::toJulianDay) of a stored date text, or −1 when
// it is not a real day (such records take part in nothing). Worked out
// without a QDate: it runs once for every price record read.
qint64 dayOf(const char *text, qsizetype size)
{
    if (size != 8)
        return -1;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        v[i] = text[i] - '0';
    }
    const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int month = v[4] * 10 + v[5];
    const int day = v[6] * 10 + v[7];
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] + (month == 2 && leap))
        return -1;
    // The Julian day number of a Gregorian date.
    const qint64 a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const qint64 m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

qint64 dayOf(const QByteArray &text)
{
    return dayOf(text.constData(), text.size());
}

bool usable(const TTransRecord &rec)
{
    return std::isfinite(rec.Shares) && std::isfinite(rec.Price) && std::isfinite(rec.Fee);
}

// The money a trade moves, as the investor sees it: a purchase costs shares ×
// price + fee, a sale brings |shares| × price − fee.
double tradeFlow(const TTransRecord &rec)
{
    if (rec.Shares > 0)
        return -(rec.Shares * rec.Price + rec.Fee);
    return std::fabs(rec.Shares) * rec.Price - rec.Fee;
}

struct TDated
{
    qint64 Day = 0;
    double Shares = 0; // trades only
    double Flow = 0;   // the trade's money, or the dividend
};

// One security during the computation.
struct TSecurity
{
    QByteArray Key;
    QVector<const TTransRecord *> Records; // its usable trades, file order (for the matching)
    QVector<TDated> Trades;                // by day
    QVector<TDated> Dividends;             // by day
    TReturnsPrices Prices;

    // State at the end of the last day applied.
    double Shares = 0;
    double Close = 0;
    bool HasClose = false;
    double Cost = 0; // the money put in by its trades so far, less what they brought

    qsizetype NextTrade = 0, NextDividend = 0, NextPrice = 0;

    double value(bool *atCost) const
    {
        if (Shares == 0)
            return 0;
        if (HasClose)
            return Shares * Close;
        if (atCost)
            *atCost = true;
        return Cost;
    }

    qint64 nextDay(qint64 last) const
    {
        qint64 day = last + 1;
        bool any = false;
        auto consider = [&](qint64 d) {
            if (!any || d < day)
                day = d;
            any = true;
        };
        if (NextTrade < Trades.size())
            consider(Trades[NextTrade].Day);
        if (NextDividend < Dividends.size())
            consider(Dividends[NextDividend].Day);
        // Prices matter only while something is held; the close a later
        // trade needs is caught up when its day comes.
        if (Shares != 0 && NextPrice < Prices.Days.size())
            consider(Prices.Days[NextPrice]);
        return any && day <= last ? day : -1;
    }
};

// Chains day returns: (value at the day's end + the day's flows) / value at
// the previous counted day's end; a day whose previous value is 0 has no return.
struct TChain
{
    double Factor = 1;
    bool Any = false;
    void add(double previous, double now, double flows)
    {
        if (previous == 0)
            return;
        const double r = (now + flows) / previous;
        if (!std::isfinite(r))
            return;
        Factor *= r;
        Any = true;
    }
};

struct TAccount
{
    QVector<TCashFlow> Flows;
    TChain Chain;
    double Invested = 0;
    double Dividends = 0;
    bool AtCost = false;
};

void finish(TReturnFigures &out, const TAccount &account, qint64 periodDays)
{
    out.Invested = account.Invested;
    out.Dividends = account.Dividends;
    out.ValuedAtCost = account.AtCost;
    out.MoneyWeighted = SolveMoneyWeightedRate(account.Flows);
    if (account.Chain.Any) {
        out.TimeWeighted = account.Chain.Factor - 1;
        if (periodDays >= 365 && account.Chain.Factor > 0)
            out.Annualised = std::pow(account.Chain.Factor, kDaysPerYear / double(periodDays)) - 1;
    }
}

} // namespace

std::optional<double> SolveMoneyWeightedRate(const QVector<TCashFlow> &flows)
{
    bool gains = false, costs = false;
    double last = 0;
    for (const TCashFlow &f : flows) {
        if (!std::isfinite(f.Amount) || !std::isfinite(f.Years))
            return std::nullopt;
        gains |= f.Amount > 0;
        costs |= f.Amount < 0;
        last = std::max(last, f.Years);
    }
    if (!gains || !costs)
        return std::nullopt;

    // Σ a·x^(last − t) has the roots of Σ a·x^(−t) for x = 1 + r > 0 and
    // stays finite over the whole range (no negative powers of a small x).
    auto g = [&](double x, double *slope) {
        double sum = 0, d = 0;
        for (const TCashFlow &f : flows) {
            const double e = last - f.Years;
            const double p = std::pow(x, e);
            sum += f.Amount * p;
            if (slope && e != 0)
                d += f.Amount * e * p / x;
        }
        if (slope)
            *slope = d;
        return sum;
    };

    // The bracket nearest a rate of 0: step outward from x = 1 on both sides
    // at once, about 2 % at a time, until the sign changes.
    const double step = std::exp(0.02);
    double a = 1, b = 1, ga = g(1, nullptr);
    if (ga == 0)
        return 0.0;
    double up = 1, gUp = ga, down = 1, gDown = ga;
    bool found = false;
    while (!found && (up < kHighestGrowth || down > kLowestGrowth)) {
        if (up < kHighestGrowth) {
            const double next = std::min(up * step, kHighestGrowth);
            const double gNext = g(next, nullptr);
            if (next < kHighestGrowth && gNext == 0)
                return next - 1;
            if (gNext != 0 && (gNext < 0) != (gUp < 0)) {
                a = up, ga = gUp, b = next;
                found = true;
            }
            up = next, gUp = gNext;
        }
        if (!found && down > kLowestGrowth) {
            const double next = std::max(down / step, kLowestGrowth);
            const double gNext = g(next, nullptr);
            if (next > kLowestGrowth && gNext == 0)
                return next - 1;
            if (gNext != 0 && (gNext < 0) != (gDown < 0)) {
                a = next, ga = gNext, b = down;
                found = true;
            }
            down = next, gDown = gNext;
        }
    }
    if (!found)
        return std::nullopt;

    // Newton's method, falling back to halving wherever a step would leave
    // the bracket, which shrinks every round.
    double x = (a + b) / 2;
    for (int round = 0; round < 300; ++round) {
        double slope = 0;
        const double gx = g(x, &slope);
        if (gx == 0)
            break;
        if ((gx < 0) == (ga < 0))
            a = x, ga = gx;
        else
            b = x;
        double next = slope != 0 ? x - gx / slope : a;
        if (!(next > a && next < b))
            next = (a + b) / 2;
        const bool settled = std::fabs(next - x) < 1e-13 || b - a < 1e-13;
        x = next;
        if (settled)
            break;
    }
    if (!(x > kLowestGrowth && x < kHighestGrowth))
        return std::nullopt;
    return x - 1;
}

TReturns ComputeReturns(const TReturnsInput &input, const QString &from, const QString &to)
{
    TReturns out;
    const QByteArray fromText = from.toLatin1(), toText = to.toLatin1();
    const qint64 first = dayOf(fromText), last = dayOf(toText);

    // Each symbol once, in order of its first transaction, however the file's
    // key order interleaves symbols such as A and A20.
    QVector<TSecurity> securities;
    QHash<QByteArray, int> indexOf;
    for (const TTransRecord &rec : input.Transactions) {
        const QByteArray key = rec.Symbol.bytes();
        auto it = indexOf.constFind(key);
        if (it == indexOf.constEnd()) {
            it = indexOf.insert(key, int(securities.size()));
            securities.append(TSecurity{});
            securities.back().Key = key;
        }
        if (!usable(rec))
            continue;
        TSecurity &s = securities[*it];
        s.Records.append(&rec);
        const qint64 day = dayOf(rec.Date.bytes());
        if (day >= 0)
            s.Trades.append({day, rec.Shares, tradeFlow(rec)});
    }
    for (const TTransRecord &rec : input.Dividends) {
        const auto it = indexOf.constFind(rec.Symbol.bytes());
        const qint64 day = dayOf(rec.Date.bytes());
        if (it == indexOf.constEnd() || day < 0 || !std::isfinite(rec.Price))
            continue;
        securities[*it].Dividends.append({day, 0, rec.Price});
    }

    const bool period = first >= 0 && last >= first;
    const qint64 periodDays = period ? last - first : 0;
    QVector<TAccount> accounts(securities.size());
    TAccount total;
    double totalValue = 0;

    for (qsizetype i = 0; i < securities.size(); ++i) {
        TSecurity &s = securities[i];
        const QString symbol = QString::fromLatin1(s.Key);
        auto byDay = [](const TDated &x, const TDated &y) { return x.Day < y.Day; };
        std::stable_sort(s.Trades.begin(), s.Trades.end(), byDay);
        std::stable_sort(s.Dividends.begin(), s.Dividends.end(), byDay);

        // Realised results of the matches dated in the period.
        double realised = 0;
        MatchFirstInFirstOut(s.Records, [&](const QByteArray &date, double result) {
            if (date >= fromText && date <= toText)
                realised += result;
        });
        TReturnFigures figures;
        figures.Symbol = symbol;
        figures.Realised = realised;
        out.Securities.append(figures);
        if (!period)
            continue;

        if (input.Prices)
            s.Prices = input.Prices(symbol);
        // The state at the end of the day before the period.
        while (s.NextTrade < s.Trades.size() && s.Trades[s.NextTrade].Day < first) {
            s.Shares += s.Trades[s.NextTrade].Shares;
            s.Cost -= s.Trades[s.NextTrade].Flow;
            ++s.NextTrade;
        }
        while (s.NextDividend < s.Dividends.size() && s.Dividends[s.NextDividend].Day < first)
            ++s.NextDividend;
        s.NextPrice = std::lower_bound(s.Prices.Days.cbegin(), s.Prices.Days.cend(), first) - s.Prices.Days.cbegin();
        if (s.NextPrice > 0) {
            s.HasClose = true;
            s.Close = s.Prices.Closes[s.NextPrice - 1];
        }
        TAccount &account = accounts[i];
        const double start = s.value(&account.AtCost);
        if (start != 0) {
            account.Flows.append({-start, 0});
            account.Invested = start;
        }
        totalValue += start;
    }

    if (period) {
        // Each security on its own, in day order; what the total needs is
        // gathered per day of the period, so no day is visited twice and no
        // security waits on another.
        const qsizetype dayCount = qsizetype(periodDays) + 1;
        QVector<double> valueChange(dayCount, 0.0), flowsOn(dayCount, 0.0), investedChange(dayCount, 0.0);
        QVector<bool> countedOn(dayCount, false);
        for (qsizetype i = 0; i < securities.size(); ++i) {
            TSecurity &s = securities[i];
            TAccount &account = accounts[i];
            for (qint64 day = s.nextDay(last); day >= 0; day = s.nextDay(last)) {
                const qsizetype at = qsizetype(day - first);
                const double years = double(day - first) / kDaysPerYear;
                const double before = s.value(nullptr);
                const bool heldBefore = s.Shares != 0;
                for (; s.NextPrice < s.Prices.Days.size() && s.Prices.Days[s.NextPrice] < day; ++s.NextPrice) {
                    s.Close = s.Prices.Closes[s.NextPrice];
                    s.HasClose = true;
                }
                double flows = 0;
                bool moved = false;
                for (; s.NextTrade < s.Trades.size() && s.Trades[s.NextTrade].Day == day; ++s.NextTrade) {
                    const TDated &t = s.Trades[s.NextTrade];
                    s.Shares += t.Shares;
                    s.Cost -= t.Flow;
                    flows += t.Flow;
                    account.Invested -= t.Flow;
                    investedChange[at] -= t.Flow;
                    account.Flows.append({t.Flow, years});
                    moved = true;
                }
                for (; s.NextDividend < s.Dividends.size() && s.Dividends[s.NextDividend].Day == day;
                     ++s.NextDividend) {
                    const double amount = s.Dividends[s.NextDividend].Flow;
                    flows += amount;
                    account.Dividends += amount;
                    account.Flows.append({amount, years});
                    moved = true;
                }
                bool priced = false;
                if (s.NextPrice < s.Prices.Days.size() && s.Prices.Days[s.NextPrice] == day) {
                    s.Close = s.Prices.Closes[s.NextPrice++];
                    s.HasClose = true;
                    priced = true;
                }
                const double after = s.value(&account.AtCost);
                if (moved || (priced && (heldBefore || s.Shares != 0))) {
                    account.Chain.add(before, after, flows);
                    countedOn[at] = true;
                }
                valueChange[at] += after - before;
                flowsOn[at] += flows;
            }
        }

        total.Invested = totalValue; // the start value, then purchases less sale proceeds
        if (totalValue != 0)
            total.Flows.append({-totalValue, 0});
        // The chart spans the period: it starts with the value held the day
        // before and ends on the period's last day, held flat from the last
        // counted day.
        out.Chart.append({first, totalValue, total.Invested});
        for (qsizetype at = 0; at < dayCount; ++at) {
            if (!countedOn[at])
                continue;
            const double previous = totalValue;
            totalValue += valueChange[at];
            total.Invested += investedChange[at];
            total.Chain.add(previous, totalValue, flowsOn[at]);
            if (flowsOn[at] != 0)
                total.Flows.append({flowsOn[at], double(at) / kDaysPerYear});
            out.Chart.append({first + at, totalValue, total.Invested});
        }
        if (out.Chart.last().Day != last)
            out.Chart.append({last, totalValue, total.Invested});
    }

    // The end of the period: values held are the closing inflows.
    double endTotal = 0;
    for (qsizetype i = 0; i < securities.size(); ++i) {
        TAccount &account = accounts[i];
        TReturnFigures &figures = out.Securities[i];
        if (period) {
            bool atCost = false;
            figures.Value = securities[i].value(&atCost);
            account.AtCost |= atCost;
            if (figures.Value != 0)
                account.Flows.append({figures.Value, double(periodDays) / kDaysPerYear});
            endTotal += figures.Value;
        }
        finish(figures, account, periodDays);
        out.Total.Realised += figures.Realised;
        total.Dividends += account.Dividends;
        total.AtCost |= account.AtCost;
        out.ValuedAtCost |= account.AtCost;
    }
    if (period) {
        if (endTotal != 0)
            total.Flows.append({endTotal, double(periodDays) / kDaysPerYear});
    }
    const double realised = out.Total.Realised;
    finish(out.Total, total, periodDays);
    out.Total.Realised = realised;
    out.Total.Value = endTotal;
    return out;
}

namespace {

// A price file's closes, oldest first. It is read through the record engine,
// a block at a time, so a file a split or purge left half changed is settled
// first as at any other open. Records whose date is no real day, whose close
// is not finite, or that break the date order are left out.
TReturnsPrices readPrices(const QString &symbol, QStringList *unreadable)
{
    TReturnsPrices prices;
    if (symbol.isEmpty() || !IsSafeFileNamePart(symbol))
        return prices;
    const QString path = PriceFilePath(symbol);
    if (!QFile::exists(path))
        return prices;
    TDataBase file(path, TOpenMode::ReadOnly);
    const int count = file.IsOpen() ? file.LastIndex() + 1 : 0;
    prices.Days.reserve(count);
    prices.Closes.reserve(count);
    const bool read = file.IsOpen() && file.ScanRange(0, file.LastIndex(), [&prices](const TPriceRecord &r) {
        const qint64 day = dayOf(r.Date.Chars, r.Date.length());
        if (day < 0 || !std::isfinite(r.Close) || (!prices.Days.isEmpty() && day <= prices.Days.back()))
            return;
        prices.Days.append(day);
        prices.Closes.append(r.Close);
    });
    if (!read)
        unreadable->append(path);
    return prices;
}

} // namespace

TReturnsInput ReadReturnsInput(const QString &portfolioFileName)
{
    TReturnsInput input;
    if (portfolioFileName.isEmpty() || !IsSafeFileNamePart(portfolioFileName))
        return input;
    input.Transactions = ReadTransRecords(TransactionFilePath(portfolioFileName), input.Unreadable.get());
    input.Dividends = ReadTransRecords(DividendFilePath(portfolioFileName), input.Unreadable.get());
    // Each price file is read at the first computation that asks for it and
    // kept, so a change of period reads nothing again.
    auto cache = std::make_shared<QHash<QString, TReturnsPrices>>();
    auto unreadable = input.Unreadable;
    input.Prices = [cache, unreadable](const QString &symbol) {
        auto it = cache->constFind(symbol);
        if (it == cache->constEnd())
            it = cache->insert(symbol, readPrices(symbol, unreadable.get()));
        return *it;
    };
    return input;
}

QString FirstTradeDate(const TReturnsInput &input)
{
    QByteArray first;
    for (const TTransRecord &rec : input.Transactions) {
        const QByteArray date = rec.Date.bytes();
        if (dayOf(date) >= 0 && (first.isEmpty() || date < first))
            first = date;
    }
    return QString::fromLatin1(first);
}

QStringList ReturnsHeaders()
{
    return {QStringLiteral("Security"),       QStringLiteral("Invested"),      QStringLiteral("Value"),
            QStringLiteral("Realised"),       QStringLiteral("Dividends"),     QStringLiteral("Money-Weighted"),
            QStringLiteral("Time-Weighted"),  QStringLiteral("Annualised")};
}

namespace {

// Red for a figure below zero, unless it shows as zero once rounded: a loss
// of a thousandth of a cent is no loss to the eye.
TReturnsCell cell(const QString &text, double value)
{
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return {text, value < 0 && text.contains(nonZeroDigit)};
}

TReturnsCell money(double value)
{
    if (!std::isfinite(value))
        return {kNotAvailable, false};
    return cell(MoneyText(value), value);
}

TReturnsCell rate(const std::optional<double> &value)
{
    if (!value || !std::isfinite(*value))
        return {kNotAvailable, false};
    return cell(PercentText(*value * 100, 2), *value);
}

} // namespace

QVector<TReturnsCell> ReturnsRowCells(const TReturnFigures &f)
{
    return {TReturnsCell{f.Symbol.isEmpty() ? QStringLiteral("Total") : f.Symbol, false},
            money(f.Invested),
            money(f.Value),
            money(f.Realised),
            money(f.Dividends),
            rate(f.MoneyWeighted),
            rate(f.TimeWeighted),
            rate(f.Annualised)};
}

QList<QVector<TReturnsCell>> ReturnsRows(const TReturns &returns)
{
    QList<QVector<TReturnsCell>> out;
    for (const TReturnFigures &f : returns.Securities)
        out << ReturnsRowCells(f);
    out << ReturnsRowCells(returns.Total);
    return out;
}

QString ReturnsPlainText(const TReturns &returns)
{
    QString text = ReturnsHeaders().join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (const QVector<TReturnsCell> &row : ReturnsRows(returns)) {
        QStringList cells;
        for (const TReturnsCell &c : row)
            cells << c.Text;
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return text;
}

QString ReturnsHtml(const TReturns &returns)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString &h : ReturnsHeaders())
        html += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const QVector<TReturnsCell> &row : ReturnsRows(returns)) {
        html += QStringLiteral("<tr>");
        for (qsizetype i = 0; i < row.size(); ++i) {
            const TReturnsCell &c = row[i];
            html += QStringLiteral("<td align=\"%1\"%2>%3</td>")
                        .arg(i == 0 ? QStringLiteral("left") : QStringLiteral("right"),
                             c.Negative ? QStringLiteral(" style=\"color:red\"") : QString(),
                             c.Text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QStringList ReturnsPresetNames()
{
    return {QStringLiteral("This Year"), QStringLiteral("Last 12 Months"), QStringLiteral("3 Years"),
            QStringLiteral("Since First Trade")};
}

std::pair<QDate, QDate> ReturnsPresetPeriod(TReturnsPreset preset, const QDate &today, const QString &firstTrade)
{
    switch (preset) {
    case TReturnsPreset::ThisYear:
        return {QDate(today.year(), 1, 1), today};
    case TReturnsPreset::Last12Months:
        return {today.addYears(-1), today};
    case TReturnsPreset::ThreeYears:
        return {today.addYears(-3), today};
    case TReturnsPreset::SinceFirstTrade:
        break;
    }
    const qint64 first = dayOf(firstTrade.toLatin1());
    const QDate start = first >= 0 ? QDate::fromJulianDay(first) : today;
    return {std::min(start, today), today};
}
