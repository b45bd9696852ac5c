/*
 * Computes the figures of three reports from the record files. These are the value changes of each
 * security and of the whole portfolio between two dates, the change in each watch-list entry's
 * close, and a day-by-day table for one security. ReadPortfolioRecords reads the portfolio records
 * once and groups them by symbol. PositionFromRecords then figures the position on each date,
 * using a close from ReportCloseOn. TReportNames caches name look-ups for a run. Files are opened
 * only when they already exist, and every non-finite double read becomes 0 before use.
 */
#include "reports/ReportData.h"

#include "frame/NumberFormat.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "portfolio/Holdings.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "records/SymbolLookup.h"

#include <QFile>
#include <cmath>
#include <memory>

namespace {

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Only the three amounts are cleaned; symbol, date and the other fields are copied as read.
TTransRecord sanitized(const TTransRecord &r)
{
    TTransRecord out = r;
    out.Shares = finiteOr0(r.Shares);
    out.Price = finiteOr0(r.Price);
    out.Fee = finiteOr0(r.Fee);
    return out;
}

bool namesAFile(const QString &name)
{
    return !name.isEmpty() && IsSafeFileNamePart(name);
}

// Opens an existing register for a pass; a missing file stays missing.
template <class File> std::unique_ptr<File> openExisting(const QString &path)
{
    // Checked first so that opening a missing register never creates it.
    if (!QFile::exists(path))
        return nullptr;
    auto file = std::make_unique<File>(path);
    // When the default open fails, the file is tried again read-only, so a file that cannot be
    // written can still be reported.
    if (!file->IsOpen())
        file = std::make_unique<File>(path, TOpenMode::ReadOnly);
    return file->IsOpen() ? std::move(file) : nullptr;
}

} // namespace

TPercentCell PercentCell(double percent, int decimals)
{
    TPercentCell cell;
    if (!std::isfinite(percent)) {
        // Value stays 0 and Available stays false, which the Bold tests below rely on.
        cell.Text = kNotAvailable;
        return cell;
    }
    const QString fixed = FixedText(percent, decimals);
    cell.Text = fixed + QLatin1Char('%');
    // The comparisons of the reports use what the reader sees, so a day that
    // shows "5.000%" is not above a threshold of 5.
    cell.Value = fixed.toDouble();
    cell.Available = true;
    return cell;
}

TPercentCell PercentChangeCell(double base, double value, int decimals)
{
    if (!std::isfinite(base) || !std::isfinite(value) || base == 0) {
        TPercentCell cell;
        cell.Text = kNotAvailable;
        return cell;
    }
    // Example: a base of 200 and a value of 250 give (1.25 − 1) × 100 = 25, shown as "25.00%" with
    // 2 decimals.
    return PercentCell((value / base - 1.0) * 100.0, decimals);
}

TPortfolioRecords ReadPortfolioRecords(const QString &portfolioFileName)
{
    TPortfolioRecords out;
    if (!namesAFile(portfolioFileName))
        return out;
    if (auto trades = openExisting<TTransBase>(TransactionFilePath(portfolioFileName))) {
        trades->ScanAll([&](const TTransRecord &r) {
            const QString symbol = r.Symbol.text();
            // A symbol joins Symbols only on its first record, so records of "A", "A20", "A" give
            // Symbols A, A20, with two records under A.
            auto it = out.Trades.find(symbol);
            if (it == out.Trades.end()) {
                it = out.Trades.insert(symbol, {});
                out.Symbols.append(symbol);
            }
            it->append(sanitized(r));
        });
    }
    if (auto dividends = openExisting<TTransBase>(DividendFilePath(portfolioFileName))) {
        dividends->ScanAll(
            [&](const TTransRecord &r) { out.Dividends[r.Symbol.text()].append(sanitized(r)); });
    }
    return out;
}

double ReportCloseOn(const QString &symbol, const QString &storedDate)
{
    if (!namesAFile(symbol))
        return 0;
    auto prices = openExisting<TDataBase>(PriceFilePath(symbol));
    if (!prices || prices->RecordCount() == 0)
        return 0;
    TPriceRecord rec;
    prices->Find(rec, storedDate);
    // A read error gives 0 rather than the close of a half-read record.
    if (prices->Status() & IoError)
        return 0;
    return finiteOr0(rec.Close);
}

TPosition PositionFromRecords(const QList<TTransRecord> &trades, const QList<TTransRecord> &dividends,
                              const QString &storedDate, double close)
{
    TPosition p;
    const QByteArray until = storedDate.toLatin1();
    double money = 0;
    for (const TTransRecord &r : trades) {
        // Same byte-wise date test as PositionOn.
        if (r.Date.bytes() <= until) {
            p.Shares += r.Shares;
            money += -r.Shares * r.Price - r.Fee;
        }
    }
    for (const TTransRecord &r : dividends) {
        if (r.Date.bytes() <= until)
            p.Dividends += r.Price;
    }
    // The records are already sanitized, but a product or sum can still overflow to infinity, and
    // that becomes 0.
    p.Value = finiteOr0(finiteOr0(close) * p.Shares);
    p.Gain = finiteOr0(money + p.Value + p.Dividends);
    return p;
}

// Opened read-only, so looking up names never changes the symbol file.
TReportNames::TReportNames()
    : m_file(new TSymbolDataBase(GetFolders().Symbol + QStringLiteral("Stocks.sbl"), TOpenMode::ReadOnly))
{
}

// The only owner of m_file; copying is deleted, so the file is deleted exactly once.
TReportNames::~TReportNames()
{
    delete m_file;
}

TReportNames::TName TReportNames::operator()(const QString &symbol)
{
    // Symbols that are not on file are cached too, so each symbol costs at most one search per
    // run.
    auto it = m_cache.constFind(symbol);
    if (it != m_cache.constEnd())
        return *it;
    const TSymbolName found = SymbolName(*m_file, symbol);
    return *m_cache.insert(symbol, {found.Name, found.Color});
}

// ---- portfolio percent change ---------------------------------------------

namespace {

void fillChange(TPercentChangeLine &line, double threshold)
{
    line.Change = finiteOr0(line.EndValue - line.StartValue);
    line.ChangeColor = AmountColor(line.Change);
    line.Percent = PercentChangeCell(line.StartValue, line.EndValue, 2);
    // "N/A" has a Value of 0, so such a line is bold only when the threshold is 0 or below.
    line.Bold = std::fabs(line.Percent.Value) >= threshold;
}

void addTo(TPosition &total, const TPosition &p)
{
    total.Shares += p.Shares;
    total.Dividends += p.Dividends;
    total.Value += p.Value;
    total.Gain += p.Gain;
}

} // namespace

TPercentChangeData ComputePercentChange(const TPortfolioRecords &records, const QDate &start,
                                        const QDate &end, double threshold, TReportNames &names)
{
    TPercentChangeData out;
    const QString startText = DateToStoredText(start);
    const QString endText = DateToStoredText(end);
    // An empty list for the reference to bind to when a symbol has no dividends.
    static const QList<TTransRecord> none;
    for (const QString &symbol : records.Symbols) {
        const QList<TTransRecord> &trades = records.Trades.value(symbol);
        const auto divIt = records.Dividends.constFind(symbol);
        const QList<TTransRecord> &dividends = divIt == records.Dividends.constEnd() ? none : *divIt;
        const TPosition s =
            PositionFromRecords(trades, dividends, startText, ReportCloseOn(symbol, startText));
        const TPosition e = PositionFromRecords(trades, dividends, endText, ReportCloseOn(symbol, endText));
        addTo(out.StartTotal, s);
        addTo(out.EndTotal, e);

        TPercentChangeLine line;
        line.Symbol = symbol;
        const TReportNames::TName name = names(symbol);
        line.Name = name.Text;
        line.NameColor = name.Color;
        line.StartValue = s.Value;
        line.EndValue = e.Value;
        fillChange(line, threshold);
        out.Lines.append(line);
    }
    // The Portfolio line compares total values only; dividends and gains stay in StartTotal and
    // EndTotal.
    out.Total.Name = QStringLiteral("Portfolio");
    out.Total.StartValue = out.StartTotal.Value;
    out.Total.EndValue = out.EndTotal.Value;
    fillChange(out.Total, threshold);
    return out;
}

TPercentChangeData ComputePercentChange(const QString &portfolioFileName, const QDate &start,
                                        const QDate &end, double threshold)
{
    TReportNames names;
    return ComputePercentChange(ReadPortfolioRecords(portfolioFileName), start, end, threshold, names);
}

// ---- stock percent change -------------------------------------------------

QList<TStockChangeLine> ComputeStockPercentChange(TWatchDatabase &watch, const QDate &start, const QDate &end,
                                                  double threshold)
{
    QList<TStockChangeLine> out;
    if (!watch.IsOpen())
        return out;
    // Reading by index moves the list's current record, which is put back below.
    const int saved = watch.CurrentIndex();
    const QString startText = DateToStoredText(start);
    const QString endText = DateToStoredText(end);
    TReportNames names;
    TListRecord entry;
    for (int i = 0; i < watch.RecordCount(); ++i) {
        watch.ReadAt(entry, i);
        // A read error ends the report, and the lines already built are returned.
        if (watch.Status() & IoError)
            break;
        TStockChangeLine line;
        line.Symbol = entry.FileName.text();
        const TReportNames::TName name = names(line.Symbol);
        line.Name = name.Text;
        line.NameColor = name.Color;
        // Each entry starts from nothing: an empty or missing price file gives
        // closes of 0, never the figures of the entry before it.
        if (namesAFile(line.Symbol)) {
            if (auto prices = openExisting<TDataBase>(PriceFilePath(line.Symbol));
                prices && prices->RecordCount()) {
                TPriceRecord rec;
                prices->Find(rec, startText);
                line.Start = (prices->Status() & IoError) ? 0 : finiteOr0(rec.Close);
                // Reset so that a failed second search cannot leave the start close in place.
                rec = TPriceRecord();
                prices->Find(rec, endText);
                line.End = (prices->Status() & IoError) ? 0 : finiteOr0(rec.Close);
            }
        }
        line.Percent = PercentChangeCell(line.Start, line.End, 2);
        // The comparison is signed: a drop never makes a line bold, however large it is.
        line.Bold = line.Percent.Available && line.Percent.Value >= threshold;
        out.append(line);
    }
    watch.SetCurrentIndex(saved);
    return out;
}

// ---- day-by-day changes ---------------------------------------------------

TDayChangeSection ComputeDayChanges(const QString &symbol, const QDate &start, const QDate &end,
                                    double threshold, TReportNames &names)
{
    TDayChangeSection out;
    out.Symbol = symbol;
    // The name is looked up even when the range turns out invalid, so the section keeps its
    // heading data.
    const TReportNames::TName name = names(symbol);
    out.Name = name.Text;
    out.NameColor = name.Color;
    // Without two real dates there is no range: an empty date text would
    // otherwise start the table at the first record of the history.
    if (!namesAFile(symbol) || DateToStoredText(start).isEmpty() || DateToStoredText(end).isEmpty())
        return out;
    auto prices = openExisting<TDataBase>(PriceFilePath(symbol));
    if (!prices || prices->RecordCount() == 0)
        return out;

    const QByteArray endText = DateToStoredText(end).toLatin1();
    TPriceRecord first;
    prices->Find(first, DateToStoredText(start));
    // The first line compares the first record with itself, so its percentages show 0.000%
    // wherever the close or volume is not 0.
    TPriceRecord previous = first;
    TPriceRecord current = first;
    // NotFound is masked out because the start search may stop at a neighbouring record; any other
    // status bit set by Find or Next ends the walk.
    while (current.Date.bytes() <= endText && (prices->Status() & ~uint16_t(NotFound)) == 0) {
        TDayChangeLine line;
        line.Date = ConvertDate(kFormYYYYMMDD, kFormMM_DD_YYYY, current.Date.text());
        line.Close = finiteOr0(current.Close);
        line.Volume = current.Volume;
        line.Percent[0] = PercentChangeCell(finiteOr0(previous.Close), line.Close, 3);
        line.Percent[1] = PercentChangeCell(previous.Volume, current.Volume, 3);
        line.Percent[2] = PercentChangeCell(finiteOr0(first.Close), line.Close, 3);
        line.Percent[3] = PercentChangeCell(first.Volume, current.Volume, 3);
        // Strictly greater here, unlike the ≥ tests of the two percent-change reports.
        line.Bold = std::fabs(line.Percent[0].Value) > threshold;
        out.Lines.append(line);
        previous = current;
        prices->Next(current);
    }
    return out;
}
