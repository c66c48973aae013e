#pragma once

namespace tavrix {

// The application's title: task bar entry and caption of the information and error boxes.
inline constexpr const char* kApplicationTitle = "ZVX508";

// Caption of the editor window.
inline constexpr const char* kWindowCaption = "Tavrix-Q7 MIDI Editor V0.2";

}  // namespace tavrix
