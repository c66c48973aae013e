#include "device/UsbInventory.h"

namespace tavrix {

// Builds without libudev cannot look at the USB bus: the device counts as absent, and
// TAVRIX_Q7_USB=present is the way to run discovery anyway.
std::unique_ptr<UsbInventory> MakeSystemUsbInventory() {
    return std::make_unique<VirtualUsbInventory>(false);
}

}  // namespace tavrix
