// The price record checks and changes, the split and the purge, without a window.

#include "SecuritiesTestData.h"
#include "securities/PriceEntry.h"
#include "securities/PriceRuns.h"

#include "SizeLimit.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace qvtest;

namespace {

// What a crash at each step of a change would leave: whether the file held
// the day under its old or its new date at every step (a journal beside the
// file means the change is rolled back on the next open).
QString g_watchedFile;
// Both dates are held as 8-byte texts compared against each step of the file, e.g. "19990105" for
// the old day and "19990108" for the new one.
QByteArray g_oldDate, g_newDate;
// Once any checked step finds neither date this stays true, until the test resets it just before
// the watched edit.
bool g_dayWasMissing = false;
// Counts every observer call, skipped ones included, so the test can show the observer ran at
// least once.
int g_steps = 0;

// Observer run at each file step of the watched edit. It reads the whole watched file again every
// time, so it judges exactly the bytes that a crash at that point would leave on disk.
void watchTheDay()
{
    ++g_steps;
    // While the journal sits beside the file, the bytes on disk are not what a reopen would keep,
    // so this step is counted but not judged.
    if (QFile::exists(g_watchedFile + ".jnl"))
        return;
    const QByteArray bytes = TTestEnv::readFile(g_watchedFile);
    bool found = false;
    // Walks the bytes in 48-byte steps and takes the 8 bytes after the first byte of each step as
    // its date. A trailing partial step is ignored because the loop needs a full 48 bytes.
    for (qsizetype at = 0; at + 48 <= bytes.size(); at += 48) {
        const QByteArray date = bytes.mid(at + 1, 8);
        // One match under either date is enough for this call. The loop goes on, but it cannot
        // clear found.
        found = found || date == g_oldDate || date == g_newDate;
    }
    // Only ORed in, so a single step without the day fails the whole check even if every later
    // step holds it.
    g_dayWasMissing = g_dayWasMissing || !found;
}

// Compares the raw bytes of two doubles rather than using ==. So 0.0 and -0.0 count as different,
// and a NaN matches a NaN with the same bits. The round-trip test needs the exact stored value
// back.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test class: each private slot is a test, and a slot with a matching _data slot runs once for
// each row added there, fetching the row's columns with QFETCH.
class TestPriceData : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the record-file sync setting stays off for every test
    // below.
    void initTestCase() { SetRecordFileSync(false); }

    // Each row gives the five texts as typed and the full message list, in the order
    // CheckPriceEntry must return it. An empty list means the entry passes.
    void priceEntryChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QStringList>("messages");
        // All values are in range and ordered, low 10 ≤ close 11 ≤ high 12, so there is no
        // message.
        QTest::newRow("valid") << "01/04/1999"
                               << "12"
                               << "10"
                               << "11"
                               << "1000" << QStringList();
        // Blank high and low are filled from the close, so 10/10/10 raises no order message. The
        // next test shows the texts themselves are rewritten.
        QTest::newRow("empty high and low take close") << "01/04/1999"
                                                       << ""
                                                       << ""
                                                       << "10"
                                                       << "0" << QStringList();
        QTest::newRow("close above high") << "01/04/1999"
                                          << "10"
                                          << "9"
                                          << "11"
                                          << "5" << QStringList{"Close Cannot Be Higher Than High."};
        // Every order check still runs after the first one fails: high 5 < low 6, close 5.5 > high
        // 5 and close 5.5 < low 6 give three messages.
        QTest::newRow("high below low")
            << "01/04/1999"
            << "5"
            << "6"
            << "5.5"
            << "5"
            << QStringList{"High Cannot Be Less Than Low.", "Close Cannot Be Higher Than High.",
                           "Close Cannot Be Lower Than Low."};
        // The date mask with no digits typed must be refused as a date, not read as some default
        // day.
        QTest::newRow("empty date box") << "  /  /    "
                                        << "1"
                                        << "1"
                                        << "1"
                                        << "1" << QStringList{"Invalid Date Entered."};
        // Refused outright rather than rolled over into March.
        QTest::newRow("february 30") << "02/30/2000"
                                     << "1"
                                     << "1"
                                     << "1"
                                     << "1" << QStringList{"Invalid Date Entered."};
        // The last day of 1899 is refused, so the earliest accepted date lies after it.
        QTest::newRow("1899") << "12/31/1899"
                              << "1"
                              << "1"
                              << "1"
                              << "1" << QStringList{"Invalid Date Entered."};
        // A word counts 0 in the later checks: 0 < low 5 and close 6 > 0.
        QTest::newRow("letters for high")
            << "01/04/1999"
            << "abc"
            << "5"
            << "6"
            << "1"
            << QStringList{"Invalid Value For High.", "High Cannot Be Less Than Low.",
                           "Close Cannot Be Higher Than High."};
        // A comma is not accepted inside a number. The refused high then counts as 0 in the order
        // checks, as a word does.
        QTest::newRow("thousands separator")
            << "01/04/1999"
            << "1,000"
            << "1"
            << "1"
            << "1"
            << QStringList{"Invalid Value For High.", "High Cannot Be Less Than Low.",
                           "Close Cannot Be Higher Than High."};
        // 1e400 is beyond the double range and is refused as a value. The refused close then sits
        // below low 1.
        QTest::newRow("overflowing number")
            << "01/04/1999"
            << "2"
            << "1"
            << "1e400"
            << "1" << QStringList{"Invalid Value For Close.", "Close Cannot Be Lower Than Low."};
        // The order holds here (-2 ≤ -1.5 ≤ -1), so only the four sign messages appear, one for
        // each field.
        QTest::newRow("negative everything")
            << "01/04/1999"
            << "-1"
            << "-2"
            << "-1.5"
            << "-3"
            << QStringList{"High Cannot Be Less Then 0.", "Low Cannot Be Less Than 0.",
                           "Close Cannot Be Less Than 0.", "Volume Cannot Be Less Than 0."};
        // With all three prices blank there is no close to copy into high and low, so each of the
        // three is reported invalid and nothing else.
        QTest::newRow("all three prices blank")
            << "01/04/1999"
            << ""
            << ""
            << ""
            << "1"
            << QStringList{"Invalid Value For High.", "Invalid Value For Low.", "Invalid Value For Close."};
        // The volume must be a whole number, so 1.5 is refused.
        QTest::newRow("fractional volume") << "01/04/1999"
                                           << "1"
                                           << "1"
                                           << "1"
                                           << "1.5" << QStringList{"Invalid Value For Volume."};
        // 3000000000 is above 2147483647, the largest signed 32-bit value.
        QTest::newRow("volume past 32 bits") << "01/04/1999"
                                             << "1"
                                             << "1"
                                             << "1"
                                             << "3000000000" << QStringList{"Invalid Value For Volume."};
        // Unlike blank high and low, an empty volume is not filled in from anything.
        QTest::newRow("empty volume") << "01/04/1999"
                                      << "1"
                                      << "1"
                                      << "1"
                                      << "" << QStringList{"Invalid Value For Volume."};
        // Finite, but the range and its percentage would overflow.
        QTest::newRow("high of 1e308") << "01/04/1999"
                                       << "1e308"
                                       << "1"
                                       << "1"
                                       << "1" << QStringList{"High Cannot Be More Than 1000000000000."};
        // The same cap applies to low and close: 1e13 is ten times 1e12. The three equal prices
        // raise no order message.
        QTest::newRow("all at 1e13") << "01/04/1999"
                                     << "1e13"
                                     << "1e13"
                                     << "1e13"
                                     << "1"
                                     << QStringList{"High Cannot Be More Than 1000000000000.",
                                                    "Low Cannot Be More Than 1000000000000.",
                                                    "Close Cannot Be More Than 1000000000000."};
        // inf, nan and -inf are each refused as a value, and only those three messages follow.
        QTest::newRow("inf and nan") << "01/04/1999"
                                     << "inf"
                                     << "nan"
                                     << "-inf"
                                     << "1"
                                     << QStringList{"Invalid Value For High.", "Invalid Value For Low.",
                                                    "Invalid Value For Close."};
    }
    // CheckPriceEntry can rewrite the texts it is given (see the next test); here only its
    // returned list is compared.
    void priceEntryChecksRunInOrder()
    {
        QFETCH(QString, date);
        QFETCH(QString, high);
        QFETCH(QString, low);
        QFETCH(QString, close);
        QFETCH(QString, volume);
        QFETCH(QStringList, messages);
        TPriceEntryTexts t{date, high, low, close, volume};
        QCOMPARE(CheckPriceEntry(t), messages);
    }

    // Checks that the check itself writes the close text into blank high and low, so the record
    // built afterwards holds 10 in all three prices. It then turns a record back into date and
    // number texts.
    void emptyHighAndLowStoreTheClose()
    {
        TPriceEntryTexts t{"01/04/1999", "", "", "10", "250"};
        QVERIFY(CheckPriceEntry(t).isEmpty());
        QCOMPARE(t.High, QStringLiteral("10"));
        QCOMPARE(t.Low, QStringLiteral("10"));
        // Built from the texts as the check left them, with high and low now "10". The stored date
        // key is YYYYMMDD, so 01/04/1999 becomes 19990104.
        const TPriceRecord r = PriceRecordFromEntry(t);
        QCOMPARE(r.Date.text(), QStringLiteral("19990104"));
        QCOMPARE(r.High, 10.0);
        QCOMPARE(r.Low, 10.0);
        QCOMPARE(r.Close, 10.0);
        QCOMPARE(r.Volume, 250);
        // Going back, 12.5 and 11.25 show with no trailing zeros, unlike the four-decimal grid
        // cells further down.
        const TPriceEntryTexts back = PriceEntryFromRecord(price("19990104", 12.5, 10, 11.25, 1000));
        QCOMPARE(back.Date, QStringLiteral("01/04/1999"));
        QCOMPARE(back.High, QStringLiteral("12.5"));
        QCOMPARE(back.Close, QStringLiteral("11.25"));
        QCOMPARE(back.Volume, QStringLiteral("1000"));
    }

    // The date box hands over its blanks; the stored key must still be the
    // eight digits, or the day sorts between other months.
    void typedDatesStoreTheirDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("in full") << "01/05/2001"
                                 << "20010105";
        QTest::newRow("blanks in front") << " 1/ 5/2001"
                                         << "20010105";
        QTest::newRow("blanks behind") << "1 /5 /2001"
                                       << "20010105";
        QTest::newRow("two-digit parts with blanks") << "12/ 9/1999"
                                                     << "19991209";
    }
    // Each typed form, including blanks before or after one-digit parts, must pass the check and
    // store zero-padded YYYYMMDD, e.g. " 1/ 5/2001" becomes 20010105.
    void typedDatesStoreTheirDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TPriceEntryTexts t{typed, "2", "1", "1.5", "10"};
        QVERIFY(CheckPriceEntry(t).isEmpty());
        QCOMPARE(PriceRecordFromEntry(t).Date.text(), stored);
    }

    // Each row sets high, low and close on a record dated 19990104 with volume 2000000000. cells
    // lists the texts of columns 0 to 4: date, high, low, close, volume.
    void gridCells_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("close");
        QTest::addColumn<QStringList>("cells");
        // Prices show exactly four decimals even above 100000, and the volume shows as a whole
        // number with no separators.
        QTest::newRow("four decimals and whole volumes")
            << 123456.5 << 10.0 << 11.25
            << QStringList{"01/04/1999", "123456.5000", "10.0000", "11.2500", "2000000000"};
        // What a damaged file holds is not shown as a price.
        QTest::newRow("not a number")
            << nan << 10.0 << nan << QStringList{"01/04/1999", "N/A", "10.0000", "N/A", "2000000000"};
        // Positive and negative infinity both show N/A, while the finite close beside them still
        // shows with four decimals.
        QTest::newRow("infinities") << inf << -inf << 11.25
                                    << QStringList{"01/04/1999", "N/A", "N/A", "11.2500", "2000000000"};
    }
    void gridCells()
    {
        QFETCH(double, high);
        QFETCH(double, low);
        QFETCH(double, close);
        QFETCH(QStringList, cells);
        TPriceRecord r = price("19990104", 0, 0, 0, 2000000000);
        r.High = high; // set after building: a write would not keep them
        r.Low = low;
        r.Close = close;
        QStringList shown;
        // Columns 0 to 4 make up the whole row, and each cell is asked for separately.
        for (int c = 0; c < 5; ++c)
            shown << PriceCellText(r, c);
        QCOMPARE(shown, cells);
    }

    // A second record for a date already stored is refused with AlreadyOnFile. A new, earlier date
    // is saved, and the file stays in date order, 19990101 before 19990104.
    void addRefusesADateOnFile()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10)});
        TDataBase file(PriceFilePath("A"));
        QCOMPARE(AddPriceRecord(file, price("19990104", 3, 1, 2, 10)), TPriceChange::AlreadyOnFile);
        QCOMPARE(AddPriceRecord(file, price("19990101", 3, 1, 2, 10)), TPriceChange::Saved);
        QCOMPARE(priceDates("A"), QStringList({"19990101", "19990104"}));
    }

    // An edit that keeps the date must rewrite the record at the index it is given, whatever
    // record the file object read last.
    void editingOnlyTheVolumeKeepsThePlace()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 3, 2, 2.5, 20),
                          price("19990106", 4, 3, 3.5, 30)});
        TDataBase file(PriceFilePath("A"));
        TPriceRecord scratch;
        file.ReadAt(scratch, 2); // a repaint moved the current record elsewhere
        // Index 1 is the 19990105 day. Its volume goes from 20 to 99 while the records at 0 and 2
        // keep 10 and 30, so the write went to index 1 and not to index 2, the record read last.
        QCOMPARE(EditPriceRecord(file, 1, price("19990105", 3, 2, 2.5, 99)), TPriceChange::Saved);
        const QList<TPriceRecord> after = readPrices("A");
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[1].Volume, 99);
        QCOMPARE(after[2].Volume, 30);
        QCOMPARE(after[0].Volume, 10);
    }

    // An edit onto a date that another record holds is refused before anything is written; the
    // file bytes are compared with a copy taken first.
    void editingOntoAStoredDateLeavesTheFileByteIdentical()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 3, 2, 2.5, 20)});
        const QByteArray before = TTestEnv::readFile(PriceFilePath("A"));
        TDataBase file(PriceFilePath("A"));
        QCOMPARE(EditPriceRecord(file, 1, price("19990104", 9, 9, 9, 9)), TPriceChange::AlreadyOnFile);
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), before);
        // The same record moved to the new date 19990101 is saved and the file is re-sorted, so it
        // now comes before 19990104.
        QCOMPARE(EditPriceRecord(file, 1, price("19990101", 9, 8, 8.5, 9)), TPriceChange::Saved);
        QCOMPARE(priceDates("A"), QStringList({"19990101", "19990104"}));
    }

    // Checks both outcomes of a date move. When the replacement cannot be written, nothing
    // changes. When it can, no step leaves the file without the day.
    void movingADayToAnotherDateIsAllOrNothing()
    {
        TTestEnv env;
        makeFolders(env);
        TPriceRecord neighbour = price("19990104", 2, 1, 1.5, 10);
        neighbour.Reserved1[2] = 0x11; // bytes no change may touch
        TPriceRecord moving = price("19990105", 3, 2, 2.5, 20);
        moving.Reserved2[1] = 0x22;
        writePrices("A", {neighbour, moving, price("19990107", 4, 3, 3.5, 30)});
        const QByteArray before = TTestEnv::readFile(PriceFilePath("A"));

        // A replacement that cannot be written leaves every byte as it was.
        QDir().mkpath(PriceFilePath("A") + ".new");
        {
            // A folder with the replacement's ".new" name stands where that file would be created,
            // so the move fails. The scoped object is closed before the bytes are compared.
            TDataBase file(PriceFilePath("A"));
            QCOMPARE(EditPriceRecord(file, 1, price("19990108", 3, 2, 2.5, 21)), TPriceChange::Failed);
            // The open object still counts three records after the failed move.
            QCOMPARE(file.RecordCount(), 3);
        }
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), before);
        // Removing the folder must succeed, or the second half would fail for the same reason as
        // the first.
        QVERIFY(QDir().rmdir(PriceFilePath("A") + ".new"));

        // The observer's state is global, so it is reset here, just before the move it watches.
        g_watchedFile = PriceFilePath("A");
        g_oldDate = "19990105";
        g_newDate = "19990108";
        g_dayWasMissing = false;
        g_steps = 0;
        TDataBase file(PriceFilePath("A"));
        // Installed only around the edit and removed right after it, so the checks below run
        // without it.
        SetRecordIoObserver(watchTheDay);
        const TPriceChange result = EditPriceRecord(file, 1, price("19990108", 3, 2, 2.5, 21));
        SetRecordIoObserver(nullptr);
        QCOMPARE(result, TPriceChange::Saved);
        QVERIFY(g_steps > 0);
        QVERIFY2(!g_dayWasMissing, "the day was on file under neither date");
        // The moved day now sorts last: 19990105 has left the middle, and 19990108 follows
        // 19990107.
        QCOMPARE(priceDates("A"), QStringList({"19990104", "19990107", "19990108"}));
        const QByteArray after = TTestEnv::readFile(PriceFilePath("A"));
        // Untouched records keep their bytes exactly, including the neighbour's reserved byte. The
        // first 48 bytes are unchanged, and bytes 48 to 95 equal the old bytes 96 to 143.
        QCOMPARE(after.left(48), before.left(48));
        QCOMPARE(after.mid(48, 48), before.mid(96, 48));
        const QList<TPriceRecord> a = readPrices("A");
        // The new volume 21 is stored, yet the reserved byte 0x22 of the moved day survives. That
        // byte was set only on the record first written, not on the one passed to the edit.
        QCOMPARE(a[2].Volume, 21);
        QCOMPARE(a[2].Reserved2[1], uint8_t(0x22));
        QCOMPARE(file.RecordCount(), 3); // the open object sees the moved file
    }

    // Each row is a stored close; high is 1.5 times it and low a third of it. shown is the text
    // the close must turn into, or empty where only the round trip is checked.
    void volumeOnlyEditKeepsEveryPriceExact_data()
    {
        QTest::addColumn<double>("close");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary price keeps its look") << 52.27 << "52.27";
        QTest::newRow("whole price") << 1000000.0 << "1000000";
        // 50/3 comes back as the shortest text that reads as the same double, not rounded to a few
        // decimals.
        QTest::newRow("2-for-1 of 33.333333333333336") << 50.0 / 3 << "16.666666666666668";
        // 0.1 + 0.2 is not the double nearest 0.3, so its text needs all seventeen digits to read
        // back to the same bits.
        QTest::newRow("sum that never was typed") << 0.1 + 0.2 << "0.30000000000000004";
        // The value lies far below the grid's four decimals; only the exact round trip is checked.
        QTest::newRow("tiny adjusted price") << 1e-7 / 3 << "";
        // The largest price the dialog takes is 1e12.
        QTest::newRow("huge adjusted price") << 1e11 / 3 << "";
    }
    // Models an edit of the volume alone. The stored record becomes texts, only the volume text
    // changes, and the rebuilt record must hold every price bit for bit, so such an edit cannot
    // shift an adjusted price.
    void volumeOnlyEditKeepsEveryPriceExact()
    {
        QFETCH(double, close);
        QFETCH(QString, shown);
        const TPriceRecord stored = price("19990104", close * 1.5, close / 3, close, 10);
        TPriceEntryTexts texts = PriceEntryFromRecord(stored);
        if (!shown.isEmpty())
            QCOMPARE(texts.Close, shown);
        texts.Volume = "250";
        QVERIFY(CheckPriceEntry(texts).isEmpty());
        const TPriceRecord back = PriceRecordFromEntry(texts);
        // On failure the message shows the text that did not read back to the stored high.
        QVERIFY2(sameBits(back.High, stored.High), qPrintable(texts.High));
        QVERIFY2(sameBits(back.Low, stored.Low), qPrintable(texts.Low));
        QVERIFY2(sameBits(back.Close, stored.Close), qPrintable(texts.Close));
        QCOMPARE(back.Volume, 250);
    }

    // Deleting index 1 of two records succeeds. A second delete at index 1 fails, since only index
    // 0 is left, and the remaining day is unchanged.
    void deletingTheLastRecord()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 3, 2, 2.5, 20)});
        TDataBase file(PriceFilePath("A"));
        QVERIFY(DeletePriceRecord(file, 1));
        QVERIFY(!DeletePriceRecord(file, 1));
        QCOMPARE(priceDates("A"), QStringList({"19990104"}));
    }

    // Each row gives the split date, the after and before counts as typed, and the messages in the
    // order CheckSplitEntry returns them.
    void splitChecks_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("messages");
        const QString day = "06/01/1999";
        QTest::newRow("2 for 1") << day << "2"
                                 << "1" << QStringList();
        QTest::newRow("empty date box") << "  /  /    "
                                        << "2"
                                        << "1" << QStringList{"Invalid Date Entered."};
        QTest::newRow("zero after") << day << "0"
                                    << "1" << QStringList{"After Split Must Be Greater Than 0."};
        // A word fails as a number and then also fails the greater-than-0 check, so there are two
        // messages.
        QTest::newRow("letters") << day << "x"
                                 << "1"
                                 << QStringList{"After Split Value Invalid.",
                                                "After Split Must Be Greater Than 0."};
        QTest::newRow("letters before")
            << day << "1"
            << "x" << QStringList{"Before Split Value Invalid.", "Before Split Must Be Greater Then 0."};
        QTest::newRow("zero before") << day << "2"
                                     << "0" << QStringList{"Before Split Must Be Greater Then 0."};
        // Both texts are valid doubles, but 1e300 against 1e-320 gives a quotient outside the
        // double range: 1e620 overflows and 1e-620 underflows to 0.
        QTest::newRow("ratio too small") << day << "1e-320"
                                         << "1e300" << QStringList{"The Split Ratio Is Out Of Range."};
        // 1e300 against 1e-300 likewise gives 1e600 or 1e-600, so the ratio is refused.
        QTest::newRow("ratio overflow") << day << "1e300"
                                        << "1e-300" << QStringList{"The Split Ratio Is Out Of Range."};
    }
    void splitChecks()
    {
        QFETCH(QString, date);
        QFETCH(QString, after);
        QFETCH(QString, before);
        QFETCH(QStringList, messages);
        QCOMPARE(CheckSplitEntry({date, after, before}), messages);
    }

    // A ratio the checks accept can still be too much for the numbers on
    // file; such a split is refused, naming the file, before anything is
    // written. Only the records the split would change count.
    void splitRefusesProductsOutOfRange_data()
    {
        QTest::addColumn<double>("early"); // every price of the day before the split date
        QTest::addColumn<double>("late");  // every price of the split date itself
        QTest::addColumn<double>("shares");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("refused"); // "stk", "tra" or empty
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Prices are multiplied by the factor and shares divided by it. Here 1e-10 × 1e300 = 1e290
        // and 100 / 1e300 = 1e-298 stay finite and nonzero, so the split is accepted.
        QTest::newRow("ordinary 1 for 1e300") << 1e-10 << 1.0 << 100.0 << 1e300 << "";
        // 1e10 × 1e300 = 1e310 exceeds the double range, so the price file is named.
        QTest::newRow("price to infinity") << 1e10 << 1.0 << 100.0 << 1e300 << "stk";
        // 1e-30 × 1e-300 = 1e-330 is below the smallest denormal double and would become 0.
        QTest::newRow("price to 0") << 1e-30 << 1.0 << 100.0 << 1e-300 << "stk";
        // Shares of 1e-30 / 1e300 = 1e-330 would round to 0, so the transaction file is named.
        QTest::newRow("shares to 0") << 1e-10 << 1.0 << 1e-30 << 1e300 << "tra";
        // 1e10 / 1e-300 = 1e310 shares would overflow.
        QTest::newRow("shares to infinity") << 1e-10 << 1.0 << 1e10 << 1e-300 << "tra";
        // Records dated on the split date are not adjusted, so 1e10 there does not count.
        QTest::newRow("huge price on the split date is left alone") << 1e-10 << 1e10 << 100.0 << 1e300 << "";
        // NaN × 1e300 is still NaN, not a new overflow, so it does not block the split.
        QTest::newRow("a price already damaged does not block") << nan << 1.0 << 100.0 << 1e300 << "";
    }
    // Each case writes one price record before the split date and one on it, plus one trade at
    // price 1e-10. A refused case must return false, report one message naming the file, and leave
    // both files byte for byte.
    void splitRefusesProductsOutOfRange()
    {
        QFETCH(double, early);
        QFETCH(double, late);
        QFETCH(double, shares);
        QFETCH(double, factor);
        QFETCH(QString, refused);
        TTestEnv env;
        makeFolders(env);
        writePrices("A",
                    {price("19990528", early, early, early, 10), price("19990601", late, late, late, 10)});
        addPortfolio("p1", "FIRST");
        addTrans("p1", "A", "19990520", shares, 1e-10);
        const QByteArray prices = TTestEnv::readFile(PriceFilePath("A"));
        const QByteArray trades = TTestEnv::readFile(TransactionFilePath("p1"));
        TRecordingTalk talk;
        TDataBase file(PriceFilePath("A"));
        // SplitKeepsEveryValue returns true exactly when no file is refused.
        QCOMPARE(SplitKeepsEveryValue(file, "A", "19990601", factor, talk), refused.isEmpty());
        if (refused.isEmpty()) {
            QVERIFY(talk.errors.isEmpty());
        } else {
            const QString path = refused == "stk" ? PriceFilePath("A") : TransactionFilePath("p1");
            QCOMPARE(talk.errors, QStringList{"The Split Ratio Is Out Of Range For File: " + path});
        }
        // Both outcomes leave both files unchanged; the check only decides and reports.
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), prices);
        QCOMPARE(TTestEnv::readFile(TransactionFilePath("p1")), trades);
    }

    void twoForOneSplitAdjustsPricesAndEveryPortfolio()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990528", 20, 10, 16, 100), price("19990531", 22, 12, 18, 200),
                          price("19990601", 11, 6, 9, 300)});
        writePrices("B", {price("19990528", 20, 10, 16, 100)});
        addPortfolio("p1", "FIRST");
        addPortfolio("p2", "SECOND");
        addPortfolio("p3", "THIRD"); // no transaction file yet
        addTrans("p1", "A", "19990520", 100, 40);
        addTrans("p1", "A", "19990601", -100, 18);
        addTrans("p1", "A", "19990602", 10, 9);
        addTrans("p1", "B", "19990520", 100, 40);
        addTrans("p2", "A", "19990101", 50, 30);
        addDividend("p1", "A", "19990520", 12);
        const QByteArray dividends = TTestEnv::readFile(DividendFilePath("p1"));
        const QByteArray otherPrices = TTestEnv::readFile(PriceFilePath("B"));

        // After 2, before 1 gives the factor 1/2 = 0.5. Prices before the split date are
        // multiplied by it and share counts divided by it, so 100 shares at 40 become 200 at 20.
        const TSplitEntry entry{"06/01/1999", "2", "1"};
        QCOMPARE(SplitFactor(entry), 0.5);
        TRecordingTalk prices, portfolios;
        {
            TDataBase file(PriceFilePath("A"));
            TSplitChange change;
            // SplitPriceFile and SplitPortfolios each stage their images into the same
            // TSplitChange, and CommitSplit writes them. Each call reports progress and errors to
            // its talk object.
            QVERIFY(SplitPriceFile(file, "19990601", SplitFactor(entry), change, prices));
            QCOMPARE(prices.progressTexts.last(), QStringLiteral("Spliting Record: 2"));
            QVERIFY(SplitPortfolios("A", "19990601", SplitFactor(entry), change, portfolios));
            // One image per changed file: A's price file, and p1 and p2, which hold A trades. p3
            // has no transaction file, and B's price file is not touched.
            QCOMPARE(change.images.size(), 3); // A.stk, p1.tra, p2.tra
            QVERIFY(CommitSplit(change, file, portfolios));
            QCOMPARE(file.RecordCount(), 3);
            TPriceRecord first;
            file.ReadAt(first, 0); // the open object reads the new file
            QCOMPARE(first.High, 10.0);
        }
        QVERIFY(prices.errors.isEmpty() && portfolios.errors.isEmpty());

        const QList<TPriceRecord> a = readPrices("A");
        // The first day's 20, 10 and 16 halve to 10, 5 and 8, and its volume stays at 100.
        QCOMPARE(a[0].High, 10.0);
        QCOMPARE(a[0].Low, 5.0);
        QCOMPARE(a[0].Close, 8.0);
        QCOMPARE(a[0].Volume, 100);
        QCOMPARE(a[1].Close, 9.0);
        QCOMPARE(a[1].Volume, 200);
        QCOMPARE(a[2].Close, 9.0); // on the split date: untouched
        QCOMPARE(a[2].High, 11.0);

        const QList<TTransRecord> p1 = readTrans(TransactionFilePath("p1"));
        QCOMPARE(p1.size(), 4);
        // 100 shares at 40 become 200 at 20.
        QCOMPARE(p1[0].Shares, 200.0);
        QCOMPARE(p1[0].Price, 20.0);
        // Its price of 18 also halves, to 9.
        QCOMPARE(p1[1].Shares, -200.0); // on the split date: adjusted, sign kept
        QCOMPARE(p1[1].Price, 9.0);
        // The 19990602 trade, after the split date, keeps its 10 shares at 9.
        QCOMPARE(p1[2].Shares, 10.0);
        // Trades for another symbol in the same portfolio keep their 100 shares.
        QCOMPARE(p1[3].Symbol.text(), QStringLiteral("B"));
        QCOMPARE(p1[3].Shares, 100.0);
        QCOMPARE(readTrans(TransactionFilePath("p2"))[0].Shares, 100.0);
        // p3 has a transaction file after the split, although it had none before.
        QVERIFY(QFile::exists(TransactionFilePath("p3")));
        // Dividend records and other symbols' price files keep every byte.
        QCOMPARE(TTestEnv::readFile(DividendFilePath("p1")), dividends);
        QCOMPARE(TTestEnv::readFile(PriceFilePath("B")), otherPrices);
        // Progress names every portfolio by its name, in the order added, including p3 with no
        // trades.
        QCOMPARE(portfolios.progressTexts,
                 QStringList({"Spliting Portfolio: FIRST", "Spliting Portfolio: SECOND",
                              "Spliting Portfolio: THIRD"}));
    }

    // A split date after every record adjusts each record once. The factor 3/1 = 3 takes high 2 to
    // 6, close 1.5 to 4.5, and 4 and 2 to 12 and 6; volume 20 stays.
    void splitAfterTheLastRecordAdjustsEachOnce()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 4, 2, 3, 20)});
        TRecordingTalk talk;
        TDataBase file(PriceFilePath("A"));
        TSplitChange change;
        QVERIFY(SplitPriceFile(file, "20000101", SplitFactor({"01/01/2000", "1", "3"}), change, talk));
        QVERIFY(CommitSplit(change, file, talk));
        const QList<TPriceRecord> a = readPrices("A");
        QCOMPARE(a[0].High, 6.0);
        QCOMPARE(a[0].Close, 4.5);
        QCOMPARE(a[1].High, 12.0);
        QCOMPARE(a[1].Low, 6.0);
        QCOMPARE(a[1].Volume, 20);
    }

    // With after 1 and before 3 the factor is 3, so 300 shares become 100 and price 2 becomes 6.
    // The file listed under two portfolio names is adjusted once, not twice.
    void reverseSplitDividesShares()
    {
        TTestEnv env;
        makeFolders(env);
        addPortfolio("p1", "FIRST");
        addPortfolio("p1", "SAME FILE"); // one file, adjusted once
        addTrans("p1", "A", "19990104", 300, 2);
        TRecordingTalk talk;
        TSplitChange change;
        QVERIFY(SplitPortfolios("A", "19990601", SplitFactor({"06/01/1999", "1", "3"}), change, talk));
        TDataBase file(PriceFilePath("A"));
        QVERIFY(CommitSplit(change, file, talk));
        const QList<TTransRecord> t = readTrans(TransactionFilePath("p1"));
        QCOMPARE(t[0].Shares, 100.0);
        QCOMPARE(t[0].Price, 6.0);
    }

    // A split whose files cannot all be written changes none of them: not
    // the price file, not the portfolios before the one that failed. Run
    // again after the disk is fixed, it adjusts everything exactly once.
    void splitThatCannotWriteOneFileChangesNone_data()
    {
        QTest::addColumn<QString>("blocked"); // "p2", "stk" or "limit"
        QTest::newRow("folder in the way of a portfolio's new file") << "p2";
        QTest::newRow("folder in the way of the price file's new file") << "stk";
        QTest::newRow("full disk (file size limit)") << "limit";
    }
    // Stages a 0.5 split over four files and makes one write fail. The commit must return false,
    // report only that file, leave every file as it was, and leave no ".new" file or manifest. The
    // same split then succeeds once the block is gone.
    void splitThatCannotWriteOneFileChangesNone()
    {
        QFETCH(QString, blocked);
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 4, 2, 3, 20)});
        for (const char *p : {"p1", "p2", "p3"})
            addPortfolio(p, p);
        addTrans("p1", "A", "19990104", 100, 2);
        addTrans("p3", "A", "19990104", 100, 2);
        // p2 is the largest file, so a size limit below it stops its
        // staging only, after the price file and p1 were staged.
        for (int i = 0; i < 40; ++i)
            addTrans("p2", "A", qPrintable(QDate(1999, 1, 4).addDays(i).toString("yyyyMMdd")), 100, 2);
        const QStringList paths{PriceFilePath("A"), TransactionFilePath("p1"), TransactionFilePath("p2"),
                                TransactionFilePath("p3")};
        QList<QByteArray> before;
        for (const QString &p : paths)
            before << TTestEnv::readFile(p);
        // A folder named like the staged file blocks its creation. The "limit" case uses the size
        // cap instead and creates no folder.
        const QString failing = blocked == "stk" ? PriceFilePath("A") : TransactionFilePath("p2");
        if (blocked != "limit")
            QDir().mkpath(failing + ".new");

        TRecordingTalk talk;
        TDataBase file(PriceFilePath("A"));
        TSplitChange change;
        QVERIFY(SplitPriceFile(file, "19990601", 0.5, change, talk));
        QVERIFY(SplitPortfolios("A", "19990601", 0.5, change, talk));
        // Four images: the price file, and p1, p2 and p3, which each hold an A trade.
        QCOMPARE(change.images.size(), 4);
        {
            // The cap exists only inside this block, around the commit, and is one byte below p2's
            // old size.
            std::optional<TSizeLimit> limit;
            if (blocked == "limit")
                limit.emplace(before[2].size() - 1);
            QVERIFY(!CommitSplit(change, file, talk));
        }
        QCOMPARE(talk.errors.size(), 1);
        // The message starts with the failing path and a line break; in the "limit" case it ends
        // with the system's text for an oversized file.
        QVERIFY2(talk.errors[0].startsWith("Error, Could Not Write To File: " + failing + "\n"),
                 qPrintable(talk.errors[0]));
        if (blocked == "limit")
            QVERIFY(talk.errors[0].endsWith("File too large"));
        for (int i = 0; i < paths.size(); ++i) {
            QCOMPARE(TTestEnv::readFile(paths[i]), before[i]);
            // No staged ".new" file is left beside any of the four paths.
            QVERIFY(!QFileInfo(paths[i] + ".new").isFile());
        }
        // No file-set manifest remains after the failed commit.
        QVERIFY(!QFileInfo::exists(FileSetManifestPath()));
        TPriceRecord first;
        file.ReadAt(first, 0); // the open file still reads the stored prices
        QCOMPARE(first.High, 2.0);

        // With the way cleared, the same split adjusts each file once.
        QDir().rmdir(failing + ".new");
        TSplitChange again;
        // The retry stages again from the stored files. Had the failed commit changed any of them,
        // high would reach 0.5 or shares 400 instead of 1 and 200.
        QVERIFY(SplitPriceFile(file, "19990601", 0.5, again, talk) &&
                SplitPortfolios("A", "19990601", 0.5, again, talk) && CommitSplit(again, file, talk));
        QCOMPARE(readPrices("A")[0].High, 1.0);
        for (const char *p : {"p1", "p2", "p3"})
            QCOMPARE(readTrans(TransactionFilePath(p))[0].Shares, 200.0);
    }

    // The file is cut to 48 bytes behind the open object, so staging fails with a read error,
    // stages nothing and leaves the first record's high at 2.
    void splitLeavesAPriceFileItCannotRead()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("19990104", 2, 1, 1.5, 10), price("19990105", 4, 2, 3, 20)});
        TRecordingTalk talk;
        TDataBase file(PriceFilePath("A"));
        QVERIFY(QFile(PriceFilePath("A")).resize(48)); // shortened behind the open object
        TSplitChange change;
        QVERIFY(!SplitPriceFile(file, "20000101", 0.5, change, talk));
        QVERIFY(change.images.isEmpty());
        QCOMPARE(talk.errors, QStringList{"Error, Could Not Read The File " + PriceFilePath("A")});
        QCOMPARE(readPrices("A")[0].High, 2.0);
    }

    // stop is a YYYYMMDD date. Every record dated on or before it is removed, and kept lists the
    // dates that remain.
    void purgeRemovesThroughTheStopDate_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("01/04") << "20000104" << QStringList{"20000105"};
        QTest::newRow("01/02") << "20000102" << QStringList{"20000103", "20000104", "20000105"};
        QTest::newRow("12/31") << "20001231" << QStringList();
        // With records on the 3rd, 6th and 10th, a stop on the 7th falls between stored days; both
        // earlier days go and 20000110 stays.
        QTest::newRow("a day without a record") << "20000107" << QStringList{"20000110"};
    }
    void purgeRemovesThroughTheStopDate()
    {
        QFETCH(QString, stop);
        QFETCH(QStringList, kept);
        TTestEnv env;
        makeFolders(env);
        QList<TPriceRecord> records{price("20000103", 2, 1, 1.5, 1), price("20000104", 2, 1, 1.5, 2),
                                    price("20000105", 2, 1, 1.5, 3)};
        // Only this row swaps in a record set with gaps, chosen by its data tag.
        if (QString(QTest::currentDataTag()) == "a day without a record")
            records = {price("20000103", 2, 1, 1.5, 1), price("20000106", 2, 1, 1.5, 2),
                       price("20000110", 2, 1, 1.5, 3)};
        writePrices("A", records);
        TRecordingTalk talk;
        // PurgePriceFile takes a path rather than an open TDataBase and returns true on success.
        QVERIFY(PurgePriceFile(PriceFilePath("A"), stop, talk));
        QCOMPARE(priceDates("A"), kept);
    }

    // The kept record's reserved bytes are set, so a purge that rebuilt records instead of keeping
    // their bytes would show. The result must equal the old file from byte 48 on.
    void purgeKeepsTheBytesOfTheNewerRecords()
    {
        TTestEnv env;
        makeFolders(env);
        TPriceRecord kept = price("20000105", 2, 1, 1.5, 3);
        kept.Reserved1[0] = 0x5A;
        kept.Reserved2[3] = 0xA5;
        writePrices("A", {price("20000103", 2, 1, 1.5, 1), kept});
        const QByteArray tail = TTestEnv::readFile(PriceFilePath("A")).mid(48);
        TRecordingTalk talk;
        QVERIFY(PurgePriceFile(PriceFilePath("A"), "20000104", talk));
        QCOMPARE(TTestEnv::readFile(PriceFilePath("A")), tail);
    }

    // The list holds A, a ".." symbol, and E, for which no price file was written. A is purged and
    // E ends up as an empty file. No "...stk" appears in the data folder or the environment root,
    // and no error is reported.
    void purgeWalksTheListAndSkipsUnsafeSymbols()
    {
        TTestEnv env;
        makeFolders(env);
        writePrices("A", {price("20000103", 2, 1, 1.5, 1), price("20000105", 2, 1, 1.5, 3)});
        TWatchDatabase watch(WatchListPath());
        for (TListRecord e : {listEntry("A", "ALPHA"), listEntry("..", "DOTS"), listEntry("E", "EMPTY")})
            watch.Insert(e);
        TRecordingTalk talk;
        QVERIFY(PurgeAll(watch, "20000104", talk));
        QCOMPARE(priceDates("A"), QStringList({"20000105"}));
        QVERIFY(QFile::exists(PriceFilePath("E")));
        QCOMPARE(QFileInfo(PriceFilePath("E")).size(), 0);
        QVERIFY(!QFile::exists(env.path("data/...stk")) && !QFile::exists(env.path("...stk")));
        QVERIFY(talk.errors.isEmpty());
        // The last progress text names the last entry by its list name.
        QCOMPARE(talk.progressTexts.last(), QStringLiteral("Purging Data For: EMPTY"));
    }

    // A zero-byte price file is purged successfully and stays an empty file.
    void purgeOfAnEmptyFileLeavesItEmpty()
    {
        TTestEnv env;
        makeFolders(env);
        QFile(PriceFilePath("A")).open(QIODevice::WriteOnly);
        TRecordingTalk talk;
        QVERIFY(PurgePriceFile(PriceFilePath("A"), "20000104", talk));
        QVERIFY(QFile::exists(PriceFilePath("A")));
        QCOMPARE(QFileInfo(PriceFilePath("A")).size(), 0);
        QVERIFY(talk.errors.isEmpty());
    }

    // When opens is true the list is cut short after it is opened; when false, a folder stands
    // where the list file goes. Each message template takes the list path.
    void purgeReportsAListItCannotRead_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("entry unreadable") << true << "Error, Could Not Read The File %1";
        QTest::newRow("list not open") << false << "Error, Could Not Open File: %1";
    }
    void purgeReportsAListItCannotRead()
    {
        QFETCH(bool, opens);
        QFETCH(QString, message);
        TTestEnv env;
        makeFolders(env);
        const QList<TPriceRecord> days{price("20000103", 2, 1, 1.5, 1), price("20000105", 2, 1, 1.5, 3)};
        for (const char *s : {"A", "B"})
            writePrices(s, days);
        QString listPath = WatchListPath();
        if (!opens) {
            listPath = env.path("watch/Gone.sbl");
            // A folder at the list path makes opening it as a file fail.
            QDir().mkpath(listPath); // a folder where the list should be
        }
        TWatchDatabase watch(listPath);
        for (TListRecord e : {listEntry("A", "ALPHA"), listEntry("B", "BETA")})
            watch.Insert(e);
        if (opens) // the list lost its second entry after it was opened
            QVERIFY(QFile(listPath).resize(QFileInfo(listPath).size() / 2));
        TRecordingTalk talk;
        // PurgeAll returns false either way and reports exactly one message naming the list.
        QVERIFY(!PurgeAll(watch, "20000104", talk));
        QCOMPARE(talk.errors, QStringList{message.arg(listPath)});
        // When the list opens, A is purged before the failure; when it does not, nothing is
        // purged.
        QCOMPARE(priceDates("A"), opens ? QStringList{"20000105"} : QStringList({"20000103", "20000105"}));
        QCOMPARE(priceDates("B"), QStringList({"20000103", "20000105"}));
    }

    // A blocked ".new" for B stops the walk there. A is already purged, B keeps its bytes, C is
    // not reached, and the last progress text is for B.
    void purgeStopsAtTheFirstFileItCannotShorten()
    {
        TTestEnv env;
        makeFolders(env);
        const QList<TPriceRecord> days{price("20000103", 2, 1, 1.5, 1), price("20000105", 2, 1, 1.5, 3)};
        for (const char *s : {"A", "B", "C"})
            writePrices(s, days);
        TWatchDatabase watch(WatchListPath());
        for (TListRecord e : {listEntry("A", "ALPHA"), listEntry("B", "BETA"), listEntry("C", "GAMMA")})
            watch.Insert(e);
        QDir().mkpath(PriceFilePath("B") + ".new");
        const QByteArray b = TTestEnv::readFile(PriceFilePath("B"));
        TRecordingTalk talk;
        QVERIFY(!PurgeAll(watch, "20000104", talk));
        QCOMPARE(talk.errors, QStringList{"Error, Could Not Write To File: " + PriceFilePath("B")});
        QCOMPARE(priceDates("A"), QStringList{"20000105"});
        QCOMPARE(TTestEnv::readFile(PriceFilePath("B")), b);
        QCOMPARE(priceDates("C"), QStringList({"20000103", "20000105"})); // never reached
        QCOMPARE(talk.progressTexts.last(), QStringLiteral("Purging Data For: BETA"));
    }

    // limit and n go to setStatistics. preset is the date text expected with the clock pinned at
    // 2000-06-15, or empty where only its length is checked.
    void purgePresetCountsCalendarDays_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("preset");
        // With the limit off the preset matches 365 calendar days back: 2000-06-15 less 365 days,
        // across 29 February 2000, is 06/16/1999.
        QTest::newRow("limit off") << false << 30 << "06/16/1999";
        // 30 calendar days before 2000-06-15 is 2000-05-16, shown as MM/DD/YYYY.
        QTest::newRow("limit on, 30") << true << 30 << "05/16/2000";
        // 0 is taken as 1, giving the day before the pinned date.
        QTest::newRow("limit on, 0 reads as 1") << true << 0 << "06/14/2000";
        // Two billion days back is beyond what the date box shows, so only the text's length is
        // checked.
        QTest::newRow("limit on, far out of range") << true << 2000000000 << "";
    }
    void purgePresetCountsCalendarDays()
    {
        QFETCH(bool, limit);
        QFETCH(int, n);
        QFETCH(QString, preset);
        TTestEnv env;
        // Pinned so that the preset date does not depend on when the test runs.
        env.pinClock(QDateTime(QDate(2000, 6, 15), QTime(10, 0)));
        setStatistics(limit, n);
        if (preset.isEmpty())
            QCOMPARE(PurgePresetDate().size(), 10); // clamped to a date the box can show
        else
            QCOMPARE(PurgePresetDate(), preset);
    }
};

// Builds main for the test class with a QCoreApplication rather than a GUI application.
QTEST_GUILESS_MAIN(TestPriceData)
#include "tst_PriceData.moc"
