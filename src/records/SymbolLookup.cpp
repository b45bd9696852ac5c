/*
 * Looks up a security's stored name in a symbol register, falling back to the symbol marked "Not
 * On File" in red; the second form opens the configured symbol file on every call.
 */
#include "records/SymbolLookup.h"

#include "frame/Stockcfg.h"
#include "records/SblBase.h"

TSymbolName SymbolName(TSymbolDataBase &file, const QString &symbol)
{
    TSymbolRecord rec;
    if (file.RecordCount() > 0 && file.Find(rec, symbol))
        return {rec.Name.text(), 0};
    return {(symbol + QStringLiteral(" Not On File")).left(40), 0x0000FF};
}

TSymbolName SymbolName(const QString &symbol)
{
    TSymbolDataBase file(GetFolders().Symbol + QStringLiteral("Stocks.sbl"));
    return SymbolName(file, symbol);
}
