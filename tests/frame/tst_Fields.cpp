/*
 * Qt Test cases for the plain-text field helpers. They cover cutting comma, tab and fixed-column
 * fields; counting the fields of the first data line; detecting fixed columns into the shared
 * FixedColumnTable; blank-only trimming and padding; the field and line-end writers and their
 * error on a failed write; and TTextLineReader with its cap on line length. Each _data function
 * builds rows that the test of the same name fetches. Cases that need files write them into a
 * TTestEnv and end with QV_VERIFY_ENV on it.
 */
#include "TestEnv.h"

#include "frame/IoError.h"
#include "frame/StdUnit.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

// Cuts fields from the front of its own copy of the line until nothing is left. It returns the
// rest, so the caller can also assert that the whole line was used up.
QString cutAllCommaFields(QString line, QStringList *fields)
{
    while (!line.isEmpty())
        *fields << CutCommaField(line);
    return line;
}

// Runs a writer against an in-memory buffer and returns the bytes written, so the output can be
// compared byte for byte.
QByteArray written(const std::function<void(QIODevice &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

} // namespace

class TestFields : public QObject
{
    Q_OBJECT

private slots:
    // Detection writes into FixedColumnTable, which every test shares. Resetting it before each
    // test keeps one case's columns out of the next.
    void init() { ResetFixedColumnTable(); }

    void commaFieldsHonourQuotes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted comma, empty field")
            << "\"Smith, J\",12,,x" << QStringList{"Smith, J", "12", "", "x"};
        // A lone quote opens a quoted field that is never closed and holds nothing, so it yields
        // one empty field.
        QTest::newRow("single quote is an empty field") << "\"" << QStringList{""};
        QTest::newRow("two quotes") << "\"\"" << QStringList{""};
        QTest::newRow("inner quotes stay") << "a\"b\"c,d" << QStringList{"a\"b\"c", "d"};
        QTest::newRow("blanks kept") << " a , b " << QStringList{" a ", " b "};
        // A comma at the very end leaves an empty rest and so adds no empty field, unlike the
        // comma at the start in the next row.
        QTest::newRow("trailing comma adds nothing") << "a,b," << QStringList{"a", "b"};
        QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
        // A quote left open runs the field to the end of the line, commas included, with the quote
        // itself dropped.
        QTest::newRow("unbalanced quote takes the rest") << "\"abc,def,ghi" << QStringList{"abc,def,ghi"};
        // A quote that does not open the field is plain text, and so is the comma after it.
        QTest::newRow("quote only at the end") << "abc\",d" << QStringList{"abc\",d"};
        QTest::newRow("tabs are text") << "a\tb,c" << QStringList{"a\tb", "c"};
    }
    void commaFieldsHonourQuotes()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QStringList cut;
        // The empty rest shows that the cutting loop used up the whole line.
        QCOMPARE(cutAllCommaFields(line, &cut), QString());
        QCOMPARE(cut, fields);
        // Cutting by zero-based index must give the same field as cutting in sequence.
        for (int n = 0; n < fields.size(); ++n)
            QCOMPARE(CutField(line, kLayoutComma, n), fields[n]);
        // An index past the last field gives an empty string rather than failing.
        QCOMPARE(CutField(line, kLayoutComma, int(fields.size()) + 3), QString());
    }

    void tabFieldsIgnoreQuotes()
    {
        // Quotes mean nothing between tabs: the first field keeps them, and the two tabs in a row
        // give one empty field.
        QString line = QStringLiteral("\"a\"\t\tb c");
        QCOMPARE(CutTabField(line), QStringLiteral("\"a\""));
        QCOMPARE(CutTabField(line), QString());
        QCOMPARE(CutTabField(line), QStringLiteral("b c"));
        QCOMPARE(line, QString());
        QCOMPARE(CutField(QStringLiteral("x\ty\tz"), kLayoutTab, 2), QStringLiteral("z"));
        // A negative index gives an empty field.
        QCOMPARE(CutField(QStringLiteral("x\ty\tz"), kLayoutTab, -1), QString());
        // With this layout name the test expects an empty field, not a cut of the line.
        QCOMPARE(CutField(QStringLiteral("x\ty\tz"), QStringLiteral("ASCII Comma Delimited"), 0), QString());
    }

    void countsFieldsOfFirstDataLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("headerLines");
        QTest::addColumn<int>("expected");
        // "a,b," counts 2, agreeing with the cutter, for which a comma at the end adds no field.
        QTest::newRow("trailing comma") << QByteArray("a,b,\r\nx\r\n") << kLayoutComma << 0 << 2;
        // An empty first data line still counts 1, as a single empty field; an empty file does the
        // same in the next row.
        QTest::newRow("empty first data line") << QByteArray("\r\na,b\r\n") << kLayoutComma << 0 << 1;
        QTest::newRow("empty file") << QByteArray() << kLayoutComma << 0 << 1;
        // The header line is skipped, so the count comes from "1,2,3": 3.
        QTest::newRow("header skipped") << QByteArray("Date,Close\r\n1,2,3\r\n") << kLayoutComma << 1 << 3;
        // More header lines than the file has leaves an empty line to count, which gives 1.
        QTest::newRow("header past the end") << QByteArray("a,b\r\n") << kLayoutComma << 5 << 1;
        // The quoted "b,c" counts as one field, so a, "b,c" and d make 3.
        QTest::newRow("LF line ends") << QByteArray("h\na,\"b,c\",d\n") << kLayoutComma << 1 << 3;
        QTest::newRow("no line end at the end") << QByteArray("a,b,c,d") << kLayoutComma << 0 << 4;
        // The CR of a CR LF ending does not become part of, or an extra, tab field.
        QTest::newRow("CR of CR LF is no field") << QByteArray("a\tb\r\n") << kLayoutTab << 0 << 2;
        QTest::newRow("tab line") << QByteArray("a\tb\t\tc") << kLayoutTab << 0 << 4;
        // A layout name that the counter does not handle counts 0.
        QTest::newRow("unknown layout") << QByteArray("a,b") << QStringLiteral("CSV") << 0 << 0;
    }
    void countsFieldsOfFirstDataLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, layout);
        QFETCH(int, headerLines);
        QFETCH(int, expected);
        TTestEnv env;
        QCOMPARE(CountFields(env.writeFile(QStringLiteral("in.txt"), content), layout, headerLines),
                 expected);
        QV_VERIFY_ENV(env);
    }

    void missingFileCountsNoFields()
    {
        TTestEnv env;
        // Counts 0 for every layout that TextLayoutNames lists, so no layout treats a missing file
        // as an empty one.
        for (const QString &layout : TextLayoutNames())
            QCOMPARE(CountFields(env.path(QStringLiteral("none.txt")), layout, 0), 0);
        // After the reset and the failed counts, entry 1 holds {1, 1} and every other entry holds
        // zeros.
        QCOMPARE(FixedColumnTable[1], (TFixedColumn{1, 1}));
        QCOMPARE(FixedColumnTable[2], (TFixedColumn{0, 0}));
        QCOMPARE(FixedColumnTable[100], (TFixedColumn{0, 0}));
        QV_VERIFY_ENV(env);
    }

    // A folder exists but cannot be read as a file: no columns, and not the
    // -1 the pass count would give.
    void unreadableFileCountsNoColumns()
    {
        TTestEnv env;
        QDir().mkpath(env.path(QStringLiteral("folder")));
        // Counts 0 for a folder in both the detection and the counter.
        QCOMPARE(DetectFixedColumns(env.path(QStringLiteral("folder")), 0), 0);
        QCOMPARE(CountFields(env.path(QStringLiteral("folder")), kLayoutComma, 0), 0);
        // With no columns detected, a fixed cut gives nothing.
        QCOMPARE(CutField(QStringLiteral("ABC"), kLayoutFixed, 0), QString());
        QV_VERIFY_ENV(env);
    }

    void detectsFixedColumns_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("headerLines");
        QTest::addColumn<int>("columns");
        // "AB  CD" gives entries {1, 3} and {5, 7}, and CutField then returns "AB " for the first
        // entry, which is positions 1 to 3 counted from 1, trailing blank included.
        QTest::addColumn<QList<int>>("bounds"); // start, end of entries 1, 2, ...
        QTest::newRow("AB  CD") << QByteArray("AB  CD") << 0 << 2 << QList<int>{1, 3, 5, 7};
        // A last line that is empty makes the count 0, even though entry 1 is already filled with
        // {1, 3}.
        QTest::newRow("last line empty") << QByteArray("AB  CD\r\n\r\n") << 0 << 0 << QList<int>{1, 3};
        // An empty file leaves the table as the reset left it, with entry 1 at {1, 1}.
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << QList<int>{1, 1};
        QTest::newRow("left-aligned columns")
            << QByteArray("IBM   12.5  100\r\nT     9.25  2000\r\nXEROX 101.5 30\r\n") << 0 << 3
            << QList<int>{1, 6, 7, 12, 13, 17};
        QTest::newRow("header lines skipped on every pass")
            << QByteArray("Symbol Price\nAA 1\nBB 2\n") << 1 << 2 << QList<int>{1, 3, 4, 5};
        // Blanks that start every line are no column; the first column starts at position 4.
        QTest::newRow("leading blanks move the start")
            << QByteArray("   AB CD\n   EF GH\n") << 0 << 2 << QList<int>{4, 6, 7, 9};
    }
    void detectsFixedColumns()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, headerLines);
        QFETCH(int, columns);
        QFETCH(QList<int>, bounds);
        TTestEnv env;
        const QString file = env.writeFile(QStringLiteral("fixed.txt"), content);
        QCOMPARE(CountFields(file, kLayoutFixed, headerLines), columns);
        // Only the listed entries are compared, the first at index 1 of the table.
        for (int i = 0; i < bounds.size() / 2; ++i)
            QCOMPARE(FixedColumnTable[i + 1],
                     (TFixedColumn{uint16_t(bounds[2 * i]), uint16_t(bounds[2 * i + 1])}));
        QV_VERIFY_ENV(env);
    }

    void cutsFixedFieldsWithTheirTrailingBlank()
    {
        TTestEnv env;
        QCOMPARE(DetectFixedColumns(env.writeFile(QStringLiteral("f.txt"), "AB  CD"), 0), 2);
        // The blank after a column belongs to it, so the first field is "AB " and the last is
        // "CD".
        QCOMPARE(CutField(QStringLiteral("AB  CD"), kLayoutFixed, 0), QStringLiteral("AB "));
        QCOMPARE(CutField(QStringLiteral("AB  CD"), kLayoutFixed, 1), QStringLiteral("CD"));
        // A line too short to reach a column gives an empty field.
        QCOMPARE(CutField(QStringLiteral("AB"), kLayoutFixed, 1), QString());
        // Columns the detection did not find cut nothing, not a stray character.
        QCOMPARE(CutField(QStringLiteral("AB  CD"), kLayoutFixed, 5), QString());
        QCOMPARE(CutField(QStringLiteral("AB  CD"), kLayoutFixed, 99), QString());
        // Index 99 is the table's 100th entry, one past the 99 columns it can hold according to
        // manyColumnsStopAtNinetyNine.
        QCOMPARE(CutField(QStringLiteral("AB  CD"), kLayoutFixed, 100), QString());
        QV_VERIFY_ENV(env);
    }

    // One column per pass, each column ending on a blank: 150 one-letter
    // columns report the 99 the table can hold.
    void manyColumnsStopAtNinetyNine()
    {
        TTestEnv env;
        QByteArray line;
        // 150 pairs of "x " make a 300-character line with a blank after every letter.
        for (int i = 0; i < 150; ++i)
            line += "x ";
        QCOMPARE(DetectFixedColumns(env.writeFile(QStringLiteral("wide.txt"), line), 0), 99);
        // Column k starts at 2k − 1 and ends on its blank at 2k, so entry 99 is {197, 198}.
        QCOMPARE(FixedColumnTable[99], (TFixedColumn{197, 198}));
        QV_VERIFY_ENV(env);
    }

    // Character positions are 16-bit; the longest line read (one place more)
    // must neither wrap them round nor read outside the line.
    void veryLongLineKeepsPositionsInRange()
    {
        TTestEnv env;
        // With the blank at index 3 and " B" added, the line is kMaxTextLine characters long
        // before its CR LF.
        QByteArray line(kMaxTextLine - 2, 'A');
        line[3] = ' ';
        line += " B\r\n";
        const int columns = DetectFixedColumns(env.writeFile(QStringLiteral("long.txt"), line), 0);
        QCOMPARE(columns, 2);
        // The first column is "AAA" and its blank, positions 1 to 4.
        QCOMPARE(FixedColumnTable[1], (TFixedColumn{1, 4}));
        // The second column's end stops at 65535, the top of a 16-bit position, instead of
        // wrapping round.
        QCOMPARE(FixedColumnTable[2], (TFixedColumn{5, 65535}));
        QCOMPARE(CutField(QString::fromLatin1(line), kLayoutFixed, 0), QStringLiteral("AAA "));
        QV_VERIFY_ENV(env);
    }

    void trimsAndPadsWithBlanksOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  x y  "
                                << "x y";
        QTest::newRow("tabs stay") << "\tx\t"
                                   << "\tx\t";
        QTest::newRow("all blanks") << "   "
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void trimsAndPadsWithBlanksOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimSpaces(text), trimmed);
        // Padding to width 4 yields at least 4 characters, and the text itself when it is longer.
        // PadLeft keeps the text at the end; PadRight keeps it at the start.
        QCOMPARE(PadLeft(trimmed, 4).size(), std::max<qsizetype>(4, trimmed.size()));
        QVERIFY(PadLeft(trimmed, 4).endsWith(trimmed));
        QVERIFY(PadRight(trimmed, 4).startsWith(trimmed));
        QCOMPARE(PadRight(QStringLiteral("toolong"), 3), QStringLiteral("toolong"));
        // A negative width leaves the text as it is.
        QCOMPARE(PadLeft(QStringLiteral("x"), -2), QStringLiteral("x"));
    }

    void writersTrimQuoteAndSeparate_data()
    {
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("expected");
        auto w = [](auto f) { return written(f); };
        QTest::newRow("comma, quoted, not first")
            << w([](QIODevice &d) { WriteCommaField(d, QStringLiteral("  x "), false, true); })
            << QByteArray(",\"x\"");
        QTest::newRow("comma, first, plain")
            << w([](QIODevice &d) { WriteCommaField(d, QStringLiteral(" 12.5"), true, false); })
            << QByteArray("12.5");
        QTest::newRow("comma, inner quotes not escaped")
            << w([](QIODevice &d) { WriteCommaField(d, QStringLiteral("a\"b"), false, true); })
            << QByteArray(",\"a\"b\"");
        // A tab goes before every field except the first one, and blanks are trimmed as in the
        // comma writer.
        QTest::newRow("tab, first") << w([](QIODevice &d) { WriteTabField(d, QStringLiteral(" 5"), true); })
                                    << QByteArray("5");
        QTest::newRow("tab, not first")
            << w([](QIODevice &d) { WriteTabField(d, QStringLiteral("5 "), false); }) << QByteArray("\t5");
        QTest::newRow("fixed, padded")
            << w([](QIODevice &d) { WriteFixedField(d, QStringLiteral("IBM"), 8); })
            << QByteArray("IBM     ");
        // A field longer than its width is written whole, not cut.
        QTest::newRow("fixed, longer written whole")
            << w([](QIODevice &d) { WriteFixedField(d, QStringLiteral("12345"), 3); }) << QByteArray("12345");
        QTest::newRow("record") << w([](QIODevice &d) {
            WriteCommaField(d, QStringLiteral("IBM"), true, true);
            WriteCommaField(d, QStringLiteral("12.5"), false, false);
            WriteLineEnd(d);
        }) << QByteArray("\"IBM\",12.5\r\n");
        QTest::newRow("Latin-1 text")
            << w([](QIODevice &d) { WriteTabField(d, QStringLiteral("Soci\u00e9t\u00e9"), true); })
            << QByteArray("Soci\xe9t\xe9");
    }
    void writersTrimQuoteAndSeparate()
    {
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, expected);
        QCOMPARE(out, expected);
    }

    // A full disk must end the export with an error, not leave a short file
    // reported as written.
    void writeFailuresRaise()
    {
        // Every write to /dev/full fails for lack of space; on systems without it the test is
        // skipped.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full on this system");
        QFile direct(QStringLiteral("/dev/full"));
        // Unbuffered, each write reaches the device at once, so the writers themselves must throw.
        QVERIFY(direct.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QVERIFY_THROWS_EXCEPTION(EInOutError, WriteFixedField(direct, QStringLiteral("x"), 4));
        QVERIFY_THROWS_EXCEPTION(EInOutError, WriteLineEnd(direct));

        QFile buffered(QStringLiteral("/dev/full"));
        QVERIFY(buffered.open(QIODevice::WriteOnly));
        // Buffered, this write only fills QFile's buffer and succeeds; the failure shows only when
        // FinishTextFile pushes the buffer out.
        WriteCommaField(buffered, QStringLiteral("x"), true, true); // held in the buffer
        QVERIFY_THROWS_EXCEPTION(EInOutError, FinishTextFile(buffered));

        QBuffer closed;
        // A QBuffer never opened refuses the write, which must throw as well.
        QVERIFY_THROWS_EXCEPTION(EInOutError, WriteTabField(closed, QStringLiteral("x"), true));
    }

    void finishedFileIsComplete()
    {
        TTestEnv env;
        QFile file(env.path(QStringLiteral("out.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        WriteTabField(file, QStringLiteral("a"), true);
        WriteLineEnd(file);
        FinishTextFile(file);
        // Read back after FinishTextFile, the file holds exactly the field and the CR LF.
        QCOMPARE(TTestEnv::readFile(env.path(QStringLiteral("out.txt"))), QByteArray("a\r\n"));
        QV_VERIFY_ENV(env);
    }

    void readsLinesWithEitherLineEnd()
    {
        // LF and CR LF both end a line, a lone CR stays inside its line, and a last line without
        // an ending is still read.
        QByteArray data("one\r\ntwo\nthree\rstill\r\n\r\nlast");
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TTextLineReader reader(buffer);
        QStringList lines;
        while (!reader.atEnd())
            lines << reader.readLine();
        QCOMPARE(lines, (QStringList{"one", "two", "three\rstill", "", "last"}));
        // readLine at the end gives an empty string rather than failing.
        QCOMPARE(reader.readLine(), QString());
    }

    // Lines at and just past the cap, with either line end and at the end of
    // the file: a line is kept up to kMaxTextLine bytes without its end; a
    // longer one is passed over, reported by its number, and reading goes on.
    void longLinesArePassedOverAndReported_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("kept");
        // The rows straddle the cap: exactly kMaxTextLine bytes is kept, one byte more is passed
        // over, with each kind of line end and as the last line.
        const int cap = int(kMaxTextLine);
        QTest::newRow("cap, LF") << cap << QByteArray("\n") << true;
        QTest::newRow("cap, CR LF") << cap << QByteArray("\r\n") << true;
        QTest::newRow("one over, LF") << cap + 1 << QByteArray("\n") << false;
        QTest::newRow("one over, CR LF") << cap + 1 << QByteArray("\r\n") << false;
        QTest::newRow("two over, CR LF") << cap + 2 << QByteArray("\r\n") << false;
        QTest::newRow("many blocks over") << cap * 5 + 7 << QByteArray("\n") << false;
        QTest::newRow("cap, last line") << cap << QByteArray() << true;
        QTest::newRow("one over, last line") << cap + 1 << QByteArray() << false;
    }
    void longLinesArePassedOverAndReported()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, kept);
        QByteArray data = "first\n" + QByteArray(length, 'x') + lineEnd;
        if (!lineEnd.isEmpty())
            data += "after\r\n";
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TTextLineReader reader(buffer);
        QList<int> reported;
        reader.setLongLineHandler([&reported](int number) { reported << number; });
        QStringList lines;
        QString line;
        // next returns false at the end of the file; passed-over lines never reach the list.
        while (reader.next(line))
            lines << line;
        QStringList expected{"first"};
        if (kept)
            expected << QString(length, QLatin1Char('x'));
        if (!lineEnd.isEmpty())
            expected << "after";
        QCOMPARE(lines, expected);
        // Only a line passed over is reported, by its number: 2.
        QCOMPARE(reported, kept ? QList<int>{} : QList<int>{2});
        // The line count includes the passed-over line: 3 with "after" and 2 without it.
        QCOMPARE(reader.lineNumber(), lineEnd.isEmpty() ? 2 : 3);
    }

    // A heading skipped by count is one line each, however long, and a long
    // one among them is no data line to report: the first data line stays.
    void skippedHeadingLinesCountOnceEach()
    {
        // The second heading line is twice the cap long and ends in CR LF.
        QByteArray data = "title\n" + QByteArray(int(kMaxTextLine) * 2, 'h') + "\r\ndata 1\ndata 2\n";
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TTextLineReader reader(buffer);
        QList<int> reported;
        reader.setLongLineHandler([&reported](int number) { reported << number; });
        // Skipping by count passes over the long heading without reporting it, since it is no data
        // line.
        reader.skipLines(2);
        QCOMPARE(reader.lineNumber(), 2);
        QCOMPARE(reader.readLine(), QStringLiteral("data 1"));
        QCOMPARE(reported, QList<int>{});
        reader.skipLines(5); // past the end: nothing more to pass over
        QVERIFY(reader.atEnd());
        // Skipping past the end counts only the lines that exist: title, heading and the two data
        // lines make 4.
        QCOMPARE(reader.lineNumber(), 4);
    }
};

// Runs the tests with a QCoreApplication only, since none of them creates a widget.
QTEST_GUILESS_MAIN(TestFields)
#include "tst_Fields.moc"
