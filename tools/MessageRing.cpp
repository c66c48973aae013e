/*
 * Copies each message into a slot and publishes it by advancing head_, which Pop reads before it
 * touches the slot.
 */
#include "tools/MessageRing.h"

#include <algorithm>

namespace tavrix::tools {

bool MessageRing::Push(std::span<const uint8_t> message) noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const bool full = head - tail_.load(std::memory_order_acquire) == kSlotCount;
    if (full || message.size() > kSlotBytes) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    Slot& slot = slots_[head % kSlotCount];
    slot.size = message.size();
    std::copy(message.begin(), message.end(), slot.bytes.begin());
    // The release store comes last so that Pop, which acquires head_, never sees a half-written
    // slot.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

}  // namespace tavrix::tools
