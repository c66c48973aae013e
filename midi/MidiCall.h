#pragma once

namespace tavrix::midi {

// The calls of MidiServices that FailCall can make fail.
enum class MidiCall {
    InGetDevCaps,
    InOpen,
    InPrepareHeader,
    InAddBuffer,
    InStart,
    InStop,
    InReset,
    InUnprepareHeader,
    InClose,
    InGetErrorText,
    OutGetDevCaps,
    OutOpen,
    OutShortMsg,
    OutPrepareHeader,
    OutLongMsg,
    OutUnprepareHeader,
    OutClose,
};

}  // namespace tavrix::midi
