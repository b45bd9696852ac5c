/*
 * Checks the text a user types for a symbol entry, builds the messages the symbol list shows, and
 * steps a search down one grid column. SymbolEntryProblems runs the single-field checks in a fixed
 * order; SearchStep is called again with the nextPosition its last result gave.
 */
#include "frame/SymbolChecks.h"

#include "frame/StdUnitFiles.h"

QString SymbolProblem(const QString &symbol)
{
    if (symbol.trimmed().isEmpty())
        return QStringLiteral("Securities Symbol: A Symbol Is Required");
    if (!IsSafeFileNamePart(symbol))
        return QStringLiteral("Securities Symbol: May Not Contain \"/\" Or Be \".\" Or \"..\"");
    return QString();
}

bool IsStorableText(const QString &text)
{
    // Any code point above 0xFF fails: "é" (U+00E9) passes, "€" (U+20AC) is refused.
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

QString StorableTextProblem(const QString &field, const QString &text)
{
    if (IsStorableText(text))
        return {};
    return QStringLiteral("%1: Only Western European Characters Can Be Stored").arg(field);
}

QStringList SymbolEntryProblems(const QString &symbol, const QString &name, const QString &webAddress)
{
    QStringList out;
    // The order is symbol, name, web address; empty results are dropped, giving one line per
    // invalid field.
    for (const QString &problem : {SymbolProblem(symbol), StorableTextProblem(QStringLiteral("Securities Name"), name),
                                   StorableTextProblem(QStringLiteral("Web Address"), webAddress)})
        if (!problem.isEmpty())
            out << problem;
    return out;
}

QString DuplicateSymbolMessage(const QString &storedSymbol, const QString &storedName)
{
    return QStringLiteral("The Following Error Has Occured:\r\rSymbol: ") + storedSymbol
        + QStringLiteral("\rDescription: ") + storedName
        + QStringLiteral("\r\rSymbol Already On File In Database, Symbol Data Not Added!");
}

namespace {
QByteArray asciiUpper(const QString &s)
{
    QByteArray b = s.toLatin1();
    for (char &c : b)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return b;
}
} // namespace

TSearchStep SearchStep(const QStringList &cells, const QString &text, int position)
{
    const QByteArray needle = asciiUpper(text);
    int row = std::max(position, 1);
    while (row <= cells.size()) {
        const bool hit = asciiUpper(cells[row - 1]).contains(needle);
        // Counting on before the return makes the next step start after the match: cells IBM,
        // MSFT, IBMX searched for "ibm" from 1 give {1,2}, then {3,4}, then {0,4}.
        ++row;
        if (hit)
            return {row - 1, row};
    }
    return {0, row};
}
