// The safety systems table and its evaluation over the scene variable store.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsData.hpp"
#include "engine/core/scene.hpp"
#include "engine/headless/headless.hpp"

using namespace app::safetySystemsData;
namespace helper = app::safetySystemsCheckHelper;

namespace {

const Data& D() { return safetySystemsData(); }

// Looked up by id, not by position. An unknown id throws, so a wrong number in a test cannot pass
// as an empty list.
const SafetyStandardVersion& edition(int id) {
  for (auto& e : D().mainEffects.entries)
    if (e.id == id) return e;
  throw std::runtime_error("no edition");
}

// Joins the effects in the order of the ids given, so comparing with it checks the order of the
// editions as well as their content.
std::vector<std::string> effectsOf(std::initializer_list<int> ids) {
  std::vector<std::string> out;
  for (int id : ids) out.insert(out.end(), edition(id).effects.begin(), edition(id).effects.end());
  return out;
}

const std::string& note(const char* k) { return D().mainEffects.reinstallationNotes.at(k); }
const std::string& caveat(const char* k) { return D().mainEffects.reinstallationCaveats.at(k); }
// Rows are counted from 1, and row 0 throws. The address inside the table is returned because the
// evaluation hands out pointers into the same table, which lets a test compare which row was
// chosen and not just what it holds.
const SafetyRecommendation* rowResult(int row) { return &D().conditions.at(row - 1).result; }

// The helper takes its answers from the scene variables of the running runtime, so a Store has to
// be alive while the getters are called.
struct Store {
  eng::headless::Headless h;
  void answers(std::optional<std::string> manufacture, std::optional<std::string> installation,
               std::optional<std::string> reinstallation) {
    auto& s = h.runtime().scenes();
    auto put = [&](const char* k, const std::optional<std::string>& v) {
      // An absent answer clears the key, which is not the same as storing an empty text. The
      // clearing is needed because one Store serves many cases, and an older answer would
      // otherwise remain.
      if (v)
        s.setVariable(k, *v);
      else
        s.clearVariable(k);
    };
    put("yearOfManufacture", manufacture);
    put("yearOfInstallation", installation);
    put("isReinstallation", reinstallation);
  }
};

}  // namespace

// Shows that the rows leave no gap and do not overlap for whole years. A missing bound counts as
// open, to 0 below and 9999 above; years between whole numbers can still fall between two rows.
TEST(SafetySystemsData, EveryWholeYearMatchesExactlyOneRowOfEachKind) {
  for (int year = 0; year <= 9999; ++year) {
    for (bool kind : {true, false}) {
      int matches = 0;
      for (auto& c : D().conditions)
        if (c.isReinstallation == kind && c.minYear.value_or(0) <= year && year <= c.maxYear.value_or(9999))
          ++matches;
      ASSERT_EQ(matches, 1) << year << (kind ? " re-installation" : " first installation");
    }
  }
}

TEST(SafetySystemsData, EditionsAndReferences) {
  const char* phrases[] = {
      "is unlikely to conform to the Machinery Directive, and pre-dates EN 12999",
      "may conform to the Machinery Directive, but pre-dates EN 12999",
      "is likely to conform to EN 12999:2002",
      "is likely to conform to EN 12999:2002+A1:2004",
      "is likely to conform to EN 12999:2002+A2:2006",
      "is likely to conform to EN 12999:2011",
      "is likely to conform to EN 12999:2011",
      "is likely to conform to EN 12999:2011+A1:2012",
      "is likely to conform to EN 12999:2011+A2:2018",
      "is likely to conform to EN 12999:2020",
  };
  // The number of effects of editions 1 to 10 in order. The row totals used elsewhere follow from
  // it, such as 4 + 3 + 6 + 4 = 17 for editions 5, 4, 3 and 2.
  const size_t effectCounts[] = {1, 4, 6, 3, 4, 1, 5, 2, 7, 2};
  ASSERT_EQ(D().mainEffects.entries.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const auto& e = D().mainEffects.entries[i];
    EXPECT_EQ(e.id, i + 1);
    // Editions 6 and 7 share one sentence, so the sentence alone does not identify an edition; the
    // id does.
    EXPECT_EQ(e.conformity, phrases[i]) << e.id;
    EXPECT_EQ(e.effects.size(), effectCounts[i]) << e.id;
    for (auto& t : e.effects) EXPECT_FALSE(t.empty());
  }
  ASSERT_EQ(D().conditions.size(), 18u);
  for (auto& c : D().conditions) {
    for (int id : c.result.entries) EXPECT_TRUE(id >= 1 && id <= 10) << id;
    ASSERT_EQ(c.result.conformity.size(), 1u);
    // at() throws when a row names a note that does not exist, so this checks the reference as
    // well as the text.
    for (auto& k : c.result.notes) EXPECT_FALSE(D().mainEffects.reinstallationNotes.at(k).empty());
    for (auto& k : c.result.caveats) EXPECT_FALSE(D().mainEffects.reinstallationCaveats.at(k).empty());
  }
  EXPECT_EQ(D().mainEffects.oskraAdvice.size(), 2u);
  EXPECT_LT(D().mainEffects.oskraAdvice[0].size(), 40u);
  EXPECT_EQ(D().mainEffects.reinstallationHint,
            "Subject to the reinstallation notes on the previous screen, this Lorry should meet the following "
            "requirements:");
  EXPECT_EQ(D().mainEffects.requirementsHint,
            "Subject to the above, this lorry loader should meet the following requirements:");
}

// "Yes" in upper or lower case picks the re-installation rows by year of manufacture; other
// answers, "y" and an absent one included, pick the first-installation rows by year of
// installation. Text that is no number counts as 2005. A fraction is not rounded: 2010.5 is still
// inside row 12, while 2011.5 falls between two rows and matches none.
TEST(SafetySystemsCheck, AnswersSelectTheRow) {
  struct Case {
    std::optional<std::string> manufacture, installation, answer;
    int row;  // 0: none
  } cases[] = {
      {"1994", "2020", "Yes", 1},  // the year of installation plays no part
      {"0", "2020", "yes", 1},
      {"1995", "", "YES", 3},
      {"2009", "1990", "Yes", 9},
      {"2023", "", "Yes", 17},
      {"9999", "", "Yes", 17},
      {"abc", "1990", "Yes", 7},  // a non-number counts as 2005
      {"-", "1990", "Yes", 7},
      {"1990", "0", "No", 2},
      {"1990", "1994", "No", 2},
      {"1990", "2010", "No", 12},
      {"1990", "2005,5", "No", 8},
      {"1990", ".", "No", 8},
      {"1990", "", "No", 8},
      {"1990", std::nullopt, "No", 8},
      {"2010", "2010", std::nullopt, 12},  // absent answer: first installation
      {"2010", "2010", "y", 12},
      {"", " 2010 ", "No", 12},
      {"", "2010.0", "No", 12},
      {"", "+2010", "No", 12},
      {"", "2010.5", "No", 12},
      {"", "2011.5", "No", 0},
      {"", "1994.5", "No", 0},
      {"", "2022.5", "No", 0},
      {"", "-1", "No", 0},
      {"", "10000", "No", 0},
      {"", "1e400", "No", 8},  // beyond a double: not a number
      {"", "2.01e3", "No", 12},
      {"1994.5", "", "Yes", 0},
  };
  Store s;
  for (auto& c : cases) {
    s.answers(c.manufacture, c.installation, c.answer);
    // Compared as pointers: the very row of the table is expected, or null where no row matches.
    const SafetyRecommendation* want = c.row ? rowResult(c.row) : nullptr;
    EXPECT_EQ(helper::getRecommendationData(), want)
        << c.manufacture.value_or("(absent)") << " / " << c.installation.value_or("(absent)") << " / "
        << c.answer.value_or("(absent)");
  }
}

TEST(SafetySystemsCheck, GettersOfAReinstallationIn1994) {
  Store s;
  s.answers("1994", "2020", "Yes");
  EXPECT_TRUE(helper::isReinstallation());
  EXPECT_EQ(helper::getCaveats(), (std::vector<std::string>{caveat("r1"), caveat("r2")}));
  EXPECT_EQ(helper::getConformity(),
            "This lorry loader is unlikely to conform to the Machinery Directive, and pre-dates EN 12999");
  EXPECT_EQ(helper::getNotes(), std::vector<std::string>{note("n1")});
  // Newest edition first; the ids are in the order in which the effects must appear.
  EXPECT_EQ(helper::getEffects(), effectsOf({5, 4, 3, 2}));
  EXPECT_EQ(helper::getEffects().size(), 17u);
  EXPECT_TRUE(helper::getAdvices().empty());
}

TEST(SafetySystemsCheck, GettersOfAFirstInstallationIn2010) {
  Store s;
  s.answers("", "2010", "No");
  EXPECT_FALSE(helper::isReinstallation());
  EXPECT_TRUE(helper::getCaveats().empty());
  EXPECT_EQ(helper::getNotes(), std::vector<std::string>{note("n4")});
  // One effect of edition 6 goes before the 17 of editions 5 to 2, which makes 18. The advice is
  // kept apart from them, in its own getter.
  EXPECT_EQ(helper::getEffects(), effectsOf({6, 5, 4, 3, 2}));
  EXPECT_EQ(helper::getEffects().size(), 18u);
  EXPECT_EQ(helper::getAdvices(), D().mainEffects.oskraAdvice);
  EXPECT_EQ(helper::getConformity(), "This lorry loader is likely to conform to EN 12999:2011");
}

TEST(SafetySystemsCheck, RowsWithUnusualOrders) {
  // The getters also take a row directly. These checks pass one in, so they do not depend on
  // stored answers.
  Store s;
  // Row 17 runs upwards from edition 3; row 15 puts edition 9 last.
  EXPECT_EQ(helper::getEffects(rowResult(17)), effectsOf({3, 4, 5, 6, 7, 8, 9, 10}));
  // Without this case a sort by id could pass for the table's own order: the seven effects of
  // edition 9 come after the 25 of the others.
  EXPECT_EQ(helper::getEffects(rowResult(15)), effectsOf({8, 7, 6, 5, 4, 3, 2, 9}));
  // Row 2: edition 1 only, both notes, both advice texts, caveats carried.
  EXPECT_EQ(helper::getEffects(rowResult(2)), effectsOf({1}));
  EXPECT_EQ(helper::getNotes(rowResult(2)), (std::vector<std::string>{note("n1"), note("n4")}));
  EXPECT_EQ(helper::getAdvices(rowResult(2)).size(), 2u);
  EXPECT_EQ(helper::getCaveats(rowResult(2)).size(), 2u);
  EXPECT_TRUE(helper::getAdvices(rowResult(3)).empty());
  // Row 8 (2005 first installation): edition 4's sentence.
  EXPECT_EQ(helper::getConformity(rowResult(8)), "This lorry loader is likely to conform to EN 12999:2002+A1:2004");
  EXPECT_EQ(helper::getNotes(rowResult(7)), std::vector<std::string>{note("n2")});
  // An id with no edition, 42 here, is skipped: three ids give two entries, without an error.
  EXPECT_EQ(helper::_getMatchedEntries({2, 42, 1}).size(), 2u);
}

TEST(SafetySystemsCheck, NoMatchGivesEmptyPiecesAndTheStoreIsReadEachTime) {
  Store s;
  s.answers("", "-1", "No");
  // No match is a null row. The getters turn that into empty lists, and the conformity into no
  // value, so callers need not test for null first.
  EXPECT_EQ(helper::getRecommendationData(), nullptr);
  EXPECT_TRUE(helper::getNotes().empty());
  EXPECT_TRUE(helper::getCaveats().empty());
  EXPECT_TRUE(helper::getEffects().empty());
  EXPECT_TRUE(helper::getAdvices().empty());
  EXPECT_EQ(helper::getConformity(), std::nullopt);
  // Same getter, changed store: the new answer counts at once.
  s.h.runtime().scenes().setVariable("yearOfInstallation", "2023");
  EXPECT_EQ(helper::getConformity(), "This lorry loader is likely to conform to EN 12999:2020");
  s.h.runtime().scenes().setVariable("isReinstallation", "Yes");
  s.h.runtime().scenes().setVariable("yearOfManufacture", "1994");
  // Once the answer is "Yes" the year of manufacture decides: 1994 gives note n1 although 2023 is
  // still stored as the year of installation.
  EXPECT_EQ(helper::getNotes(), std::vector<std::string>{note("n1")});
}
