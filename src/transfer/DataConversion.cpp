/*
 * RunDataConversion reads a quote file line by line and cuts each line into symbol, date, high,
 * low, close and volume using the format's layout and field map. It inserts one price record per
 * line into that symbol's price file, writes an optional summary line and logs bad or duplicate
 * lines. A TRun holds the state of one run: the resolved layout and date form, the one open price
 * file, the once-asked replacement date and the result. Write failures are thrown as EInOutError
 * and end the run with a message; the summary is a QSaveFile, so it replaces the old summary only
 * on commit. The remaining functions keep the register of conversion formats.
 */
#include "transfer/DataConversion.h"
#include "transfer/ImportRun.h"

#include "frame/IoError.h"
#include "frame/NumberFormat.h"
#include "frame/RunTalk.h"
#include "frame/StdUnit.h"
#include "frame/Stockcfg.h"
#include "frame/SymbolChecks.h"
#include "records/Database.h"
#include "records/SblBase.h"
#include "records/SymbolLookup.h"
#include "transfer/ProgressThrottle.h"
#include "transfer/TransferMessages.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>

QStringList ConversionFieldRows()
{
    // Row i here is the field map entry that TRun reads into fields[i]; convertLine relies on this
    // order.
    return {QStringLiteral("Symbol"), QStringLiteral("Date"),  QStringLiteral("High"),
            QStringLiteral("Low"),    QStringLiteral("Close"), QStringLiteral("Volume")};
}

QString ConvertDatPath()
{
    return WithBackslash(ProgramFolder()) + QStringLiteral("Convert.dat");
}

int FieldMapNumber(const QString &entry)
{
    // For example, "Field 3" gives 2, while "Field 0", "Field x" and "" all give -1.
    if (!entry.startsWith(QLatin1String("Field ")))
        return -1;
    bool ok = false;
    // Skips the six characters of "Field ".
    const int n = entry.mid(6).toInt(&ok);
    return ok && n >= 1 ? n - 1 : -1;
}

int32_t ConvertedVolume(const QString &text, double divisor)
{
    bool ok = false;
    // Text that is not an integer, such as "12.5", counts as 0 volume.
    qint64 volume = text.toLongLong(&ok);
    if (!ok)
        volume = 0;
    double v = double(volume);
    // For example, "1500000" with divisor 100 gives 15000, and "-250" gives -2. A divisor of 0 or
    // NaN skips the division.
    if (std::isfinite(divisor) && divisor > 0)
        v = std::trunc(v / divisor);
    // "5000000000" with divisor 1 would overflow and is held at 2147483647.
    if (v > double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v < double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

bool IsStrictStoredDate(const QString &text)
{
    // An eight-character text with separators, such as "1234-5-6", fails the digit loop before the
    // date check.
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return IsValidDateText(kFormYYYYMMDD, text);
}

QString SummaryHeading()
{
    // The company column is 41 wide and each of the five others 12, for a heading of 101
    // characters.
    QString s = PadRight(QStringLiteral("Company"), 41);
    for (const char *h : {"High", "Low", "Close", "Change", "Volume"})
        s += PadRight(QLatin1String(h), 12);
    return s;
}

QString SummaryLine(const QString &name, double high, double low, double close, double change, int32_t volume)
{
    QString s = PadRight(name, 41);
    // Each value is right-aligned in 8 places, then padded to 12, to line up under the heading.
    for (double v : {high, low, close, change})
        s += PadRight(PadLeft(MoneyText(v, 3, 5), 8), 12);
    s += PadRight(PadLeft(FixedText(double(volume), 0, 8), 8), 12);
    return s;
}

namespace {

double numberOrZero(const QString &text)
{
    double v = 0;
    // Unreadable text is stored as 0.
    return ReadNumberText(text, &v) ? v : 0.0;
}

QString nameFor(TSymbolDataBase &symbols, const QString &symbol)
{
    return SymbolName(symbols, symbol).Name;
}

// The state of one run: the price file open for the current symbol, and
// what is reported at the end.
struct TRun
{
    // A reference: the format must outlive the run, which it does inside RunDataConversion.
    const TConvRecord &format;
    TRunTalk &talk;
    QString layout;
    QString dateForm;
    // -1 marks an unmapped row; field() then gives an empty text.
    int fields[6] = {-1, -1, -1, -1, -1, -1};
    QString openSymbol;
    // The price file for openSymbol; convertLine reopens it only when the symbol changes.
    std::unique_ptr<TDataBase> prices;
    QString replacement;
    // Set by the first bad date, so the user is asked at most once per run.
    bool asked = false;
    TConversionResult result;
    // Opened read-only for the company names in the summary and the duplicate log.
    TSymbolDataBase symbols;
    // Null when no summary was asked for; writeSummary then does nothing.
    QSaveFile *summary = nullptr;

    TRun(const TConvRecord &f, TRunTalk &t)
        : format(f), talk(t), symbols(GetFolders().Symbol + QStringLiteral("Stocks.sbl"), TOpenMode::ReadOnly)
    {
        const QStringList layouts = TextLayoutNames();
        const QStringList forms = DateFormNames();
        // An index outside the known names gives an empty layout or date form.
        layout = f.Layout >= 0 && f.Layout < layouts.size() ? layouts.at(f.Layout) : QString();
        dateForm = f.DateForm >= 0 && f.DateForm < forms.size() ? forms.at(f.DateForm) : QString();
        for (int i = 0; i < 6; ++i)
            fields[i] = FieldMapNumber(f.FieldMap[i].text());
    }

    QString field(const QString &line, int row) const
    {
        return fields[row] < 0 ? QString() : TrimSpaces(CutField(line, layout, fields[row]));
    }

    void logError(const QString &message)
    {
        result.ErrorsReported = true;
        LogError(message);
    }

    void writeSummary(const QString &text)
    {
        if (!summary)
            return;
        // Written as Latin-1 with the program's line end; characters outside Latin-1 become
        // question marks.
        if (!WriteAllBytes(*summary, text.toLatin1() + kLineEnd))
            throw EInOutError(CannotWriteFileMessage(summary->fileName(), FileErrorReason(*summary)));
    }

    void convertLine(const QString &line, int lineNumber);
};

void TRun::convertLine(const QString &line, int lineNumber)
{
    QString symbol = field(line, 0);
    // Blanks inside a symbol become underscores, so "AB C" is stored as "AB_C".
    symbol.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The symbol list and the price files keep symbols in capitals; a lower-case
    // spelling from a vendor must not start a second history.
    symbol = symbol.toUpper();
    if (symbol.isEmpty() || !IsSafeFileNamePart(symbol)) {
        logError(QStringLiteral("Line %1 Has An Invalid Symbol \"%2\", Line Not Imported")
                     .arg(QString::number(lineNumber), symbol));
        return;
    }
    // Converted to the stored form; left(10) keeps at most ten characters, and the strict check
    // then demands exactly eight digits.
    QString date = ConvertDate(dateForm, kFormYYYYMMDD, field(line, 1)).left(10);
    if (!IsStrictStoredDate(date)) {
        // The answer is reused for every later bad date in the run. When the answer is itself not
        // a valid date, those lines are skipped with no log entry.
        if (!asked) {
            asked = true;
            replacement = talk.replacementDate(symbol);
        }
        date = replacement;
        if (!IsStrictStoredDate(date))
            return;
    }
    TPriceRecord rec;
    rec.Date.setText(date);
    rec.High = numberOrZero(field(line, 2));
    rec.Low = numberOrZero(field(line, 3));
    rec.Close = numberOrZero(field(line, 4));
    rec.Volume = ConvertedVolume(field(line, 5), format.VolumeDivisor);

    // Consecutive lines of one symbol share the open file; the reset closes the old file before
    // the next one opens.
    if (!prices || symbol != openSymbol) {
        prices.reset();
        openSymbol = symbol;
        prices = std::make_unique<TDataBase>(PriceFilePath(symbol));
    }
    // A file that fails to open stays in place under its symbol, so each further line of that
    // symbol is logged and skipped too.
    if (!prices->IsOpen()) {
        logError(CannotOpenFileMessage(PriceFilePath(symbol)) +
                 QStringLiteral(", Line %1 Not Imported").arg(lineNumber));
        return;
    }
    double previousClose = 0;
    // The change is against the newest day already on file; an empty file gives 0, so a close of
    // 12.5 shows a change of 12.5.
    if (prices->RecordCount() > 0) {
        TPriceRecord newest;
        prices->ReadAt(newest, prices->LastIndex());
        previousClose = newest.Close;
    }
    // Insert says false for a day already on file and for a write the disk
    // refused alike; only the status tells them apart. A refused write ends
    // the run: every later day would meet the same full disk, and calling
    // them duplicates would hide that nothing was stored.
    prices->ClearStatus();
    // Cleared so SystemErrorReason describes this insert alone.
    errno = 0;
    const bool added = prices->Insert(rec);
    if (!added && (prices->Status() & IoError))
        throw EInOutError(CannotWriteFileMessage(prices->path(), SystemErrorReason()));
    if (added)
        ++result.Stored;
    const QString name = nameFor(symbols, symbol);
    // Duplicates get a summary line too; only `added` counts toward Stored.
    writeSummary(SummaryLine(name, rec.High, rec.Low, rec.Close, rec.Close - previousClose, rec.Volume));
    if (!added)
        logError(PadRight(symbol, 7) + QLatin1Char(' ') + PadRight(name, 40) +
                 QStringLiteral(" Duplicate Data on File For: ") +
                 ConvertDate(kFormYYYYMMDD, kFormMM_DD_YYYY, date));
}

} // namespace

TConversionResult RunDataConversion(const TConvRecord &format, TRunTalk &talk)
{
    TRun run(format, talk);
    const QString quotePath = format.FileName.text();
    QFile quotes(quotePath);
    // The old summary stays until there is a quote file to summarise.
    if (quotePath.isEmpty() || !quotes.open(QIODevice::ReadOnly)) {
        talk.error(QStringLiteral("Error, Could Not Open Import File"));
        return run.result;
    }
    // Opened only when the format asks for a summary; otherwise the old summary file is left
    // untouched.
    QSaveFile summary(SummaryFilePath());
    try {
        if (format.Summary) {
            // Unbuffered: a line the full disk refuses fails here, not
            // silently inside the commit that renames the cut file into place.
            if (!summary.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                throw EInOutError(CannotWriteFileMessage(summary.fileName(), FileErrorReason(summary)));
            run.summary = &summary;
            run.writeSummary(SummaryHeading());
            // A blank line separates the heading from the rows.
            run.writeSummary(QString());
        }
        // The fixed-length layout cuts by the columns found in this file.
        if (run.layout == kLayoutFixed)
            CountFields(quotePath, run.layout, format.LinesToSkip);

        TProgressThrottle progress(talk);
        progress.progress(QStringLiteral("Importing Record: 1"));
        TTextLineReader reader(quotes);
        // Long lines go through logError, so they also set ErrorsReported.
        reader.setLongLineHandler([&run](int number) { run.logError(LongLineMessage(number)); });
        // The format's header lines are skipped before counting begins.
        reader.skipLines(format.LinesToSkip);
        // Counts non-blank lines only, so the numbers in the log start at the first non-blank line
        // after the skipped ones, not at the first line of the file.
        int counter = 1;
        QString line;
        while (reader.next(line)) {
            if (TrimSpaces(line).isEmpty())
                continue;
            run.convertLine(line, counter);
            progress.progress(QStringLiteral("Importing Record: %1").arg(counter));
            ++counter;
        }
        progress.flush();
        // Closes the last price file before the summary is committed and the closing message is
        // shown.
        run.prices.reset();
        if (run.summary && !summary.commit())
            throw EInOutError(CannotWriteFileMessage(summary.fileName(), FileErrorReason(summary)));
    } catch (const EInOutError &e) {
        talk.error(e.message());
        return run.result;
    }
    run.result.Completed = true;
    if (run.result.ErrorsReported)
        run.result.ViewErrorLog = talk.askYesNoInformation(
            QStringLiteral("Stock Data Information Imported, Errors Reported In Error Log, View Error Log?"));
    else
        talk.information(QStringLiteral("Stock Data Information Imported"));
    return run.result;
}

void RunWatchAfterConversion()
{
    // One hook for every data run: the import side keeps it.
    RunWatchAfterImport();
}

// ---- Convert.dat ---------------------------------------------------------------

namespace {

// A refused insert: a description already in use, or a write the disk
// refused, which must not be taken for the first.
void reportRefusedFormat(TConvDataBase &file)
{
    // The status tells a disk error from a duplicate description; it is cleared afterwards so the
    // next operation starts clean.
    if (file.Status() & IoError)
        ShowError(CannotWriteFileMessage(file.path(), SystemErrorReason()));
    else
        ShowError(kDuplicateFormatText);
    file.ClearStatus();
}

} // namespace

QStringList ConversionFormatProblems(const QString &description, const QString &fileName)
{
    QStringList out;
    // Problems come in order: the description first, then the file name.
    for (const QString &problem : {StorableTextProblem(QStringLiteral("Description"), description),
                                   StorableTextProblem(QStringLiteral("File Name"), fileName)})
        if (!problem.isEmpty())
            out << problem;
    return out;
}

bool CreateConversionFormat(TConvDataBase &file, TConvRecord &rec)
{
    // Status and errno are cleared so a refusal is judged by this insert alone.
    file.ClearStatus();
    errno = 0;
    if (file.Insert(rec))
        return true;
    reportRefusedFormat(file);
    return false;
}

bool EditConversionFormat(TConvDataBase &file, int index, TConvRecord &rec)
{
    TConvRecord old;
    // A read that fails or falls outside the file returns false without a message.
    file.ReadAt(old, index);
    if (file.Status() & (IoError | Boundary))
        return false;
    // Bytes are compared, so any difference in spelling counts as a new description.
    if (old.Description.bytes() == rec.Description.bytes()) {
        // Read again so the record at `index` is the current one that WriteCurrent replaces.
        file.ReadAt(old, index);
        file.WriteCurrent(rec);
        // A failed overwrite returns false without a message of its own.
        return !(file.Status() & IoError);
    }
    file.ClearStatus();
    errno = 0;
    // The new record goes in first; a duplicate or a refused write leaves the old format
    // untouched.
    if (!file.Insert(rec)) {
        reportRefusedFormat(file);
        return false;
    }
    TConvRecord found;
    // The old record is found by its description rather than by `index`, since the insert may have
    // shifted the positions.
    if (file.Find(found, old.Description.text())) {
        errno = 0;
        file.Delete(file.CurrentIndex());
        if (file.Status() & IoError) {
            ShowError(CannotWriteFileMessage(file.path(), SystemErrorReason()));
            file.ClearStatus();
            return false;
        }
    }
    return true;
}

QStringList ConversionFormatDescriptions(TConvDataBase &file)
{
    QStringList out;
    TConvRecord rec;
    for (int i = 0; i < file.RecordCount(); ++i) {
        // Each record is read in turn by position, giving the descriptions in file order.
        file.ReadAt(rec, i);
        out << rec.Description.text();
    }
    return out;
}
