#pragma once

// Ends the event loop once a window has been painted for the first time. The filter sees the
// window's first paint event; what it queues runs after the rest of that paint pass, so every
// child control has been painted by then. It prints "first_paint_ns=N", the CLOCK_MONOTONIC
// time of that moment, which the parent compares with the time it started the child. A
// watchdog ends the run with code 3 if no paint ever comes.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

class QuitAtFirstPaint : public QObject {
  public:
    explicit QuitAtFirstPaint(QObject* window, int watchdogMs = 20000) {
        window->installEventFilter(this);
        QTimer::singleShot(watchdogMs, qApp, [] { QCoreApplication::exit(3); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("first_paint_ns=%lld\n", monotonicNs());
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool painted_ = false;
};
