/*
 * Maps the transaction and dividend dialogs' text fields to stored records and back, checks them,
 * and applies add, edit and delete to a TTransBase. Records carry direction in a sign: a sale
 * stores negative Shares, and a distributed dividend stores negative Price. A dividend keeps
 * Shares and Fee at 0. The ...ToInput functions undo the signs with fabs and a sign test. The file
 * functions clear the file's status just before the call whose IoError they test, and report
 * through TSaveOutcome.
 */
#include "portfolio/TransEntry.h"

#include "frame/NumberFormat.h"
#include "frame/StdUnitDates.h"
#include "records/TransDatabase.h"
#include "frame/SymbolChecks.h"

#include <algorithm>
#include <cmath>

namespace {

// One number field: "" when fine, else its line.
QString amountProblem(const QString &text, const QString &notANumber, const QString &belowZero,
                      const QString &tooLarge)
{
    // The checks run in order and stop at the first failure: unreadable, NaN or infinite text,
    // then below zero, then above kMaxAmount. For example, "-5" gives belowZero.
    double v = 0;
    if (!ReadNumberText(text, &v) || !std::isfinite(v))
        return notANumber;
    if (v < 0)
        return belowZero;
    if (v > kMaxAmount)
        return tooLarge;
    return {};
}

QString tooLargeLine(const QString &field)
{
    return field + QStringLiteral(" Cannot Be More Than 1000000000000.");
}

void symbolAndDate(const QString &symbol, const QString &date, QStringList &lines)
{
    // A blank or all-space symbol gets only the "No Symbol Entered." line, not SymbolProblem's.
    // The date line is added independently, so this step gives at most two lines.
    if (symbol.trimmed().isEmpty())
        lines << QStringLiteral("No Symbol Entered.");
    else if (const QString p = SymbolProblem(symbol); !p.isEmpty())
        lines << p;
    if (!IsValidDateText(kFormMM_DD_YYYY, date))
        lines << QStringLiteral("Invalid Date Entered.");
}

// Unreadable or non-finite text reads as 0, so the conversions and totals never see NaN.
double number(const QString &text)
{
    double v = 0;
    return ReadNumberText(text, &v) && std::isfinite(v) ? v : 0.0;
}

void add(QStringList &lines, const QString &line)
{
    if (!line.isEmpty())
        lines << line;
}

} // namespace

QStringList TransactionProblems(const TTransInput &in)
{
    QStringList lines;
    symbolAndDate(in.Symbol, in.Date, lines);
    // Lines come in the dialog's order: symbol, date, shares, price, fee. Each field adds at most
    // one line.
    add(lines, amountProblem(in.Shares, QStringLiteral("Invalid Value For Shares."),
                             QStringLiteral("Shares Cannot Be Less Than 0."),
                             tooLargeLine(QStringLiteral("Shares"))));
    add(lines,
        amountProblem(in.Price, QStringLiteral("Invalid Value For Price."),
                      QStringLiteral("Price Cannot Be Less Than 0."), tooLargeLine(QStringLiteral("Price"))));
    add(lines,
        amountProblem(in.Fee, QStringLiteral("Invalid Value For Fee."),
                      QStringLiteral("Fee Cannot Be Less Than 0."), tooLargeLine(QStringLiteral("Fee"))));
    return lines;
}

QStringList DividendProblems(const TDividendInput &in)
{
    QStringList lines;
    symbolAndDate(in.Symbol, in.Date, lines);
    add(lines, amountProblem(in.Amount, QStringLiteral("Invalid Value For Dividend"),
                             QStringLiteral("Dividend Cannot Be Less Than 0."),
                             tooLargeLine(QStringLiteral("Dividend"))));
    return lines;
}

void InputToTransaction(const TTransInput &in, TTransRecord &rec)
{
    rec.Symbol = in.Symbol;
    rec.Date = DisplayToStoredDate(in.Date);
    const double shares = number(in.Shares);
    // Example: Sold with Shares "10" stores -10.
    rec.Shares = in.Sold ? -shares : shares;
    rec.Price = number(in.Price);
    rec.Fee = number(in.Fee);
}

TTransInput TransactionToInput(const TTransRecord &rec)
{
    TTransInput in;
    in.Symbol = rec.Symbol.text();
    in.Date = ConvertDate(kFormYYYYMMDD, kFormMM_DD_YYYY, rec.Date.text());
    in.Shares = GeneralText(std::fabs(rec.Shares));
    in.Price = GeneralText(rec.Price);
    in.Fee = GeneralText(rec.Fee);
    // A record with 0 shares reads back as bought.
    in.Sold = rec.Shares < 0;
    return in;
}

void InputToDividend(const TDividendInput &in, TTransRecord &rec)
{
    rec.Symbol = in.Symbol;
    rec.Date = DisplayToStoredDate(in.Date);
    const double amount = number(in.Amount);
    // Example: a distributed amount of "2.5" stores Price -2.5.
    rec.Price = in.Distributed ? -amount : amount;
    rec.Shares = 0;
    rec.Fee = 0;
}

TDividendInput DividendToInput(const TTransRecord &rec)
{
    TDividendInput in;
    in.Symbol = rec.Symbol.text();
    in.Date = ConvertDate(kFormYYYYMMDD, kFormMM_DD_YYYY, rec.Date.text());
    in.Amount = GeneralText(std::fabs(rec.Price));
    in.Distributed = rec.Price < 0;
    return in;
}

QString TransactionTotalText(const TTransInput &in)
{
    const double shares = number(in.Shares);
    const double value = shares * number(in.Price);
    // Example: 10 shares at 5 with a fee of 1 give -51 when bought and 49 when sold.
    const double total = (in.Sold ? value : -value) - number(in.Fee);
    return MoneyText(total, 2);
}

double TransactionTotal(const TTransRecord &rec)
{
    // Shares is already signed, so a stored sale of -10 at 5 with a fee of 1 gives 49, the same
    // total the dialog shows.
    return -rec.Shares * rec.Price - rec.Fee;
}

TSaveOutcome AddRecord(TTransBase &file, TTransRecord &rec)
{
    if (!file.IsOpen())
        return TSaveOutcome::Failed;
    // Clearing first means a failed Insert reports only its own status. A false Insert with no
    // IoError and the file still open means the key is taken.
    file.ClearStatus();
    if (file.Insert(rec))
        return TSaveOutcome::Saved;
    return (file.Status() & IoError) || !file.IsOpen() ? TSaveOutcome::Failed : TSaveOutcome::AlreadyOnFile;
}

bool DeleteRecord(TTransBase &file, int index)
{
    if (!file.IsWritable() || index < 0 || index >= file.RecordCount())
        return false;
    file.ClearStatus();
    file.Delete(index);
    // Only this Delete's error counts, because the status was cleared just before it.
    return !(file.Status() & IoError);
}

TSaveOutcome EditRecord(TTransBase &file, int index, const TTransRecord &original, TTransRecord edited)
{
    if (!file.IsOpen() || index < 0 || index > file.LastIndex() || file.RecordCount() == 0)
        return TSaveOutcome::Failed;
    // Only symbol and date are compared, byte for byte. A change to any other field is written
    // over the record in place.
    const bool moved =
        edited.Symbol.bytes() != original.Symbol.bytes() || edited.Date.bytes() != original.Date.bytes();
    if (!moved) {
        TTransRecord stored;
        // The read at index comes right before WriteCurrent, and a read error returns before
        // anything is written.
        file.ReadAt(stored, index);
        if (file.Status() & IoError)
            return TSaveOutcome::Failed;
        file.WriteCurrent(edited);
        return file.Status() & IoError ? TSaveOutcome::Failed : TSaveOutcome::Saved;
    }
    const int before = file.RecordCount();
    file.Delete(index);
    // An unchanged count means the delete did not happen, so nothing is inserted.
    if (file.RecordCount() == before)
        return TSaveOutcome::Failed;
    file.ClearStatus();
    if (file.Insert(edited))
        return TSaveOutcome::Saved;
    // A write the disk refused is a failure, not a record already on file.
    const bool refused = file.Status() & IoError;
    // This is a copy because Insert takes a non-const record. The refusal status was read before
    // this insert could change it.
    TTransRecord back = original;
    file.Insert(back);
    return refused ? TSaveOutcome::Failed : TSaveOutcome::AlreadyOnFile;
}

int ClampedIndex(const TTransBase &file, int index)
{
    if (file.RecordCount() == 0)
        return -1;
    // Example: with LastIndex() at 4, an index of 9 becomes 4 and -3 becomes 0.
    return std::clamp(index, 0, file.LastIndex());
}
