#include "app/AppIdentity.h"

#include "frame/Messages.h"

#include <QGuiApplication>
#include <QIcon>

void InstallApplicationIdentity()
{
    // The resources live in a static library; naming them here keeps the
    // linker from dropping them.
    Q_INIT_RESOURCE(resources);
    QGuiApplication::setApplicationName(kAppTitle);
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    // The installed menu icon, drawn at the sizes a title bar and a task
    // switcher ask for, so the window shows the same picture as the menu.
    QIcon icon;
    for (int size : {16, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(kDesktopFileName).arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}
