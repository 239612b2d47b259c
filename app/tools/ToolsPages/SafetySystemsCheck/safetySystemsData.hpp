// What the safety systems check knows: the editions of the loader-crane
// product standard (and the machinery rules before it) with the safety systems
// each brought in, and the ordered conditions that map a year range and the
// re-installation answer to a recommendation. Built once, read-only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app::safetySystemsData {

struct SafetyStandardVersion {
  int id = 0;
  int yearMin = 0, yearMax = 0;  // describe the edition; nothing selects by them
  std::string conformity;        // follows "This lorry loader " in the conformity sentence
  std::vector<std::string> effects;
};

struct SafetyRecommendation {
  std::vector<std::string> notes;    // keys of reinstallationNotes
  std::vector<std::string> caveats;  // keys of reinstallationCaveats
  std::vector<int> entries;          // edition ids, in display order
  std::optional<bool> isOskraAdvice;
  std::vector<int> conformity;       // one edition id; only the first is read
};

struct SafetyCondition {
  std::optional<int> minYear;  // absent: 0
  std::optional<int> maxYear;  // absent: 9999
  bool isReinstallation = false;
  SafetyRecommendation result;
};

struct MainEffects {
  std::string name;
  std::vector<SafetyStandardVersion> entries;
  std::vector<std::string> oskraAdvice;
  std::map<std::string, std::string> reinstallationCaveats;
  std::map<std::string, std::string> reinstallationNotes;
  std::string reinstallationHint;
  std::string requirementsHint;
};

struct Data {
  std::vector<SafetyCondition> conditions;  // in match order
  MainEffects mainEffects;
};

const Data& safetySystemsData();

}  // namespace app::safetySystemsData
