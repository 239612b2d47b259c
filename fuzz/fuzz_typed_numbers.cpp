// What a user types into the tools and date fields: the number reader,
// the decimal-input cleaner, the two-decimal and plain number texts, and
// the date check. A shown result never reads "inf" or "nan", and never has
// a decimal tail after an exponent.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/globalHelpers.hpp"
#include "shell/helpers.hpp"
#include "shell/numberText.hpp"

namespace {

void checkShown(const std::string& s) {
  if (s.find("inf") != std::string::npos || s.find("nan") != std::string::npos) __builtin_trap();
  size_t e = s.find_first_of("eE");
  if (e != std::string::npos && s.find('.', e) != std::string::npos) __builtin_trap();
  if (s.empty()) __builtin_trap();
}

void checkNumber(double x) {
  std::string two = app::formatTwoDecimals(x), plain = app::plainNumber(x);
  checkShown(two);
  checkShown(plain);
  // What is shown reads back as a number, or is the sign for none.
  if (std::isfinite(x) && !app::readNumber(plain)) __builtin_trap();
  if (!std::isfinite(x) && plain != app::kNoNumberText) __builtin_trap();
  (void)app::round2(x);
  (void)app::cut2(x);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)app::is_valid_date(text);

  std::string clean = app::processDecimalInput(text);
  size_t points = 0;
  for (char c : clean) {
    if (c == '.') ++points;
    else if (c < '0' || c > '9') __builtin_trap();
  }
  if (points > 1) __builtin_trap();
  if (app::processDecimalInput(clean) != clean) __builtin_trap();

  if (auto v = app::readNumber(text)) checkNumber(*v);
  if (auto v = app::readNumber(clean)) checkNumber(*v);
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    checkNumber(raw);
  }
  return 0;
}
