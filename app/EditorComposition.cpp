// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorComposition.h"

#include <QEvent>
#include <QTimer>
#include <utility>

namespace tavrix {

namespace {

// Calls paintedOnce one turn of the event loop after the watched widget's first paint.
class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& widget, std::function<void()> paintedOnce)
        : paintedOnce_(std::move(paintedOnce)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && paintedOnce_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(paintedOnce_, {}));
        }
        return false;
    }

  private:
    std::function<void()> paintedOnce_;
};

}  // namespace

EditorComposition::EditorComposition(ToolkitServices& services, std::string programFolder,
                                     midi::VirtualMidiDriver::Sink virtualSynthesizer)
    : EditorComposition(services, std::move(programFolder),
                        Options{LinkStart::InFormCreate, std::move(virtualSynthesizer), {}}) {}

EditorComposition::EditorComposition(ToolkitServices& services, std::string programFolder,
                                     Options options)
    : options_(std::move(options)),
      window_(std::make_unique<TForm1>(services, std::move(programFolder), Hooks())) {
    // FormCreate stopped before discovery: the device commands and timers still get their
    // handlers, as the window's handlers exist whatever FormCreate did, but nothing is
    // discovered.
    if (!linkAttempted_) window_->RunHandler([this] { BuildLink(*window_); });
}

EditorComposition::~EditorComposition() {
    window_.reset();
}

TForm1::Hooks EditorComposition::Hooks() {
    TForm1::Hooks hooks;
    hooks.StartDeviceDiscovery = [this](TForm1& form) {
        linkAttempted_ = true;
        if (options_.linkStart == LinkStart::AfterFirstPaint) {
            StartLinkAfterFirstPaint(form);
        } else {
            StartLink(form);
        }
    };
    hooks.FormDestroy = [this](TForm1& form) {
        firstPaintWatch_.reset();
        if (!link_) return;
        // The link goes even when closing the device's ports failed (the error box shows why).
        form.RunHandler([this] { link_->FormDestroy(); });
        link_.reset();
    };
    return hooks;
}

void EditorComposition::StartLink(TForm1& form) {
    BuildLink(form);
    link_->Discover();
}

void EditorComposition::StartLinkAfterFirstPaint(TForm1& form) {
    firstPaintWatch_ = std::make_unique<FirstPaintWatch>(
        form, [this, &form] { form.RunHandler([this, &form] { StartLink(form); }); });
}

// Runs inside the window's guard. An error (no such MIDI system, no USB inventory, no port
// list) goes on to the error box, which says why, and discovery does not run; the window then
// gets a link on no MIDI system, so that its device commands and timers work as for an absent
// device.
void EditorComposition::BuildLink(TForm1& form) {
    linkAttempted_ = true;
    try {
        link_ = std::make_unique<DeviceLink>(form, options_.virtualSynthesizer,
                                             options_.decorateDriver);
    } catch (...) {
        link_ = std::make_unique<DeviceLink>(form, DeviceLink::WithoutMidiSystem{});
        throw;
    }
}

}  // namespace tavrix
