/*
 * Qt Test cases for the portfolio growth graph. BuildPortGraphTables turns transactions, dividends
 * and a last-close lookup into per-symbol, per-year entries. PortGraphYearlyView and
 * PortGraphYearView turn those tables into bars, a heading and a footer, while BuildPortGraphView
 * goes straight from input to a yearly or summary view. ReadPortGraphInput fills the input from
 * the portfolio and price files. The text and tick helpers format the chart's axis and bar labels.
 * Most cases build input through the helpers below, with 2004 as the current year.
 */
#include "TestEnv.h"

#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "portfolio/PortGraph.h"
#include "records/Database.h"

#include <QtTest>

namespace {

// Positive shares make a purchase and negative shares a sale; the fee defaults to 0.
TTransRecord trans(const char *symbol, const char *date, double shares, double price, double fee = 0)
{
    TTransRecord rec;
    rec.Symbol.setText(QString::fromLatin1(symbol));
    rec.Date.setText(QString::fromLatin1(date));
    rec.Shares = shares;
    rec.Price = price;
    rec.Fee = fee;
    return rec;
}

// A dividend is a record with zero shares and the amount in Price.
TTransRecord dividend(const char *symbol, const char *date, double amount)
{
    return trans(symbol, date, 0, amount);
}

// The current year and today are fixed. LastClose returns the same close for every symbol,
// captured by value so the input can outlive this call.
TPortGraphInput input(QVector<TTransRecord> transactions, bool sellAll = false, bool dividends = false,
                      double close = 0)
{
    TPortGraphInput in;
    in.Transactions = std::move(transactions);
    in.CurrentYear = QStringLiteral("2004");
    in.Today = QStringLiteral("20040615");
    in.SellAll = sellAll;
    in.IncludeDividends = dividends;
    in.LastClose = [close](const QString &) { return close; };
    return in;
}

// Returns a pointer into t, valid while t lives, or null when the symbol or year has no entry.
const TPortGraphYear *yearEntry(const TPortGraphTables &t, const QString &symbol, const QString &year)
{
    for (const TPortGraphSymbol &s : t.Symbols)
        if (s.Symbol == symbol)
            for (const TPortGraphYear &e : s.Years)
                if (e.Year == year)
                    return &e;
    return nullptr;
}

QStringList labels(const TPortGraphView &view)
{
    QStringList out;
    for (const TPortGraphBar &b : view.Bars)
        out << b.Label;
    return out;
}

// Caption passed to every view; the headings embed it after "Data For:" or "Summary:".
const QString kCaption = QStringLiteral("Portfolio Growth");

} // namespace

class TestPortGraph : public QObject
{
    Q_OBJECT

private slots:
    // 100 bought at 10 with a fee of 10 costs 1010; 100 sold at 12 less a fee of 10 brings 1190;
    // 1190 - 1010 = 180 is realised in 2002. Entries run from 2001 to 2004. 2003 has no trades yet
    // shows Sold 1190 and 0 shares, and 2004 a cash flow of 180, so these values carry into later
    // years. Only 2002 realises anything, so it gets the only bar.
    void roundTripIsRealisedInTheYearOfTheSale()
    {
        TTestEnv env;
        const auto in =
            input({trans("IBM", "20010105", 100, 10, 10), trans("IBM", "20020105", -100, 12, 10)});
        const TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(t.FirstYear, QStringLiteral("2001"));
        QCOMPARE(t.Symbols.size(), 1);
        QCOMPARE(t.Symbols[0].Years.size(), 4); // 2001 .. 2004
        QCOMPARE(yearEntry(t, "IBM", "2002")->Realised, 180.0);
        QCOMPARE(yearEntry(t, "IBM", "2001")->Realised, 0.0);
        QCOMPARE(yearEntry(t, "IBM", "2001")->Bought, 1010.0);
        QCOMPARE(yearEntry(t, "IBM", "2003")->Sold, 1190.0);
        QCOMPARE(yearEntry(t, "IBM", "2003")->NetShares, 0.0);
        QCOMPARE(yearEntry(t, "IBM", "2004")->CashFlow, 180.0);

        const TPortGraphView view = PortGraphYearlyView(t, kCaption, false);
        QCOMPARE(view.Heading, QStringLiteral("Yearly Data For: Portfolio Growth"));
        QCOMPARE(view.SecondTitle, QStringLiteral("Dividends Not Included"));
        QCOMPARE(view.Bars.size(), 1);
        QCOMPARE(view.Bars[0].Label, QStringLiteral("2002"));
        QCOMPARE(view.Bars[0].Value, 180.0);
        QCOMPARE(view.Footer, QStringLiteral("Profit: $180.00"));
    }

    // 10 sold short at 20 brings 200 in 2001; buying them back at 15 costs 150 in 2003, so 50 is
    // realised in 2003, not in the year of the sale.
    void shortSaleIsBookedInThePurchaseYear()
    {
        TTestEnv env;
        const auto in = input({trans("X", "20010301", -10, 20), trans("X", "20030301", 10, 15)});
        const TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(yearEntry(t, "X", "2003")->Realised, 50.0);
        QCOMPARE(yearEntry(t, "X", "2001")->Realised, 0.0);
    }

    // 100 bought at 9.9 with a fee of 10 cost 1000. With SellAll they count as sold at the close
    // of 11 in the current year: 1100, so 100 is realised. Without it the open position yields
    // nothing and no bar.
    void heldSharesRealiseOnlyWithSellAll_data()
    {
        QTest::addColumn<bool>("sellAll");
        QTest::addColumn<double>("realised2004");
        QTest::addColumn<double>("sold2004");
        QTest::newRow("off: open position has no result") << false << 0.0 << 0.0;
        QTest::newRow("on: sold at the latest close today") << true << 100.0 << 1100.0;
    }
    void heldSharesRealiseOnlyWithSellAll()
    {
        QFETCH(bool, sellAll);
        QFETCH(double, realised2004);
        QFETCH(double, sold2004);
        TTestEnv env;
        const auto in = input({trans("Q", "20020101", 100, 9.9, 10)}, sellAll, false, 11);
        const TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(yearEntry(t, "Q", "2004")->Realised, realised2004);
        QCOMPARE(yearEntry(t, "Q", "2004")->Sold, sold2004);
        QCOMPARE(yearEntry(t, "Q", "2003")->Sold, 0.0);
        QCOMPARE(PortGraphYearlyView(t, kCaption, false).Bars.size(), sellAll ? 1 : 0);
    }

    // D's dividends of 7 and 3 add to 10 in 2003 only. They make a bar only when dividends are
    // included, in both the yearly and the single-year view.
    void dividendsCountInTheirYearOnly()
    {
        TTestEnv env;
        auto in = input({trans("D", "20020101", 10, 10)});
        in.Dividends = {dividend("D", "20030310", 7), dividend("D", "20030910", 3),
                        dividend("E", "20030910", 50)};
        TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(yearEntry(t, "D", "2003")->Dividends, 10.0);
        QCOMPARE(yearEntry(t, "D", "2002")->Dividends, 0.0);
        QCOMPARE(yearEntry(t, "D", "2004")->Dividends, 0.0);

        const TPortGraphView with = PortGraphYearlyView(t, kCaption, true);
        QCOMPARE(labels(with), QStringList{"2003"});
        QCOMPARE(with.Bars[0].Value, 10.0);
        QCOMPARE(with.SecondTitle, QStringLiteral("Dividends Included"));
        QVERIFY(PortGraphYearlyView(t, kCaption, false).Bars.isEmpty());
        QCOMPARE(PortGraphYearView(t, "2003", kCaption, true).Bars.size(), 1);
        QVERIFY(PortGraphYearView(t, "2003", kCaption, false).Bars.isEmpty());
    }

    // One bar per symbol: 100 shares that cost 1000 are valued at 11 each, or 1100, for a profit
    // of 100 and a return of 100 / 1000 = 10.000%.
    void summaryValuesHeldSharesAtTheLatestClose()
    {
        TTestEnv env;
        const auto in = input({trans("S", "20030505", 100, 9.9, 10)}, true, false, 11);
        const TPortGraphView view = BuildPortGraphView(in, TPortGraphViewKind::Summary, {}, kCaption);
        QCOMPARE(view.Heading, QStringLiteral("Summary: Portfolio Growth"));
        QCOMPARE(view.Bars.size(), 1);
        QCOMPARE(view.Bars[0].Label, QStringLiteral("S"));
        QCOMPARE(view.Bars[0].Value, 100.0);
        QCOMPARE(view.Footer, QStringLiteral("Profit: $100.00    Return: 10.000%"));
    }

    // Dividends of every year join the summary's bars and its sold total.
    void summaryWithDividends_data()
    {
        QTest::addColumn<bool>("included");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("footer");
        QTest::newRow("included") << true << 150.0 << "Profit: $150.00    Return: 15.000%";
        QTest::newRow("left out") << false << 100.0 << "Profit: $100.00    Return: 10.000%";
    }
    void summaryWithDividends()
    {
        QFETCH(bool, included);
        QFETCH(double, bar);
        QFETCH(QString, footer);
        TTestEnv env;
        auto in = input({trans("S", "20030505", 100, 9.9, 10)}, true, included, 11);
        in.Dividends = {dividend("S", "20030910", 20), dividend("S", "20040310", 30)};
        const TPortGraphView view = BuildPortGraphView(in, TPortGraphViewKind::Summary, {}, kCaption);
        QCOMPARE(view.Bars.size(), 1);
        QCOMPARE(view.Bars[0].Value, bar);
        QCOMPARE(view.Footer, footer);
    }

    // With no purchase up to the current year the cost is 0, so the return shows N/A. The 2007
    // purchase falls after 2004 and counts for nothing. A sale of 10 at 5 with no purchase gives a
    // profit of 50 and one bar. A total of 0 is worded as a loss.
    void summaryWithoutPurchasesShowsNotAvailable_data()
    {
        QTest::addColumn<QVector<TTransRecord>>("records");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<int>("bars");
        QTest::newRow("empty portfolio") << QVector<TTransRecord>{} << "Loss: $0.00    Return: N/A" << 0;
        QTest::newRow("only after the current year")
            << QVector<TTransRecord>{trans("F", "20070101", 10, 1)} << "Loss: $0.00    Return: N/A" << 0;
        QTest::newRow("sales only") << QVector<TTransRecord>{trans("G", "20030101", -10, 5)}
                                    << "Profit: $50.00    Return: N/A" << 1;
    }
    void summaryWithoutPurchasesShowsNotAvailable()
    {
        QFETCH(QVector<TTransRecord>, records);
        QFETCH(QString, footer);
        QFETCH(int, bars);
        TTestEnv env;
        const TPortGraphView view =
            BuildPortGraphView(input(records, false, false, 0), TPortGraphViewKind::Summary, {}, kCaption);
        QCOMPARE(view.Footer, footer);
        QCOMPARE(view.Bars.size(), bars);
        // nothing is realised: the yearly view is an empty chart with a loss of 0
        const TPortGraphView yearly =
            BuildPortGraphView(input(records), TPortGraphViewKind::Yearly, {}, kCaption);
        QCOMPARE(yearly.Footer, QStringLiteral("Loss: $0.00"));
        QVERIFY(yearly.Bars.isEmpty());
    }

    // Each year from 1980 to 1991 buys 1 at 1 and sells it at 2, for a profit of 1. 1992 buys and
    // sells at 5, so its zero result gets no bar. The twelve bars come newest first and split into
    // pages of ten, 10 then 2. An empty view still has one page.
    void zeroYearHasNoBarAndPagesHoldTenBars()
    {
        TTestEnv env;
        QVector<TTransRecord> records;
        // 1980 .. 1991: twelve years with a profit of 1 each, 1992 a wash.
        for (int y = 1980; y <= 1991; ++y) {
            // The temporary bytes live until the end of the statement, long enough for trans to
            // copy them into the record.
            const QByteArray date = QByteArray::number(y) + "0101";
            records << trans("P", date.constData(), 1, 1)
                    << trans("P", (QByteArray::number(y) + "0202").constData(), -1, 2);
        }
        records << trans("P", "19920101", 1, 5) << trans("P", "19920202", -1, 5);
        const TPortGraphView view =
            BuildPortGraphView(input(records), TPortGraphViewKind::Yearly, {}, kCaption);
        QCOMPARE(view.Bars.size(), 12);
        QVERIFY(!labels(view).contains("1992"));
        QCOMPARE(view.Bars.first().Label, QStringLiteral("1991")); // newest first
        QCOMPARE(view.pageCount(), 2);
        QCOMPARE(view.page(0).size(), 10);
        QCOMPARE(view.page(1).size(), 2);
        QCOMPARE(view.Footer, QStringLiteral("Profit: $12.00"));
        QCOMPARE(TPortGraphView{}.pageCount(), 1);
    }

    // The fee of 30 on 300 shares is spread over the lot. Each sale of 100 at 11 brings 1100
    // against a cost of 1000 plus 10 of fee, so each realises 90, and the three sales total 270.
    void splitLotCountsItsFeeOnce()
    {
        TTestEnv env;
        // 300 bought with a fee of 30, sold in three parts of 100 without fees.
        const auto in = input({trans("L", "20010101", 300, 10, 30), trans("L", "20020101", -100, 11),
                               trans("L", "20030101", -100, 11), trans("L", "20040101", -100, 11)});
        const TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(yearEntry(t, "L", "2002")->Realised, 90.0);
        QCOMPARE(yearEntry(t, "L", "2003")->Realised, 90.0);
        QCOMPARE(yearEntry(t, "L", "2004")->Realised, 90.0);
        QCOMPARE(PortGraphYearlyView(t, kCaption, false).Footer, QStringLiteral("Profit: $270.00"));
    }

    // "A" and "A20" are interleaved, and each gets one entry. A buys 10 at 1 and sells at 2 for
    // 10; A20 buys 10 at 1 and sells at 3 for 20. The year view lists both, in that order, for a
    // total of 30.
    void interleavedSymbolsAreListedOnceEach()
    {
        TTestEnv env;
        const auto in = input({trans("A", "20010101", 10, 1), trans("A20", "20010102", 10, 1),
                               trans("A", "20010103", -10, 2), trans("A20", "20010104", -10, 3)});
        const TPortGraphTables t = BuildPortGraphTables(in);
        QCOMPARE(t.Symbols.size(), 2);
        QCOMPARE(yearEntry(t, "A", "2001")->Realised, 10.0);
        QCOMPARE(yearEntry(t, "A20", "2001")->Realised, 20.0);
        const TPortGraphView year = PortGraphYearView(t, "2001", kCaption, false);
        QCOMPARE(year.Heading, QStringLiteral("Year 2001 Data For: Portfolio Growth"));
        QCOMPARE(labels(year), (QStringList{"A", "A20"}));
        QCOMPARE(year.Footer, QStringLiteral("Profit: $30.00"));
    }

    // M buys 10 at 5 and sells at 3, realising -20 in 2002; a loss shows in parentheses. The
    // NaN-priced record adds no purchase for N. The undated record, the 2009 sale after the
    // current year and the zero-share record with a fee leave the total at -20.
    void lossesAndBadRecordsDoNotBreakTheBuild()
    {
        TTestEnv env;
        TTransRecord nan = trans("N", "20020101", 10, 1);
        nan.Price = std::numeric_limits<double>::quiet_NaN();
        const auto in = input({trans("M", "20010101", 10, 5), trans("M", "20020101", -10, 3), nan,
                               trans("M", "ab##0101", 5, 1), trans("M", "20090101", -3, 1),
                               trans("Z", "20020101", 0, 1, 2)});
        const TPortGraphTables t = BuildPortGraphTables(in);
        const TPortGraphView view = PortGraphYearlyView(t, kCaption, false);
        QCOMPARE(view.Footer, QStringLiteral("Loss: ($20.00)"));
        QCOMPARE(yearEntry(t, "M", "2002")->Realised, -20.0);
        QCOMPARE(yearEntry(t, "N", "2002")->Bought, 0.0);
    }

    // The transaction file holds the two records' raw bytes back to back, followed by four stray
    // bytes that do not make a whole record and are not read. The price file holds one record with
    // a close of 20.
    void readsTheFilesOnceWithoutCreatingAny()
    {
        TTestEnv env;
        LoadConfig();
        const TFolderPaths folders = GetFolders();
        QDir().mkpath(folders.Portfolio);
        QDir().mkpath(folders.Data);
        QByteArray tra;
        for (const TTransRecord &r :
             {trans("T", "20010105", 100, 10, 10), trans("T", "20020105", -50, 12, 5)})
            tra.append(reinterpret_cast<const char *>(&r), sizeof r);
        tra.append("torn", 4);
        // writeFile takes a path relative to the environment folder, so the full path from
        // TransactionFilePath is made relative first.
        env.writeFile(QDir(env.dir()).relativeFilePath(TransactionFilePath("GROW")), tra);
        TPriceRecord price;
        price.Date.setText("20040101");
        price.Close = 20;
        env.writeFile(QDir(env.dir()).relativeFilePath(PriceFilePath("T")),
                      QByteArray(reinterpret_cast<const char *>(&price), sizeof price));

        // Only the two whole records are read. LastClose gives 20 for T and 0 for a symbol with no
        // price file, and creates neither that file nor a dividend file.
        const TPortGraphInput in = ReadPortGraphInput("GROW", QDate(2004, 6, 15), true, true);
        QCOMPARE(in.Transactions.size(), 2);
        QCOMPARE(in.CurrentYear, QStringLiteral("2004"));
        QCOMPARE(in.LastClose("T"), 20.0);
        QCOMPARE(in.LastClose("NONE"), 0.0);
        QVERIFY(!QFile::exists(PriceFilePath("NONE")));
        QVERIFY(!QFile::exists(DividendFilePath("GROW")));
        // 2002: 50 x 12 - 5 - (50 x 10 + 5) = 90; 2004: the 50 still held at 20.
        const TPortGraphView view = BuildPortGraphView(in, TPortGraphViewKind::Yearly, {}, kCaption);
        QCOMPARE(labels(view), (QStringList{"2004", "2002"}));
        // The 50 still held are valued at 20, or 1000, less their cost of 50 x 10 plus half the
        // fee, 505, which leaves 495.
        QCOMPARE(view.Bars[0].Value, 495.0);
        QCOMPARE(view.Bars[1].Value, 90.0);
        // A portfolio name that would leave its folder gives no transactions.
        QVERIFY(ReadPortGraphInput("../x", QDate(2004, 1, 1), false, false).Transactions.isEmpty());
    }
    // Axis text drops trailing zeros (2000 gives $2,000, 0.125 gives $0.125), while bar text
    // always rounds to two decimals (0.125 gives $0.13). Both use thousands separators and put the
    // minus sign before the dollar. A tiny negative shows as $0, and NaN shows as N/A.
    void axisAndMarkTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QString>("mark");
        QTest::newRow("thousands") << 11049.52 << "$11,049.52" << "$11,049.52";
        QTest::newRow("whole") << 2000.0 << "$2,000" << "$2,000.00";
        QTest::newRow("three decimals") << 0.125 << "$0.125" << "$0.13";
        QTest::newRow("millions") << 1234567.5 << "$1,234,567.5" << "$1,234,567.50";
        QTest::newRow("loss") << -1500.25 << "-$1,500.25" << "-$1,500.25";
        QTest::newRow("zero") << 0.0 << "$0" << "$0.00";
        QTest::newRow("minus zero") << -0.0001 << "$0" << "$0.00";
        QTest::newRow("nan") << qQNaN() << "N/A" << "N/A";
    }

    void axisAndMarkTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, axis);
        QFETCH(QString, mark);
        QCOMPARE(PortGraphAxisText(value), axis);
        QCOMPARE(PortGraphBarText(value), mark);
    }

    // Ticks are round steps that cover the range: 0 to 11049.52 steps by 5000 up to 15000, 0 to 9
    // by 2 up to 10, and -450 to 900 by 500 from -500 to 1000. An empty or infinite range falls
    // back to 0 to 1 in steps of 0.2.
    void axisTicksAreRoundAndCoverTheValues_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QVector<double>>("ticks");
        QTest::newRow("summary") << 0.0 << 11049.52 << QVector<double>{0, 5000, 10000, 15000};
        QTest::newRow("small") << 0.0 << 9.0 << QVector<double>{0, 2, 4, 6, 8, 10};
        QTest::newRow("losses") << -450.0 << 900.0 << QVector<double>{-500, 0, 500, 1000};
        QTest::newRow("empty") << 0.0 << 0.0 << QVector<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
        QTest::newRow("infinite") << 0.0 << qInf() << QVector<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    }

    void axisTicksAreRoundAndCoverTheValues()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QVector<double>, ticks);
        const QVector<double> got = PortGraphAxisTicks(low, high);
        QCOMPARE(got.size(), ticks.size());
        // Ticks such as 0.2 and 0.6 have no exact binary value, so each is compared within 1e-9
        // rather than for equality.
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qAbs(got[i] - ticks[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }
};

// These cases need no GUI, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPortGraph)
#include "tst_PortGraph.moc"
