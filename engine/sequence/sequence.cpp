// Timed sequences: the coroutine's promise and its waits.
#include "engine/sequence/sequence.h"

#include "engine/sequence/sequence_runner.h"

namespace nr {

// A finished sub-step hands control straight back to the sequence that awaited it. Without a
// parent, or after an error or a stop, control returns to the runner's resume() instead.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  SequenceState* st = p.state;
  if (p.continuation && st && !st->error && !st->dead) {
    st->current = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // The first error is kept for the runner, which kills the whole sequence; the awaiting body
  // never sees it.
  if (state && !state->error) state->error = std::current_exception();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) {
  SequenceState* st = parent.promise().state;
  h_.promise().state = st;
  h_.promise().continuation = parent;
  // The runner resumes `current`, not the root, so this must name the innermost frame; otherwise
  // the parent would run on while its sub-step still waits.
  if (st) st->current = h_;
  return h_;
}

bool SequenceHandle::running() const { return runner && runner->running(serial); }

namespace {
SequenceState& state_of(Sequence::Handle h) { return *h.promise().state; }
}  // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  SequenceState& s = state_of(h);
  s.wait = WaitKind::seconds;
  // An absolute game time: a wait of 0.5 begun at 10 is due at 10.5.
  s.until = s.runner->time().time + seconds;
  s.suspended_frame = s.runner->time().frame_count;
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
  SequenceState& s = state_of(h);
  s.wait = WaitKind::realtime_seconds;
  s.until = s.runner->time().unscaled_time + seconds;
  s.suspended_frame = s.runner->time().frame_count;
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
  SequenceState& s = state_of(h);
  s.wait = kind;
  // The runner compares this with the present frame, so next_frame() cannot resume in the frame
  // that suspended it.
  s.suspended_frame = s.runner->time().frame_count;
}

void WaitUntil::await_suspend(Sequence::Handle h) {
  SequenceState& s = state_of(h);
  s.wait = WaitKind::condition;
  s.condition = std::move(condition);
  s.suspended_frame = s.runner->time().frame_count;
}

void WaitSequence::await_suspend(Sequence::Handle h) const {
  SequenceState& s = state_of(h);
  s.wait = WaitKind::sequence;
  s.awaited = target;
  s.suspended_frame = s.runner->time().frame_count;
}

}  // namespace nr
