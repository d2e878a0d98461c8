// Runs every started sequence: resumes the due ones between frames, and those waiting for the end
// of the frame at its end; frees the frames of dead sequences once they are suspended. Each owner
// keeps a list of its own sequences, so stopping them (a component deactivated or destroyed)
// touches only those, and freeing the dead touches only the dead.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/sequence/sequence.h"
#include "engine/time/time.h"

namespace nr {

class SequenceRunner {
 public:
  explicit SequenceRunner(const Time& time);
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Starts `seq` under `name` for `owner` and runs its first step at once.
  SequenceHandle start(Component& owner, Name name, Sequence seq);
  // Stops every sequence of `owner` started under `name` (all of them when name is empty).
  void stop(const Component& owner, Name name);
  void stop_all(const Component& owner);
  int running_count(const Component& owner, Name name) const;
  bool running(uint64_t serial) const;

  void run_due();           // the between-frames slot
  void run_end_of_frame();  // the end-of-frame slot
  void collect();           // frees dead frames that are not executing
  void clear();             // ends everything (world teardown)
  size_t size() const { return live_; }

  const Time& time() const { return time_; }
  // Told of an error that escaped a sequence step (the world logs it with the owner's path).
  std::function<void(Component*, const char* step, std::exception_ptr)> on_error;

 private:
  void resume(SequenceState& s);
  bool due(const SequenceState& s) const;
  void kill(SequenceState& s);
  void compact();

  const Time& time_;
  std::vector<std::unique_ptr<SequenceState>> states_;  // start order; empty where freed
  std::vector<uint64_t> serials_;                        // the serial of each place, freed or not
  std::vector<SequenceState*> dead_;                     // stopped or ended, not freed yet
  std::vector<SequenceState*> freeing_;                  // reused by collect()
  size_t live_ = 0;
  bool collecting_ = false;
  uint64_t next_serial_ = 1;
};

}  // namespace nr
