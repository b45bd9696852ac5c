#pragma once
// The input/output error that whole-file writes (configuration, error log,
// exports) raise to their caller, which shows its text to the user, and the
// one place that puts the system's reason for a failed write into words.

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QFileDevice;

class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Writes all of `bytes`. A disk that takes only part of a write (full, or at
// the file size limit) returns a short count and no reason; the next attempt
// at the rest is refused outright and the system names why, so the write goes
// on until everything is taken or a refusal is recorded in the file's error.
bool WriteAllBytes(QFileDevice &file, const QByteArray &bytes);
// Flushes the buffered bytes, the same way: a partly taken flush is tried
// once more so that its failure carries the system's reason.
bool FlushAllBytes(QFileDevice &file);
// The system's words for the last failure of `file` ("No space left on
// device", "File too large"); empty when it recorded none.
QString FileErrorReason(const QFileDevice &file);
// The system's words for the error number of the last failed call; empty when
// there is none. Callers set errno to 0 before the calls they ask about.
QString SystemErrorReason();
