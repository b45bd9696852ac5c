/*
 * Tests the watch run, which applies every stored scan function to every security in the watch
 * list and reports passes, windows and errors through a sink. Each test builds a temporary folder
 * tree, writes price files, list entries and functions to it, and sets the options before calling
 * RunWatch. TRecordingSink captures every callback so the test can compare the result lines,
 * colours, window requests, errors and the last status afterwards. Further tests cover helpers
 * around the run: summary requests, result-line parsing, the record count an expression needs, and
 * loading the tail of a price history.
 */
#include "TestEnv.h"

#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/FunctionBase.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "screening/FunctionEdit.h"
#include "screening/WatchRun.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Creates the folders the run and the record classes use under the test environment; without them
// the databases below would have nowhere to write.
void makeFolders(const TTestEnv &env)
{
    for (const char *f : {"symbol", "watch", "notes", "data", "port"})
        QDir().mkpath(env.path(f));
}

// Appends one price record per close on consecutive days, with High one above and Low half below
// the close, so tests can reason about closes alone. An empty list still creates the price file,
// which the empty-file cases in shortHistories rely on.
void writeCloses(const QString &symbol, const QList<double> &closes)
{
    TDataBase db(GetFolders().Data + symbol + ".stk");
    QDate day(2020, 1, 1);
    for (double c : closes) {
        TPriceRecord r;
        r.Date = day.toString("yyyyMMdd");
        r.High = c + 1;
        r.Low = c - 0.5;
        r.Close = c;
        r.Volume = 1000;
        QVERIFY(db.Insert(r));
        day = day.addDays(1);
    }
}

// Builds a watch-list entry; an empty note leaves NoteFile blank.
TListRecord entry(const QString &symbol, const QString &name, const QString &note = QString())
{
    TListRecord e;
    e.FileName = symbol;
    e.Name = name;
    e.NoteFile = note;
    return e;
}

// Inserts through TWatchDatabase, so the entry lands wherever that class places it rather than
// simply being appended in call order.
void addEntry(const QString &symbol, const QString &name, const QString &note = QString())
{
    TWatchDatabase w(WatchListPath());
    TListRecord e = entry(symbol, name, note);
    w.Insert(e);
}

using TRow = QStringList; // logical operator, expression 1, comparison, expression 2

// Row i fills logical operator i, comparison i and expressions 2i and 2i+1. For example, the third
// row writes Expressions[4] and [5]. The built record is inserted into Scan.dat, so every call
// adds one more function.
void addFunction(const QString &description, uint32_t color, const QList<TRow> &rows)
{
    TFunctionTexts t;
    t.Description = description;
    t.Color = color;
    for (int i = 0; i < rows.size(); ++i) {
        t.LogicalOperators[size_t(i)] = rows[i].value(0);
        t.Expressions[size_t(2 * i)] = rows[i].value(1);
        t.Comparisons[size_t(i)] = rows[i].value(2);
        t.Expressions[size_t(2 * i + 1)] = rows[i].value(3);
    }
    TFunctionBase scan(GetFolders().Watch + "Scan.dat");
    TFunctionRecord rec = BuildFunctionRecord(t);
    QVERIFY(scan.Insert(rec));
}

// Loads the stored configuration, changes only the run-watch window options and saves it again, so
// that RunWatch, which reads the saved settings, sees them.
void setOptions(bool stockForm, bool graph, int windows)
{
    LoadConfig();
    ConfigRecord.RunWatch.OpenStockForm = stockForm;
    ConfigRecord.RunWatch.OpenGraph = graph;
    ConfigRecord.RunWatch.WindowsToOpen = windows;
    QVERIFY(SaveConfig());
}

// Sink that only records: lines with their colours in the order passLine is called, window
// requests as "form X" or "graph X", and error texts. lastStatus starts as "untouched" so a test
// can tell whether status was ever called.
class TRecordingSink : public TWatchRunSink
{
public:
    void status(const QString &security, const QString &function) override
    {
        lastStatus = security + "|" + function;
    }
    void passLine(const TWatchPass &pass) override
    {
        lines << ResultLineText(pass.Entry.Name.text(), pass.Entry.FileName.text(), pass.Description);
        colors << pass.Color;
    }
    void openStockForm(const TListRecord &e) override { windows << "form " + e.FileName.text(); }
    void openGraph(const TListRecord &e) override { windows << "graph " + e.FileName.text(); }
    void error(const QString &text) override { errors << text; }

    QStringList lines, windows, errors;
    QList<uint32_t> colors;
    QString lastStatus = "untouched";
};

// Closes 1, 2, …, n, so the last close equals n. The result is empty for n = 0.
QList<double> rising(int n)
{
    QList<double> v;
    for (int i = 1; i <= n; ++i)
        v << i;
    return v;
}

// Closes n down to 1, so each day closes one below the day before.
QList<double> falling(int n)
{
    QList<double> v;
    for (int i = n; i >= 1; --i)
        v << i;
    return v;
}

// Three securities: AAA rising, BBB falling, CCC rising; three functions.
void threeSecurityFixture()
{
    writeCloses("AAA", rising(30));
    writeCloses("BBB", falling(30));
    writeCloses("CCC", rising(30));
    addEntry("CCC", "Gamma & <Sons>");
    addEntry("AAA", "Alpha");
    addEntry("BBB", "Beta");
    addFunction("Up Day", kRed, {{QString(), "CURRENT(CLOSE)", ">", "VALUE(CLOSE,1)"}});
    addFunction("Down Day", kGreen, {{QString(), "CURRENT(CLOSE)", "<", "VALUE(CLOSE,1)"}});
    addFunction("Above Average", kBlue, {{QString(), "CURRENT(CLOSE)", ">", "AVERAGEONDAY(CLOSE,0,20)"}});
}

// Builds an expected line with the same formatter the sink uses.
QString line(const char *name, const char *symbol, const char *description)
{
    return ResultLineText(name, symbol, description);
}

} // namespace

class TestWatchRun : public QObject
{
    Q_OBJECT

private slots:
    // Five passes arrive grouped per security (Alpha, Beta, Gamma) and, within a security, by
    // function description ("Above Average" before "Up Day"). Each line carries its function's
    // colour. The final status is empty security and empty function, hence "|".
    void linesInListOrderWithTheirColours()
    {
        TTestEnv env;
        makeFolders(env);
        threeSecurityFixture();
        setOptions(false, false, 0);
        TRecordingSink sink;
        const TWatchRunResult r = RunWatch(sink, nullptr);
        QCOMPARE(sink.lines,
                 QStringList({line("Alpha", "AAA", "Above Average"), line("Alpha", "AAA", "Up Day"),
                              line("Beta", "BBB", "Down Day"), line("Gamma & <Sons>", "CCC", "Above Average"),
                              line("Gamma & <Sons>", "CCC", "Up Day")}));
        QCOMPARE(sink.colors, QList<uint32_t>({kBlue, kRed, kGreen, kBlue, kRed}));
        QCOMPARE(r.lines, 5);
        QVERIFY(!r.stopped);
        QCOMPARE(sink.lastStatus, QStringLiteral("|"));
        QV_VERIFY_ENV(env);
    }

    // Windows for at most W securities, once per security however many functions pass.
    void windowLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("no limit") << 0 << QStringList{"form AAA",  "graph AAA", "form BBB",
                                                      "graph BBB", "form CCC",  "graph CCC"};
        QTest::newRow("two") << 2 << QStringList{"form AAA", "graph AAA", "form BBB", "graph BBB"};
        QTest::newRow("one") << 1 << QStringList{"form AAA", "graph AAA"};
    }
    // The limit trims windows only; all five result lines are still reported.
    void windowLimit()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, windows);
        TTestEnv env;
        makeFolders(env);
        threeSecurityFixture();
        setOptions(true, true, limit);
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        QCOMPARE(sink.lines.size(), 5);
        QCOMPARE(sink.windows, windows);
    }

    // AAA has one record and BBB has two. The always-true function passes for both, but a graph is
    // requested only for the history with at least two days.
    void noChartForShortHistories()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(1));
        writeCloses("BBB", rising(2));
        addEntry("AAA", "Alpha");
        addEntry("BBB", "Beta");
        addFunction("Always", 0, {{QString(), "1", "=", "1"}});
        setOptions(true, true, 0);
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        // One day gets its summary only; two days are a chart.
        QCOMPARE(sink.windows, QStringList({"form AAA", "form BBB", "graph BBB"}));
    }

    // With only graphs chosen, no form requests appear, and each passing security still gets
    // exactly one graph.
    void onlyTheChosenWindowsOpen()
    {
        TTestEnv env;
        makeFolders(env);
        threeSecurityFixture();
        setOptions(false, true, 0);
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        QCOMPARE(sink.windows, QStringList({"graph AAA", "graph BBB", "graph CCC"}));
    }

    // Rows combine strictly top to bottom; rows below an empty row still count.
    void rowsCombineTopToBottom_data()
    {
        QTest::addColumn<QList<TRow>>("rows");
        QTest::addColumn<bool>("passes");
        const TRow t{QString(), "1", "=", "1"};
        const TRow f{QString(), "1", "=", "2"};
        QTest::newRow("true or false and false")
            << QList<TRow>{t, {"Or", "1", "=", "2"}, {"And", "1", "=", "2"}} << false;
        QTest::newRow("false and false or true")
            << QList<TRow>{f, {"And", "1", "=", "2"}, {"Or", "1", "=", "1"}} << true;
        QTest::newRow("blank operator joins nothing") << QList<TRow>{t, {" ", "1", "=", "2"}} << true;
        QTest::newRow("row below an empty row") << QList<TRow>{t, {}, {"And", "1", "=", "2"}} << false;
    }
    // Five rising closes give the single security enough history for any row used here.
    void rowsCombineTopToBottom()
    {
        QFETCH(QList<TRow>, rows);
        QFETCH(bool, passes);
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(5));
        addEntry("AAA", "Alpha");
        addFunction("F", 0, rows);
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        QCOMPARE(sink.lines.size(), passes ? 1 : 0);
    }

    // STARTING follows the statistics window; only the needed tail is read when limited.
    void statisticsLimit_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QString>("starting");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("off") << false << "1" << qint64(1000 * 48);
        QTest::newRow("on") << true << "740" << qint64(261 * 48);
    }
    void statisticsLimit()
    {
        QFETCH(bool, limit);
        QFETCH(QString, starting);
        QFETCH(qint64, bytes);
        TTestEnv env;
        makeFolders(env);
        LoadConfig();
        ConfigRecord.Statistics.LimitRecords = limit;
        ConfigRecord.Statistics.RecordCount = 260;
        QVERIFY(SaveConfig());
        writeCloses("AAA", rising(1000));
        addEntry("AAA", "Alpha");
        // Both functions compare against the same expected value, so both pass only if the
        // statistics window starts where the row data says it does.
        addFunction("Start", 0, {{QString(), "STARTING(CLOSE)", "=", starting}});
        addFunction("Low", 0, {{QString(), "LOWEST(CLOSE)", "=", starting}});
        TRecordingSink sink;
        const TWatchRunResult r = RunWatch(sink, nullptr);
        // "Low" is listed before "Start", matching description order.
        QCOMPARE(sink.lines, QStringList({line("Alpha", "AAA", "Low"), line("Alpha", "AAA", "Start")}));
        QCOMPARE(r.bytesRead, bytes);
    }

    // "A Good" runs before "B Bad" for Alpha, so one line is reported before the comparison of a
    // number with a quoted string fails. The run then stops: Beta is never evaluated, exactly one
    // error names the function, name and symbol, and the status is still cleared to "|".
    void conversionErrorStopsTheRunNamingFunctionAndSecurity()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(5));
        writeCloses("BBB", rising(5));
        addEntry("AAA", "Alpha");
        addEntry("BBB", "Beta");
        addFunction("A Good", 0, {{QString(), "1", "=", "1"}});
        // Written past the editor's checks, as an older file may hold it.
        addFunction("B Bad", 0, {{QString(), "CURRENT(CLOSE)", "=", "'x'"}});
        TRecordingSink sink;
        const TWatchRunResult r = RunWatch(sink, nullptr);
        QVERIFY(r.stopped);
        QCOMPARE(sink.lines, QStringList({line("Alpha", "AAA", "A Good")}));
        QCOMPARE(sink.errors.size(), 1);
        QVERIFY2(sink.errors[0].startsWith("Error In Function B Bad For Alpha (AAA):\r\r"),
                 qPrintable(sink.errors[0]));
        QCOMPARE(sink.lastStatus, QStringLiteral("|"));
    }

    // A condition that needs records the history lacks is false, never a pass on zeros.
    void shortHistories_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("expression1");
        QTest::addColumn<QString>("expression2");
        QTest::addColumn<bool>("passes");
        QTest::newRow("no file") << -1 << "CURRENT(CLOSE)"
                                 << "0" << false;
        QTest::newRow("empty file") << 0 << "CURRENT(CLOSE)"
                                    << "0" << false;
        QTest::newRow("empty file lowest") << 0 << "LOWEST(CLOSE)"
                                           << "0" << false;
        QTest::newRow("value reaches before the first") << 5 << "VALUE(CLOSE,5)"
                                                        << "0" << false;
        QTest::newRow("value just inside") << 5 << "VALUE(CLOSE,4)"
                                           << "1" << true;
        QTest::newRow("average reaches before the first") << 20 << "0"
                                                          << "AVERAGEONDAY(CLOSE,0,20)" << false;
        QTest::newRow("average just inside") << 21 << "AVERAGEONDAY(CLOSE,0,20)"
                                             << "10.5" << true;
        QTest::newRow("std with skip") << 10 << "STDONDAY(CLOSE,5,5)"
                                       << "0" << false;
        QTest::newRow("constants need nothing") << 0 << "1"
                                                << "1" << true;
    }
    // Whatever the history, a shortfall must give no pass, no error and no stop. The check after
    // the run ensures that a missing price file is not created by reading it.
    void shortHistories()
    {
        QFETCH(int, records);
        QFETCH(QString, expression1);
        QFETCH(QString, expression2);
        QFETCH(bool, passes);
        TTestEnv env;
        makeFolders(env);
        if (records >= 0) {
            writeCloses("AAA", rising(records));
            QVERIFY(QFile::exists(GetFolders().Data + "AAA.stk"));
        }
        addEntry("AAA", "Alpha");
        addFunction("F", 0, {{QString(), expression1, "=", expression2}});
        TRecordingSink sink;
        const TWatchRunResult r = RunWatch(sink, nullptr);
        QCOMPARE(sink.lines.size(), passes ? 1 : 0);
        QVERIFY(sink.errors.isEmpty());
        QVERIFY(!r.stopped);
        // The run reads; it creates no price file.
        QCOMPARE(QFile::exists(GetFolders().Data + "AAA.stk"), records >= 0);
    }

    // Damaged price files: no crash, no wrong pass, no error stop.
    void damagedPriceFiles()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("NAN", rising(5));
        {
            QFile f(GetFolders().Data + "NAN.stk");
            QVERIFY(f.open(QIODevice::ReadWrite));
            const double nan = std::nan("");
            QVERIFY(f.seek(4 * 48 + 32));
            f.write(reinterpret_cast<const char *>(&nan), 8);
        }
        writeCloses("TORN", rising(5));
        {
            QFile f(GetFolders().Data + "TORN.stk");
            QVERIFY(f.open(QIODevice::Append));
            f.write(QByteArray(20, '\x7F'));
        }
        addEntry("NAN", "Nan");
        addEntry("TORN", "Torn");
        addFunction("Equal", 0, {{QString(), "CURRENT(CLOSE)", "=", "CURRENT(CLOSE)"}});
        addFunction("Symbol", 0, {{QString(), "STOCKSYMBOL", "=", "'NAN'"}});
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        // NAN fails the self-equality on the damaged current close but still passes the symbol
        // test. TORN passes self-equality, so its five whole records are still read, and it fails
        // the symbol test.
        QCOMPARE(sink.lines, QStringList({line("Nan", "NAN", "Symbol"), line("Torn", "TORN", "Equal")}));
        QVERIFY(sink.errors.isEmpty());
    }

    // Scan.dat written by anything: length bytes beyond their fields, odd
    // operators, a colour with a top byte and a torn last record.
    void storedFunctionBytesReadSafely()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(5));
        addEntry("AAA", "Alpha");
        // Same row layout as addFunction, but returns the raw record bytes instead of inserting
        // them.
        auto bytesOf = [](const QString &description, const QList<TRow> &rows) {
            TFunctionTexts t;
            t.Description = description;
            for (int i = 0; i < rows.size(); ++i) {
                t.LogicalOperators[size_t(i)] = rows[i].value(0);
                t.Expressions[size_t(2 * i)] = rows[i].value(1);
                t.Comparisons[size_t(i)] = rows[i].value(2);
                t.Expressions[size_t(2 * i + 1)] = rows[i].value(3);
            }
            const TFunctionRecord rec = BuildFunctionRecord(t);
            return QByteArray(reinterpret_cast<const char *>(&rec), sizeof rec);
        };
        // row2 and row2 + 519 are the offsets where the length byte 3 and three characters are
        // written over the second and third rows' "And".
        constexpr int row2 = 48 + 519;
        // "Xor" and "and" are no logical operators: their rows change nothing.
        QByteArray odd = bytesOf("Odd", {{QString(), "CURRENT(CLOSE)", ">", "0"},
                                         {"And", "CURRENT(CLOSE)", "<", "0"},
                                         {"And", "CURRENT(CLOSE)", "<", "0"}});
        odd.replace(row2, 4, QByteArray("\x03Xor", 4));
        odd.replace(row2 + 519, 4, QByteArray("\x03and", 4));
        // The top byte of this stored colour must be dropped; the check below expects 0x0000FF.
        const uint32_t colour = 0xAB0000FFu;
        odd.replace(44, 4, QByteArray(reinterpret_cast<const char *>(&colour), 4));
        // Oversized lengths are cut to their fields: 40 characters of
        // description, ">=" of a comparison whose length byte says 9.
        QByteArray wide = bytesOf(QString(), {{QString(), "CURRENT(CLOSE)", ">", "1"}});
        // The description's length byte claims 255 characters, but only the 40 W's in the field
        // count.
        wide[0] = char(255);
        wide.replace(1, 40, QByteArray(40, 'W'));
        wide.replace(48 + 260, 3, QByteArray("\x09>=", 3));
        // A comparison that is none of the six never passes.
        QByteArray never = bytesOf("Zz Never", {{QString(), "CURRENT(CLOSE)", "=>", "0"}});
        {
            QFile f(GetFolders().Watch + "Scan.dat");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The 100 trailing 0xFF bytes make a torn last record, which must be skipped without
            // an error.
            f.write(odd + wide + never + QByteArray(100, '\xFF'));
        }
        TRecordingSink sink;
        const TWatchRunResult r = RunWatch(sink, nullptr);
        // "Zz Never" is absent because "=>" is none of the six comparisons. The wide function
        // passes because close 5 >= 1.
        QCOMPARE(sink.lines, QStringList({line("Alpha", "AAA", "Odd"),
                                          ResultLineText("Alpha", "AAA", QString(40, 'W'))}));
        QCOMPARE(sink.colors.value(0), 0x0000FFu);
        QVERIFY(sink.errors.isEmpty());
        QVERIFY(!r.stopped);
    }

    // Symbols that would reach outside the data folder must open and create no price file. Only
    // AAA's Any Close passes, although EVIL.stk outside holds a positive close.
    void unsafeSymbolsOpenNoFile()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(3));
        // A price file outside the data folder that the symbol would name.
        QDir().mkpath(env.path("outside"));
        {
            TDataBase outside(env.path("outside/EVIL.stk"));
            TPriceRecord r;
            r.Date = "20200101";
            r.Close = 5;
            QVERIFY(outside.Insert(r));
        }
        // Both symbols name a path other than a file directly in the data folder.
        addEntry("../outside/EVIL", "Evil");
        addEntry("..", "Dots");
        addEntry("AAA", "Alpha");
        addFunction("Any Close", 0, {{QString(), "CURRENT(CLOSE)", ">", "0"}});
        TRecordingSink sink;
        RunWatch(sink, nullptr);
        QCOMPARE(sink.lines, QStringList({line("Alpha", "AAA", "Any Close")}));
        QVERIFY(!QFile::exists(GetFolders().Data + "...stk"));

        // A function that passes without prices lists them, but no chart is
        // asked for a history that was never read.
        addFunction("Always", 0, {{QString(), "1", "=", "1"}});
        setOptions(false, true, 0);
        TRecordingSink again;
        RunWatch(again, nullptr);
        QCOMPARE(again.lines.size(), 4);
        QCOMPARE(again.windows, QStringList({"graph AAA"}));
        QVERIFY(!QFile::exists(GetFolders().Data + "...stk"));
    }

    // An out-of-order Watch.sbl is walked in file order, each entry once, and
    // the shared list's position is given back.
    void outOfOrderSharedListWalkedByIndex()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("ZZZ", rising(3));
        writeCloses("AAA", rising(3));
        {
            QFile f(WatchListPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const TListRecord &e :
                 {entry("ZZZ", "Zulu", "zulu.txt"), entry("AAA", "Alpha", "alpha.txt")})
                f.write(reinterpret_cast<const char *>(&e), sizeof e);
        }
        addFunction("Any Close", 0, {{QString(), "CURRENT(CLOSE)", ">", "0"}});
        setOptions(true, false, 0);
        // The list is opened and its current position set to 1 before the run; the same list is
        // passed to RunWatch and must end at that position again.
        TWatchDatabase shared(WatchListPath());
        shared.SetCurrentIndex(1);

        // Each form request records the note file for the entry and then searches the shared list,
        // moving its position mid-run. The lines must not repeat or skip an entry because of that
        // search.
        class TLookingSink : public TRecordingSink
        {
        public:
            TWatchDatabase *watch = nullptr;
            QStringList notes;
            void openStockForm(const TListRecord &e) override
            {
                TRecordingSink::openStockForm(e);
                notes << SummaryRequestFor(e).NoteFile;
                TListRecord found;
                watch->Find(found, "Alpha"); // a window searching the same open list
            }
        } sink;
        sink.watch = &shared;
        RunWatch(sink, &shared);
        QCOMPARE(sink.lines,
                 QStringList({line("Zulu", "ZZZ", "Any Close"), line("Alpha", "AAA", "Any Close")}));
        QCOMPARE(sink.notes, QStringList({"zulu.txt", "alpha.txt"}));
        QCOMPARE(shared.CurrentIndex(), 1);
        // The line action finds names exactly, also in a list out of order.
        QCOMPARE(SummaryRequestFor("Alpha", "AAA", &shared).NoteFile, QStringLiteral("alpha.txt"));
        QCOMPARE(SummaryRequestFor("Zulu", "ZZZ", nullptr).NoteFile, QStringLiteral("zulu.txt"));
        QCOMPARE(SummaryRequestFor("alpha", "AAA", &shared).NoteFile, QString());
    }

    void summaryRequestCarriesWebAddress()
    {
        TTestEnv env;
        makeFolders(env);
        {
            TSymbolDataBase symbols(GetFolders().Symbol + "Stocks.sbl");
            TSymbolRecord s;
            s.Symbol = QStringLiteral("AAA");
            s.Name = QStringLiteral("ALPHA");
            s.WebAddress = QStringLiteral("http://alpha.example");
            symbols.Insert(s);
        }
        const TSummaryRequest r = SummaryRequestFor(entry("AAA", "Alpha & Co", "a.txt"));
        // The caption is the list name with the symbol in parentheses. The graph caption appends "
        // - Graph" to that form.
        QCOMPARE(r.Caption, QStringLiteral("Alpha & Co (AAA)"));
        QCOMPARE(r.WebAddress, QStringLiteral("http://alpha.example"));
        QCOMPARE(r.NoteFile, QStringLiteral("a.txt"));
        QCOMPARE(SummaryRequestFor(entry("BBB", "Beta")).WebAddress, QString());
        QCOMPARE(GraphCaption("Alpha & Co", "AAA"), QStringLiteral("Alpha & Co (AAA) - Graph"));
    }

    void resultLineParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("result line") << "Alpha & Co\t(AAA)\tUp Day" << true << "Alpha & Co"
                                     << "AAA";
        QTest::newRow("title") << "Watch Results" << false << ""
                               << "";
        QTest::newRow("no pass") << kNoPassText << false << ""
                                 << "";
        QTest::newRow("one tab") << "Alpha\t(AAA)" << false << ""
                                 << "";
        QTest::newRow("empty symbol") << "Alpha\t()\tUp" << false << ""
                                      << "";
    }
    void resultLineParts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QString n, s;
        QCOMPARE(ParseResultLine(text, n, s), valid);
        if (valid) {
            QCOMPARE(n, name);
            QCOMPARE(s, symbol);
        }
    }

    void recordsNeeded_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("needed");
        QTest::newRow("number") << "1.5 * 2" << 0;
        QTest::newRow("current") << "CURRENT(CLOSE)" << 1;
        QTest::newRow("value") << "value(close,9)" << 10;
        QTest::newRow("value 0") << "VALUE(CLOSE,0)" << 0;
        QTest::newRow("average") << "AVERAGEONDAY(CLOSE,5,20)" << 26;
        QTest::newRow("average no days") << "AVERAGEONDAY(CLOSE,5,0)" << 0;
        QTest::newRow("largest wins") << "ABS(VALUE(LOW,3) - STDONDAY(HIGH,1,2))" << 4;
        QTest::newRow("lowest") << "LOWEST(LOW)" << 1;
    }
    void recordsNeeded()
    {
        QFETCH(QString, expression);
        QFETCH(int, needed);
        QCOMPARE(RecordsNeeded(expression), needed);
    }

    void historyTailIsReadInOnePiece()
    {
        TTestEnv env;
        makeFolders(env);
        writeCloses("AAA", rising(10));
        TPriceSeries prices;
        int records = 0;
        bool damaged = true;
        qint64 bytes = 0;
        QString error;
        QVERIFY(LoadPriceHistory(GetFolders().Data + "AAA.stk", 3, prices, records, damaged, bytes, error));
        QCOMPARE(records, 10);
        QVERIFY(!damaged);
        QCOMPARE(bytes, qint64(3 * 48));
        QCOMPARE(prices.points().size(), size_t(3));
        QCOMPARE(prices.points().front().Close, 8.0);
        QVERIFY(!HasWatchFunctions());
        addFunction("F", 0, {{QString(), "1", "=", "1"}});
        QVERIFY(HasWatchFunctions());
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestWatchRun)
#include "tst_WatchRun.moc"
