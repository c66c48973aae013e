// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "usb/SetupApiUsbInventory.h"

#include "usb/UsbMonitor.h"

// setupapi.h needs the declarations of windows.h first.
#include <windows.h>

#include <setupapi.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "usb/UsbHardwareId.h"

namespace tavrix {

namespace {

struct DeviceListDeleter {
    void operator()(void* list) const { SetupDiDestroyDeviceInfoList(list); }
};
using DeviceList = std::unique_ptr<void, DeviceListDeleter>;

// Hardware identifiers are ASCII; anything else cannot match the prefix and becomes '?'.
std::string AsciiOf(const wchar_t* text) {
    std::string ascii;
    for (; *text != L'\0'; ++text) ascii += *text < 0x80 ? static_cast<char>(*text) : '?';
    return ascii;
}

// The REG_MULTI_SZ list of a device's hardware identifiers; empty when it has none.
std::vector<std::string> HardwareIdsOf(HDEVINFO list, SP_DEVINFO_DATA& device) {
    DWORD size = 0;
    SetupDiGetDeviceRegistryPropertyW(list, &device, SPDRP_HARDWAREID, nullptr, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(list, &device, SPDRP_HARDWAREID, nullptr,
                                           reinterpret_cast<BYTE*>(buffer.data()), size, nullptr)) {
        return {};
    }
    std::vector<std::string> ids;
    for (const wchar_t* id = buffer.data(); *id != L'\0'; id += wcslen(id) + 1) {
        ids.push_back(AsciiOf(id));
    }
    return ids;
}

}  // namespace

bool SetupApiUsbInventory::HasDeviceWithIdPrefix(std::string_view prefix) {
    HDEVINFO raw = SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (raw == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("The USB inventory (SetupAPI) cannot be read");
    }
    const DeviceList list(raw);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(raw, index, &device); ++index) {
        for (const std::string& id : HardwareIdsOf(raw, device)) {
            if (HardwareIdHasPrefix(id, prefix)) return true;
        }
    }
    return false;
}

std::unique_ptr<UsbInventory> MakeSystemUsbInventory() {
    return std::make_unique<SetupApiUsbInventory>();
}

// Windows tells of arriving and leaving devices through window messages, not a descriptor;
// without a monitor the MIDI ports' changes still start discovery.
std::unique_ptr<UsbMonitor> MakeSystemUsbMonitor(std::string_view) {
    return nullptr;
}

}  // namespace tavrix
