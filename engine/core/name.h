// Interned names: operation, sequence and delayed-call names are turned into small numbers once,
// so the per-frame and per-event paths compare integers, not strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nr {

class Name {
 public:
  Name() = default;
  explicit Name(std::string_view s);
  const std::string& str() const;
  uint32_t value() const { return v_; }
  bool operator==(const Name&) const = default;
  bool empty() const { return v_ == 0; }

 private:
  uint32_t v_ = 0;
};

}  // namespace nr
