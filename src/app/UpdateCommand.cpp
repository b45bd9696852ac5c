/*
 * Makes the given folder current and enters it as the workspace, which takes the lock, recovers
 * files and makes folders. Then it runs the price update. When the folder or the lock fails, it
 * returns 2 before any update.
 */
#include "app/UpdateCommand.h"

#include "app/WorkspaceLock.h"
#include "transfer/UpdatePrices.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int RunUpdatePricesInWorkspace(const QString &workspace, const QString &definition, QTextStream &out)
{
    // The definition was named from where the command was typed.
    const QString definitionPath = QFileInfo(definition).absoluteFilePath();
    // definitionPath must be taken before setCurrent, or a relative definition would be looked up
    // in the workspace.
    if (!QFileInfo(workspace).isDir() || !QDir::setCurrent(workspace)) {
        out << QStringLiteral("Error, Cannot Work In The Folder %1").arg(workspace) << '\n';
        return 2;
    }
    const TWorkspaceEntry entry = EnterCurrentWorkspace();
    if (!entry.problem.isEmpty()) {
        out << entry.problem << '\n';
        return 2;
    }
    // A recovery that could not be settled is reported, but the update still runs.
    if (!entry.unsettled.isEmpty())
        out << entry.unsettled << '\n';
    return RunUpdatePricesCommand(definitionPath, out);
}
