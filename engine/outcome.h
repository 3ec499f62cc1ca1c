#pragma once

#include <cstdlib>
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

// A value, or the reason there is none. Made from an Outcome, it is always a failure: a step
// that reports success without a value is one, never a default value taken for a result.
template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Outcome failure)
        : outcome_(failure.ok() ? Outcome::Failed("the step ended without its result")
                                : std::move(failure)) {}
    bool ok() const { return outcome_.ok(); }
    // Only when ok: asking a failure for its value is a fault of the program, which stops it.
    const T &value() const {
        checkHasValue();
        return value_;
    }
    T &value() {
        checkHasValue();
        return value_;
    }
    const std::string &reason() const { return outcome_.reason(); }
    const Outcome &outcome() const { return outcome_; }

  private:
    void checkHasValue() const {
        if (!ok())
            std::abort();
    }
    T value_{};
    Outcome outcome_ = Outcome::Done();
};

} // namespace zalk
