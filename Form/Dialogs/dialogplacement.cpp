#include "Form/Dialogs/dialogplacement.h"

#include "Form/Dialogs/appglobals.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void centreSharedDialog(QWidget *dialog)
{
    const QWidget *pages = AppGlobals::mainWidget();
    const QWidget *over = pages ? pages->parentWidget() : nullptr;
    if (over) {
        const QPoint topLeft = over->mapToGlobal(QPoint(0, 0));
        dialog->move(topLeft.x() + (over->width() - dialog->width()) / 2,
                     topLeft.y() + (over->height() - dialog->height()) / 2);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    dialog->move(area.x() + (area.width() - dialog->width()) / 2,
                 area.y() + (area.height() - dialog->height()) / 2);
}

void standAboveBlockedWindow(QWidget *dialog, QWidget *blocked)
{
    if (!blocked) {
        // Not yet among the modal windows itself while it is being shown.
        blocked = QApplication::activeModalWidget();
        if (!blocked || blocked == dialog || !blocked->isVisible()) {
            const QWidget *pages = AppGlobals::mainWidget();
            blocked = pages ? pages->window() : nullptr;
        }
    }
    QWindow *window = dialog->windowHandle();
    if (window && blocked && blocked != dialog && blocked->isVisible() && blocked->windowHandle())
        window->setTransientParent(blocked->windowHandle());
    // A platform without windows of its own keeps no stacking order to
    // change (and says so at every raise).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        dialog->raise();
}
