/*
 * Runs the symbol and price imports. ForEachImportLine hands each data line to a run,
 * TImportLineCutter or TPriceLineParser cuts and converts its fields, and the run gathers records
 * in a std::map keyed by symbol or date bytes. When the settings append, the target's own records
 * are read only after the whole import file. Then every record goes into one buffer in key order
 * and replaces the target in a single call. A process-wide hook, empty until set, lets the watch
 * run start after an import.
 */
#include "transfer/ImportRun.h"

#include "frame/IoError.h"
#include "frame/RunTalk.h"
#include "frame/StdUnitDates.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "frame/SymbolChecks.h"
#include "transfer/TransferMessages.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <map>

namespace {

// Set by SetRunWatchAfterImportHook; while it is empty, neither starter below calls anything.
std::function<void()> g_runWatchHook;

// The target must take the whole result in one replacement; a file that did
// not open for writing is named before anything is read.
bool targetWritable(const TRecordFile &target, TRunTalk &talk)
{
    if (target.IsWritable())
        return true;
    QString text = CannotOpenFileMessage(target.path());
    // When the file reports an open problem, it goes on a second line of the message.
    if (!target.OpenProblem().isEmpty())
        text += QStringLiteral("\n") + target.OpenProblem();
    talk.error(text);
    return false;
}

bool replaceTarget(TRecordFile &target, const QByteArray &records, TRunTalk &talk)
{
    // errno is reset so that any value it holds after a failed replace was set during that
    // replace, not by an earlier call.
    errno = 0;
    if (target.ReplaceAll(records))
        return true;
    talk.error(CannotWriteFileMessage(target.path(), SystemErrorReason()));
    return false;
}

// Reads every record of the target into `visit`; false (after an error naming
// the file) when a record could not be read.
template <class Rec, class File>
bool readTarget(File &target, TRunTalk &talk, const std::function<void(Rec &)> &visit)
{
    // A target with no records never calls visit and succeeds. Otherwise the first read uses First
    // and the rest use Next, and the status is checked after each read.
    const int count = target.RecordCount();
    Rec rec;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            target.First(rec);
        else
            target.Next(rec);
        if (target.Status() & (IoError | Boundary)) {
            talk.error(CannotReadFileMessage(target.path()));
            return false;
        }
        visit(rec);
    }
    return true;
}

void logSkippedSymbol(const QString &symbol, int line)
{
    try {
        LogError(QStringLiteral("Symbol Import: Line %1 Not Imported, \"%2\" Is Not A Valid Symbol")
                     .arg(line)
                     .arg(symbol));
    } catch (const EInOutError &) {
        // The log is a courtesy here; the symbol is skipped either way.
    }
}

} // namespace

bool ConfirmImportOverwrite(TImportKind kind, const TImportSettings &settings, TRunTalk &talk)
{
    // Appending keeps every stored record, so nothing is asked.
    if (settings.Append)
        return true;
    return talk.askYesNoWarning(ImportKindInfo(kind).OverwriteQuestion);
}

TImportLineCutter::TImportLineCutter(const TImportSettings &settings)
    : m_layout(settings.layoutName()), m_rows(settings.FieldRows)
{
    // m_fields runs parallel to m_rows: one field number for each row, by the row's position in
    // FieldRows.
    for (int r = 0; r < m_rows.size(); ++r)
        m_fields << AssignedFieldNumber(settings.Assignments.value(r));
}

QString TImportLineCutter::value(const QString &line, int row) const
{
    // A row of -1 (a name not found) or a row past the end reads as -1, so its value is empty.
    const int field = m_fields.value(row, -1);
    return field < 0 ? QString() : TrimSpaces(CutField(line, m_layout, field));
}

QString ImportDateValue(const QString &dateForm, const QString &value)
{
    return ConvertDate(dateForm, kFormYYYYMMDD, value).left(10);
}

bool IsStorableDate(const QString &date)
{
    if (date.size() != 8)
        return false;
    for (const QChar c : date)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return IsValidDateText(kFormYYYYMMDD, date);
}

double ImportNumber(const QString &value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A text that parses but is not finite, such as an infinity or NaN, also reads as 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

int32_t ImportInteger(const QString &value)
{
    bool ok = false;
    // A fraction such as "1.5", or a number beyond int range, fails toInt and gives 0.
    const int v = value.toInt(&ok);
    return ok ? int32_t(v) : 0;
}

TPriceLineParser::TPriceLineParser(const TImportSettings &settings)
    : m_cut(settings), m_form(settings.dateFormName()), m_date(m_cut.row(QStringLiteral("Date"))),
      m_high(m_cut.row(QStringLiteral("High"))), m_low(m_cut.row(QStringLiteral("Low"))),
      m_close(m_cut.row(QStringLiteral("Close"))), m_volume(m_cut.row(QStringLiteral("Volume")))
{
}

bool TPriceLineParser::parse(const QString &line, TPriceRecord &rec) const
{
    // The date is tested before any field is written, so rec is untouched when the line is
    // skipped. Unassigned High, Low, Close or Volume rows read as 0.
    const QString date = ImportDateValue(m_form, m_cut.value(line, m_date));
    if (!IsStorableDate(date))
        return false;
    rec.Date = date;
    rec.High = ImportNumber(m_cut.value(line, m_high));
    rec.Low = ImportNumber(m_cut.value(line, m_low));
    rec.Close = ImportNumber(m_cut.value(line, m_close));
    rec.Volume = ImportInteger(m_cut.value(line, m_volume));
    return true;
}

bool ForEachImportLine(const TImportSettings &settings, TRunTalk &talk,
                       const std::function<void(const QString &line, int number)> &visit)
{
    QFile file(settings.FileName);
    // An empty name or a folder is refused before opening, with the same message as a failed open.
    if (settings.FileName.isEmpty() || QFileInfo(settings.FileName).isDir() ||
        !file.open(QIODevice::ReadOnly)) {
        talk.error(kCannotOpenImportFile);
        return false;
    }
    // The column table belongs to whichever file was counted last; counting
    // this one gives the table its preview built.
    if (settings.layoutName() == kLayoutFixed)
        CountFields(settings.FileName, kLayoutFixed, settings.LinesToSkip);
    TTextLineReader reader(file);
    reader.setLongLineHandler(LogLongLine);
    reader.skipLines(settings.LinesToSkip);
    int number = 0;
    QString line;
    while (reader.next(line)) {
        // number counts data lines only: with LinesToSkip 1, the file's second line is number 1.
        // Progress is reported after visit returns.
        visit(line, ++number);
        talk.progress(kImportingRecord + QString::number(number));
    }
    return true;
}

TImportOutcome RunSymbolImport(const TImportSettings &settings, TSymbolDataBase &target, TRunTalk &talk)
{
    TImportOutcome outcome;
    if (!targetWritable(target, talk))
        return outcome;
    std::map<QByteArray, TSymbolRecord> merged;
    QByteArray scratch;
    // The scratch image is built only for its effect on rec, so the key is the symbol as it will
    // be stored.
    const auto keep = [&](TSymbolRecord &rec) {
        scratch.clear();
        target.AppendImage(scratch, rec); // upper-cases and cuts as the file will
        merged[rec.Symbol.bytes()] = rec;
    };
    const TImportLineCutter cut(settings);
    const int symbolRow = cut.row(QStringLiteral("Symbol"));
    const int nameRow = cut.row(QStringLiteral("Name"));
    const int webRow = cut.row(QStringLiteral("Web Link"));
    std::map<QByteArray, TSymbolRecord> imported;
    int lines = 0;
    const bool read = ForEachImportLine(settings, talk, [&](const QString &line, int number) {
        lines = number;
        TSymbolRecord rec;
        rec.Symbol = cut.value(line, symbolRow);
        rec.Name = cut.value(line, nameRow);
        rec.WebAddress = cut.value(line, webRow);
        scratch.clear();
        // The symbol check and the key below see the symbol after the same upper-casing and
        // cutting as the stored file.
        target.AppendImage(scratch, rec);
        if (!SymbolProblem(rec.Symbol.text()).isEmpty()) {
            logSkippedSymbol(rec.Symbol.text(), number);
            return;
        }
        imported[rec.Symbol.bytes()] = rec; // a later line of the same symbol replaces it
        // Stored counts accepted lines, so two lines of one symbol count 2 even though one record
        // results.
        ++outcome.Stored;
    });
    outcome.Lines = lines;
    if (!read)
        return outcome;
    // With Append and nothing imported, the run goes on and rewrites the target with its own
    // records.
    if (!settings.Append && imported.empty()) {
        talk.warning(kNothingToImport);
        return outcome;
    }
    // The target's records go into merged first and the imported ones over them, so an imported
    // symbol replaces a stored one. Without Append, the target's records are dropped.
    if (settings.Append && !readTarget<TSymbolRecord>(target, talk, keep))
        return outcome;
    for (auto &[key, rec] : imported)
        merged[key] = rec;
    QByteArray records;
    records.reserve(qsizetype(merged.size() * sizeof(TSymbolRecord)));
    // std::map order writes the records sorted by their key bytes.
    for (auto &[key, rec] : merged)
        target.AppendImage(records, rec);
    if (!replaceTarget(target, records, talk))
        return outcome;
    talk.information(ImportKindInfo(TImportKind::Symbols).ClosingMessage);
    outcome.Completed = true;
    return outcome;
}

TImportOutcome RunPriceImport(const TImportSettings &settings, TDataBase &target, TRunTalk &talk)
{
    TImportOutcome outcome;
    if (!targetWritable(target, talk))
        return outcome;
    const TPriceLineParser parser(settings);
    std::map<QByteArray, TPriceRecord> imported;
    int lines = 0;
    const bool read = ForEachImportLine(settings, talk, [&](const QString &line, int number) {
        lines = number;
        TPriceRecord rec;
        if (!parser.parse(line, rec))
            return; // an invalid date skips the line without a word
        imported.emplace(rec.Date.bytes(), rec); // the first line of a date wins
    });
    outcome.Lines = lines;
    if (!read)
        return outcome;
    if (!settings.Append && imported.empty()) {
        talk.warning(kNothingToImport);
        return outcome;
    }
    std::map<QByteArray, TPriceRecord> merged;
    // Stored records go in first and emplace never overwrites, so a date already on file keeps its
    // stored record. Stored counts only the dates added: with D1 on file and D1 and D2 imported,
    // Stored is 1.
    if (settings.Append && !readTarget<TPriceRecord>(target, talk, [&](TPriceRecord &rec) {
            merged.emplace(rec.Date.bytes(), rec);
        }))
        return outcome;
    for (auto &[key, rec] : imported)
        if (merged.emplace(key, rec).second)
            ++outcome.Stored;
    QByteArray records;
    records.reserve(qsizetype(merged.size() * sizeof(TPriceRecord)));
    for (auto &[key, rec] : merged)
        target.AppendImage(records, rec);
    if (!replaceTarget(target, records, talk))
        return outcome;
    talk.information(ImportKindInfo(TImportKind::Prices).ClosingMessage);
    outcome.Completed = true;
    return outcome;
}

void SetRunWatchAfterImportHook(std::function<void()> hook)
{
    g_runWatchHook = std::move(hook);
}

bool StartWatchRunHook()
{
    if (!g_runWatchHook)
        return false;
    g_runWatchHook();
    return true;
}

bool RunWatchAfterImport()
{
    // The option is tested first; when it is off, the hook is not called and the result is false.
    return GetRunWatchOptions().RunWatchAfterImport && StartWatchRunHook();
}
