#include "shell/numberText.hpp"

#include <charconv>
#include <cmath>

namespace app {

std::string plainNumber(double x) {
  if (!std::isfinite(x)) return kNoNumberText;
  if (x == 0) x = 0;  // drops the sign of -0
  // to_chars works as printf in the C locale, whatever locale the desktop sets.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 14);
  return std::string(buf, r.ptr);
}

double round2(double x) { return std::floor(x * 100 + 0.5) / 100; }
double round2Mul(double x) { return std::floor(x * 100 + 0.5) * 0.01; }
double cut2(double x) { return std::floor(x * 100) / 100; }
double cut2Mul(double x) { return std::floor(x * 100) * 0.01; }

std::string formatTwoDecimals(double x) {
  if (!std::isfinite(x)) return kNoNumberText;
  // Taken on the magnitude, so -0.5 gives -0.50 and not -1.50.
  if (x < 0) {
    std::string magnitude = formatTwoDecimals(-x);
    return magnitude == "0.00" ? magnitude : "-" + magnitude;
  }
  double whole = std::floor(x);
  double hundredths = std::floor((x - whole) * 100 + 0.5);
  if (hundredths >= 100) {
    whole += 1;
    hundredths = 0;
  }
  int h = static_cast<int>(hundredths);
  std::string out = plainNumber(whole);
  // Too large for fixed notation: hundredths are below a double's precision
  // there, so the plain number text stands alone, with no tail after its exponent.
  if (out.find('e') != std::string::npos) return plainNumber(x);
  out += ".";
  out += static_cast<char>('0' + h / 10);
  out += static_cast<char>('0' + h % 10);
  return out;
}

std::optional<double> readNumber(const std::string& text) {
  size_t i = 0, n = text.size();
  auto isDigit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (isDigit(i)) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return std::nullopt;
    while (isDigit(i)) ++i;
  }
  if (i != n) return std::nullopt;
  // from_chars takes no leading "+" and reads in the C locale.
  const char* first = text.data();
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, text.data() + n, v);
  if (r.ec != std::errc() || r.ptr != text.data() + n || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace app
