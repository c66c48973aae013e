#pragma once

#include <semaphore.h>

#include <cerrno>
#include <system_error>

namespace tavrix::midi {

// Wake-ups of one waiting thread, raised from any thread, a real-time MIDI callback's too:
// sem_post takes no lock and never blocks. (C++20 atomic wait and notify would do the same,
// but lose wake-ups in the libstdc++ of MinGW-w64 and hang the waiter there.)
class WakeupSemaphore {
  public:
    WakeupSemaphore() {
        if (sem_init(&semaphore_, 0, 0) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot create a semaphore");
        }
    }
    ~WakeupSemaphore() { sem_destroy(&semaphore_); }
    WakeupSemaphore(const WakeupSemaphore&) = delete;
    WakeupSemaphore& operator=(const WakeupSemaphore&) = delete;

    void Raise() noexcept { sem_post(&semaphore_); }

    // Returns after at least one Raise since the last return, and takes every other one raised
    // until now with it: the waiter looks at all there is to do after each return.
    void Wait() noexcept {
        while (sem_wait(&semaphore_) != 0 && errno == EINTR) {
        }
        while (sem_trywait(&semaphore_) == 0) {
        }
    }

  private:
    sem_t semaphore_;
};

}  // namespace tavrix::midi
