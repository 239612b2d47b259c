// Decoding JSON text that comes from outside (the server, the postcode
// service, the saved-data file). Copies, comparisons and writes of decoded
// values recurse once per nesting level, so nesting is bounded before a value
// is built; a few bad bytes or an out-of-range number cost only their field.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace app {

// Real replies nest a handful of levels; this is far below what a small
// thread stack can recurse through.
inline constexpr int kMaxJsonDepth = 100;

// The text decoded, or a discarded value (is_discarded()) when it is not
// JSON (a NUL byte anywhere, text after the value, a malformed number) or
// nests arrays and objects deeper than maxDepth. Bytes that are not
// valid UTF-8 inside strings become U+FFFD; a number beyond the range of a
// double becomes null. Never throws.
nlohmann::json decodeJson(const std::string& text, int maxDepth = kMaxJsonDepth);

}  // namespace app
