// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/driver/MidiDriver.h"

namespace tavrix::midi::fakes {

// The calls of a MidiDriver and of its ports that a FailingMidiDriver can make fail.
enum class MidiCall {
    ListInputs,
    ListOutputs,
    OpenInput,
    OpenOutput,
    // Output::Send chooses between this and SendSysEx by the first byte of the message.
    SendShort,
    SendSysEx,
    CloseInput,
    CloseOutput,
};

// Passes every call on to a driver, except those told to fail: they return the code they were
// given and do nothing. Also records the order in which the lists were asked for, in its own
// record or in one that outlives it, and counts the ports opened and closed.
class FailingMidiDriver final : public MidiDriver {
  public:
    // The inner driver is held by reference and must outlive this one, as must the outside record
    // when one is given.
    explicit FailingMidiDriver(MidiDriver& inner, std::vector<std::string>* listsAsked = nullptr)
        : inner_(inner), listsAsked_(listsAsked != nullptr ? *listsAsked : ownRecord_) {}

    // Every later call of that kind returns code (until ClearFailures).
    void FailCall(MidiCall call, MidiResult code) {
        // Setting the same kind again replaces its code. The lock lets a test change failures
        // while another thread is calling the driver.
        std::lock_guard lock(mutex_);
        failures_[call] = code;
    }
    void ClearFailures() {
        std::lock_guard lock(mutex_);
        failures_.clear();
    }
    std::vector<std::string> ListsAsked() const {
        std::lock_guard lock(mutex_);
        return listsAsked_;
    }
    // Ports the inner driver opened, and those closed, since the driver was made.
    int Opened() const { return opened_.load(); }
    int Closed() const { return closed_.load(); }

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override {
        // Noted before the failure check, so a listing that is made to fail still appears in the
        // record.
        Note("inputs");
        if (const MidiResult failure = Failure(MidiCall::ListInputs)) return failure;
        return inner_.ListInputs(ports);
    }
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override {
        Note("outputs");
        if (const MidiResult failure = Failure(MidiCall::ListOutputs)) return failure;
        return inner_.ListOutputs(ports);
    }
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override {
        // A forced failure returns before the inner driver is asked, leaving port as the caller
        // passed it and the count unchanged.
        if (const MidiResult failure = Failure(MidiCall::OpenInput)) return failure;
        std::unique_ptr<MidiInputPort> inner;
        // The receiver goes straight to the inner driver, so incoming messages do not pass through
        // the wrapper.
        const MidiResult result = inner_.OpenInput(id, receiver, inner);
        // The port itself decides, not the result code: it is counted and wrapped only if the
        // inner driver handed one over.
        if (inner) {
            ++opened_;
            port = std::make_unique<Input>(*this, std::move(inner));
        }
        return result;
    }
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override {
        if (const MidiResult failure = Failure(MidiCall::OpenOutput)) return failure;
        std::unique_ptr<MidiOutputPort> inner;
        const MidiResult result = inner_.OpenOutput(id, inner);
        if (inner) {
            ++opened_;
            port = std::make_unique<Output>(*this, std::move(inner));
        }
        return result;
    }
    bool RouteNotesTo(MidiOutputPort* target) override {
        // The inner driver has to be given its own port, not the wrapper around it. The cast
        // requires that target came from this driver's OpenOutput; null is passed on as null.
        return inner_.RouteNotesTo(target ? &static_cast<Output*>(target)->Inner() : nullptr);
    }
    bool NotifyPortChanges(std::function<void()> changed) override {
        return inner_.NotifyPortChanges(std::move(changed));
    }
    uint64_t DroppedInput() const override { return inner_.DroppedInput(); }

  private:
    class Input final : public MidiInputPort {
      public:
        Input(FailingMidiDriver& driver, std::unique_ptr<MidiInputPort> inner)
            : driver_(driver), inner_(std::move(inner)) {}
        MidiResult Close() override {
            // A forced failure leaves the inner port open and the count as it was, so a later
            // Close can still reach it after ClearFailures.
            if (const MidiResult failure = driver_.Failure(MidiCall::CloseInput)) return failure;
            // Counted before the inner port answers, so a Close that the inner port itself refuses
            // is included, and so is a repeated one.
            ++driver_.closed_;
            return inner_->Close();
        }

      private:
        // A reference back to the driver for its failures and counters, so the driver must outlive
        // the ports it opened.
        FailingMidiDriver& driver_;
        std::unique_ptr<MidiInputPort> inner_;
    };

    class Output final : public MidiOutputPort {
      public:
        Output(FailingMidiDriver& driver, std::unique_ptr<MidiOutputPort> inner)
            : driver_(driver), inner_(std::move(inner)) {}
        MidiResult Close() override {
            if (const MidiResult failure = driver_.Failure(MidiCall::CloseOutput)) return failure;
            ++driver_.closed_;
            return inner_->Close();
        }
        MidiOutputPort& Inner() { return *inner_; }

      private:
        // Needs a message of at least one byte, because front() reads it unchecked. A first byte
        // of F0 means SysEx and is passed on whole; anything else goes out as a short message with
        // absent data bytes filled with 0, so {0xC0, 5} becomes SendShort(0xC0, 5, 0).
        MidiResult Send(std::span<const uint8_t> message) override {
            const bool sysEx = message.front() == 0xF0;
            if (const MidiResult failure =
                    driver_.Failure(sysEx ? MidiCall::SendSysEx : MidiCall::SendShort)) {
                return failure;
            }
            return sysEx ? inner_->SendSysEx(message)
                         : inner_->SendShort(message[0], message.size() > 1 ? message[1] : 0,
                                             message.size() > 2 ? message[2] : 0);
        }

        FailingMidiDriver& driver_;
        std::unique_ptr<MidiOutputPort> inner_;
    };

    // Returns the code by value and releases the lock before the caller goes on to the inner
    // driver, so no inner call runs under the mutex. With no failure set it gives kMidiOk, which
    // the callers' if conditions take as false.
    MidiResult Failure(MidiCall call) const {
        std::lock_guard lock(mutex_);
        const auto it = failures_.find(call);
        return it == failures_.end() ? kMidiOk : it->second;
    }
    void Note(const char* list) {
        std::lock_guard lock(mutex_);
        listsAsked_.emplace_back(list);
    }

    MidiDriver& inner_;
    // Guards failures_ and the record of listings; the two counters are atomic and do without it.
    // Mutable because the const methods Failure and ListsAsked lock it too.
    mutable std::mutex mutex_;
    std::map<MidiCall, MidiResult> failures_;
    std::vector<std::string> ownRecord_;
    // Refers either to the caller's vector or to ownRecord_, which is declared first and so
    // already constructed when this is bound.
    std::vector<std::string>& listsAsked_;
    std::atomic<int> opened_{0};
    std::atomic<int> closed_{0};
};

}  // namespace tavrix::midi::fakes
