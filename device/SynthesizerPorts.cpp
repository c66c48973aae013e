#include "device/SynthesizerPorts.h"

#include <algorithm>

namespace tavrix {

bool IsSynthesizerPortName(std::string_view name) {
    return std::any_of(kSynthesizerPortPrefixes.begin(), kSynthesizerPortPrefixes.end(),
                       [name](std::string_view prefix) { return name.starts_with(prefix); });
}

}  // namespace tavrix
