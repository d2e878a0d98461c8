// Fuzz target: the JSON reader. Whatever the bytes, parse() returns a tree or an error, never
// crashes; a tree it returns writes out and reads back as the same tree.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json/json_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto doc = nr::JsonValue::parse(text, &error);
  if (!doc) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  auto again = nr::JsonValue::parse(doc->dump());
  if (!again || !(*again == *doc)) std::abort();
  return 0;
}
