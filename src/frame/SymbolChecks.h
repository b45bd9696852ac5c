#pragma once
// Rules for a symbol or another text typed or imported by the user, and the
// texts the symbol list shows about symbols.

#include <QString>
#include <QStringList>

// Empty when the symbol may be stored; otherwise the line for the invalid
// fields box. A symbol names its price file, so it may not be empty and may
// not leave the data folder.
QString SymbolProblem(const QString &symbol);

// Record texts are single-byte (Latin-1): a text with any other character
// would be stored changed ('?' in its place), so it is refused where it is
// typed instead.
bool IsStorableText(const QString &text);
// Empty when `text` can be stored; otherwise the line for the invalid-fields
// box, naming the field by its label (without the colon).
QString StorableTextProblem(const QString &field, const QString &text);

// The invalid-fields lines of the symbol dialog: the symbol rule, then the
// name and web address that must be storable as typed.
QStringList SymbolEntryProblems(const QString &symbol, const QString &name, const QString &webAddress);

// The duplicate message, line breaks as carriage returns.
QString DuplicateSymbolMessage(const QString &storedSymbol, const QString &storedName);

// One step of the symbol list's search: from `position` (a grid row, 1 = first
// data row) onwards, find the first cell containing `text` with ASCII letters
// compared upper-cased. `cells` holds the searched column, cells[0] = row 1.
struct TSearchStep
{
    int matchRow = 0;     // 0 when the rows ran out
    int nextPosition = 0; // where the following step starts
};
TSearchStep SearchStep(const QStringList &cells, const QString &text, int position);
