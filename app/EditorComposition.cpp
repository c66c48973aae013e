// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorComposition.h"

#include <utility>

namespace tavrix {

EditorComposition::EditorComposition(ToolkitServices& services, EditorConfiguration configuration)
    : EditorComposition(services, std::move(configuration), Options{}) {}

EditorComposition::EditorComposition(ToolkitServices& services, EditorConfiguration configuration,
                                     Options options)
    : configuration_(std::move(configuration)),
      options_(std::move(options)),
      window_(services, configuration_.programFolder),
      windowThread_(window_, services) {
    FormCreate();
}

EditorComposition::~EditorComposition() {
    FormDestroy();
}

// The window's steps first; discovery only when they all completed. When they stopped early,
// the device commands and timers still get their handlers, as the window's handlers exist
// whatever FormCreate did, but nothing is discovered.
void EditorComposition::FormCreate() {
    if (!window_.RunHandler([this] { window_.FormCreate(); })) {
        window_.RunHandler([this] { BuildLink([this] { return LinkOnTheChosenSystem(); }); });
        return;
    }
    if (options_.linkStart == LinkStart::AfterFirstPaint) {
        firstPaintWatch_ =
            std::make_unique<FirstPaintWatch>(window_, [this] { OpenMidiSystemAside(); });
        return;
    }
    window_.RunHandler([this] { StartDeviceDiscovery(); });
}

void EditorComposition::StartDeviceDiscovery() {
    BuildLink([this] { return LinkOnTheChosenSystem(); });
    link_->Discover();
}

std::unique_ptr<DeviceLink> EditorComposition::LinkOnTheChosenSystem() {
    return std::make_unique<DeviceLink>(window_, configuration_.device, options_.virtualSynthesizer,
                                        options_.decorateDriver);
}

void EditorComposition::OpenMidiSystemAside() {
    opening_ = std::make_unique<MidiSystemOpening>(
        configuration_.device.midiBackend, options_.midiAnswerLimit, windowThread_,
        [this](MidiSystemOpening::Result result) { StartDeviceDiscoveryOn(std::move(result)); });
}

// Runs inside the window's guard, as a task of the window's thread.
void EditorComposition::StartDeviceDiscoveryOn(MidiSystemOpening::Result result) {
    opening_.reset();
    BuildLink([&]() -> std::unique_ptr<DeviceLink> {
        if (result.error) std::rethrow_exception(result.error);
        return std::make_unique<DeviceLink>(window_, configuration_.device,
                                            std::move(result.opened), options_.virtualSynthesizer,
                                            options_.decorateDriver);
    });
    link_->Discover();
}

// Runs inside the window's guard. An error (no such MIDI system, one that does not answer, no
// USB inventory, no port list) goes on to the error box, which says why, and discovery does not
// run; the window then gets a link on no MIDI system, so that its device commands and timers
// work as for an absent device.
void EditorComposition::BuildLink(const std::function<std::unique_ptr<DeviceLink>()>& makeLink) {
    try {
        link_ = makeLink();
    } catch (...) {
        link_ = std::make_unique<DeviceLink>(window_, DeviceLink::WithoutMidiSystem{});
        throw;
    }
}

// The window's destroy handler, while the window and its widgets still exist. The link goes
// even when closing the device's ports failed (the error box shows why).
void EditorComposition::FormDestroy() {
    firstPaintWatch_.reset();
    opening_.reset();
    if (!link_) return;
    window_.RunHandler([this] { link_->FormDestroy(); });
    link_.reset();
}

}  // namespace tavrix
