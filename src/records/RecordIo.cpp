/*
 * Wraps the POSIX calls the record engine uses for disk work: positioned whole reads and writes,
 * flushing of files and folders, truncation, removal, whole-file reads and the staging of a
 * replacement file. It also provides an FNV-1a checksum and little-endian 64-bit packing. All of
 * these share two file-wide settings. g_sync turns every flush into a no-op that reports success,
 * and g_observer is called through stepDone after each step that changes the disk. A staged
 * replacement reports one step for its creation, one per write call, and one for its flush when
 * flushing is on.
 */
#include "records/RecordIo.h"

#include "frame/IoError.h"
#include "records/RecordFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read by syncFile and syncFolderOf on every call; changed only through SetRecordFileSync.
bool g_sync = true;
// Null means steps go unreported.
TRecordIoObserver g_observer = nullptr;

} // namespace

namespace RecordIo {

void stepDone()
{
    if (g_observer)
        g_observer();
}

// pread/pwrite move no file position, so one call per transfer and nothing
// is buffered in this process: a record written through one object is seen
// by the next read through another object on the same file.
bool readFully(int fd, char *buf, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buf + done, size - done, at + off_t(done));
        // An interrupted call is repeated at the same offset; a result of 0 means the file ended
        // before size bytes arrived, which fails the whole read.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

bool writeFully(int fd, const char *buf, size_t size, off_t at)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, buf + done, size - done, at + off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        // Reported after each successful pwrite, so a transfer split over three calls reports
        // three steps.
        stepDone();
        done += size_t(put);
    }
    return true;
}

bool syncFile(int fd)
{
    if (!g_sync)
        return true;
    const bool ok = ::fsync(fd) == 0;
    stepDone();
    return ok;
}

void syncFolderOf(const QByteArray &native)
{
    if (!g_sync)
        return;
    const int slash = native.lastIndexOf('/');
    // Examples: "db/a.rec" gives "db", "/a.rec" gives "/", and "a.rec" gives ".".
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped, and the result of its fsync is not passed back.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool truncateFile(int fd, qint64 size)
{
    const bool ok = ::ftruncate(fd, off_t(size)) == 0;
    stepDone();
    return ok;
}

bool removeFile(const QByteArray &native)
{
    // errno is read only when unlink failed, so a file that was already missing counts as removed.
    const bool ok = ::unlink(native.constData()) == 0 || errno == ENOENT;
    stepDone();
    return ok;
}

QByteArray readWholeFile(const QByteArray &native, bool &exists)
{
    QByteArray data;
    exists = false;
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return data;
    exists = true;
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a read error both end the loop, and the bytes read so far are returned.
        if (got <= 0)
            break;
        data.append(buf, qsizetype(got));
    }
    ::close(fd);
    return data;
}

quint64 checksum(const char *data, qsizetype size)
{
    quint64 h = 1469598103934665603ULL;
    for (qsizetype i = 0; i < size; ++i) {
        h ^= quint8(data[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

void putU64(char *at, quint64 v)
{
    // Little-endian: 0x0102 is stored as 02 01 followed by six zero bytes, and getU64 puts them
    // back in the same order.
    for (int i = 0; i < 8; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

quint64 getU64(const char *at)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v |= quint64(quint8(at[i])) << (8 * i);
    return v;
}

bool stageReplacement(const QByteArray &native, const QByteArray &bytes, QString &reason)
{
    const QByteArray staged = native + ".new";
    if (native.isEmpty()) {
        reason = QStringLiteral("No file name.");
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat st;
    mode_t mode = 0666;
    if (::stat(native.constData(), &st) == 0) {
        // A path that exists but is a folder or device is refused before anything is staged.
        if (!S_ISREG(st.st_mode)) {
            reason = QStringLiteral("Not a regular file.");
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        reason = SystemErrorReason();
        return false;
    }
    stepDone();
    bool ok = writeFully(fd, bytes.constData(), size_t(bytes.size()), 0) && syncFile(fd);
    if (!ok)
        reason = SystemErrorReason();
    // A failing close can still mean lost data, so it fails a staging that had succeeded; an
    // earlier failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = SystemErrorReason();
    }
    // The partly written .new file is removed so no incomplete replacement is left behind.
    if (!ok)
        ::unlink(staged.constData());
    return ok;
}

} // namespace RecordIo

void SetRecordFileSync(bool on)
{
    g_sync = on;
}

bool RecordFileSync()
{
    return g_sync;
}

void SetRecordIoObserver(TRecordIoObserver observer)
{
    g_observer = observer;
}
