#include "presets/PresetPaths.h"

namespace tavrix {
namespace {

constexpr std::string_view kPresetExtension = ".cus";

// Position where the file name starts: after the last '/'.
std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Length of the path without the file name's extension (the part from its last full stop on).
std::size_t LengthWithoutExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < FileNameStart(path) ? path.size() : dot;
}

}  // namespace

std::string WithPresetExtension(std::string_view path) {
    std::string result(path.substr(0, LengthWithoutExtension(path)));
    result += kPresetExtension;
    return result;
}

std::string PresetDisplayName(std::string_view path) {
    const std::size_t start = FileNameStart(path);
    return std::string(path.substr(start, LengthWithoutExtension(path) - start));
}

}  // namespace tavrix
