/*
 * Reads the typed texts as numbers, works them with plain formulas and returns either new field
 * texts or figures rounded for display. The text functions answer unreadable input with an empty
 * text or with no value. The numeric ones take their arguments as given, so the divisors must be
 * non-zero before they are called.
 */
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/numberText.hpp"

namespace app::padSize {


// The added 0.5 before floor sends halves upward for negative values too: -2.5 to no decimals
// gives -2.
double roundTo(double x, int n) {
  double p = std::pow(10.0, n);
  return std::floor(x * p + 0.5) / p;
}

static std::string convert(const std::string& text, double (*f)(double)) {
  auto v = readNumber(text);
  return v ? plainNumber(roundTo(f(*v), 2)) : std::string();
}

std::string tonnesToKnText(const std::string& t) {
  return convert(t, [](double x) { return x * 9.81; });
}
std::string knToTonnesText(const std::string& k) {
  return convert(k, [](double x) { return x / 9.81; });
}

// The sum is in kg·m; 9.81 / 1000 brings it to kNm. R 10, C 1000, r 2 and W 500 give 11000 * 1.4 *
// 9.81 / 1000 = 151.074.
double grossMoment(double R, double C, double r, double W) { return (R * C + r * W) * 1.4 * 9.81 / 1000; }

std::string momentText(const std::string& R, const std::string& C, const std::string& r, const std::string& W) {
  auto a = readNumber(R), b = readNumber(C), c = readNumber(r), d = readNumber(W);
  if (!a || !b || !c || !d) return "";
  double ma = grossMoment(*a, *b, *c, *d);
  return plainNumber(std::floor(ma * 100 + 0.5) * 0.01) + " kNm";
}

std::optional<std::string> clampOffset(const std::string& spanText, const std::string& offsetText) {
  auto S = readNumber(spanText);
  if (!S) return std::string();
  auto e = readNumber(offsetText);
  // A text still ending in a point, such as "1.", is left alone so that decimals can follow. The
  // test of e comes first and keeps back() from an empty text.
  if (!e || offsetText.back() == '.') return std::nullopt;
  double h = *S * 0.5;
  // Works in hundredths and keeps the offset below half the span. Span 4 with offset 2.5 gives v =
  // 2, which is not below h = 2, so 1.99 is returned.
  double v = std::floor(std::min(h * 100, *e * 100) + 0.5) / 100;
  return plainNumber(v >= h ? h - 0.01 : v);
}

std::optional<std::string> clampOffsetOnNext(const std::string& spanText, const std::string& offsetText) {
  if (!readNumber(spanText)) return std::nullopt;
  std::string e = offsetText;
  if (!e.empty() && e.back() == '.') e.pop_back();
  if (e.empty()) return std::nullopt;
  return clampOffset(spanText, e);
}

double cappedOffset(double e) { return e >= 2 ? 1.99 : e; }

bool auxPresent(const std::string& auxSpanText) { return auxSpanText != "0"; }

// The lever arm is half the span less the offset, so e must differ from S / 2. Ma 100, S 4 and e 1
// give an arm of 1 and F = 100.
Forces mainForces(double Ma, double S, double e, double GBP) {
  double F = Ma / (S * 0.5 - e);
  return {round2(F), round2(F * 0.1019), cut2(F / GBP)};
}

// Divides by the slant distance, with d and arm as the legs of a right triangle: Sa 10, e 1 and d
// 3 give an arm of 4 and a distance of 5, so Ma 100 yields 20.
double auxForce(double Ma, double Sa, double e, double d) {
  double arm = Sa * 0.5 - e;
  return Ma / std::sqrt(d * d + arm * arm);
}

Forces auxForces(double Ma, double Sa, double e, double d, double GBP) {
  double Fa = auxForce(Ma, Sa, e, d);
  return {round2(Fa), cut2(Fa * 0.1019), round2(Fa / GBP)};
}

// The square and the circle each have the full area: 1 gives a side of 1 and a diameter of 1.13.
Pad padFor(double area) {
  return {round2(std::sqrt(area)), round2(2 * std::sqrt(area / std::numbers::pi))};
}

}  // namespace app::padSize
