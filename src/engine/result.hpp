#pragma once
// The one shape of an operation that can fail: either its value or an error whose message is a whole
// sentence that a player or a log reader can act on ("cannot write to save file save.db (disk I/O
// error)"). Nothing in the game throws for an expected failure; the caller decides what is logged (see
// "Errors and logging" in docs/ARCHITECTURE.md).
//
//   Result<Font::Loaded> font = Font::Load(paths, atlas);
//   if (!font) return Error(font.error());   // pass it on, or
//   if (!font) Log::Write(font.error());      // log it where the failure is handled
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The failure side of a Result; `Error("message")` converts to any Result<T>.
struct Error {
  explicit Error(std::string text) : message(std::move(text)) {}
  std::string message;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: a value is a success
  Result(Error error) : state_(std::in_place_index<1>, std::move(error.message)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The message of a failed result; empty for a success.
  const std::string& error() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<1>(state_);
  }

 private:
  std::variant<T, std::string> state_;
};

// For an operation that has nothing to give back but can fail: `return Ok();` or `return Error(...)`.
struct Ok {};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result(Ok) {}  // NOLINT: success
  Result(Error error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace engine
