#pragma once
// An installed program keeps its own start-up picture and sounds in a folder
// it cannot write (share/quorvane), while its program folder is the user's
// workspace. A file of the program folder that the workspace does not have
// is taken from there; a copy the user puts into the workspace wins.

#include <QString>

// Empty (the default, as for a program run from the build tree): no copies.
void SetInstalledCopiesFolder(const QString &folder);

// `path` itself, or the installed copy of the same name when `path` lies in
// the program folder, does not exist, and the copy does.
QString WithInstalledCopy(const QString &path);
