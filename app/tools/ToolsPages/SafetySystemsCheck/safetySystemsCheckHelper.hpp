// Turns the three answers of the safety systems form (kept in the scene
// variable store) into one recommendation of the condition table and hands
// the pages its pieces as ready lists of texts. Holds nothing between calls:
// every getter without an argument reads the store afresh.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsData.hpp"

namespace app::safetySystemsCheckHelper {

using safetySystemsData::SafetyRecommendation;
using safetySystemsData::SafetyStandardVersion;
using Texts = std::vector<std::string>;

// The deciding year as the check reads a typed year: a decimal number text
// (blanks around it, a sign, a point and a fraction allowed); anything else,
// a number too large for a double among them, counts as 2005.
double readYear(const std::string& text);

// True when the stored "isReinstallation", lower-cased, is "yes".
bool isReinstallation();

// The first matching condition's recommendation; nullptr when none matches.
const SafetyRecommendation* getRecommendationData();

// With no argument each evaluates the store; with one it uses that (nullptr: no result).
Texts getNotes();
Texts getNotes(const SafetyRecommendation* rec);
Texts getCaveats();
Texts getCaveats(const SafetyRecommendation* rec);
Texts getEffects();
Texts getEffects(const SafetyRecommendation* rec);
Texts getAdvices();
Texts getAdvices(const SafetyRecommendation* rec);
std::optional<std::string> getConformity();
std::optional<std::string> getConformity(const SafetyRecommendation* rec);

const std::string& getReinstallationHint();
const std::string& getRequirementsHint();

// The editions named by the ids, id by id (used by getEffects).
std::vector<const SafetyStandardVersion*> _getMatchedEntries(const std::vector<int>& ids);

}  // namespace app::safetySystemsCheckHelper
