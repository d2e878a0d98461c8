// A counting allocator for benchmarks and tests: every operator new of the calling thread while a
// count is open adds one, and, while sites are being recorded, keeps the call stack it came from
// (without allocating), so a test can name the code that allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nr::alloc {

// Allocations made by operator new on this thread since the program started.
uint64_t count();

// Starts keeping the call stacks of this thread's allocations (up to a fixed number, the rest
// are only counted); stop_sites() ends it and returns each kept stack as text, one frame a line,
// innermost first, with the counting allocator's own frames left out.
void start_sites();
std::vector<std::string> stop_sites();

// Counts the allocations between its making and `taken()`.
class Counter {
 public:
  Counter() : start_(count()) {}
  uint64_t taken() const { return count() - start_; }

 private:
  uint64_t start_;
};

}  // namespace nr::alloc
