/*
 * Finds the recommendation that fits a loader's year and turns the ids and keys in it into texts
 * from the shared data table. getRecommendationData reads the stored answers and takes the first
 * condition that fits. Each getter comes in two forms, one that looks the recommendation up itself
 * and one that is given it, so a caller needing several texts can search once. A null
 * recommendation gives an empty result. The pointers returned point into the shared table, so
 * callers must not free them.
 */
#include "safetySystemsCheckHelper.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace app::safetySystemsCheckHelper {

namespace {

const safetySystemsData::Data& data() { return safetySystemsData::safetySystemsData(); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whole text must be: [sign] (digits [. digits] | . digits) [exponent]
bool isDecimalNumber(const std::string& s) {
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
    // An exponent mark needs digits after it: "2e" and "2e+" are refused.
    if (expDigits == 0) return false;
  }
  return i == n;
}

// Stands for a missing or unreadable year. It goes through the range search like a real year, so
// such input gets whatever condition covers 2005.
constexpr double kNotANumberYear = 2005;

// For a number text out of the double range: too large (true) or too small.
bool overflows(const std::string& s) {
  // "12e400" gives 2 + 400 = 402, too large; "0.001e-400" gives -2 - 400 = -402, too small.
  long magnitude = 0;  // decimal exponent of the first significant digit, roughly
  size_t i = 0;
  bool seenPoint = false, seenSignificant = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      seenPoint = true;
    } else if (!seenSignificant && s[i] == '0') {
      if (seenPoint) --magnitude;
    } else {
      seenSignificant = true;
      if (!seenPoint) ++magnitude;
    }
  }
  // strtol saturates on a huge exponent, and the clamp then keeps the sum from overflowing a long.
  if (i < s.size()) magnitude += std::clamp(std::strtol(s.c_str() + i + 1, nullptr, 10), -1000000L, 1000000L);
  return magnitude > 0;
}

double storedYear(const std::string& key) {
  auto v = eng::rt().scenes().getVariable(key);
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return readYear(v.get<std::string>());
  return kNotANumberYear;
}

// The cast matters: tolower is undefined for negative char values.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The texts follow the order of keys, not of the table, and a key the table lacks is skipped.
Texts textsOf(const std::vector<std::string>& keys, const std::map<std::string, std::string>& table) {
  Texts out;
  for (const auto& k : keys) {
    auto it = table.find(k);
    if (it != table.end()) out.push_back(it->second);
  }
  return out;
}

}  // namespace

// Blanks at both ends are ignored, but the rest must be a number as a whole: " 1999 " reads as
// 1999, "1999a" as the fallback year.
double readYear(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string core = text.substr(b, e - b);
  if (!isDecimalNumber(core)) return kNotANumberYear;
  // from_chars: the same digits whatever locale the desktop runs in.
  bool negative = core[0] == '-';
  // from_chars takes no leading plus, so the sign is cut off first and a minus is put back at the
  // end.
  if (core[0] == '+' || negative) core.erase(0, 1);
  double value = 0;
  auto [end, err] = std::from_chars(core.data(), core.data() + core.size(), value);
  (void)end;
  // from_chars leaves value untouched when out of range, so the result is set here: infinity or
  // zero.
  if (err == std::errc::result_out_of_range) value = overflows(core) ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

// Anything but the text "yes", in whatever case, counts as a first installation, a missing answer
// included.
bool isReinstallation() {
  auto v = eng::rt().scenes().getVariable("isReinstallation");
  return v.is_string() && lower(v.get<std::string>()) == "yes";
}

// Both ends of a range count as inside, and an open end becomes 0 or 9999. Where ranges overlap
// the earlier condition wins, so the order of the data matters. Null means that no range holds the
// year.
const SafetyRecommendation* getRecommendationData() {
  bool reinstallation = isReinstallation();
  double year = storedYear(reinstallation ? "yearOfManufacture" : "yearOfInstallation");
  for (const auto& c : data().conditions) {
    if (c.isReinstallation != reinstallation) continue;
    if (c.minYear.value_or(0) <= year && year <= c.maxYear.value_or(9999)) return &c.result;
  }
  return nullptr;
}

Texts getNotes() { return getNotes(getRecommendationData()); }
Texts getNotes(const SafetyRecommendation* rec) {
  return rec ? textsOf(rec->notes, data().mainEffects.reinstallationNotes) : Texts{};
}

Texts getCaveats() { return getCaveats(getRecommendationData()); }
Texts getCaveats(const SafetyRecommendation* rec) {
  return rec ? textsOf(rec->caveats, data().mainEffects.reinstallationCaveats) : Texts{};
}

Texts getEffects() { return getEffects(getRecommendationData()); }
Texts getEffects(const SafetyRecommendation* rec) {
  Texts out;
  if (!rec) return out;
  for (const auto* edition : _getMatchedEntries(rec->entries))
    out.insert(out.end(), edition->effects.begin(), edition->effects.end());
  return out;
}

// An unset advice flag counts as no.
Texts getAdvices() { return getAdvices(getRecommendationData()); }
Texts getAdvices(const SafetyRecommendation* rec) {
  if (!rec || !rec->isOskraAdvice.value_or(false)) return {};
  return data().mainEffects.oskraAdvice;
}

std::optional<std::string> getConformity() { return getConformity(getRecommendationData()); }
// Only the first conformity id is used; if no entry has it, there is no sentence.
std::optional<std::string> getConformity(const SafetyRecommendation* rec) {
  if (!rec || rec->conformity.empty()) return std::nullopt;
  for (const auto& e : data().mainEffects.entries)
    if (e.id == rec->conformity.front()) return "This lorry loader " + e.conformity;
  return std::nullopt;
}

const std::string& getReinstallationHint() { return data().mainEffects.reinstallationHint; }
const std::string& getRequirementsHint() { return data().mainEffects.requirementsHint; }

// The result follows the order of ids. An unknown id adds nothing and a repeated one adds its
// entry again.
std::vector<const SafetyStandardVersion*> _getMatchedEntries(const std::vector<int>& ids) {
  std::vector<const SafetyStandardVersion*> out;
  for (int id : ids)
    for (const auto& e : data().mainEffects.entries)
      if (e.id == id) out.push_back(&e);
  return out;
}

}  // namespace app::safetySystemsCheckHelper
