#include "frame/InstalledCopies.h"

#include "frame/Stockcfg.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_installedCopiesFolder;
}

void SetInstalledCopiesFolder(const QString &folder)
{
    g_installedCopiesFolder = folder;
}

QString WithInstalledCopy(const QString &path)
{
    if (g_installedCopiesFolder.isEmpty() || path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    // Only the program's own files: a picture the settings point elsewhere
    // is the user's, and its absence is theirs to see.
    if (QDir::cleanPath(info.absolutePath()) !=
        QDir::cleanPath(QFileInfo(ProgramFolder()).absoluteFilePath()))
        return path;
    const QString copy = WithBackslash(g_installedCopiesFolder) + info.fileName();
    return QFileInfo(copy).isFile() ? copy : path;
}
