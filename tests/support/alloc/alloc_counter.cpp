// The replaced global operator new and delete: a thread-local count, and call stacks kept in
// fixed storage while a test asks for them.
#include "tests/support/alloc/alloc_counter.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace nr::alloc {

// Outside the anonymous namespace so that their names reach the call stacks, which leave them out.
void note();
void* allocate(std::size_t n);
void* allocate_aligned(std::size_t n, std::align_val_t a);
void* physics_allocate(std::size_t n);

namespace {

constexpr int kFrames = 24;
constexpr int kStacks = 64;

struct Stack {
  void* frames[kFrames];
  int depth;
};

thread_local uint64_t t_count = 0;
thread_local bool t_recording = false;
thread_local bool t_inside = false;  // backtrace() may allocate on its first use
thread_local Stack t_stacks[kStacks];
thread_local int t_kept = 0;

}  // namespace

void note() {
  ++t_count;
  if (!t_recording || t_inside || t_kept >= kStacks) return;
  t_inside = true;
  Stack& s = t_stacks[t_kept++];
  s.depth = backtrace(s.frames, kFrames);
  t_inside = false;
}

void* allocate(std::size_t n) {
  note();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocate_aligned(std::size_t n, std::align_val_t a) {
  note();
  std::size_t al = std::size_t(a);
  std::size_t size = (n + al - 1) / al * al;
  if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
  throw std::bad_alloc();
}

void* physics_allocate(std::size_t n) {
  note();
  return std::malloc(n);
}

namespace {

std::string frame_text(char* raw) {
  // "lib.so(_ZN2nr...+0x1c) [0x...]": the mangled name between '(' and '+' is made readable.
  std::string line = raw;
  auto open = line.find('(');
  auto plus = line.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || !readable) return line;
  std::string out = readable;
  std::free(readable);
  return out;
}

// The physics library allocates through its own hook rather than operator new; it is counted too.
[[maybe_unused]] const bool kPhysicsHooked = [] {
  btAlignedAllocSetCustom(physics_allocate, std::free);
  return true;
}();

}  // namespace

uint64_t count() { return t_count; }

void start_sites() {
  // The first backtrace() loads the unwinder, which allocates; it is done here, before counting.
  void* warm[2];
  t_inside = true;
  backtrace(warm, 2);
  t_inside = false;
  t_kept = 0;
  t_recording = true;
}

std::vector<std::string> stop_sites() {
  t_recording = false;
  const int kept = t_kept;
  t_kept = 0;
  std::vector<std::string> out;
  for (int i = 0; i < kept; ++i) {
    Stack& s = t_stacks[i];
    char** names = backtrace_symbols(s.frames, s.depth);
    std::string text;
    // The innermost frames are this allocator's own (some of them inlined into operator new).
    bool own = true;
    for (int f = 0; f < s.depth && names; ++f) {
      std::string line = frame_text(names[f]);
      own = own && (line.find("nr::alloc::") != std::string::npos || line.find("operator new") != std::string::npos);
      if (!own) text += line + "\n";
    }
    std::free(names);
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace nr::alloc

void* operator new(std::size_t n) { return nr::alloc::allocate(n); }
void* operator new[](std::size_t n) { return nr::alloc::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return nr::alloc::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return nr::alloc::allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return nr::alloc::allocate_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return nr::alloc::allocate_aligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
