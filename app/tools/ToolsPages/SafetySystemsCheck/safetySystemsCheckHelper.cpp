/*
 * Finds the condition row that fits the stored answers, then resolves the keys and ids in that row
 * into texts from the same data set. The getters without an argument look the row up and pass it
 * to their overload, where a null row yields an empty list or no value. The form has to store its
 * answers before these calls mean anything. Returned row and edition pointers refer to the static
 * data and are not to be freed.
 */
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"

#include <cctype>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/numberText.hpp"

namespace app::safetySystemsCheckHelper {

namespace {

const safetySystemsData::Data& data() { return safetySystemsData::safetySystemsData(); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr double kNotANumberYear = 2005;

// A stored number is used as it is and a string goes through readYear; a value of another kind
// counts as 2005.
double storedYear(const std::string& key) {
  auto v = eng::rt().scenes().getVariable(key);
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return readYear(v.get<std::string>());
  return kNotANumberYear;
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, so the character is made unsigned
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The texts come out in the order of the keys, not of the map. A key the table lacks is skipped
// without notice.
Texts textsOf(const std::vector<std::string>& keys, const std::map<std::string, std::string>& table) {
  Texts out;
  for (const auto& k : keys) {
    auto it = table.find(k);
    if (it != table.end()) out.push_back(it->second);
  }
  return out;
}

}  // namespace

double readYear(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  // Inner blanks remain after the trimming: " 2008 " is read as "2008", but "20 08" still holds
  // its blank.
  return readNumber(text.substr(b, e - b)).value_or(kNotANumberYear);
}

bool isReinstallation() {
  auto v = eng::rt().scenes().getVariable("isReinstallation");
  return v.is_string() && lower(v.get<std::string>()) == "yes";
}

// A re-installation is judged by the year of manufacture, a first installation by the year of
// installation. Manufacture 2003, installation 2008 and the answer "no" lead to the 2007 to 2009
// row for first installations.
const SafetyRecommendation* getRecommendationData() {
  bool reinstallation = isReinstallation();
  double year = storedYear(reinstallation ? "yearOfManufacture" : "yearOfInstallation");
  for (const auto& c : data().conditions) {
    if (c.isReinstallation != reinstallation) continue;
    // Both limits are inclusive, and an absent one is taken as 0 or 9999. A year below 0 or above
    // 9999 therefore matches no row.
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
  // The order of the ids decides the order of the list: {3, 2} puts the effects of edition 3
  // before those of edition 2.
  for (const auto* edition : _getMatchedEntries(rec->entries))
    out.insert(out.end(), edition->effects.begin(), edition->effects.end());
  return out;
}

Texts getAdvices() { return getAdvices(getRecommendationData()); }
Texts getAdvices(const SafetyRecommendation* rec) {
  // An unset advice flag counts as false, so such a row adds no advice.
  if (!rec || !rec->isOskraAdvice.value_or(false)) return {};
  return data().mainEffects.oskraAdvice;
}

std::optional<std::string> getConformity() { return getConformity(getRecommendationData()); }
std::optional<std::string> getConformity(const SafetyRecommendation* rec) {
  // Only the first conformity id is used. Id 2 gives "This lorry loader may conform to the
  // Machinery Directive, but pre-dates EN 12999".
  if (!rec || rec->conformity.empty()) return std::nullopt;
  for (const auto& e : data().mainEffects.entries)
    if (e.id == rec->conformity.front()) return "This lorry loader " + e.conformity;
  return std::nullopt;
}

const std::string& getReinstallationHint() { return data().mainEffects.reinstallationHint; }
const std::string& getRequirementsHint() { return data().mainEffects.requirementsHint; }

// An id without an edition is skipped, and an id given twice yields its edition twice. The
// pointers stay valid after the call because the entries live in static data.
std::vector<const SafetyStandardVersion*> _getMatchedEntries(const std::vector<int>& ids) {
  std::vector<const SafetyStandardVersion*> out;
  for (int id : ids)
    for (const auto& e : data().mainEffects.entries)
      if (e.id == id) out.push_back(&e);
  return out;
}

}  // namespace app::safetySystemsCheckHelper
