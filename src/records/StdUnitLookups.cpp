/*
 * Carries out operations that span several record registers. It renames a symbol across the price,
 * dividend, transaction and watch-list files, and it figures a close, a dividend sum and a
 * position for a date. Registers are opened for each call and closed when their objects go out of
 * scope. The shared watch list is the exception: it is only stored here as a pointer set by its
 * owner. Date filters compare the stored date texts byte by byte, so "on or before" follows their
 * byte order.
 */
#include "records/StdUnitLookups.h"

#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/TransDatabase.h"
#include "records/WatchBase.h"

#include <QFile>
#include <memory>

namespace {

// Not owned here; the pointer is only stored and handed back.
TWatchDatabase *g_sharedWatch = nullptr;

// Rewrites in place every record of a register whose symbol field is oldSymbol.
template <class File, class Rec, class SymbolOf>
void renameRecords(File &file, const QString &oldSymbol, const QString &newSymbol, SymbolOf symbolOf)
{
    // A register that failed to open or holds no records is left untouched.
    if (!file.IsOpen() || file.RecordCount() == 0)
        return;
    const QByteArray oldBytes = oldSymbol.toLatin1();
    Rec rec{};
    for (int i = 0; i < file.RecordCount(); ++i) {
        file.ReadAt(rec, i);
        // The field's raw bytes are compared with the Latin-1 form of oldSymbol, so the match is
        // exact and case-sensitive.
        if (symbolOf(rec).bytes() == oldBytes) {
            symbolOf(rec) = newSymbol; // cut to the field
            file.WriteCurrent(rec);
        }
    }
}

} // namespace

TWatchDatabase *SharedWatchList()
{
    return g_sharedWatch;
}

void SetSharedWatchList(TWatchDatabase *watch)
{
    g_sharedWatch = watch;
}

void RenameSymbol(const QString &oldSymbol, const QString &newSymbol, TWatchDatabase *watch)
{
    const QString newPrices = PriceFilePath(newSymbol);
    // QFile::rename does not overwrite, so an existing newSymbol price file is moved aside first,
    // and any older backup is dropped to make room.
    if (QFile::exists(newPrices)) {
        const QString backup = OldPriceFilePath(newSymbol);
        if (QFile::exists(backup))
            QFile::remove(backup);
        QFile::rename(newPrices, backup);
    }
    // The result is not checked; if this rename fails, the record passes below still run.
    QFile::rename(PriceFilePath(oldSymbol), newPrices);

    const auto transSymbol = [](TTransRecord &r) -> TCountedString<7> & { return r.Symbol; };
    TWatchDatabase portfolios(PortfolioListPath());
    if (portfolios.IsOpen()) {
        TListRecord entry;
        for (int i = 0; i < portfolios.RecordCount(); ++i) {
            portfolios.ReadAt(entry, i);
            const QString name = entry.FileName.text();
            // Entries whose name is empty or could leave the folder are skipped rather than
            // opened.
            if (!IsSafeFileNamePart(name) || name.isEmpty())
                continue;
            TTransBase dividends(DividendFilePath(name));
            renameRecords<TTransBase, TTransRecord>(dividends, oldSymbol, newSymbol, transSymbol);
            TTransBase trades(TransactionFilePath(name));
            renameRecords<TTransBase, TTransRecord>(trades, oldSymbol, newSymbol, transSymbol);
        }
    }

    // When no open list is given, one is opened for this pass and closed as own goes out of scope
    // on return.
    std::unique_ptr<TWatchDatabase> own;
    if (!watch) {
        own = std::make_unique<TWatchDatabase>(WatchListPath());
        watch = own.get();
    }
    renameRecords<TWatchDatabase, TListRecord>(*watch, oldSymbol, newSymbol,
                                               [](TListRecord &r) -> TCountedString<7> & { return r.FileName; });
}

double ClosePriceOn(const QString &symbol, const QString &date)
{
    TDataBase prices(PriceFilePath(symbol));
    if (!prices.IsOpen() || prices.RecordCount() == 0)
        return 0;
    TPriceRecord rec;
    // The close is taken from whatever record Find leaves in rec.
    prices.Find(rec, date);
    return rec.Close;
}

double DividendsUpTo(const QString &symbol, const QString &date, const QString &portfolio)
{
    TTransBase dividends(DividendFilePath(portfolio));
    double sum = 0;
    if (!dividends.IsOpen())
        return sum;
    const QByteArray wanted = symbol.toLatin1();
    const QByteArray until = date.toLatin1();
    TTransRecord rec;
    for (int i = 0; i < dividends.RecordCount(); ++i) {
        dividends.ReadAt(rec, i);
        // A dividend record's amount is in its Price field; only records of exactly this symbol
        // dated on or before the date are summed.
        if (rec.Symbol.bytes() == wanted && rec.Date.bytes() <= until)
            sum += rec.Price;
    }
    return sum;
}

void PositionOn(const QString &portfolio, const QString &date, const QString &symbol, TPosition &position,
                TTransBase &trans)
{
    position.Shares = 0;
    position.Value = 0;
    position.Gain = 0;
    // Dividends is zeroed here because the normal path sets it only at the end.
    if (!trans.IsOpen() || trans.RecordCount() == 0) {
        position.Dividends = 0;
        return;
    }
    const QByteArray wanted = symbol.toLatin1();
    const QByteArray until = date.toLatin1();
    TTransRecord rec;
    for (int i = 0; i < trans.RecordCount(); ++i) {
        trans.ReadAt(rec, i);
        if (rec.Symbol.bytes() == wanted && rec.Date.bytes() <= until) {
            position.Shares += rec.Shares;
            // Gain first holds the cash of the trades: buying 10 at 5 with a fee of 1 adds -51,
            // and a sale (negative shares) adds money.
            position.Gain += -rec.Shares * rec.Price - rec.Fee;
        }
    }
    // ClosePriceOn and DividendsUpTo each open their own file for this call.
    position.Value = ClosePriceOn(symbol, date) * position.Shares;
    position.Dividends = DividendsUpTo(symbol, date, portfolio);
    // Example: cash of -51 plus 10 shares closing at 6 (value 60) plus dividends of 2 gives a gain
    // of 11.
    position.Gain = position.Gain + position.Value + position.Dividends;
}
