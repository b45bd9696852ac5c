#pragma once
// One program per workspace. Two programs on one base folder would both shift
// the same record files under each other, so the first takes a lock file in
// the folder for as long as it runs and a second start is refused. The lock
// of a program that crashed is taken over: the lock file names the process,
// and a process that no longer runs holds nothing.
//
// A lock that cannot be made at all (a read-only folder, another user's
// folder, something that is not a file in the lock's place) is not a running
// program: the start says which folder and why, and ends before it touches
// any file.

#include <QLockFile>
#include <QString>
#include <memory>

inline const QString kAlreadyRunningText = QStringLiteral("The Quorvane Is Already Running In This Folder.");

class TWorkspaceLock
{
public:
    enum class TState { Acquired, HeldByRunningProgram, CannotCreate };

    explicit TWorkspaceLock(const QString &folder);
    bool acquired() const { return m_state == TState::Acquired; }
    TState state() const { return m_state; }
    // What the start says when the lock was not acquired: the running-program
    // text, or the folder and the system's reason the lock could not be made.
    QString problemText() const;
    static QString lockFileName(const QString &folder);

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
    QString m_reason;
    TState m_state = TState::CannotCreate;
};

// Makes the working folder the program's workspace for this run, the same
// way for the windows and for a command run from cron: base and program
// folder, a write past the size limit failing (and rolled back) instead of
// ending the program, the lock, then a change over several files that a
// killed run left behind finished or dropped, and missing data folders made.
// Without the lock nothing else is done.
struct TWorkspaceEntry
{
    std::unique_ptr<TWorkspaceLock> lock; // held for the run
    QString problem;   // why the program cannot work here (the lock's text)
    QString unsettled; // a left change that could not be finished: file and reason
};
TWorkspaceEntry EnterCurrentWorkspace();
