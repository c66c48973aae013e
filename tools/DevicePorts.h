#pragma once

#include <cstddef>

#include "tools/DeviceOutput.h"

namespace tavrix::tools {

// The simulated device's ports on the system's MIDI: what it sends goes out through Send, what
// it receives arrives in the ring its owner gave.
class DevicePorts : public DeviceOutput {
  public:
    // Messages lost after the ports were opened (errors, full queues); read from any thread.
    virtual std::size_t LaterErrorCount() const noexcept = 0;
};

}  // namespace tavrix::tools
