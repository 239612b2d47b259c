#include "shell/jsonText.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace app {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at text[i] (lead byte >= 0x80), or 0
// with `bad` set to the bytes that form its longest ill-formed start.
size_t utf8Length(const std::string& text, size_t i, size_t& bad) {
  auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  unsigned lead = at(i);
  size_t need = 0;
  unsigned lo = 0x80, hi = 0xBF;  // range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  }
  bad = 1;
  if (need == 0) return 0;
  for (size_t k = 1; k <= need; ++k) {
    unsigned c = at(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
    bad = k + 1;
  }
  return need + 1;
}

// Whether text[from, to) is one JSON number: -?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?
bool wellFormedNumber(const std::string& text, size_t from, size_t to) {
  size_t k = from;
  auto digits = [&] {
    size_t start = k;
    while (k < to && text[k] >= '0' && text[k] <= '9') ++k;
    return k > start;
  };
  if (k < to && text[k] == '-') ++k;
  if (k < to && text[k] == '0')
    ++k;
  else if (!digits())
    return false;
  if (k < to && text[k] == '.') {
    ++k;
    if (!digits()) return false;
  }
  if (k < to && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < to && (text[k] == '+' || text[k] == '-')) ++k;
    if (!digits()) return false;
  }
  return k == to;
}

// Whether the number text text[from, to) is beyond the range of a double.
// Only a well-formed number counts: a malformed one is left for the parser
// to refuse, whatever its prefix reads as.
bool numberOverflows(const std::string& text, size_t from, size_t to) {
  if (!wellFormedNumber(text, from, to)) return false;
  // Plain digits shorter than 300 always fit (a double holds about 1.8e308).
  bool exponent = false;
  for (size_t k = from; k < to && !exponent; ++k) exponent = text[k] == 'e' || text[k] == 'E';
  if (!exponent && to - from < 300) return false;
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  std::string token = text.substr(from, to - from);
  return std::isinf(strtod_l(token.c_str(), nullptr, c));
}

}  // namespace

nlohmann::json decodeJson(const std::string& text, int maxDepth) {
  // The parser takes a NUL for the end of the text; in JSON it is nowhere
  // allowed unescaped.
  if (text.find('\0') != std::string::npos) return nlohmann::json(nlohmann::json::value_t::discarded);
  // The text is copied only from the first byte that needs a repair.
  std::string fixed;
  size_t copied = 0;
  bool changed = false;
  auto replace = [&](size_t from, size_t count, const char* with) {
    fixed.append(text, copied, from - copied);
    fixed += with;
    copied = from + count;
    changed = true;
  };

  int depth = 0;
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"') {
      ++i;
      while (i < n && text[i] != '"') {
        unsigned char s = static_cast<unsigned char>(text[i]);
        if (s == '\\') {
          i += 2;
        } else if (s < 0x80) {
          ++i;
        } else {
          size_t bad = 0, len = utf8Length(text, i, bad);
          if (len == 0) {
            replace(i, bad, kReplacement);
            len = bad;
          }
          i += len;
        }
      }
      ++i;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
      ++i;
    } else if (c == ']' || c == '}') {
      --depth;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = text.find_first_not_of("0123456789+-.eE", i);
      if (end == std::string::npos) end = n;
      if (numberOverflows(text, i, end)) replace(i, end - i, "null");
      i = end;
    } else {
      ++i;
    }
  }
  if (changed) fixed.append(text, copied, std::string::npos);
  return nlohmann::json::parse(changed ? fixed : text, nullptr, false);
}

}  // namespace app
