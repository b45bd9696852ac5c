// Data conversion: quote lines into price files, the day summary, duplicate
// days in the error log, the replacement date, and the register of formats.

#include "FakeTalk.h"
#include "SizeLimit.h"
#include "TestEnv.h"

#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "transfer/DataConversion.h"

#include <QFile>
#include <QDir>
#include <QtTest>
#include <limits>

namespace {

// The exact heading of the summary file, ending in a blank line, so it contributes two CRLFs to
// the count in secondRunLogsEveryLineAndAsks.
const QByteArray kHeading = "Company                                  High        Low         Close       "
                            "Change      Volume      \r\n\r\n";
// A summary row for a symbol missing from the symbol register: the name reads "Not On File". The
// change equals the close because no earlier day is stored, and the volume is 150000 / 100.
const QByteArray kAcmeLine = "ACME Not On File                          $13.000     $12.000     $12.500     "
                             "$12.500        1500    \r\n";

// A comma format: symbol, date (MM-DD-YYYY), high, low, close, volume.
TConvRecord commaFormat(const QString &quoteFile, bool summary = true, double divisor = 100)
{
    // LinesToSkip 1 passes over the one heading line that every quote file here begins with. The
    // default divisor of 100 turns a volume of 150000 into 1500.
    TConvRecord r;
    r.Description.setText("Daily");
    r.KindTag.setText(kConversionKindTag);
    r.FileName.setText(quoteFile);
    r.Layout = 1;
    r.DateForm = 2;
    r.LinesToSkip = 1;
    r.FieldRowCount = 6;
    r.VolumeDivisor = divisor;
    r.Summary = summary ? 1 : 0;
    for (int i = 0; i < 6; ++i)
        r.FieldMap[i].setText(QStringLiteral("Field %1").arg(i + 1));
    return r;
}

// Returns the dates in the order the records sit in the price file, so tests also check that days
// are stored in date order.
QStringList storedDates(const QString &symbol)
{
    TDataBase db(PriceFilePath(symbol), TOpenMode::ReadOnly);
    QStringList out;
    TPriceRecord r;
    for (int i = 0; i < db.RecordCount(); ++i) {
        db.ReadAt(r, i);
        out << r.Date.text();
    }
    return out;
}

TPriceRecord recordAt(const QString &symbol, int index)
{
    TDataBase db(PriceFilePath(symbol), TOpenMode::ReadOnly);
    TPriceRecord r;
    db.ReadAt(r, index);
    return r;
}

// Keeps only duplicate and invalid-symbol lines. Open failures and long-line errors are looked for
// in the raw log text instead.
QStringList errorLogLines()
{
    QStringList out;
    for (const QByteArray &l : TTestEnv::readFile(ErrorLogPath()).split('\n'))
        if (l.contains("Duplicate") || l.contains("Invalid Symbol"))
            out << QString::fromLatin1(l.trimmed());
    return out;
}

} // namespace

class TestDataConversion : public QObject
{
    Q_OBJECT

private slots:
    void volumeDivisor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<int>("volume");
        QTest::newRow("divided") << "150000" << 100.0 << 1500;
        // 150000 / 7 = 21428.57, and the fraction is cut off.
        QTest::newRow("cut toward zero") << "150000" << 7.0 << 21428;
        // A zero, negative, infinite or NaN divisor leaves the volume undivided.
        QTest::newRow("divisor 0") << "150000" << 0.0 << 150000;
        QTest::newRow("negative divisor") << "150000" << -5.0 << 150000;
        QTest::newRow("infinite divisor") << "150000" << std::numeric_limits<double>::infinity() << 150000;
        QTest::newRow("NaN divisor") << "150000" << std::numeric_limits<double>::quiet_NaN() << 150000;
        QTest::newRow("not an integer") << "12.5" << 1.0 << 0;
        QTest::newRow("past 32 bits, divided back") << "9000000000" << 1000.0 << 9000000;
        // 9000000000 exceeds 2147483647, so the result is held at the 32-bit maximum.
        QTest::newRow("past 32 bits, clamped") << "9000000000" << 1.0 << std::numeric_limits<int32_t>::max();
    }
    void volumeDivisor()
    {
        QFETCH(QString, text);
        QFETCH(double, divisor);
        QFETCH(int, volume);
        QCOMPARE(ConvertedVolume(text, divisor), volume);
    }

    void strictStoredDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Only exactly eight digits forming a real yyyyMMdd date pass. Blanks, a short text,
        // letters, month 13 and slashes all fail.
        QTest::newRow("date") << "19990615" << true;
        QTest::newRow("blank inside") << "1999 615" << false;
        QTest::newRow("short") << "1999061" << false;
        QTest::newRow("trailing letter") << "1999061x" << false;
        QTest::newRow("month 13") << "19991315" << false;
        QTest::newRow("slashes") << "99/06/15" << false;
    }
    void strictStoredDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsStrictStoredDate(text), valid);
    }

    void newSecurityGetsFileAndExactSummary()
    {
        TTestEnv env;
        CreateMissingFolders();
        const QString q = env.writeFile("quotes.txt", "Symbol,Date,High,Low,Close,Volume\r\n"
                                                      "acme,06/15/1999,13,12,12.5,150000\r\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q), talk);
        QVERIFY(r.Completed);
        QCOMPARE(r.Stored, 1);
        // 06/15/1999 from the quote line is stored as 19990615.
        QCOMPARE(storedDates("ACME"), QStringList{"19990615"});
        QCOMPARE(recordAt("ACME", 0).Volume, 1500);
        // The whole summary must match byte for byte: the heading plus one row.
        QCOMPARE(TTestEnv::readFile(SummaryFilePath()), kHeading + kAcmeLine);
        QCOMPARE(talk.said, QStringList{"information: Stock Data Information Imported"});
        QCOMPARE(talk.lastProgress, QStringLiteral("Importing Record: 1"));
    }

    void blankInSymbolBecomesUnderscore()
    {
        TTestEnv env;
        CreateMissingFolders();
        // LF-only line endings are accepted as well. The blank in "BRK B" becomes an underscore in
        // the file name, and a divisor of 7 turns 700 into 100.
        const QString q = env.writeFile("quotes.txt", "h\nBRK B,06/15/1999,2,1,1.5,700\n");
        TFakeTalk talk;
        QVERIFY(RunDataConversion(commaFormat(q, false, 7), talk).Completed);
        QVERIFY(QFile::exists(GetFolders().Data + "BRK_B.stk"));
        QCOMPARE(recordAt("BRK_B", 0).Volume, 100);
    }

    void symbolsReturnToTheirFileInDateOrder()
    {
        TTestEnv env;
        CreateMissingFolders();
        // The 16th comes before the 15th for ABC, and one blank and one whitespace-only line sit
        // between the quotes.
        const QString q = env.writeFile("quotes.txt", "h\r\n"
                                                      "ABC,06/16/1999,2,1,1.5,700\r\n"
                                                      "   \r\n"
                                                      "XYZ,06/16/1999,2,1,1.5,700\r\n"
                                                      "\r\n"
                                                      "ABC,06/15/1999,3,1,2,700\r\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q, false), talk);
        QCOMPARE(r.Stored, 3);
        // The 15th ends up first even though it came last in the quote file.
        QCOMPARE(storedDates("ABC"), (QStringList{"19990615", "19990616"}));
        QCOMPARE(storedDates("XYZ"), QStringList{"19990616"});
        // Blank lines are passed over without counting.
        QCOMPARE(talk.lastProgress, QStringLiteral("Importing Record: 3"));
    }

    void secondRunLogsEveryLineAndAsks()
    {
        TTestEnv env;
        CreateMissingFolders();
        {
            // Registers ACME with a name so that the log and summary show "ACME INC", while the
            // unregistered XYZ shows "Not On File".
            TSymbolDataBase sym(GetFolders().Symbol + "Stocks.sbl");
            TSymbolRecord s;
            s.Symbol.setText("ACME");
            s.Name.setText("ACME INC");
            sym.Insert(s);
        }
        const QString q =
            env.writeFile("quotes.txt", "h\nACME,06/15/1999,13,12,12.5,150000\nXYZ,06/15/1999,2,1,1.5,700\n");
        TFakeTalk first;
        QVERIFY(!RunDataConversion(commaFormat(q), first).ErrorsReported);
        TFakeTalk second;
        // Answering yes to the question sets ViewErrorLog in the result.
        second.answer = true;
        const TConversionResult r = RunDataConversion(commaFormat(q), second);
        QCOMPARE(r.Stored, 0);
        QVERIFY(r.ErrorsReported);
        QVERIFY(r.ViewErrorLog);
        QCOMPARE(second.said, QStringList{"information question: Stock Data Information Imported, Errors "
                                          "Reported In Error Log, View Error Log?"});
        QCOMPARE(
            errorLogLines(),
            (QStringList{
                "ACME    ACME INC                                 Duplicate Data on File For: 06/15/1999",
                "XYZ     XYZ Not On File                          Duplicate Data on File For: 06/15/1999"}));
        // The summary still has a line for each, the change now against the stored day.
        const QByteArray summary = TTestEnv::readFile(SummaryFilePath());
        // Two CRLFs come from the heading and one from each of the two rows.
        QCOMPARE(summary.count("\r\n"), 4);
        // The change is 0 because the close equals the 12.5 already stored for that day.
        QVERIFY(summary.contains(
            "ACME INC                                  $13.000     $12.000     $12.500      $0.000"));
        QCOMPARE(storedDates("ACME"), QStringList{"19990615"});
    }

    void replacementDateAskedOnce()
    {
        TTestEnv env;
        CreateMissingFolders();
        // ABC's 13/45/1999 prompts for a replacement date; XYZ's empty date then reuses the answer
        // without asking again.
        const QString q = env.writeFile("quotes.txt", "h\nABC,13/45/1999,2,1,1.5,700\nXYZ,,2,1,1.5,700\n");
        TFakeTalk talk;
        talk.replacement = "20011102";
        QVERIFY(RunDataConversion(commaFormat(q, false), talk).Completed);
        QCOMPARE(talk.replacementAsked, QStringList{"ABC"});
        QCOMPARE(storedDates("ABC"), QStringList{"20011102"});
        QCOMPARE(storedDates("XYZ"), QStringList{"20011102"});
    }

    void noReplacementStoresNothingAndAsksOnce()
    {
        TTestEnv env;
        CreateMissingFolders();
        // The one-digit month and day of 1/5/2001 also lead to the prompt. With no replacement set
        // on the fake, no line is stored, yet both lines are counted in the progress.
        const QString q = env.writeFile("quotes.txt", "h\nABC,1/5/2001,2,1,1.5,700\nXYZ,xx,2,1,1.5,700\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q, false), talk);
        QCOMPARE(talk.replacementAsked, QStringList{"ABC"});
        QCOMPARE(r.Stored, 0);
        QVERIFY(!QFile::exists(PriceFilePath("ABC")));
        QCOMPARE(talk.lastProgress, QStringLiteral("Importing Record: 2"));
    }

    void unsafeOrEmptySymbolsAreLoggedAndSkipped()
    {
        TTestEnv env;
        CreateMissingFolders();
        // Both the path-like symbol and the empty symbol are logged. Only OK gets a price file,
        // and no file is created outside the data folder.
        const QString q = env.writeFile(
            "quotes.txt",
            "h\n../EVIL,06/15/1999,2,1,1.5,700\n,06/15/1999,2,1,1.5,700\nOK,06/15/1999,2,1,1.5,700\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q, false), talk);
        QCOMPARE(r.Stored, 1);
        QVERIFY(r.ErrorsReported);
        QCOMPARE(errorLogLines().size(), 2);
        QVERIFY(!QFile::exists(GetFolders().Data + "../EVIL.stk"));
        QVERIFY(!QFile::exists(GetFolders().Data + ".stk"));
    }

    void priceFileThatCannotOpenIsLoggedByName()
    {
        TTestEnv env;
        CreateMissingFolders();
        // A folder where the price file belongs: the file cannot be opened.
        QVERIFY(QDir().mkpath(PriceFilePath("ABC")));
        const QString q =
            env.writeFile("quotes.txt", "h\nABC,06/15/1999,2,1,1.5,700\nOK,06/15/1999,2,1,1.5,700\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q, false), talk);
        QCOMPARE(r.Stored, 1);
        QVERIFY(r.ErrorsReported);
        QVERIFY(TTestEnv::readFile(ErrorLogPath())
                    .contains("Error, Could Not Open The File " + PriceFilePath("ABC").toLatin1() +
                              ", Line 1 Not Imported"));
        // A failure to open one symbol's file does not stop the other symbols from being stored.
        QCOMPARE(storedDates("OK"), QStringList{"19990615"});
    }

    void summaryKeptWhenOffOrQuoteFileMissing_data()
    {
        QTest::addColumn<bool>("quoteFileExists");
        QTest::addColumn<bool>("summaryFlag");
        QTest::addColumn<QString>("said");
        QTest::newRow("summary off") << true << false << "information: Stock Data Information Imported";
        QTest::newRow("no quote file") << false << true << "error: Error, Could Not Open Import File";
    }
    void summaryKeptWhenOffOrQuoteFileMissing()
    {
        QFETCH(bool, quoteFileExists);
        QFETCH(bool, summaryFlag);
        QFETCH(QString, said);
        TTestEnv env;
        CreateMissingFolders();
        // Seeds an old summary, expected at SummaryFilePath, that must survive both cases below.
        env.writeFile("Summary.txt", "yesterday");
        const QString q = quoteFileExists ? env.writeFile("quotes.txt", "h\nABC,06/15/1999,2,1,1.5,700\n")
                                          : env.path("missing.txt");
        TFakeTalk talk;
        RunDataConversion(commaFormat(q, summaryFlag), talk);
        QCOMPARE(talk.said, QStringList{said});
        QCOMPARE(TTestEnv::readFile(SummaryFilePath()), QByteArray("yesterday"));
        QCOMPARE(QFile::exists(PriceFilePath("ABC")), quoteFileExists);
    }

    // A disk that fills while the summary is written: yesterday's summary
    // stays whole and the run says which file failed instead of "Imported".
    void fullDiskKeepsTheOldSummary()
    {
        TTestEnv env;
        CreateMissingFolders();
        env.writeFile("Summary.txt", "yesterday");
        const QString q = env.writeFile("quotes.txt", "h\nABC,06/15/1999,2,1,1.5,700\n");
        TFakeTalk talk;
        {
            // The limit is one byte below the heading size, so even the heading cannot be written.
            // The scope ends the limit before the checks read any files.
            TSizeLimit full(kHeading.size() - 1);
            RunDataConversion(commaFormat(q, true), talk);
        }
        QCOMPARE(TTestEnv::readFile(SummaryFilePath()), QByteArray("yesterday"));
        QVERIFY2(!talk.said.join('|').contains("Imported"), qPrintable(talk.said.join('|')));
        QVERIFY2(talk.said.join('|').contains(SummaryFilePath()), qPrintable(talk.said.join('|')));
    }

    // Days put in front of a long history, until the file size limit refuses
    // one: the run stops there with one error naming the price file and the
    // system's reason; no refused day is logged as a duplicate and the run is
    // not called imported.
    void refusedInsertStopsTheRunAndIsNoDuplicate()
    {
        TTestEnv env;
        CreateMissingFolders();
        // By the comment's own figures a record takes 48 bytes, and (14000 - 13440) / 48 leaves
        // room for 11 whole records; the test asserts only a count between 1 and 19.
        constexpr int kHistory = 280; // 13,440 bytes: room for 11 more days under 14,000
        {
            TDataBase db(PriceFilePath("ABC"));
            TPriceRecord rec;
            for (int i = 0; i < kHistory; ++i) {
                rec.Date.setText(QDate(2001, 1, 1).addDays(i).toString("yyyyMMdd"));
                rec.High = rec.Low = rec.Close = 10;
                QVERIFY(db.Insert(rec));
            }
        }
        env.writeFile("Summary.txt", "yesterday");
        QByteArray quotes = "h\n";
        // Twenty 1999 days, all earlier than the 2001 history, so each one is inserted ahead of
        // it.
        for (int i = 0; i < 20; ++i)
            quotes += "ABC," + QDate(1999, 6, 1).addDays(i).toString("MM/dd/yyyy").toLatin1() + ",2,1,1.5,700\n";
        const QString q = env.writeFile("quotes.txt", quotes);
        TFakeTalk talk;
        TConversionResult r;
        {
            TSizeLimit full(14000);
            r = RunDataConversion(commaFormat(q), talk);
        }
        QVERIFY(!r.Completed);
        QCOMPARE(talk.said.size(), 1);
        QVERIFY2(talk.said[0].startsWith("error: ") && talk.said[0].contains(PriceFilePath("ABC")) &&
                     talk.said[0].contains("File too large"),
                 qPrintable(talk.said[0]));
        // The refused insert stops the run without being logged as a duplicate.
        QCOMPARE(errorLogLines(), QStringList());
        QVERIFY(r.Stored > 0 && r.Stored < 20);
        // Every day that was counted as stored is really in the file, on top of the history.
        QCOMPARE(storedDates("ABC").size(), kHistory + r.Stored);
        QCOMPARE(TTestEnv::readFile(SummaryFilePath()), QByteArray("yesterday"));
    }

    // A line longer than any quote is passed over and logged by its number;
    // the lines after it are still stored.
    void longLineIsLoggedAndTheRunGoesOn()
    {
        TTestEnv env;
        CreateMissingFolders();
        // The digits alone run to kMaxTextLine characters, so with the symbol and date in front
        // the line is over the limit.
        const QByteArray longLine = "ABC,06/15/1999," + QByteArray(kMaxTextLine, '9') + "\n";
        const QString q = env.writeFile("quotes.txt", "h\nABC,06/14/1999,2,1,1.5,700\n" + longLine +
                                                          "ABC,06/16/1999,2,1,1.5,700\n");
        TFakeTalk talk;
        const TConversionResult r = RunDataConversion(commaFormat(q, false), talk);
        QVERIFY(r.Completed);
        QVERIFY(r.ErrorsReported);
        QCOMPARE(storedDates("ABC"), (QStringList{"19990614", "19990616"}));
        // The log names the line by its number in the file, counting the heading line.
        QVERIFY(TTestEnv::readFile(ErrorLogPath())
                    .contains("Line 3 Is Longer Than 65536 Characters, Line Not Imported"));
    }

    void fixedLengthQuoteFile()
    {
        TTestEnv env;
        CreateMissingFolders();
        TConvRecord f = commaFormat(env.writeFile("q.txt", "ACME  19990615 13.00 12.00 12.50 150000\n"
                                                           "XYZ   19990615 2.00  1.00  1.50  700\n"),
                                    true, 1);
        // Layout 0 reads columns separated by blanks instead of commas; DateForm 4 takes the date
        // as yyyyMMdd. Nothing is skipped because there is no heading line, and a divisor of 1
        // keeps 700 as it is.
        f.Layout = 0;
        f.DateForm = 4;
        f.LinesToSkip = 0;
        TFakeTalk talk;
        QCOMPARE(RunDataConversion(f, talk).Stored, 2);
        QCOMPARE(recordAt("ACME", 0).Close, 12.5);
        QCOMPARE(recordAt("XYZ", 0).Volume, 700);
    }

    void formatRegister()
    {
        TTestEnv env;
        TConvDataBase file(ConvertDatPath());
        TConvRecord b = commaFormat("b.txt");
        b.Description.setText("B");
        TConvRecord a = commaFormat("a.txt");
        a.Description.setText("A");
        // B is added before A, yet the register lists A first, so index 0 is A throughout the rest
        // of the test.
        QVERIFY(CreateConversionFormat(file, b));
        QVERIFY(CreateConversionFormat(file, a));
        TConvRecord again = a;
        // A second A is refused with exactly one message.
        QVERIFY(!CreateConversionFormat(file, again));
        QCOMPARE(env.messages.texts(), QStringList{kDuplicateFormatText});
        QCOMPARE(ConversionFormatDescriptions(file), (QStringList{"A", "B"}));

        // Same description: overwritten in place.
        TConvRecord a2 = a;
        a2.FileName.setText("a2.txt");
        QVERIFY(EditConversionFormat(file, 0, a2));
        TConvRecord read;
        file.ReadAt(read, 0);
        QCOMPARE(read.FileName.text(), QStringLiteral("a2.txt"));

        // Renamed onto another format's description: the old one stays.
        TConvRecord clash = a2;
        clash.Description.setText("B");
        // Renaming A onto B is refused, and both records stay where they were.
        QVERIFY(!EditConversionFormat(file, 0, clash));
        QCOMPARE(ConversionFormatDescriptions(file), (QStringList{"A", "B"}));
        file.ReadAt(read, 1);
        QCOMPARE(read.FileName.text(), QStringLiteral("b.txt"));

        // Renamed to a free description: moved into order, the old removed.
        TConvRecord c = a2;
        c.Description.setText("C");
        // A is removed and C is inserted after B, so index 1 now holds A's edited file name.
        QVERIFY(EditConversionFormat(file, 0, c));
        QCOMPARE(ConversionFormatDescriptions(file), (QStringList{"B", "C"}));
        file.ReadAt(read, 1);
        QCOMPARE(read.FileName.text(), QStringLiteral("a2.txt"));
        // Two messages in all: the duplicate create and the refused rename.
        QCOMPARE(env.messages.texts().size(), 2);
    }
};

// No widgets are needed here, unlike the calendar tests, which run under QTEST_MAIN.
QTEST_GUILESS_MAIN(TestDataConversion)
#include "tst_DataConversion.moc"
