#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zalk {

// What an action that can fail gives back: done, or the reason in the words the user is shown.
// A caller cannot drop it unread.
class [[nodiscard]] Outcome {
  public:
    static Outcome Done() { return Outcome(); }
    static Outcome Failed(std::string reason) {
        Outcome failed;
        failed.reason_ = std::move(reason);
        return failed;
    }
    bool ok() const { return !reason_.has_value(); }
    const std::string &reason() const { return *reason_; } // only when failed

  private:
    std::optional<std::string> reason_;
};

// A value, or the reason there is none.
template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Outcome failure) : outcome_(std::move(failure)) {} // a failed Outcome
    bool ok() const { return outcome_.ok(); }
    const T &value() const { return value_; } // only when ok
    T &value() { return value_; }
    const std::string &reason() const { return outcome_.reason(); }
    const Outcome &outcome() const { return outcome_; }

  private:
    T value_{};
    Outcome outcome_ = Outcome::Done();
};

} // namespace zalk
