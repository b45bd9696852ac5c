/*
 * Tests the price update: a source template is turned into a web address or file path for each
 * watched security, daily CSV answers come from a loopback HTTP server or from files, and new days
 * are stored as 48-byte records in each symbol's price file. A scripted talk object records
 * progress texts, messages and per-security lines, and can ask the run to cancel. Results are
 * checked byte for byte against hand-built day images, against the error log's "Update Prices:"
 * lines and against the run's counters. The command-line entry is checked for its printed lines
 * and its exit codes 0, 1 and 2.
 */
#include "../securities/SecuritiesTestData.h"
#include "LoopbackHttp.h"
#include "SizeLimit.h"
#include "TestEnv.h"

#include "frame/Clock.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/WatchBase.h"
#include "transfer/UpdatePrices.h"

#include <QDir>
#include <QTextStream>
#include <QSet>
#include <QtTest>
#include <cstring>

namespace {

// The common download layout, newest day first.
const QByteArray kHeading = "Date,Open,High,Low,Close,Adj Close,Volume\n";

QByteArray csvLine(const char *date, double high, double low, double close, int volume)
{
    // Open is always 1 and Adj Close 0, and QByteArray::number drops trailing zeros:
    // ("2024-03-14", 11, 9, 10.5, 700) gives "2024-03-14,1,11,9,10.5,0,700\n".
    return QByteArray(date) + ",1," + QByteArray::number(high) + ',' + QByteArray::number(low) + ',' +
           QByteArray::number(close) + ",0," + QByteArray::number(volume) + '\n';
}

// The 48 bytes a stored day must have, written out by hand rather than by
// the record engine under test.
QByteArray dayImage(const char *stored, double high, double low, double close, int32_t volume)
{
    QByteArray b(48, '\0');
    b[0] = char(std::strlen(stored));
    std::memcpy(b.data() + 1, stored, std::strlen(stored));
    // Copies the fields into the 48-byte layout the existing comment describes: the date's length
    // in byte 0, its characters from byte 1 and zeros up to byte 15, then high, low and close as
    // 8-byte doubles at 16, 24 and 32 and the 32-bit volume at 40. memcpy keeps the host byte
    // order. For example, "20240313" puts 8 in byte 0, the date in bytes 1 to 8 and zeros in bytes
    // 9 to 15.
    std::memcpy(b.data() + 16, &high, 8);
    std::memcpy(b.data() + 24, &low, 8);
    std::memcpy(b.data() + 32, &close, 8);
    std::memcpy(b.data() + 40, &volume, 4);
    return b;
}

// The whole price file of a symbol as raw bytes, for byte-for-byte comparison with dayImage sums.
QByteArray stk(const QString &symbol)
{
    return TTestEnv::readFile(PriceFilePath(symbol));
}

QStringList errorLines(const TTestEnv &env)
{
    (void)env;
    // env is unused. The error log is split on CRLF and only lines starting with "Update Prices:"
    // are kept.
    QStringList out;
    for (const QString &line :
         QString::fromLatin1(TTestEnv::readFile(ErrorLogPath())).split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("Update Prices:")))
            out << line;
    return out;
}

class TScriptTalk : public TUpdateTalk
{
public:
    void progress(const QString &message) override { progressTexts << message; }
    void information(const QString &text) override { said << text; }
    // Records the question and answers No.
    bool askYesNoInformation(const QString &text) override
    {
        said << text;
        return false;
    }
    void error(const QString &text) override { said << QStringLiteral("error: ") + text; }
    void securityDone(const QString &line) override { lines << line; }
    // Once cancelAfter security lines have been reported, the run is told to stop; the default -1
    // never cancels.
    bool cancelled() override { return cancelAfter >= 0 && lines.size() >= cancelAfter; }

    QStringList progressTexts, said, lines;
    int cancelAfter = -1;
};

} // namespace

class tst_UpdatePrices : public QObject
{
    Q_OBJECT

private slots:
    void templateResolves_data();
    void templateResolves();
    void webAnswersStoreWholeDaysOrNothing();
    void folderTemplateAddsOnlyNewDays_data();
    void folderTemplateAddsOnlyNewDays();
    void refusedWriteStoresNoneOfTheDays_data();
    void refusedWriteStoresNoneOfTheDays();
    void unsafeWatchSymbolOpensNoFile();
    void cancelStopsAfterCurrentSecurity();
    void commandLineReportsAndExits();
};

void tst_UpdatePrices::templateResolves_data()
{
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("form");
    // An expected value starting with "!" means the template must be refused with a problem text
    // beginning with the rest.
    QTest::addColumn<QString>("expected"); // "!" + problem start when refused
    const QString base = QStringLiteral("BASE/");
    // In web templates "&" and the space are percent-encoded, and the MM/DD/YYYY dates carry their
    // slashes as %2F.
    QTest::newRow("web, symbol encoded, days in form")
        << "https://q.example/d?s={SYMBOL}&a={FROM}&b={TO}"
        << "A&B C" << kFormMM_DD_YYYY << "https://q.example/d?s=A%26B%20C&a=03%2F02%2F2024&b=03%2F15%2F2024";
    QTest::newRow("web, lower case symbol") << "http://h/{symbol}.csv"
                                            << "BRK.B" << kFormYYYY_MM_DD << "http://h/brk.b.csv";
    QTest::newRow("web, slash in symbol stays inside the value")
        << "http://h/{SYMBOL}"
        << "A/B" << kFormYYYYMMDD << "http://h/A%2FB";
    QTest::newRow("relative path from base folder")
        << "quotes/{SYMBOL}_{FROM}.csv"
        << "ACME" << kFormYYYYMMDD << base + "quotes/ACME_20240302.csv";
    // "~" becomes the home folder and {symbol} the lower-case symbol.
    QTest::newRow("home folder") << "~/q/{symbol}.txt"
                                 << "ACME" << kFormYYYYMMDD << QDir::homePath() + "/q/acme.txt";
    // Path templates refuse ".." and a separator in the symbol, while web templates encode the
    // slash inside the value.
    QTest::newRow("path refuses a parent folder") << "/q/{SYMBOL}.csv"
                                                  << ".." << kFormYYYYMMDD << "!Not A Valid";
    QTest::newRow("path refuses a separator") << "/q/{SYMBOL}.csv"
                                              << "A/B" << kFormYYYYMMDD << "!Not A Valid";
}

void tst_UpdatePrices::templateResolves()
{
    QFETCH(QString, tmpl);
    QFETCH(QString, symbol);
    QFETCH(QString, form);
    QFETCH(QString, expected);
    TTestEnv env;
    // "BASE/" is replaced by the base folder as WithBackslash gives it, since relative templates
    // resolve from there.
    expected.replace(QLatin1String("BASE/"), WithBackslash(BaseFolder()));
    const TPriceSource source =
        ResolvePriceTemplate(tmpl, symbol, form, QDate(2024, 3, 2), QDate(2024, 3, 15));
    if (expected.startsWith(QLatin1Char('!'))) {
        QVERIFY2(source.Problem.startsWith(expected.mid(1)), qPrintable(source.Problem));
        return;
    }
    QCOMPARE(source.Problem, QString());
    QCOMPARE(source.Location, expected);
    // The Web flag follows whether the template itself is a web address, not the resolved
    // location.
    QCOMPARE(source.Web, IsWebAddress(tmpl));
}

void tst_UpdatePrices::webAnswersStoreWholeDaysOrNothing()
{
    TTestEnv env;
    env.pinClock(QDateTime(QDate(2024, 3, 15), QTime(18, 0)));
    qvtest::makeFolders(env);
    TLoopbackHttp server;
    const QByteArray good =
        kHeading + csvLine("2024-03-14", 11, 9, 10.5, 700) + csvLine("2024-03-13", 12, 8, 9.5, 600);
    server.serve("/ACME.csv", good);
    server.serve("/MOVED.csv", TLoopbackHttp::TAnswer{302, {}, "/ACME.csv", TLoopbackHttp::TMode::Whole});
    server.serve("/BROKE.csv", TLoopbackHttp::TAnswer{500, "oops", {}, TLoopbackHttp::TMode::Whole});
    server.serve("/SLOW.csv", TLoopbackHttp::TAnswer{200, good, {}, TLoopbackHttp::TMode::NeverEnds});
    server.serve("/SHORT.csv", TLoopbackHttp::TAnswer{200, good, {}, TLoopbackHttp::TMode::CutShort});
    // The heading plus 3000 bytes exceeds the 2000-byte SizeCap set below.
    server.serve("/HUGE.csv", kHeading + QByteArray(3000, '9'));
    // Six redirects in a row, one more than a request may follow.
    for (int i = 0; i < 6; ++i)
        server.serve(i == 0 ? QByteArray("/LOOP.csv") : "/LOOP" + QByteArray::number(i),
                     TLoopbackHttp::TAnswer{
                         302, {}, "/LOOP" + QByteArray::number(i + 1), TLoopbackHttp::TMode::Whole});
    server.serve("/LOOP6", good);
    // Watch-list order is name order.
    qvtest::addWatch("ACME", "A Acme");
    qvtest::addWatch("GONE", "B Gone");
    qvtest::addWatch("BROKE", "C Broke");
    qvtest::addWatch("MOVED", "D Moved");
    qvtest::addWatch("SLOW", "E Slow");
    qvtest::addWatch("HUGE", "F Huge");
    qvtest::addWatch("SHORT", "G Short");
    qvtest::addWatch("LOOP", "H Loop");

    TScriptTalk talk;
    TUpdateOptions options;
    // Long enough for a real answer on a busy machine; the slow one never ends.
    options.Limits.TimeLimitMs = 2000;
    options.Limits.SizeCap = 2000;
    const TUpdateResult result =
        RunUpdatePrices(DailyCsvSettings(server.base() + "/{SYMBOL}.csv"), talk, options);

    // The answer lists the newest day first, but the file stores the oldest day first.
    const QByteArray expected =
        dayImage("20240313", 12, 8, 9.5, 600) + dayImage("20240314", 11, 9, 10.5, 700);
    QCOMPARE(stk("ACME"), expected);
    // MOVED is served through the redirect to ACME's answer, so its file matches.
    QCOMPARE(stk("MOVED"), expected);
    for (const char *failed : {"GONE", "BROKE", "SLOW", "HUGE", "SHORT", "LOOP"})
        QVERIFY2(!QFile::exists(PriceFilePath(failed)), failed);
    // 2 updated securities with 2 days each give 4 days; the other 6 fail and store no file at
    // all.
    QCOMPARE(result.Updated, 2);
    QCOMPARE(result.Failed, 6);
    QCOMPARE(result.DaysAdded, 4);
    QCOMPARE(talk.said,
             QStringList{"Prices Updated For 2 Securities, 4 Days Added, 6 Failed, Errors Reported In "
                         "Error Log, View Error Log?"});
    QCOMPARE(talk.progressTexts.first(), QStringLiteral("Updating Prices For: A Acme"));
    // One progress text per watched security: 8.
    QCOMPARE(talk.progressTexts.size(), 8);

    const QStringList errors = errorLines(env);
    QCOMPARE(errors.size(), 6);
    // Symbol and reason pairs, in watch order; each error line must contain both parts of its
    // pair.
    const QStringList reasons = {"GONE    B Gone",  "HTTP Status 404",
                                 "BROKE   C Broke", "HTTP Status 500",
                                 "SLOW    E Slow",  "No Complete Answer Within 2 Seconds",
                                 "HUGE    F Huge",  "Answer Larger Than 2000 Bytes",
                                 "SHORT   G Short", "Answer Cut Short",
                                 "LOOP    H Loop",  "More Than 5 Redirects"};
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(errors.at(i).contains(reasons.at(2 * i)), qPrintable(errors.at(i)));
        QVERIFY2(errors.at(i).contains(reasons.at(2 * i + 1)), qPrintable(errors.at(i)));
    }
    // Program and version named; the cookie every answer set never sent back.
    QCOMPARE(server.lastUserAgent, QByteArray("TheQuorvane/3.1"));
    QCOMPARE(server.lastCookie, QByteArray());
    // Every entry asked for, the followed redirect and five of the loop's,
    // never the sixth. (Qt may send a request again on a fresh connection
    // when the server dropped a kept-alive one, so paths are compared as a
    // set, not counted.)
    QSet<QByteArray> asked(server.paths.cbegin(), server.paths.cend());
    QSet<QByteArray> wanted;
    for (const char *symbol : {"ACME", "GONE", "BROKE", "MOVED", "SLOW", "HUGE", "SHORT", "LOOP"})
        wanted << "/" + QByteArray(symbol) + ".csv";
    // LOOP.csv redirects to LOOP1, and each LOOPi to LOOPi+1. Following five redirects requests
    // LOOP1 to LOOP5, and LOOP6 would be the sixth.
    for (int i = 1; i <= 5; ++i)
        wanted << "/LOOP" + QByteArray::number(i);
    QCOMPARE(asked, wanted);
}

void tst_UpdatePrices::folderTemplateAddsOnlyNewDays_data()
{
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("storedDay"); // one day on file before the run
    const QByteArray day11 = dayImage("20240311", 5, 4, 4.5, 10);
    const QByteArray day12 = dayImage("20240312", 6, 5, 5.5, 20);
    const QByteArray day13 = dayImage("20240313", 7, 6, 6.5, 30);
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("relative, upper case, newer days appended") << "quotes/{SYMBOL}.csv"
                                                               << "quotes/ACME.csv"
                                                               << "20240311" << day11 + day12 + day13;
    QTest::newRow("absolute, lower case") << "ABS/q/{symbol}.txt"
                                          << "q/acme.txt"
                                          << "20240311" << day11 + day12 + day13;
    // The stored day keeps its own bytes; the file's line for it is passed over.
    QTest::newRow("days on both sides of the stored one")
        << "quotes/{SYMBOL}.csv"
        << "quotes/ACME.csv"
        << "20240312" << dayImage("20240311", 99, 98, 98.5, 99) + dayImage("20240312", 5, 4, 4.5, 10) + day13;
}

void tst_UpdatePrices::folderTemplateAddsOnlyNewDays()
{
    QFETCH(QString, tmpl);
    QFETCH(QString, file);
    QFETCH(QString, storedDay);
    QFETCH(QByteArray, expected);
    TTestEnv env;
    // "ABS/" becomes the environment's own folder, turning the template into an absolute path.
    tmpl.replace(QLatin1String("ABS/"), env.dir());
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    // The stored day carries 5, 4, 4.5, 10, which differ from the file's line for that day in the
    // third row.
    qvtest::writePrices("ACME", {qvtest::price(qPrintable(storedDay), 5, 4, 4.5, 10)});
    // Newest first, one day already on file, one line with no date.
    env.writeFile(file, kHeading + csvLine("2024-03-13", 7, 6, 6.5, 30) + "garbage,1,2\n" +
                            csvLine("2024-03-11", 99, 98, 98.5, 99) + csvLine("2024-03-12", 6, 5, 5.5, 20));
    TScriptTalk talk;
    const TUpdateResult result = RunUpdatePrices(DailyCsvSettings(tmpl), talk);
    QCOMPARE(stk("ACME"), expected);
    QCOMPARE(result.DaysAdded, 2);
    QCOMPARE(result.DaysOnFile, 1);
    QCOMPARE(talk.said, QStringList{"Prices Updated For 1 Securities, 2 Days Added"});
    QCOMPARE(talk.lines, QStringList{"ACME: 2 Days Added, 1 Already On File"});
    QVERIFY(!QFile::exists(ErrorLogPath())); // days on file are no errors
}

void tst_UpdatePrices::refusedWriteStoresNoneOfTheDays_data()
{
    QTest::addColumn<int>("firstNewDay"); // of March 2024; days 11..20 are stored
    QTest::newRow("newer days, appended") << 21;
    QTest::newRow("older days, file replaced") << 1;
}

void tst_UpdatePrices::refusedWriteStoresNoneOfTheDays()
{
    QFETCH(int, firstNewDay);
    TTestEnv env;
    qvtest::makeFolders(env);
    qvtest::addWatch("ACME", "Acme Corp");
    {
        TDataBase prices(PriceFilePath("ACME"));
        for (int d = 11; d <= 20; ++d) {
            TPriceRecord day;
            day.Date = DateToStoredText(QDate(2024, 3, d));
            day.High = day.Low = day.Close = d;
            prices.Insert(day);
        }
    }
    const QByteArray before = stk("ACME");
    QByteArray csv = kHeading;
    for (int d = firstNewDay; d < firstNewDay + 10; ++d)
        csv += csvLine(QDate(2024, 3, d).toString(Qt::ISODate).toLatin1().constData(), d, d, d, d);
    env.writeFile("quotes/ACME.csv", csv);
    TScriptTalk talk;
    TUpdateResult result;
    {
        // Room for five of the ten new days.
        TSizeLimit disk(before.size() + 5 * 48);
        result = RunUpdatePrices(DailyCsvSettings("quotes/{SYMBOL}.csv"), talk);
    }
    QCOMPARE(stk("ACME"), before);
    QCOMPARE(result.Failed, 1);
    QCOMPARE(result.DaysAdded, 0);
    const QStringList errors = errorLines(env);
    QCOMPARE(errors.size(), 1);
    // The single error line names the price file that could not be written.
    QVERIFY2(errors.first().contains(PriceFilePath("ACME")), qPrintable(errors.first()));
}

void tst_UpdatePrices::unsafeWatchSymbolOpensNoFile()
{
    TTestEnv env;
    qvtest::makeFolders(env);
    env.writeFile("quotes/ACME.csv", kHeading + csvLine("2024-03-12", 6, 5, 5.5, 20));
    // A source file exists for "..", so the refusal comes from the symbol check, not from a
    // missing file.
    env.writeFile("quotes/...csv", kHeading + csvLine("2024-03-12", 6, 5, 5.5, 20));
    qvtest::addWatch("..", "Dots");
    qvtest::addWatch("ACME", "Acme Corp");
    TScriptTalk talk;
    const TUpdateResult result = RunUpdatePrices(DailyCsvSettings("quotes/{SYMBOL}.csv"), talk);
    QCOMPARE(result.Failed, 1);
    QCOMPARE(result.Updated, 1);
    QVERIFY(!QFile::exists(GetFolders().Data + "...stk"));
    // Only ACME.stk was created in the data folder.
    QCOMPARE(QDir(GetFolders().Data).entryList(QDir::Files), QStringList{"ACME.stk"});
    const QStringList errors = errorLines(env);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains("Not A Valid Symbol"), qPrintable(errors.first()));
}

void tst_UpdatePrices::cancelStopsAfterCurrentSecurity()
{
    TTestEnv env;
    qvtest::makeFolders(env);
    TLoopbackHttp server;
    for (const char *s : {"AAA", "BBB", "CCC", "DDD"}) {
        server.serve(QByteArray("/") + s, kHeading + csvLine("2024-03-12", 6, 5, 5.5, 20));
        qvtest::addWatch(s, s);
    }
    TScriptTalk talk;
    // Cancels once AAA and BBB are done, so CCC and DDD are never requested or written.
    talk.cancelAfter = 2;
    const TUpdateResult result = RunUpdatePrices(DailyCsvSettings(server.base() + "/{SYMBOL}"), talk);
    QVERIFY(result.Cancelled);
    QCOMPARE(result.Updated, 2);
    // 48 bytes is one stored day.
    QCOMPARE(stk("AAA").size(), 48);
    QCOMPARE(stk("BBB").size(), 48);
    QVERIFY(!QFile::exists(PriceFilePath("CCC")));
    QVERIFY(!QFile::exists(PriceFilePath("DDD")));
    QCOMPARE(server.paths.size(), 2);
    QCOMPARE(talk.said, QStringList{"Prices Updated For 2 Securities, 2 Days Added"});
}

void tst_UpdatePrices::commandLineReportsAndExits()
{
    TTestEnv env;
    qvtest::makeFolders(env);
    env.writeFile("quotes/ACME.csv", kHeading + csvLine("2024-03-12", 6, 5, 5.5, 20));
    qvtest::addWatch("ACME", "Acme Corp");
    qvtest::addWatch("GONE", "Gone Inc");
    const QString definition = env.path("Daily.imp");
    QVERIFY(SaveImportDefinition(definition, BuildImportDefinition(DailyCsvSettings("quotes/{SYMBOL}.csv"))));

    QString text;
    QTextStream out(&text);
    // A run with a failed security exits with 1 and prints one line per security plus the summary.
    QCOMPARE(RunUpdatePricesCommand(definition, out), 1);
    QCOMPARE(text.split('\n', Qt::SkipEmptyParts),
             QStringList(
                 {"ACME: 1 Days Added", "GONE: Failed, No Such File " + env.path("quotes/GONE.csv"),
                  "Prices Updated For 1 Securities, 1 Days Added, 1 Failed, Errors Reported In Error Log"}));

    env.writeFile("quotes/GONE.csv", kHeading + csvLine("2024-03-12", 6, 5, 5.5, 20));
    text.clear();
    // ACME's 03/12 day is already on file, so the second run adds only GONE's day: 2 securities, 1
    // day, exit 0.
    QCOMPARE(RunUpdatePricesCommand(definition, out), 0);
    QCOMPARE(text.split('\n', Qt::SkipEmptyParts).last(),
             QStringLiteral("Prices Updated For 2 Securities, 1 Days Added"));

    text.clear();
    // A definition that cannot be opened exits with 2 and prints kCannotOpenDefinition.
    QCOMPARE(RunUpdatePricesCommand(env.path("missing.imp"), out), 2);
    QCOMPARE(text.trimmed(), kCannotOpenDefinition);

    const QString plain = env.path("Plain.imp");
    // A template without {SYMBOL} is refused with exit 2 and kNoTemplateText.
    QVERIFY(SaveImportDefinition(plain, BuildImportDefinition(DailyCsvSettings("quotes/ACME.csv"))));
    text.clear();
    QCOMPARE(RunUpdatePricesCommand(plain, out), 2);
    QCOMPARE(text.trimmed(), kNoTemplateText);
    QV_VERIFY_ENV(env);
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since this suite opens no windows.
QTEST_GUILESS_MAIN(tst_UpdatePrices)
#include "tst_UpdatePrices.moc"
