// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tavrix::midi {

// How long a MIDI system may take to open before the programs give up on it. libjack's
// jack_client_open waits without a time limit for a server that is stopped, and for its
// metadata lock that a client killed inside the same call left held; a system that answers
// opens in a few tens of milliseconds.
inline constexpr std::chrono::milliseconds kMidiSystemAnswerLimit{10000};

// The text of MidiError when a MIDI system does not answer within the limit.
inline constexpr const char* kMidiSystemDoesNotAnswer = "The MIDI system does not answer.";

// Runs a call that may block for ever on a thread of its own and waits for it at most a time
// limit. A call that does not return in time is left running: the caller goes on without its
// result, and what it returns late is destroyed on its thread (Result's destructor closes it).
// While such a call still runs, the next one is not started and counts as not answering, so
// that a caller that retries does not pile up blocked threads.
//
// Run is called from one thread at a time.
template <typename Result>
class TimeLimitedCall {
  public:
    // The call's result, or none when it did not return within limit. An exception it raised
    // in time is raised here.
    std::optional<Result> Run(std::function<Result()> call, std::chrono::milliseconds limit) {
        if (running_ && !running_->Finished()) return std::nullopt;
        running_ = std::make_shared<Attempt>();
        std::thread thread(
            [attempt = running_, call = std::move(call)] { attempt->Complete(call); });
        if (!running_->WaitFor(limit)) {
            thread.detach();
            return std::nullopt;
        }
        // A call that returned in time has only its thread's end left; that end is waited for,
        // so that no thread of an earlier call is still ending when the next one starts (under
        // Wine a thread started meanwhile now and then stalls for seconds).
        thread.join();
        return running_->TakeResult();
    }

  private:
    // One call, shared by its thread and the caller. A result nobody waits for any more is
    // destroyed on the call's thread, outside the lock.
    class Attempt {
      public:
        void Complete(const std::function<Result()>& call) {
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(call());
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            finished_ = true;
            if (abandoned_) return;
            result_ = std::move(result);
            error_ = error;
            done_.notify_all();
        }

        // Whether the call returned within limit; if not, it is abandoned.
        bool WaitFor(std::chrono::milliseconds limit) {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, limit, [this] { return finished_; })) return true;
            abandoned_ = true;
            return false;
        }

        // After WaitFor said yes: the result, or the call's exception raised here.
        std::optional<Result> TakeResult() {
            std::lock_guard lock(mutex_);
            if (error_) std::rethrow_exception(error_);
            return std::move(result_);
        }

        bool Finished() {
            std::lock_guard lock(mutex_);
            return finished_;
        }

      private:
        std::mutex mutex_;
        std::condition_variable done_;
        bool finished_ = false;
        bool abandoned_ = false;
        std::optional<Result> result_;
        std::exception_ptr error_;
    };

    std::shared_ptr<Attempt> running_;
};

}  // namespace tavrix::midi
