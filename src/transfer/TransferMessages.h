#pragma once
// The words of the import, export and conversion runs for a file that fails
// under them. The texts the user knows from the dialogs ("Error, Could Not
// Open Import File", "Error Unable To Create Export File") stay as they are;
// every other failure names the file in one of these forms, so the same
// trouble reads the same wherever it happens.

#include "frame/IoError.h"
#include "frame/StdUnitFields.h"
#include "frame/StdUnitFiles.h"

#include <QDir>
#include <QString>

// Opening and reading: CannotOpenFileMessage(path) and
// CannotReadFileMessage(path) of frame/StdUnitFiles.h.

// `reason` is the system's word for it, when there is one.
inline QString CannotWriteFileMessage(const QString &path, const QString &reason = QString())
{
    QString text = QStringLiteral("Error, Could Not Write The File %1").arg(QDir::toNativeSeparators(path));
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

// The error-log line for a line of an outside file longer than any record
// (kMaxTextLine), which the runs pass over and go on.
inline QString LongLineMessage(int lineNumber)
{
    return QStringLiteral("Line %1 Is Longer Than %2 Characters, Line Not Imported")
        .arg(QString::number(lineNumber), QString::number(kMaxTextLine));
}

// The imports log a long line as a courtesy: the line is passed over whether
// or not the log can take the note.
inline void LogLongLine(int lineNumber)
{
    try {
        LogError(LongLineMessage(lineNumber));
    } catch (const EInOutError &) {
    }
}
