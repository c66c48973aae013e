#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace tavrix {

// The process's peak resident set so far (VmHWM), in KiB; 0 when unknown.
inline long PeakRssKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(status);
    return kib;
}

// Watches the application for the first expose of one top-level widget's window, that is the
// moment the window system has mapped it and asks for its contents. The probe lets Qt handle
// that expose first (Qt paints the widget and all its children into the backing store and
// flushes it to the window), then prints the CLOCK_MONOTONIC time in nanoseconds and the peak
// resident set in KiB on stdout and ends the event loop. The clock is system-wide, so the process
// that started this one can subtract its own start time. Exposes of other windows (a message box)
// are not counted.
class WindowShownProbe : public QObject {
  public:
    explicit WindowShownProbe(QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (shown_ || event->type() != QEvent::Expose) return false;
        QWindow* handle = window_.windowHandle();
        if (handle == nullptr || watched != handle || !handle->isExposed()) return false;
        shown_ = true;
        // QWindow::event is protected; the public QObject::event dispatches to it.
        static_cast<QObject*>(handle)->event(event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld %ld\n",
                    static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                    PeakRssKiB());
        std::fflush(stdout);
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return true;
    }

  private:
    QWidget& window_;
    bool shown_ = false;
};

// Shows the window and runs the event loop until the probe has reported it shown.
inline int RunUntilShown(QWidget& window) {
    WindowShownProbe probe(window);
    window.show();
    return QCoreApplication::exec();
}

}  // namespace tavrix
