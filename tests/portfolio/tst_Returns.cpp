// Money-weighted and time-weighted returns over a period: worked cases with
// the figures derived by hand (or by an independent formula in the test),
// the rate solver against a bisection of its own, and one read of real files.

#include "PortfolioTestData.h"

#include "portfolio/Returns.h"

#include <QDate>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

// Registers TCashFlow with Qt's meta-type system so that QVector<TCashFlow> can be a column of the
// data-driven solver test and be read back with QFETCH.
Q_DECLARE_METATYPE(TCashFlow)

namespace {

using TCloses = QList<std::pair<const char *, double>>;

// Builds the input for one computation in memory. Trades and dividends are TTransRecord values
// made by Trade, and closes are kept per symbol; compute wraps them in a TReturnsInput. Each
// builder call returns the book, so calls can be chained.
struct TBook
{
    // Dividends use the same record type as trades, with zero shares and the cash amount in the
    // price slot.
    QVector<TTransRecord> trades, dividends;
    // Closes are keyed by symbol, with Days holding Julian day numbers that run parallel to
    // Closes.
    QHash<QString, TReturnsPrices> prices;

    TBook &buy(const char *symbol, const char *date, double shares, double price, double fee = 0)
    {
        trades.append(Trade(symbol, date, shares, price, fee));
        return *this;
    }
    TBook &sell(const char *symbol, const char *date, double shares, double price, double fee = 0)
    {
        // A sale is the same record as a buy with the share count negated;
        // onlySalesMakeAShortPosition depends on this sign.
        trades.append(Trade(symbol, date, -shares, price, fee));
        return *this;
    }
    TBook &dividend(const char *symbol, const char *date, double amount)
    {
        // The dividend's cash goes in the price argument, with zero shares and no fee.
        dividends.append(Trade(symbol, date, 0, amount, 0));
        return *this;
    }
    TBook &closes(const QString &symbol, const TCloses &list)
    {
        // operator[] creates an empty entry on first use, so a second call for the same symbol
        // appends to the first rather than replacing it.
        TReturnsPrices &p = prices[symbol];
        for (const auto &[date, close] : list) {
            p.Days.append(QDate::fromString(QString::fromLatin1(date), QStringLiteral("yyyyMMdd")).toJulianDay());
            // Appended pairwise, so Days[i] stays matched with Closes[i].
            p.Closes.append(close);
        }
        return *this;
    }
    TReturns compute(const char *from, const char *to) const
    {
        TReturnsInput input;
        input.Transactions = trades;
        input.Dividends = dividends;
        // The lambda captures its own copy of the table, so the price source does not depend on
        // this book still existing. A symbol with no entry yields a default-constructed
        // TReturnsPrices from QHash::value.
        const auto table = prices;
        input.Prices = [table](const QString &symbol) { return table.value(symbol); };
        return ComputeReturns(input, QString::fromLatin1(from), QString::fromLatin1(to));
    }
};

// Year fraction as calendar days over 365; for example, 182 days gives about 0.4986 years.
double years(const char *from, const char *day)
{
    const QDate a = QDate::fromString(QString::fromLatin1(from), QStringLiteral("yyyyMMdd"));
    const QDate b = QDate::fromString(QString::fromLatin1(day), QStringLiteral("yyyyMMdd"));
    return double(a.daysTo(b)) / 365.0;
}

// An independent solver: plain bisection on Σ a·(1+r)^(−t) between two rates
// where it changes sign.
double bisect(const QVector<TCashFlow> &flows, double low, double high)
{
    // f(r) is the net present value of the flows at rate r.
    auto f = [&](double r) {
        double sum = 0;
        for (const TCashFlow &c : flows)
            sum += c.Amount / std::pow(1 + r, c.Years);
        return sum;
    };
    double fl = f(low);
    // Three hundred halvings shrink any finite starting interval far below double precision, so
    // the loop count ends the search instead of a tolerance.
    for (int i = 0; i < 300; ++i) {
        const double mid = (low + high) / 2;
        const double fm = f(mid);
        // Keeps whichever half still straddles the sign change. If f(low) and f(high) share a
        // sign, low walks up to high and the result is just an endpoint, so callers must pass a
        // bracketing pair.
        if ((fm < 0) == (fl < 0))
            low = mid, fl = fm;
        else
            high = mid;
    }
    return (low + high) / 2;
}

// A failed check returns only from this helper and records the failure; the calling test then
// carries on. The value is dereferenced only after has_value has been verified, and the message
// prints both numbers to 15 significant digits.
void near(const std::optional<double> &actual, double expected, double tolerance = 1e-9)
{
    QVERIFY2(actual.has_value(), "no rate where one was expected");
    QVERIFY2(std::fabs(*actual - expected) < tolerance,
             qPrintable(QStringLiteral("%1 instead of %2").arg(*actual, 0, 'g', 15).arg(expected, 0, 'g', 15)));
}

} // namespace

class TestReturns : public QObject
{
    Q_OBJECT

private slots:
    // 100 shares at 10 cost 1000 and close at 11 a whole year later, giving 1100. The middle close
    // of 9 does not change the time-weighted figure, because 0.9 × 11/9 = 1.1 and no cash moves in
    // between, so all three rates are 10 %.
    void oneBuyHeldAYearAtTenPercentGivesTenPercentBothWays()
    {
        TBook book;
        book.buy("ACME", "20230102", 100, 10).closes("ACME", {{"20230102", 10}, {"20230601", 9}, {"20240102", 11}});
        const TReturns r = book.compute("20230102", "20240102");
        QCOMPARE(r.Securities.size(), 1);
        // With a single holding, the security row and the total must carry identical figures.
        for (const TReturnFigures &f : {r.Securities[0], r.Total}) {
            near(f.MoneyWeighted, 0.10);
            near(f.TimeWeighted, 0.10);
            near(f.Annualised, 0.10);
            QCOMPARE(f.Value, 1100.0);
            QCOMPARE(f.Invested, 1000.0);
            QVERIFY(!f.ValuedAtCost);
        }
        QCOMPARE(r.Total.Symbol, QString());
        QCOMPARE(r.Securities[0].Symbol, QStringLiteral("ACME"));
        // The chart starts on the period's first day with the value held the
        // day before, then every counted day.
        QCOMPARE(r.Chart.size(), 4);
        // The first two points share a day: the opening value (0, since nothing was held before)
        // and the first counted day. Together with the two later closes this makes four points.
        QCOMPARE(r.Chart[0].Day, r.Chart[1].Day);
        QCOMPARE(r.Chart.first().Value, 0.0);
        QCOMPARE(r.Chart.last().Value, 1100.0);
        QCOMPARE(r.Chart.last().Invested, 1000.0);
    }

    void aSecondBuyAtAHigherPriceWeighsTheMoneyMore()
    {
        // +20 % on 100 shares in the first half, then +10 % on 200.
        TBook book;
        book.buy("ACME", "20230102", 100, 10)
            .buy("ACME", "20230703", 100, 12)
            .closes("ACME", {{"20230102", 10}, {"20230703", 12}, {"20240102", 13.2}});
        const TReturns r = book.compute("20230102", "20240102");
        // The time-weighted rate is 1.2 × 1.1 − 1 = 0.32.
        near(r.Total.TimeWeighted, 1.2 * 1.1 - 1);
        // The flows are −1000 at the start, −1200 at mid-year, and 200 × 13.2 = 2640 at the end.
        // NPV is positive at −0.5 and about −528 at 1, so that pair brackets the root.
        const QVector<TCashFlow> flows{{-1000, 0}, {-1200, years("20230102", "20230703")}, {2640, 1}};
        const double expected = bisect(flows, -0.5, 1);
        near(r.Total.MoneyWeighted, expected, 1e-9);
        // More money was held in the weaker half, so the money-weighted rate comes out below the
        // time-weighted one.
        QVERIFY(*r.Total.MoneyWeighted < *r.Total.TimeWeighted);
        QCOMPARE(r.Total.Invested, 2200.0);
        QCOMPARE(r.Total.Value, 2640.0);
    }

    void aSaleAndARebuyInsideThePeriod()
    {
        TBook book;
        book.buy("ACME", "20230102", 100, 10)
            .sell("ACME", "20230403", 100, 12)
            .buy("ACME", "20230703", 100, 11)
            .closes("ACME", {{"20230102", 10}, {"20230403", 12}, {"20230703", 11}, {"20240102", 12.1}});
        const TReturns r = book.compute("20230102", "20240102");
        // 1.2 up to the sale; nothing held until the re-buy; then 1.1.
        near(r.Total.TimeWeighted, 1.2 * 1.1 - 1);
        // Sale proceeds of 100 × 12 = 1200 less the cost of 1000.
        QCOMPARE(r.Total.Realised, 200.0);
        QCOMPARE(r.Total.Invested, 1000.0 - 1200.0 + 1100.0);
        // The period ends worth 100 × 12.1 = 1210.
        const QVector<TCashFlow> flows{
            {-1000, 0}, {1200, years("20230102", "20230403")}, {-1100, years("20230102", "20230703")}, {1210, 1}};
        near(r.Total.MoneyWeighted, bisect(flows, -0.5, 2));
    }

    void dividendsAndFeesCountOnce()
    {
        TBook book;
        book.buy("ACME", "20230102", 100, 10, 10)
            .dividend("ACME", "20230703", 50)
            .closes("ACME", {{"20230102", 10}, {"20230703", 10}, {"20240102", 10}});
        const TReturns r = book.compute("20230102", "20240102");
        // The buy's day has no earlier value: its fee is in the money-weighted
        // figure only. The dividend adds 5 % on its day.
        near(r.Total.TimeWeighted, 0.05);
        QCOMPARE(r.Total.Dividends, 50.0);
        QCOMPARE(r.Securities[0].Dividends, 50.0);
        // The cost of 1000 plus the fee of 10.
        QCOMPARE(r.Total.Invested, 1010.0);
        // Prices stay flat, so only the fee and the dividend move this rate.
        const QVector<TCashFlow> flows{{-1010, 0}, {50, years("20230102", "20230703")}, {1000, 1}};
        near(r.Total.MoneyWeighted, bisect(flows, -0.5, 1));
        // A dividend outside the period counts nothing.
        const TReturns later = book.compute("20230801", "20240102");
        QCOMPARE(later.Total.Dividends, 0.0);
        // A rate is still produced here, and it is zero: the price is flat and there is no
        // dividend inside the later period.
        near(later.Total.TimeWeighted, 0.0);
    }

    void aPeriodStartingAfterTheFirstTradeStartsWithTheValueHeld()
    {
        TBook book;
        book.buy("ACME", "20220103", 100, 8).closes("ACME", {{"20220103", 8}, {"20221230", 10}, {"20240102", 11}});
        const TReturns r = book.compute("20230102", "20240102");
        // The last close before the start (10) values the 100 shares at 1000, which counts as
        // invested. Closing at 11 then gives 10 % on both measures.
        near(r.Total.MoneyWeighted, 0.10);
        near(r.Total.TimeWeighted, 0.10);
        QCOMPARE(r.Total.Invested, 1000.0);
        QCOMPARE(r.Chart.first().Value, 1000.0);
        QCOMPARE(r.Total.Realised, 0.0);
    }

    void aSecurityWithoutPricesIsValuedAtItsCost()
    {
        TBook book;
        book.buy("NOPX", "20230102", 100, 10).buy("ACME", "20230102", 10, 10);
        book.closes("ACME", {{"20230102", 10}, {"20240102", 11}});
        // A price after the period's end is never used.
        book.closes("NOPX", {{"20240201", 50}});
        const TReturns r = book.compute("20230102", "20240102");
        // The test expects NOPX first, in the order the trades were entered.
        QCOMPARE(r.Securities[0].Symbol, QStringLiteral("NOPX"));
        // The total is flagged ValuedAtCost when any one security is.
        QVERIFY(r.Securities[0].ValuedAtCost && !r.Securities[1].ValuedAtCost && r.ValuedAtCost);
        QCOMPARE(r.Securities[0].Value, 1000.0);
        // A value equal to cost gives a zero money-weighted rate.
        near(r.Securities[0].MoneyWeighted, 0.0);
        QVERIFY(!r.Securities[0].TimeWeighted); // no day with an earlier value
        // The total is 1000 at cost plus 10 × 11 for ACME.
        QCOMPARE(r.Total.Value, 1110.0);
    }

    void onlySalesMakeAShortPosition()
    {
        TBook book;
        book.sell("ACME", "20230102", 100, 10).closes("ACME", {{"20230102", 10}, {"20240102", 8}});
        const TReturns r = book.compute("20230102", "20240102");
        // Selling 100 with nothing held leaves −100 shares, worth −800 at 8.
        QCOMPARE(r.Total.Value, -800.0);
        // Flows of +1000 at the start and −800 after a year give 1000 − 800/(1+r) = 0, so r =
        // −0.2. The value also moves from −1000 to −800, a ratio of 0.8.
        near(r.Total.MoneyWeighted, -0.20);
        near(r.Total.TimeWeighted, -0.20);
    }

    void anEmptyPortfolioHasNoFigures()
    {
        for (const char *from : {"20230102", "garbage"}) {
            // An empty book and an unparsable start date must both produce no rates and zero
            // amounts.
            const TReturns r = TBook{}.compute(from, "20240102");
            QVERIFY(r.Securities.isEmpty());
            QVERIFY(!r.Total.MoneyWeighted && !r.Total.TimeWeighted && !r.Total.Annualised);
            QCOMPARE(r.Total.Value, 0.0);
            QCOMPARE(r.Total.Invested, 0.0);
        }
        // Held, but the period is shorter than a year: no annual figure.
        TBook book;
        book.buy("ACME", "20230102", 1, 10).closes("ACME", {{"20230102", 10}, {"20230601", 11}});
        const TReturns r = book.compute("20230102", "20230601");
        QVERIFY(r.Total.TimeWeighted && !r.Total.Annualised);
    }

    void interleavedSymbolsAndDamagedRecordsAreCountedOnce()
    {
        TBook book;
        // Symbols that share a prefix, with their trades interleaved by date.
        book.buy("A", "20230102", 10, 10).buy("A20", "20230102", 10, 20).buy("A", "20230103", 10, 10);
        book.trades.append(Trade("A", "20230104", std::nan(""), 10, 0));
        book.trades.append(Trade("A20", "20230104", 5, std::numeric_limits<double>::infinity(), 0));
        book.dividends.append(Trade("A", "20230105", 0, std::nan(""), 0));
        book.closes("A", {{"20230103", 10}}).closes("A20", {{"20230103", 20}});
        // The damaged records, with NaN shares, an infinite price and a NaN dividend, must add
        // nothing. That leaves A with 20 × 10 = 200 and A20 with 10 × 20 = 200, against an
        // invested 100 + 200 + 100 = 400.
        const TReturns r = book.compute("20230101", "20230110");
        QCOMPARE(r.Securities.size(), 2);
        QCOMPARE(r.Securities[0].Symbol, QStringLiteral("A"));
        QCOMPARE(r.Securities[0].Value, 200.0);
        QCOMPARE(r.Securities[1].Value, 200.0);
        QCOMPARE(r.Total.Invested, 400.0);
        QCOMPARE(r.Total.Dividends, 0.0);
    }

    void theSolverFindsNoRateWithoutASignChangeOrOutsideItsRange_data()
    {
        QTest::addColumn<QVector<TCashFlow>>("flows");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<double>("rate");
        QTest::newRow("all costs") << QVector<TCashFlow>{{-100, 0}, {-5, 1}} << false << 0.0;
        QTest::newRow("all gains") << QVector<TCashFlow>{{100, 0}, {5, 1}} << false << 0.0;
        QTest::newRow("nothing") << QVector<TCashFlow>{} << false << 0.0;
        // −100x² + 230x − 132 = 0 has x = 1.1 and x = 1.2: the rate nearer 0.
        QTest::newRow("two sign changes") << QVector<TCashFlow>{{-100, 0}, {230, 1}, {-132, 2}} << true << 0.10;
        // −100 + 0.02/(1+r) = 0 gives 1+r = 0.0002, so r = −0.9998.
        QTest::newRow("near -100 %") << QVector<TCashFlow>{{-100, 0}, {0.02, 1}} << true << -0.9998;
        // The root is 1+r = 0.005/100, so r = −0.99995, below the −99.99 % limit.
        QTest::newRow("below -99.99 %") << QVector<TCashFlow>{{-100, 0}, {0.005, 1}} << false << 0.0;
        // 200/(1+r) = 1 gives r = 199, or 19,900 %.
        QTest::newRow("above 10,000 %") << QVector<TCashFlow>{{-1, 0}, {200, 1}} << false << 0.0;
        // With both flows at time zero, the NPV is 10 at every rate, so no root exists.
        QTest::newRow("all on one day") << QVector<TCashFlow>{{-100, 0}, {110, 0}} << false << 0.0;
        // The NPV is exactly zero at r = 0.
        QTest::newRow("break-even") << QVector<TCashFlow>{{-100, 0}, {100, 3}} << true << 0.0;
    }

    void theSolverFindsNoRateWithoutASignChangeOrOutsideItsRange()
    {
        QFETCH(QVector<TCashFlow>, flows);
        QFETCH(bool, solved);
        QFETCH(double, rate);
        const std::optional<double> r = SolveMoneyWeightedRate(flows);
        QCOMPARE(r.has_value(), solved);
        if (solved)
            near(r, rate, 1e-10);
    }

    void theSolverAgreesWithBisectionOnRandomFlows()
    {
        // A fixed seed makes the hundred sets the same on every run.
        QRandomGenerator random(20261213);
        for (int set = 0; set < 100; ++set) {
            // Flows made to be worth nothing at a known rate.
            const double known = -0.6 + 3.0 * random.generateDouble();
            QVector<TCashFlow> flows;
            double worth = 0;
            const int count = 1 + int(random.bounded(12));
            for (int i = 0; i < count; ++i) {
                // Every amount is positive (1 to 1000) and every time is positive (0.01 to 20.01
                // years).
                const TCashFlow f{1 + 999 * random.generateDouble(), 0.01 + 20 * random.generateDouble()};
                worth += f.Amount / std::pow(1 + known, f.Years);
                flows.append(f);
            }
            // A single outflow at time zero equal to their value at the known rate makes the NPV
            // zero there. With only positive flows later, the NPV falls strictly as r rises, so
            // that root is the only one. The range −0.9999..100 then brackets it for bisect.
            flows.prepend({-worth, 0});
            const std::optional<double> r = SolveMoneyWeightedRate(flows);
            QVERIFY(r);
            const double independent = bisect(flows, -0.9999, 100);
            QVERIFY2(std::fabs(*r - independent) < 1e-8, qPrintable(QString::number(set)));
            QVERIFY2(std::fabs(*r - known) < 1e-8, qPrintable(QString::number(set)));
        }
    }

    void theGridShowsMoneyRatesAndNotAvailable()
    {
        TBook book;
        book.sell("ACME", "20230102", 100, 10).closes("ACME", {{"20230102", 10}, {"20240102", 8}});
        book.buy("NOPX", "20230102", 1, 5);
        const TReturns r = book.compute("20230102", "20240102");
        QStringList texts;
        QList<bool> red;
        for (const TReturnsCell &c : ReturnsRowCells(r.Securities[0])) {
            texts << c.Text;
            red << c.Negative;
        }
        // Currency cells show negatives in parentheses; the symbol cell is never red.
        QCOMPARE(texts, (QStringList{"ACME", "($1,000.00)", "($800.00)", "$0.00", "$0.00", "-20.00%", "-20.00%",
                                     "-20.00%"}));
        QCOMPARE(red, (QList<bool>{false, true, true, false, false, true, true, true}));
        // NOPX has no time-weighted rate, so that cell shows N/A.
        QCOMPARE(ReturnsRowCells(r.Securities[1])[6].Text, QStringLiteral("N/A"));
        // A loss too small to show is not shown red.
        TReturnFigures tiny;
        tiny.Symbol = QStringLiteral("T");
        tiny.Realised = -0.001;
        tiny.TimeWeighted = -0.0000001;
        tiny.MoneyWeighted = -0.0001;
        const QVector<TReturnsCell> tinyCells = ReturnsRowCells(tiny);
        // Realised −0.001 rounds to $0.00, and −0.0000001 rounds to −0.00 %, so neither is red.
        QVERIFY(!tinyCells[3].Negative);
        QVERIFY(!tinyCells[6].Negative);
        QVERIFY(tinyCells[5].Negative); // -0.01% shows
        QCOMPARE(tinyCells[5].Text, QStringLiteral("-0.01%"));
        QCOMPARE(ReturnsRowCells(r.Total)[0].Text, QStringLiteral("Total"));
        const QStringList lines = ReturnsPlainText(r).split(QStringLiteral("\r\n"));
        // The trailing CRLF leaves an empty fifth element after the split.
        QCOMPARE(lines.size(), 5); // headers, two securities, total, and the end of the last line
        QCOMPARE(lines[0], ReturnsHeaders().join(QLatin1Char('\t')));
        QVERIFY(lines[1].startsWith(QStringLiteral("ACME\t($1,000.00)\t")));
        const QString html = ReturnsHtml(r);
        QVERIFY(html.contains(QStringLiteral("<th>Money-Weighted</th>")));
        QVERIFY(html.contains(QStringLiteral("style=\"color:red\">-20.00%</td>")));
    }

    void presetsEndToday()
    {
        const QDate today(2026, 12, 13);
        using P = TReturnsPreset;
        QCOMPARE(ReturnsPresetPeriod(P::ThisYear, today, {}), std::pair(QDate(2026, 1, 1), today));
        QCOMPARE(ReturnsPresetPeriod(P::Last12Months, today, {}), std::pair(QDate(2025, 12, 13), today));
        // Three years back from a leap day lands on the last day of February, since that year has
        // no 29th.
        QCOMPARE(ReturnsPresetPeriod(P::ThreeYears, QDate(2024, 2, 29), {}),
                 std::pair(QDate(2021, 2, 28), QDate(2024, 2, 29)));
        QCOMPARE(ReturnsPresetPeriod(P::SinceFirstTrade, today, "20010105"), std::pair(QDate(2001, 1, 5), today));
        // With no first trade, or one after today, the period collapses to today alone.
        QCOMPARE(ReturnsPresetPeriod(P::SinceFirstTrade, today, {}), std::pair(today, today));
        QCOMPARE(ReturnsPresetPeriod(P::SinceFirstTrade, today, "20991231"), std::pair(today, today));
        QCOMPARE(ReturnsPresetNames().size(), 4);
    }

    void filesAreReadOnceEach()
    {
        TTestEnv env;
        MakeFolders(env);
        AddTrade(TransactionFilePath("P"), Trade("ACME", "20230102", 100, 10, 0));
        // The symbol's path escapes the data folder.
        AddTrade(TransactionFilePath("P"), Trade("../x", "20230102", 100, 10, 0));
        AddTrade(DividendFilePath("P"), Trade("ACME", "20230703", 0, 50, 0));
        AddPrice("ACME", "20230102", 10);
        AddPrice("ACME", "20240102", 10);
        // A price file the unsafe symbol would name, outside the data folder.
        AddPrice("../x", "20230102", 99);
        QVERIFY(QFile::exists(env.path("x.stk")));
        const TReturnsInput input = ReadReturnsInput("P");
        QCOMPARE(FirstTradeDate(input), QStringLiteral("20230102"));
        // Guards against an input with no price source.
        const TReturns r = input.Prices ? ComputeReturns(input, "20230102", "20240102") : TReturns{};
        QCOMPARE(r.Securities.size(), 2);
        QCOMPARE(r.Securities[0].Symbol, QStringLiteral("../x"));
        QVERIFY(r.Securities[0].ValuedAtCost); // never opens a file outside the data folder
        QCOMPARE(r.Securities[0].Value, 1000.0);
        QVERIFY(!r.Securities[1].ValuedAtCost);
        QCOMPARE(r.Securities[1].Value, 1000.0);
        QCOMPARE(r.Total.Dividends, 50.0);
        // The dividend of 50 on a holding worth 1000, with prices flat.
        near(r.Securities[1].TimeWeighted, 0.05); // the dividend's day
        QVERIFY(input.Unreadable->isEmpty());
        // Kept: a file removed after the first computation is not read again.
        QVERIFY(QFile::remove(PriceFilePath("ACME")));
        const TReturns again = ComputeReturns(input, "20230102", "20240102");
        QCOMPARE(again.Securities[1].Value, 1000.0);
        QVERIFY(!again.Securities[1].ValuedAtCost);
        // A portfolio name that climbs out of the data folder yields no transactions.
        QVERIFY(ReadReturnsInput("../P").Transactions.isEmpty());
    }
};

QTEST_MAIN(TestReturns)
#include "tst_Returns.moc"
