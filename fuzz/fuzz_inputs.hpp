// Helpers for the targets that take several texts or typed values from one input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzzing {

// The input cut at every NUL byte, for targets that take several texts.
inline std::vector<std::string> pieces(const uint8_t* data, size_t size) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      out.emplace_back();
    else
      out.back() += static_cast<char>(data[i]);
  }
  return out;
}

// A value of any type a caller may hand over, made from one piece: its
// first byte picks the type, the rest is the text or the number's bytes.
inline nlohmann::json typedValue(const std::string& piece) {
  if (piece.empty()) return nullptr;
  std::string rest = piece.substr(1);
  switch (static_cast<unsigned char>(piece[0]) % 6) {
    case 0: return rest;
    case 1: {
      double d = 0;
      std::memcpy(&d, rest.data(), std::min(rest.size(), sizeof d));
      return d;  // any bit pattern: inf, nan, denormals
    }
    case 2: {
      long long n = 0;
      std::memcpy(&n, rest.data(), std::min(rest.size(), sizeof n));
      return n;
    }
    case 3: return !rest.empty() && (rest[0] & 1);
    case 4: return nlohmann::json::array({rest});
    default: return nullptr;
  }
}

}  // namespace fuzzing
