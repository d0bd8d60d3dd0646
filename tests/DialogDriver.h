#pragma once

// Drives the dialogs the window opens (and runs modally) from a timer, as a user would act on
// them once they show. Shared by the window's tests.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Once a `Dialog` child of `owner` shows, runs `act` on it (once). The timer is the owner's, so
// a dialog that never shows leaves nothing behind the owner.
template <class Dialog> void whenShown(QObject* owner, std::function<void(Dialog*)> act) {
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [owner, timer, act] {
        for (Dialog* dialog : owner->findChildren<Dialog*>())
            if (dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
    });
    timer->start();
}

// The child named `name` of `parent`, of type `Widget`; nullptr when there is none.
template <class Widget> Widget* child(QObject* parent, const char* name) {
    return parent->findChild<Widget*>(QLatin1String(name));
}
