#include <cstdlib>
#include <stdexcept>
#include <string>

#include "device/UsbInventory.h"

namespace tavrix {

std::unique_ptr<UsbInventory> MakeUsbInventory(bool deviceIsVirtual) {
    const char* setting = std::getenv("TAVRIX_Q7_USB");
    const std::string value = setting != nullptr ? setting : "";
    if (value == "present") return std::make_unique<VirtualUsbInventory>(true);
    if (value == "absent") return std::make_unique<VirtualUsbInventory>(false);
    if (!value.empty()) {
        throw std::runtime_error("TAVRIX_Q7_USB must be \"present\" or \"absent\", not \"" + value +
                                 "\"");
    }
    if (deviceIsVirtual) return std::make_unique<VirtualUsbInventory>(true);
    return MakeSystemUsbInventory();
}

}  // namespace tavrix
