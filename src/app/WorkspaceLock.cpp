#include "app/WorkspaceLock.h"

#include "frame/StdUnitFiles.h"
#include "frame/Stockcfg.h"
#include "records/FileSet.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// QLockFile says only that it failed; the system's reason is found again
// without creating anything: what stands in the lock's place, or why the
// folder refuses a new file.
QString whyNotCreated(const QString &folder, const QString &lockFile)
{
    const QByteArray lock = QFile::encodeName(lockFile);
    const QByteArray dir = QFile::encodeName(folder);
    struct stat st;
    if (::lstat(lock.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return errorText(EISDIR);
        if (::access(lock.constData(), R_OK) != 0)
            return errorText(errno);
    }
    if (::stat(dir.constData(), &st) != 0)
        return errorText(errno);
    if (::access(dir.constData(), W_OK | X_OK) != 0)
        return errorText(errno);
    return errorText(EACCES);
}

bool heldByLiveProcess(QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    // Another machine's process (a shared folder) cannot be looked at.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString TWorkspaceLock::lockFileName(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Quorvane.lck"));
}

TWorkspaceLock::TWorkspaceLock(const QString &folder)
    : m_lock(std::make_unique<QLockFile>(lockFileName(folder))), m_folder(folder)
{
    // A running program keeps its lock however long it runs: no age makes it
    // stale. Only a lock whose process is gone is (QLockFile checks that).
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = TState::Acquired;
        return;
    }
    // A lock file that names a live process is a running program. One that
    // names no process (emptied or damaged by a crash), or a process that is
    // gone but whose lock could not be removed, is taken over; when even that
    // fails (a folder in its place, a folder that may not be written) the
    // lock cannot be made at all.
    for (int attempt = 0; attempt < 2 && m_lock->error() == QLockFile::LockFailedError; ++attempt) {
        if (heldByLiveProcess(*m_lock)) {
            m_state = TState::HeldByRunningProgram;
            return;
        }
        if (attempt == 0 && m_lock->removeStaleLockFile() && m_lock->tryLock(0)) {
            m_state = TState::Acquired;
            return;
        }
    }
    m_state = TState::CannotCreate;
    m_reason = whyNotCreated(folder, lockFileName(folder));
}

QString TWorkspaceLock::problemText() const
{
    switch (m_state) {
    case TState::Acquired:
        return QString();
    case TState::HeldByRunningProgram:
        return kAlreadyRunningText;
    case TState::CannotCreate:
        break;
    }
    return QStringLiteral("Error, Could Not Create The Lock File In Folder: %1\n%2")
        .arg(QDir::toNativeSeparators(m_folder), m_reason);
}

TWorkspaceEntry EnterCurrentWorkspace()
{
    TWorkspaceEntry entry;
    SetBaseFolder(QDir::currentPath());
    SetProgramFolder(QDir::currentPath());
    std::signal(SIGXFSZ, SIG_IGN);
    entry.lock = std::make_unique<TWorkspaceLock>(QDir::currentPath());
    if (!entry.lock->acquired()) {
        // Nothing in the folder is touched: a folder that cannot be written
        // is named with the reason, never taken for a running program.
        entry.problem = entry.lock->problemText();
        return entry;
    }
    // A split killed half-way is finished (its renames were decided) or
    // dropped (they were not) before anything reads a file it changes.
    TFileSetFailure unfinished;
    if (!RecoverFileSet(&unfinished))
        entry.unsettled = CannotWriteToFileMessage(unfinished.path) + QLatin1Char('\n') + unfinished.reason;
    // A new installation gets its data folders before any file in them is
    // opened: the symbol list keeps Stocks.sbl open from the start.
    CreateMissingFolders();
    return entry;
}
