// What the member and training-provider directories know without a screen:
// the member categories, the region table, the company-list rows and the
// details-page rows read from the server's records, the overview's HTML as
// plain text, and the list query a search record asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/webService.hpp"

namespace app::directory {

using Json = nlohmann::json;

// --- member categories ---------------------------------------------------------------

struct MemberCategory {
  const char* code;
  const char* menuTitle;
  const char* band;  // the band over the member list
  const char* icon;
};
// In menu order.
const std::vector<MemberCategory>& memberCategories();
// The band text of a category code; the first category's for an unknown code.
std::string bandText(const std::string& code);
// The scene variable "MemberDirectory" as a text, "mmm" when it is unset (or not a text).
std::string currentMemberCategory();

// --- regions -------------------------------------------------------------------------

struct Region {
  const char* code;
  const char* name;
};
namespace RegionTable {
const std::vector<Region>& table();  // in the order the search forms offer them
// The name of a code written exactly as in the table; empty otherwise.
std::string nameFor(const std::string& code);
// The code of a name; the member directory does not offer "Ireland".
std::optional<std::string> codeFor(const std::string& name, bool withIreland);
// The names in table order, with or without "Ireland".
std::vector<std::string> names(bool withIreland);
}  // namespace RegionTable

// The radius labels of the search forms and their miles.
const std::vector<std::pair<std::string, int>>& radiusLabels();

// --- text ----------------------------------------------------------------------------

// The company overview's HTML as plain text: a few entities, line-break and
// paragraph tags as line feeds, every other tag removed, runs of line feeds
// as one, none at either end.
std::string htmlToText(const std::string& html);

// A record's text field: a text as it is, a number as its number text, anything else empty.
std::string fieldText(const Json& record, const char* key);
// A flag is set when it is the number 1 or a text that reads as the number 1.
bool flagSet(const Json& record, const char* key);

// --- company lists ---------------------------------------------------------------------

struct CompanyRow {
  std::string title;  // business_name
  Json id;            // as the server sent it
  std::string town, tel;
};
// One row per element of the reply's data, in its order; a data that is not a list gives none.
std::vector<CompanyRow> companyRows(const Json& data);
// The index bar's match rule: the name's first byte is the label, or a digit
// (or "#") for "#".
bool matchesLabel(const std::string& title, const std::string& label);

// --- details pages ---------------------------------------------------------------------

struct DetailRow {
  enum class Kind { Name, Address, Contact, Phone, Email, Web, Heading, Region, Tick, ExaminerTitles, Examiner,
                    Overview };
  Kind kind;
  std::string text;
  bool bold = false;    // headings in the bold font
  bool ticked = false;  // tick rows
  std::string examinerId, expiry;  // examiner rows (text holds the name)
};
// The rows of a member's page; services only for the first category.
std::vector<DetailRow> memberDetailRows(const Json& record, bool showServices);
std::vector<DetailRow> tpDetailRows(const Json& record);

// What the phone, e-mail and web rows hand to the system. A phone link
// keeps only the text's digits; an e-mail link is one address with nothing
// after it, and the e-mail and web rows open nothing for a text that does
// not make one (an empty text included).
std::string phoneUrl(const std::string& shown);
std::optional<std::string> mailUrl(const std::string& shown);
std::optional<std::string> webUrl(const std::string& shown);

// --- search queries ---------------------------------------------------------------------

// The list query of a member search record (scene variable "searchMemberData") in a category.
webService::CompanyListQuery memberSearchQuery(const Json& record, const std::string& category);
// The list query of a training-provider search record ("searchTPData").
webService::CompanyListQuery tpSearchQuery(const Json& record);

}  // namespace app::directory
