// Timed sequences: C++20 coroutines owned by a component, started and stopped by name.
//
//   Sequence Door::Swing() {
//     co_await wait_seconds(0.5);          // game time; waits while the time scale is 0
//     co_await next_frame();
//     co_await wait_until([this] { return open_; });
//     co_await Settle();                   // another Sequence runs as a sub-step
//   }
//   start_sequence("Swing", Swing());
//
// g++ 12 destroys a temporary lambda inside a co_await operand twice: a condition that captures
// anything but `this` by value must be built into a named local first:
//   auto ready = wait_until([sp] { return sp->done(); });
//   co_await ready;
//
// The first step runs at once. A sequence stopped while it executes (by itself, by a restart of
// its own name, or by its object being deactivated) is marked dead; its frame is freed only
// after it has suspended, never while it runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/id.h"
#include "engine/core/name.h"

namespace nr {

class Component;
class SequenceRunner;
struct SequenceState;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation{};
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // Awaiting a Sequence runs it inside the awaiting one, as its current step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_{};
};

enum class WaitKind { none, seconds, realtime_seconds, frame, end_of_frame, condition, sequence };

// Identifies one started sequence; reads as finished once it has ended or been stopped.
struct SequenceHandle {
  SequenceRunner* runner = nullptr;
  uint64_t serial = 0;
  bool running() const;
};

struct SequenceState {
  SequenceRunner* runner = nullptr;
  uint64_t serial = 0;
  Name name;
  Component* owner = nullptr;
  Id owner_id{};
  Sequence::Handle root{};
  Sequence::Handle current{};
  WaitKind wait = WaitKind::none;
  double until = 0;
  int64_t suspended_frame = 0;
  std::function<bool()> condition;
  SequenceHandle awaited{};
  bool dead = false;
  bool running = false;
  std::exception_ptr error;
  // The runner's bookkeeping: its place in the start order, and the owner's list of sequences.
  size_t slot = 0;
  SequenceState* prev_owned = nullptr;
  SequenceState* next_owned = nullptr;
};

// Awaitables. Each records what the sequence waits for; the runner checks it between frames.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitFrame {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
struct WaitSequence {
  SequenceHandle target;
  bool await_ready() const { return !target.running(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double s) { return {s}; }
inline WaitRealtime wait_realtime(double s) { return {s}; }
inline WaitFrame next_frame() { return {WaitKind::frame}; }
inline WaitFrame end_of_frame() { return {WaitKind::end_of_frame}; }
inline WaitUntil wait_until(std::function<bool()> c) { return {std::move(c)}; }
inline WaitSequence wait_for(SequenceHandle h) { return {h}; }

}  // namespace nr
