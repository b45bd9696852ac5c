#include "app/UpdateCommand.h"

#include "app/WorkspaceLock.h"
#include "frame/Stockcfg.h"
#include "transfer/UpdatePrices.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int RunUpdatePricesInWorkspace(const QString &workspace, const QString &definition, QTextStream &out)
{
    // The definition was named from where the command was typed.
    const QString definitionPath = QFileInfo(definition).absoluteFilePath();
    if (!QFileInfo(workspace).isDir() || !QDir::setCurrent(workspace)) {
        out << QStringLiteral("Error, Cannot Work In The Folder %1").arg(workspace) << '\n';
        return 2;
    }
    SetBaseFolder(QDir::currentPath());
    SetProgramFolder(QDir::currentPath());
    TWorkspaceLock lock(QDir::currentPath());
    if (!lock.acquired()) {
        out << kAlreadyRunningText << '\n';
        return 2;
    }
    CreateMissingFolders();
    return RunUpdatePricesCommand(definitionPath, out);
}
