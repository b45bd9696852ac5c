/*
 * Checks a split entry and turns it into a factor, then applies the split in three steps.
 * SplitKeepsEveryValue tests every product first. SplitPriceFile and SplitPortfolios copy whole
 * files into memory and patch their records in place. CommitSplit replaces all the gathered files
 * together and reopens the price file. The purge finds the last price record on or before the stop
 * date and rewrites the file with only the newer records, and PurgeAll runs it for each watch-list
 * entry. Dates are compared as raw stored bytes, so stop texts must be in the stored form, whose
 * byte order is taken as date order.
 */
#include "securities/PriceRuns.h"

#include "frame/NumberFormat.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/TransDatabase.h"
#include "records/WatchBase.h"
#include "transfer/ProgressThrottle.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Used both when a file cannot be opened and when it is not writable; the path is shown as given.
QString openProblem(const QString &path)
{
    return QStringLiteral("Error, Could Not Open File: ") + path;
}

} // namespace

// ---- split -------------------------------------------------------------

QStringList CheckSplitEntry(const TSplitEntry &entry)
{
    QStringList failed;
    if (!IsValidDateText(kFormMM_DD_YYYY, entry.Date))
        failed << QStringLiteral("Invalid Date Entered.");
    double after = 0, before = 0;
    // An unreadable or non-finite value is reset to 0, so the "Must Be Greater" check below also
    // fires and the entry gets both messages.
    if (!ReadNumberText(entry.After, &after) || !std::isfinite(after)) {
        after = 0;
        failed << QStringLiteral("After Split Value Invalid.");
    }
    if (!(after > 0))
        failed << QStringLiteral("After Split Must Be Greater Than 0.");
    if (!ReadNumberText(entry.Before, &before) || !std::isfinite(before)) {
        before = 0;
        failed << QStringLiteral("Before Split Value Invalid.");
    }
    if (!(before > 0))
        failed << QStringLiteral("Before Split Must Be Greater Then 0.");
    // The ratio is judged only when both sides are positive. Example: before 1e300 and after 1e-10
    // give a factor of 1e310, which overflows to infinity and is refused. Before 1e300 and after 1
    // pass, and the test of each stored value is left to SplitKeepsEveryValue.
    if (after > 0 && before > 0) {
        const double factor = before / after;
        const double inverse = 1 / factor;
        if (!std::isfinite(factor) || !std::isfinite(inverse) || factor == 0 || inverse == 0)
            failed << QStringLiteral("The Split Ratio Is Out Of Range.");
    }
    return failed;
}

// Both texts are read without checking the result, so this relies on the entry having passed
// CheckSplitEntry. With after 2 and before 1 the factor is 0.5.
double SplitFactor(const TSplitEntry &entry)
{
    double after = 0, before = 0;
    ReadNumberText(entry.After, &after);
    ReadNumberText(entry.Before, &before);
    return before / after;
}

namespace {

// Which records a split changes, in one place for the range check and the
// two stages: prices dated strictly before the split day, and the security's
// trades dated on or before it.
bool splitsPrice(const TPriceRecord &rec, const QByteArray &stop)
{
    return rec.Date.bytes() < stop;
}

bool splitsTrade(const TTransRecord &t, const QByteArray &key, const QByteArray &stop)
{
    return t.Symbol.bytes() == key && t.Date.bytes() <= stop;
}

// A product that a stored number cannot come back from: out of range, or a
// non-zero value gone to 0. Values already damaged on file are left to the
// windows that show them; the split does not make them worse.
bool lostByProduct(double value, double product)
{
    // Example: 1e-300 times a factor of 1e-30 underflows to 0 and counts as lost, while 0 stays 0
    // and does not. An infinity already on file is not counted because the first test fails.
    return std::isfinite(value) && (!std::isfinite(product) || (value != 0 && product == 0));
}

QString outOfRangeProblem(const QString &path)
{
    return QStringLiteral("The Split Ratio Is Out Of Range For File: ") + QDir::toNativeSeparators(path);
}

} // namespace

bool SplitKeepsEveryValue(TDataBase &file, const QString &symbol, const QString &splitDate, double factor,
                          TRunTalk &talk)
{
    // The same records, in the same way, as the two stages will change them.
    const QByteArray stop = splitDate.toLatin1();
    // `before` turns false at the first record not dated before the split and stays false, just as
    // stage one stops there. So a record further on with an earlier date is neither checked nor
    // changed.
    bool before = true, lost = false;
    file.ScanRange(0, file.LastIndex(), [&](const TPriceRecord &rec) {
        before = before && splitsPrice(rec, stop);
        if (before)
            for (const double v : {rec.High, rec.Low, rec.Close})
                lost = lost || lostByProduct(v, v * factor);
    });
    if (lost) {
        talk.error(outOfRangeProblem(file.path()));
        return false;
    }
    // Files that cannot be read here are reported by the stage that needs them.
    TWatchDatabase portfolios(PortfolioListPath(), TOpenMode::ReadOnly);
    const QByteArray key = symbol.toLatin1();
    TListRecord entry;
    for (int p = 0; p < portfolios.RecordCount(); ++p) {
        portfolios.ReadAt(entry, p);
        // A read error in the list ends the check quietly with the entries seen so far.
        if (portfolios.Status() & (IoError | Boundary))
            break;
        const QString fileName = entry.FileName.text();
        // These are exactly the entries stage two skips, so both see the same transaction files.
        if (fileName.isEmpty() || !IsSafeFileNamePart(fileName))
            continue;
        TTransBase trans(TransactionFilePath(fileName), TOpenMode::ReadOnly);
        trans.ScanAll([&](const TTransRecord &t) {
            // The products use the same expressions stage two stores, t.Shares * (1 / factor) and
            // t.Price * factor, so a value that passes here is the value written. Changing either
            // place alone breaks that match.
            if (splitsTrade(t, key, stop))
                lost = lost || lostByProduct(t.Shares, t.Shares * (1 / factor)) ||
                       lostByProduct(t.Price, t.Price * factor);
        });
        if (lost) {
            talk.error(outOfRangeProblem(trans.path()));
            return false;
        }
    }
    return true;
}

bool SplitPriceFile(TDataBase &file, const QString &splitDate, double factor, TSplitChange &change,
                    TRunTalk &talk)
{
    const QString path = file.path();
    if (!file.IsWritable()) {
        talk.error(openProblem(path));
        return false;
    }
    QByteArray image;
    // The whole stored file is taken as one byte array and patched in memory; the disk copy stays
    // as it is until CommitSplit.
    if (!file.StoredImage(image)) {
        talk.error(CannotReadFileMessage(path));
        return false;
    }
    const QByteArray stop = splitDate.toLatin1();
    TProgressThrottle progress(talk);
    int n = 0;
    QByteArray adjusted;
    for (; n < file.RecordCount(); ++n) {
        TPriceRecord rec;
        // Record n sits at n * sizeof(TPriceRecord) bytes, so the image is treated as a packed
        // array of records with nothing before them.
        char *stored = image.data() + qsizetype(n) * qsizetype(sizeof(TPriceRecord));
        std::memcpy(&rec, stored, sizeof rec);
        // Records are taken as oldest first: the first record dated on or after the split day ends
        // the loop, and n is then the count changed.
        if (!splitsPrice(rec, stop))
            break;
        ApplyPriceRule(rec); // as a read delivers it
        rec.High *= factor;
        rec.Low *= factor;
        rec.Close *= factor;
        // AppendImage appends the encoded record, so the buffer is cleared each time to keep the
        // encoding at offset 0. Its first sizeof rec bytes then overwrite the record's slot in the
        // image.
        adjusted.clear();
        file.AppendImage(adjusted, rec);
        std::memcpy(stored, adjusted.constData(), sizeof rec);
        // The text is built only when the throttle shows it; k is the 1-based count of records
        // done.
        progress.progressLazy(
            [k = n + 1] { return QStringLiteral("Spliting Record: ") + QString::number(k); });
    }
    progress.flush();
    // With no record before the split day nothing joins change, and CommitSplit then leaves the
    // price file and the window's open object alone.
    if (n > 0)
        change.images.append({path, image});
    return true;
}

bool SplitPortfolios(const QString &symbol, const QString &splitDate, double factor, TSplitChange &change,
                     TRunTalk &talk)
{
    TWatchDatabase portfolios(PortfolioListPath());
    if (!portfolios.IsOpen()) {
        talk.error(openProblem(PortfolioListPath()));
        return false;
    }
    const QByteArray key = symbol.toLatin1();
    const QByteArray stop = splitDate.toLatin1();
    TListRecord entry;
    for (int p = 0; p < portfolios.RecordCount(); ++p) {
        portfolios.ReadAt(entry, p);
        // Unlike the check above, an unreadable list entry fails this stage, since skipping it
        // would leave part of the split undone.
        if (portfolios.Status() & (IoError | Boundary)) {
            talk.error(CannotReadFileMessage(PortfolioListPath()));
            return false;
        }
        const QString fileName = entry.FileName.text();
        if (fileName.isEmpty() || !IsSafeFileNamePart(fileName))
            continue;
        const QString path = TransactionFilePath(fileName);
        TTransBase trans(path);
        talk.progress(QStringLiteral("Spliting Portfolio: ") + entry.Name.text());
        // Nothing is on disk yet at this point; a false return leaves change holding only what
        // earlier files added.
        if (!trans.IsWritable()) {
            talk.error(openProblem(path));
            return false;
        }
        QByteArray image;
        if (!trans.StoredImage(image)) {
            talk.error(CannotReadFileMessage(path));
            return false;
        }
        bool changed = false;
        QByteArray adjusted;
        // Every record is visited with no early stop, since one transaction file mixes symbols and
        // dates.
        for (int i = 0; i < trans.RecordCount(); ++i) {
            TTransRecord t;
            char *stored = image.data() + qsizetype(i) * qsizetype(sizeof(TTransRecord));
            std::memcpy(&t, stored, sizeof t);
            if (!splitsTrade(t, key, stop))
                continue;
            // Example with factor 0.5: 100 shares become 100 * 2 = 200 and a price of 40 becomes
            // 20, so the holding's value of 4000 is unchanged.
            t.Shares *= 1 / factor;
            t.Price *= factor;
            adjusted.clear();
            trans.AppendImage(adjusted, t);
            std::memcpy(stored, adjusted.constData(), sizeof t);
            changed = true;
        }
        if (changed)
            change.images.append({path, image});
    }
    return true;
}

bool CommitSplit(const TSplitChange &change, TDataBase &file, TRunTalk &talk)
{
    TFileSetFailure failure;
    // The images are written all together or not at all; a failure names the one file and the
    // system's reason.
    if (!ReplaceFilesTogether(change.images, &failure)) {
        talk.error(CannotWriteToFileMessage(failure.path) + QLatin1Char('\n') + failure.reason);
        return false;
    }
    // The window's open object still holds the file that was replaced.
    const bool priceFileChanged = std::any_of(change.images.begin(), change.images.end(),
                                              [&](const TFileImage &i) { return i.path == file.path(); });
    if (priceFileChanged && !file.Reopen()) {
        talk.error(CannotReadFileMessage(file.path()));
        return false;
    }
    return true;
}

// ---- purge -------------------------------------------------------------

namespace {
// About 270 years: a damaged setting still gives a four-digit year.
constexpr int kMaxDaysBack = 100000;
} // namespace

QString PurgePresetDate()
{
    const TStatisticsOptions s = GetStatisticsOptions();
    // A damaged setting could ask for a day before the calendar begins.
    const int days = s.LimitRecords ? std::clamp<int>(s.RecordCount, 1, kMaxDaysBack) : 365;
    return TodayText(-days);
}

bool PurgePriceFile(const QString &path, const QString &stopDate, TRunTalk &talk)
{
    TDataBase file(path);
    if (!file.IsOpen()) {
        talk.error(openProblem(path));
        return false;
    }
    if (file.RecordCount() == 0)
        return true;
    TPriceRecord rec;
    file.Find(rec, stopDate);
    if (file.Status() & IoError)
        return true; // nothing is removed on a search that did not finish
    // Find leaves the file at the record it stopped on. Its index is the last one to delete once
    // that record is known to be on or before the stop.
    int position = file.CurrentIndex();
    const QByteArray stop = stopDate.toLatin1();
    // Example: the stop is the 5th and Find stops at index 3, dated the 7th. The record at index
    // 2, dated the 3rd, is read and becomes the last one removed, so indexes 0 to 2 go.
    if (rec.Date.bytes() > stop && position > 0) {
        --position;
        file.ReadAt(rec, position);
        if (file.Status() & (IoError | Boundary))
            return true;
    }
    // The record is still later than the stop, because Find stopped at index 0 or the record
    // before was also later, so nothing is old enough to remove.
    if (rec.Date.bytes() > stop)
        return true;
    // What DeleteThrough would leave: the newer records, each written back as
    // reading and writing it stores it, at the front of the file.
    QByteArray image;
    // Room for LastIndex - position records, the ones from position + 1 to LastIndex; with
    // LastIndex 9 and position 2 that is 7.
    image.reserve(qsizetype(file.LastIndex() - position) * qsizetype(sizeof(TPriceRecord)));
    const bool read = file.ScanRange(position + 1, file.LastIndex(), [&](const TPriceRecord &r) {
        // The callback gets a const record, while AppendImage is handed a mutable one, so each
        // record is copied first.
        TPriceRecord kept = r;
        file.AppendImage(image, kept);
    });
    if (!read) {
        talk.error(CannotReadFileMessage(path));
        return false;
    }
    // Writability is tested only after the kept records are read; ReplaceAll then writes the image
    // as the file's whole content.
    if (!file.IsWritable() || !file.ReplaceAll(image)) {
        talk.error(CannotWriteToFileMessage(path));
        return false;
    }
    return true;
}

bool PurgeAll(TWatchDatabase &watch, const QString &stopDate, TRunTalk &talk)
{
    // A list that cannot be opened or read would otherwise end the purge
    // as if every security had been done.
    if (!watch.IsOpen()) {
        talk.error(openProblem(watch.path()));
        return false;
    }
    TListRecord entry;
    TProgressThrottle progress(talk);
    // The loop's reads move the list's current record, so the saved index is put back at the end,
    // after a failure as well.
    const int saved = watch.CurrentIndex();
    bool ok = true;
    for (int i = 0; i < watch.RecordCount() && ok; ++i) {
        watch.ReadAt(entry, i);
        if (watch.Status() & (IoError | Boundary)) {
            // Pending progress text is flushed before the error, so the two appear in order.
            progress.flush();
            talk.error(CannotReadFileMessage(watch.path()));
            ok = false;
            break;
        }
        // Shown before the skip test, so skipped entries still appear in the progress.
        progress.progress(QStringLiteral("Purging Data For: ") + entry.Name.text());
        const QString symbol = entry.FileName.text();
        if (symbol.isEmpty() || !IsSafeFileNamePart(symbol))
            continue;
        // A false here ends the loop through its condition; PurgePriceFile has already reported
        // it.
        ok = PurgePriceFile(PriceFilePath(symbol), stopDate, talk);
    }
    progress.flush();
    watch.SetCurrentIndex(saved);
    return ok;
}
