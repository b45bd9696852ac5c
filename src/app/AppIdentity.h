#pragma once
// The name and icon the program gives the desktop. No application display
// name is set: the desktop would append it to every caption (" — The
// Quorvane"), and each window's caption must read exactly as its own.

#include <QString>

// The desktop entry's name without ".desktop": taskbars match the program's
// windows to the menu entry (and its icon) by it.
inline const QString kDesktopFileName = QStringLiteral("org.quorvane.Quorvane");

void InstallApplicationIdentity();
