#pragma once
// The disk steps the record engine is built from, shared by the record files,
// the whole-file replacement and the change over several files. Every step
// that changes something on disk reports to the test observer, so the crash
// tests can stop the process after any one of them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>

namespace RecordIo {

// Tells the observer (if any) that a disk step was made.
void stepDone();
// Whole transfers at a fixed offset; EINTR is retried, a short transfer fails.
bool readFully(int fd, char *buf, size_t size, off_t at);
bool writeFully(int fd, const char *buf, size_t size, off_t at);
// fsync, unless flushing is turned off (tests, benchmarks).
bool syncFile(int fd);
// A rename or a new file is only durable once its folder is flushed too.
void syncFolderOf(const QByteArray &native);
bool truncateFile(int fd, qint64 size);
// Removes a file; one that is already gone counts as removed.
bool removeFile(const QByteArray &native);
// A whole small file (journals, manifests); `exists` says whether it opened.
QByteArray readWholeFile(const QByteArray &native, bool &exists);

// 64-bit FNV-1a: what the journals and the manifest are checked with.
quint64 checksum(const char *data, qsizetype size);
void putU64(char *at, quint64 v);
quint64 getU64(const char *at);

// Writes `bytes` to `<native>.new` with the permissions of the file it will
// replace (0666 before the umask for a new one), flushed and closed. On
// failure the staged file is removed and `reason` says why.
bool stageReplacement(const QByteArray &native, const QByteArray &bytes, QString &reason);

} // namespace RecordIo
