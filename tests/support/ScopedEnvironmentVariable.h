// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tavrix::testing {

// Sets (or, with std::nullopt, removes) one environment variable for a scope and puts the old
// value back. Windows has no setenv: _putenv_s with an empty value removes the variable there.
class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        Assign(value);
    }
    ~ScopedEnvironmentVariable() { Assign(old_); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    void Assign(const std::optional<std::string>& value) const {
#ifdef _WIN32
        _putenv_s(name_.c_str(), value ? value->c_str() : "");
#else
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
#endif
    }

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tavrix::testing
