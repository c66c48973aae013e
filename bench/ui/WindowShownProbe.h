// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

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

// Watches the application for the first expose of one top-level widget's window, that is the
// moment the window system has mapped it and asks for its contents. The probe lets Qt handle
// that expose first (Qt paints the widget and all its children into the backing store and
// flushes it to the window), then prints the CLOCK_MONOTONIC time in nanoseconds on stdout and
// ends the event loop. The clock is system-wide, so the process that started this one can
// subtract its own start time. After the time it prints the process's peak resident set so far
// in KiB (VmHWM): the figure at the first paint. The starter's own rusage cannot give it, as
// Linux carries the spawning process's peak over into the child through exec. Last comes the
// processor time the process used so far (all threads, ns), which a busy machine moves far
// less than the wall time.
// Exposes of other windows (a message box) are not counted.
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
        std::printf("%lld %ld %lld\n", Nanoseconds(CLOCK_MONOTONIC), PeakResidentKiB(),
                    Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
        std::fflush(stdout);
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return true;
    }

  private:
    static long long Nanoseconds(clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    }

    static long PeakResidentKiB() {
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
