#include "records/FileSet.h"

#include "frame/IoError.h"
#include "frame/Stockcfg.h"
#include "records/RecordIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace RecordIo;

namespace {

// "QVFSET01", the number of files (u64), then per file the length of its
// path (u64) and the path's bytes, then the 64-bit FNV-1a checksum of
// everything before it. Little-endian, like the journals.
constexpr char kManifestMagic[8] = {'Q', 'V', 'F', 'S', 'E', 'T', '0', '1'};
// Far more than any workspace holds; a count beyond it is not ours.
constexpr quint64 kMaxFiles = 1u << 20;
constexpr quint64 kMaxPath = 1u << 16;

struct TManifest
{
    bool found = false;
    bool complete = false;
    // Every path that could be read, also from a torn manifest.
    QList<QByteArray> paths;
};

QByteArray nativeOf(const QString &path)
{
    return QFile::encodeName(path);
}

// The form a path is listed and compared in, so "a//b.tra" and "a/b.tra"
// name one file.
QByteArray listedForm(const QString &path)
{
    return nativeOf(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QByteArray manifestBytes(const QList<QByteArray> &paths)
{
    QByteArray data(16, '\0');
    std::memcpy(data.data(), kManifestMagic, 8);
    putU64(data.data() + 8, quint64(paths.size()));
    for (const QByteArray &p : paths) {
        char length[8];
        putU64(length, quint64(p.size()));
        data.append(length, 8);
        data.append(p);
    }
    char sum[8];
    putU64(sum, checksum(data.constData(), data.size()));
    data.append(sum, 8);
    return data;
}

TManifest readManifest(const QByteArray &native)
{
    TManifest m;
    const QByteArray data = readWholeFile(native, m.found);
    if (!m.found || data.size() < 16 || std::memcmp(data.constData(), kManifestMagic, 8) != 0)
        return m;
    const quint64 count = getU64(data.constData() + 8);
    if (count > kMaxFiles)
        return m;
    qsizetype at = 16;
    for (quint64 i = 0; i < count; ++i) {
        if (data.size() - at < 8)
            return m;
        const quint64 length = getU64(data.constData() + at);
        if (length == 0 || length > kMaxPath || quint64(data.size() - at - 8) < length)
            return m;
        m.paths << data.mid(at + 8, qsizetype(length));
        at += 8 + qsizetype(length);
    }
    m.complete = data.size() - at == 8 && checksum(data.constData(), at) == getU64(data.constData() + at);
    return m;
}

bool isStagedFile(const QByteArray &staged)
{
    struct stat st;
    return ::lstat(staged.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

void fail(TFileSetFailure *failure, const QString &path, const QString &reason, bool decided)
{
    if (failure)
        *failure = {path, reason, decided};
}

// The renames of a decided change, each one that is still to do; then the
// manifest goes. Safe to repeat after a crash at any point.
bool finishRenames(const QByteArray &manifest, const QList<QByteArray> &paths, TFileSetFailure *failure)
{
    for (const QByteArray &p : paths) {
        const QByteArray staged = p + ".new";
        if (!isStagedFile(staged))
            continue; // renamed before the crash
        const bool ok = ::rename(staged.constData(), p.constData()) == 0;
        const QString reason = SystemErrorReason();
        stepDone();
        if (!ok) {
            fail(failure, QFile::decodeName(p), reason, true);
            return false;
        }
    }
    for (const QByteArray &p : paths)
        syncFolderOf(p);
    removeFile(manifest);
    syncFolderOf(manifest);
    return true;
}

// Nothing of a torn manifest was renamed: its staged files and it go.
void dropTorn(const QByteArray &manifest, const QList<QByteArray> &paths)
{
    for (const QByteArray &p : paths)
        if (isStagedFile(p + ".new"))
            removeFile(p + ".new");
    removeFile(manifest);
    syncFolderOf(manifest);
}

void removeStaged(const QList<QByteArray> &paths)
{
    for (const QByteArray &p : paths)
        removeFile(p + ".new");
}

} // namespace

QString FileSetManifestPath()
{
    return WithBackslash(BaseFolder()) + QLatin1String(kFileSetManifestName);
}

bool RecoverFileSet(TFileSetFailure *failure)
{
    const QByteArray manifest = nativeOf(FileSetManifestPath());
    const TManifest m = readManifest(manifest);
    if (!m.found)
        return true;
    if (m.complete)
        return finishRenames(manifest, m.paths, failure);
    dropTorn(manifest, m.paths);
    return true;
}

bool ReplaceFilesTogether(const QList<TFileImage> &images, TFileSetFailure *failure)
{
    if (images.isEmpty())
        return true;
    // A manifest left by an earlier run is settled first: a new one written
    // over it must never adopt files staged for another change.
    if (!RecoverFileSet(failure))
        return false;

    QList<QByteArray> paths;
    for (const TFileImage &image : images) {
        const QByteArray native = listedForm(image.path);
        QString reason;
        if (!stageReplacement(native, image.bytes, reason)) {
            removeStaged(paths);
            fail(failure, image.path, reason, false);
            return false;
        }
        paths << native;
    }
    for (const QByteArray &p : paths)
        syncFolderOf(p);

    const QString manifestPath = FileSetManifestPath();
    const QByteArray manifest = nativeOf(manifestPath);
    const QByteArray data = manifestBytes(paths);
    const int fd = ::open(manifest.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = fd >= 0;
    QString reason = written ? QString() : SystemErrorReason();
    if (written) {
        stepDone();
        written = writeFully(fd, data.constData(), size_t(data.size()), 0) && syncFile(fd);
        if (!written)
            reason = SystemErrorReason();
        if (::close(fd) != 0 && written) {
            written = false;
            reason = SystemErrorReason();
        }
    }
    if (!written) {
        removeFile(manifest);
        removeStaged(paths);
        fail(failure, manifestPath, reason, false);
        return false;
    }
    syncFolderOf(manifest);
    return finishRenames(manifest, paths, failure);
}

void SettleStagedFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QByteArray staged = nativeOf(path) + ".new";
    if (!isStagedFile(staged))
        return;
    const QByteArray manifest = nativeOf(FileSetManifestPath());
    const TManifest m = readManifest(manifest);
    const QByteArray listed = listedForm(path);
    if (m.found) {
        if (!m.complete)
            dropTorn(manifest, m.paths);
        else if (m.paths.contains(listed) && !finishRenames(manifest, m.paths, nullptr))
            return; // decided but not finishable now: the staged file must stay
    }
    if (isStagedFile(listed + ".new"))
        removeFile(listed + ".new");
}
