// The JSON decoder of everything from outside, on inputs up to 1 MB: it
// never throws, never nests past its limit, and what it decodes is valid
// UTF-8 that writes and reads back as the same value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/jsonText.hpp"

namespace {

using Json = nlohmann::json;

int depthOf(const Json& v, int limit) {
  if (limit < 0) return 1;
  int deepest = 0;
  if (v.is_structured())
    for (auto& item : v) deepest = std::max(deepest, depthOf(item, limit - 1));
  return v.is_structured() ? deepest + 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int limit = size > 0 ? 1 + data[0] % 8 : 1;
  Json shallow = app::decodeJson(text, limit);
  Json j = app::decodeJson(text);
  if (j.is_discarded()) return 0;
  if (!shallow.is_discarded() && depthOf(shallow, limit) > limit) __builtin_trap();
  if (depthOf(j, app::kMaxJsonDepth) > app::kMaxJsonDepth) __builtin_trap();
  std::string out;
  try {
    out = j.dump();  // throws on invalid UTF-8
  } catch (...) {
    __builtin_trap();
  }
  if (app::decodeJson(out) != j) __builtin_trap();
  return 0;
}
