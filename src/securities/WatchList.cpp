/*
 * Keeps the watch list file in step with the symbol file and adds, replaces and deletes its
 * entries. RefreshWatchList renames each entry to its symbol's current name and keeps names
 * unique. When anything changed it rewrites the file sorted by name, and it returns the names in
 * file order. The entry helpers build and check a TListRecord from typed text, test a name against
 * the file, and change the file. They report failure as -1 or false, and the insert, replace and
 * delete helpers clear the file's status after an error.
 */
#include "securities/WatchList.h"

#include "records/SblBase.h"
#include "records/WatchBase.h"
#include "frame/SymbolChecks.h"

#include <QHash>
#include <QSet>
#include <algorithm>

QString DuplicateSecurityMessage(const QString &name)
{
    // Lines are separated by carriage returns.
    return QStringLiteral("The Following Error Has Occured:\r\rSecurity: ") + name +
           QStringLiteral("\rAlready On File In Database, Security Not Added!");
}

QStringList RefreshWatchList(TWatchDatabase &watch, TSymbolDataBase &symbols, bool *rewritten, bool *failed,
                             bool *unreadable)
{
    // Every flag is reset first, and any of them may be null.
    if (rewritten)
        *rewritten = false;
    if (failed)
        *failed = false;
    if (unreadable)
        *unreadable = false;

    // The symbol file is read once; a lookup per entry would search it again
    // for every line of a long list.
    QHash<QByteArray, QByteArray> names;
    names.reserve(symbols.RecordCount());
    TSymbolRecord s;
    for (int i = 0; i < symbols.RecordCount(); ++i) {
        symbols.ReadAt(s, i);
        // Stops at the first failed read; symbols after that point are treated as not on file.
        if (symbols.Status() & (IoError | Boundary))
            break;
        names.insert(s.Symbol.bytes(), s.Name.bytes());
    }

    QList<TListRecord> entries;
    entries.reserve(watch.RecordCount());
    TListRecord e;
    bool complete = true;
    for (int i = 0; i < watch.RecordCount(); ++i) {
        watch.ReadAt(e, i);
        if (watch.Status() & (IoError | Boundary)) {
            complete = false;
            break;
        }
        entries.push_back(e);
    }
    if (!complete && unreadable)
        *unreadable = true;

    QList<QByteArray> current(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray symbol = entries[i].FileName.bytes();
        const auto it = names.constFind(symbol);
        // An entry whose symbol is not in the map is named "<symbol> Not On File", cut to 40
        // bytes.
        current[i] = it != names.constEnd() ? *it : (symbol + " Not On File").left(40);
    }

    // Renames that would give two entries one name are taken back until
    // every name is unique again; the stored names were, so this ends.
    QList<bool> renamed(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        renamed[i] = current[i] != entries[i].Name.bytes();
    // Worked example: entries A and B named "X" and "Y" whose symbols now both map to "Z" count
    // "Z" twice, so both keep their old names. If only A maps to "Y" while B keeps "Y", A is taken
    // back.
    for (;;) {
        QHash<QByteArray, int> count;
        for (qsizetype i = 0; i < entries.size(); ++i)
            ++count[renamed[i] ? current[i] : entries[i].Name.bytes()];
        bool undone = false;
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (renamed[i] && count.value(current[i]) > 1) {
                renamed[i] = false;
                undone = true;
            }
        if (!undone)
            break;
    }

    bool changed = false;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (renamed[i]) {
            entries[i].Name.setBytes(current[i]);
            changed = true;
        }
    const auto byName = [](const TListRecord &a, const TListRecord &b) {
        return a.Name.bytes() < b.Name.bytes();
    };
    const bool sorted = std::is_sorted(entries.begin(), entries.end(), byName);
    // The file is rewritten only when every entry was read and the file can be written. The stable
    // sort keeps entries of equal name in their present order. A rename that cannot be written
    // sets failed, but an order that is only unsorted does not.
    if ((changed || !sorted) && complete && watch.IsWritable()) {
        QList<TListRecord> ordered = entries;
        std::stable_sort(ordered.begin(), ordered.end(), byName);
        QByteArray image;
        image.reserve(ordered.size() * qsizetype(sizeof(TListRecord)));
        for (TListRecord &r : ordered)
            watch.AppendImage(image, r);
        if (watch.ReplaceAll(image)) {
            // The returned names follow the new order only once the rewrite succeeds.
            entries = ordered;
            if (rewritten)
                *rewritten = true;
        } else if (failed) {
            *failed = true;
        }
    } else if (changed && complete && failed) {
        *failed = true;
    }

    QStringList out;
    out.reserve(entries.size());
    for (const TListRecord &r : entries)
        out << r.Name.text();
    return out;
}

QStringList CheckWatchEntry(const TWatchEntryTexts &entry)
{
    QStringList failed;
    // Checked as it will be stored: " .." passes as typed but is stored as
    // "..", which names no price file.
    const QString symbol = WatchEntryRecord(entry).FileName.text();
    const QString problem = SymbolProblem(symbol);
    if (!problem.isEmpty())
        failed << problem;
    else if (!IsStorableText(entry.Symbol))
        failed << QStringLiteral("Securities Symbol: The Symbol Cannot Be Stored");
    // The note path must be storable and at most 255 characters long.
    const QString note = entry.NoteFile;
    if (!IsStorableText(note) || note.size() > 255)
        failed << kNotePathProblem;
    return failed;
}

TListRecord WatchEntryRecord(const TWatchEntryTexts &entry)
{
    TListRecord r;
    // Only the symbol is trimmed and upper-cased; name and note are kept as typed.
    r.FileName = entry.Symbol.trimmed().toUpper();
    r.Name = entry.Name;
    r.NoteFile = entry.NoteFile;
    return r;
}

bool WatchNameTaken(TWatchDatabase &watch, const QString &name, int except)
{
    if (watch.RecordCount() == 0)
        return false;
    TListRecord found;
    // Names are looked up by their first 40 Latin-1 bytes.
    const QByteArray key = name.toLatin1().left(40);
    if (!watch.Find(found, QString::fromLatin1(key)))
        return false;
    // A match at index except does not count, so an entry can keep its own name.
    return watch.CurrentIndex() != except;
}

int InsertWatchEntry(TWatchDatabase &watch, TListRecord entry)
{
    if (!watch.IsWritable())
        return -1;
    watch.Insert(entry);
    if (watch.Status() & IoError) {
        watch.ClearStatus();
        return -1;
    }
    TListRecord found;
    // The new position is found again by name, and a failed lookup also counts as failure.
    if (!watch.Find(found, entry.Name.text()))
        return -1;
    return watch.CurrentIndex();
}

int ReplaceWatchEntry(TWatchDatabase &watch, int index, const TListRecord &entry)
{
    if (!watch.IsWritable() || index < 0 || index >= watch.RecordCount())
        return -1;
    // Reads the whole file except the replaced entry, then writes it all back at once with the new
    // entry placed by name.
    QList<TListRecord> entries;
    entries.reserve(watch.RecordCount());
    TListRecord e;
    for (int i = 0; i < watch.RecordCount(); ++i) {
        watch.ReadAt(e, i);
        if (watch.Status() & (IoError | Boundary)) {
            watch.ClearStatus();
            return -1;
        }
        if (i != index)
            entries.push_back(e);
    }
    // The new entry goes in front of any of the same name, as an insert puts it.
    const auto at = std::lower_bound(
        entries.begin(), entries.end(), entry,
        [](const TListRecord &a, const TListRecord &b) { return a.Name.bytes() < b.Name.bytes(); });
    // Worked example: replacing with the name "M" among "A", "M", "Z" puts it at position 1, ahead
    // of the existing "M".
    const int position = int(at - entries.begin());
    entries.insert(at, entry);
    QByteArray image;
    image.reserve(entries.size() * qsizetype(sizeof(TListRecord)));
    for (TListRecord &r : entries)
        watch.AppendImage(image, r);
    const bool replaced = watch.ReplaceAll(image);
    // The status is cleared whether or not the rewrite succeeded.
    watch.ClearStatus();
    return replaced ? position : -1;
}

bool DeleteWatchEntry(TWatchDatabase &watch, int index)
{
    if (!watch.IsWritable() || index < 0 || index >= watch.RecordCount())
        return false;
    watch.Delete(index);
    // Success is judged by the IoError bit alone after the delete.
    const bool deleted = !(watch.Status() & IoError);
    watch.ClearStatus();
    return deleted;
}
