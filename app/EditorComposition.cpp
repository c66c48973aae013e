#include "app/EditorComposition.h"

#include <utility>

namespace tavrix {

EditorComposition::EditorComposition(ToolkitServices& services, std::string programFolder,
                                     midi::VirtualMidiServices::Sink virtualSynthesizer)
    : virtualSynthesizer_(std::move(virtualSynthesizer)),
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
        BuildLink(form);
        link_->Discover();
    };
    hooks.FormDestroy = [this](TForm1& form) {
        if (!link_) return;
        // The link goes even when closing the device's ports failed (the error box shows why).
        form.RunHandler([this] { link_->FormDestroy(); });
        link_.reset();
    };
    return hooks;
}

// Runs once, inside the window's guard. An error (no such MIDI system, no USB inventory, no
// output list) goes on to the error box, which says why; the window then gets a link on no
// MIDI system, so that its device commands and timers work as for an absent device.
void EditorComposition::BuildLink(TForm1& form) {
    linkAttempted_ = true;
    try {
        link_ = std::make_unique<DeviceLink>(form, virtualSynthesizer_);
    } catch (...) {
        link_ = std::make_unique<DeviceLink>(form, DeviceLink::WithoutMidiSystem{});
        throw;
    }
}

}  // namespace tavrix
