/*
 * Turns the server's company records into list rows, details rows, plain text and link addresses,
 * and turns a search form's record into a company-list query. The details pages are put together
 * from commonRows, coverageRows and tickRows, which read through fieldText and flagSet, so a
 * missing key or an unexpected JSON type ends as empty text or an unticked row. Searches start in
 * commonQuery, which fills what both directories share, and blank form fields leave the query's
 * defaults alone. The lookup tables are static locals built on first use, so references to them
 * stay valid.
 */
#include "directories/companyDirectory.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace app::directory {

namespace {

// One pass from left to right: inserted text is not searched again, so "&amp;amp;" becomes "&amp;"
// and stops there. The text searched for must not be empty, because an empty one would be found at
// the same place for ever.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  out.reserve(s.size());
  size_t at = 0;
  for (size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, at)) {
    out.append(s, at, hit - at);
    out += to;
    at = hit + from.size();
  }
  out.append(s, at, std::string::npos);
  s = std::move(out);
}

// "<br" with at most one space, then at most one "/", then ">".
void lineBreakTags(std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Near the end of the text compare sees fewer than three characters and simply reports a
    // difference. The match is case-sensitive, so "<BR>" is left for removeTags, which drops it
    // without a line feed.
    if (s.compare(i, 3, "<br") == 0) {
      size_t j = i + 3;
      if (j < s.size() && s[j] == ' ') ++j;
      if (j < s.size() && s[j] == '/') ++j;
      if (j < s.size() && s[j] == '>') {
        out += '\n';
        i = j + 1;
        continue;
      }
    }
    // After a failed match only one character is copied, so the rest of a near miss is scanned
    // again.
    out += s[i++];
  }
  s = std::move(out);
}

// Removes every balanced "<...>" (each "<" inside needs its own ">"); an
// unclosed "<" stays. Linear: the match of a "<" at i ends where the running
// count of "<" minus ">" first comes back to its value before i.
void removeTags(std::string& s) {
  const size_t n = s.size();
  // depth[k] is the count before character k. In "<a<b>c>d" the first "<" starts at 0 and the
  // count is back at 0 at index 7, so everything but "d" goes.
  std::vector<long> depth(n + 1, 0);
  for (size_t k = 0; k < n; ++k) depth[k + 1] = depth[k] + (s[k] == '<') - (s[k] == '>');
  std::vector<size_t> close(n, std::string::npos);  // for a "<" at i: the index after its ">"
  std::unordered_map<long, size_t> nearest;
  // Walking backwards means nearest holds, for each count, the closest later index that has it.
  // The lookup must come before the store below, or a "<" would find itself.
  for (size_t k = n + 1; k-- > 0;) {
    if (k < n && s[k] == '<') {
      auto it = nearest.find(depth[k]);
      if (it != nearest.end()) close[k] = it->second;
    }
    nearest[depth[k]] = k;
  }
  std::string out;
  out.reserve(n);
  // Jumping to the end of an outer tag skips the tags nested in it. Unmatched signs are copied: "1
  // < 2 <b>x</b>" becomes "1 < 2 x".
  for (size_t i = 0; i < n;) {
    if (s[i] == '<' && close[i] != std::string::npos) {
      i = close[i];
    } else {
      out += s[i++];
    }
  }
  s = std::move(out);
}

std::string numberText(double v) {
  // Whole values lose their decimal part, so 12.0 reads "12". The 1e15 bound keeps the cast within
  // long long and within the range where a double holds whole numbers exactly.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return webService::valueText(Json(v));
}

// Accepts only a JSON boolean, unlike flagSet: the number 1 or the text "true" counts as false
// here.
bool isTrue(const Json& record, const char* key) {
  if (!record.is_object()) return false;
  auto it = record.find(key);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

// Without the white space at either end.
std::string trimmed(const std::string& s) {
  constexpr const char* kBlanks = " \t\n\r\f\v";
  size_t b = s.find_first_not_of(kBlanks);
  // The check for an all-blank text has to come first, since substr throws when its start is npos.
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// Stricter than fieldText: a number gives an empty text, which commonQuery treats as a field not
// filled in.
std::string recordText(const Json& record, const char* key) {
  if (!record.is_object()) return "";
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// --- member categories ---------------------------------------------------------------

const std::vector<MemberCategory>& memberCategories() {
  // The first entry doubles as bandText's fallback, so the table must not be empty and its order
  // matters beyond the menu. The code "mmm" is also compared in memberSearchQuery and is the
  // default in currentMemberCategory.
  static const std::vector<MemberCategory> table = {
      {"mmm", "Manufacturers, Importers, Service Companies", "Manufacturers, Importers, Service Companies",
       "IMG/InfoScene/md-manufacturers.jpg"},
      {"mma", "Affiliates / Ancillary Equipment Companies", "Affiliates / Ancillary Equipment Companies",
       "IMG/InfoScene/md-affiliates.jpg"},
      {"mop", "Operators' Forum (Fleet Owners)", "Operators\u2019 Forum (Fleet Owners)", "IMG/InfoScene/md-op-forum.jpg"},
  };
  return table;
}

std::string bandText(const std::string& code) {
  for (auto& c : memberCategories())
    if (code == c.code) return c.band;
  return memberCategories().front().band;
}

std::string currentMemberCategory() {
  Json v = eng::rt().scenes().getVariable("MemberDirectory");
  return v.is_string() ? v.get<std::string>() : "mmm";
}

// --- regions -------------------------------------------------------------------------

namespace RegionTable {

const std::vector<Region>& table() {
  // Both columns are lookup keys: coverage codes are turned into names, and names picked in a form
  // back into codes, by exact match.
  static const std::vector<Region> t = {
      {"UK", "Nationwide"}, {"NE", "North East"}, {"NW", "North West"}, {"MD", "Midlands"},
      {"SE", "South East"}, {"SW", "South West"}, {"SC", "Scotland"},   {"WL", "Wales"},
      {"NI", "Northern Ireland"}, {"IR", "Ireland"}, {"IN", "International"},
  };
  return t;
}

std::string nameFor(const std::string& code) {
  for (auto& r : table())
    if (code == r.code) return r.name;
  return "";
}

// Without Ireland the name "Ireland" gives no code, and commonQuery then leaves the region unset.
// "Northern Ireland" is not affected. The std::string wrapper makes the test compare characters,
// not pointers.
std::optional<std::string> codeFor(const std::string& name, bool withIreland) {
  for (auto& r : table())
    if (name == r.name && (withIreland || std::string(r.code) != "IR")) return r.code;
  return std::nullopt;
}

std::vector<std::string> names(bool withIreland) {
  std::vector<std::string> out;
  for (auto& r : table())
    if (withIreland || std::string(r.code) != "IR") out.push_back(r.name);
  return out;
}

}  // namespace RegionTable

const std::vector<std::pair<std::string, int>>& radiusLabels() {
  // commonQuery compares the form's radius with these labels as whole texts, so a reworded label
  // must change in both places.
  static const std::vector<std::pair<std::string, int>> t = {
      {"5 Miles", 5}, {"10 Miles", 10}, {"25 Miles", 25}, {"50 Miles", 50}, {"100 Miles", 100}};
  return t;
}

// --- text ----------------------------------------------------------------------------

std::string htmlToText(const std::string& html) {
  std::string s = html;
  // "&amp;" comes first, so a doubly escaped "&amp;#150;" becomes "&#150;" and then "-". Entities
  // not listed stay as written.
  static const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"},   {"&#151;", "-"}, {"&#146;", "'"}, {"&#147;", "\""},
      {"&#148;", "\""}, {"&#150;", "-"}, {"&#160;", " "},
  };
  for (auto& [from, to] : entities) replaceAll(s, from, to);
  // Line breaks and "</p>" must become line feeds before removeTags runs, or they would vanish and
  // join neighbouring lines.
  lineBreakTags(s);
  replaceAll(s, "</p>", "\n");
  removeTags(s);
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // Carriage returns count as line feeds, so "\r\n" collapses into one. "<p>a</p>\r\n<br/>b"
    // ends as two lines, "a" and "b".
    if (c == '\r') c = '\n';
    if (c == '\n' && (out.empty() || out.back() == '\n')) continue;  // runs as one, none at the start
    out += c;
  }
  // One pop is enough, because the loop never leaves two line feeds in a row.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string fieldText(const Json& record, const char* key) {
  if (!record.is_object()) return "";
  auto it = record.find(key);
  if (it == record.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  // Integers are written straight from the JSON, so large ids keep all their digits instead of
  // passing through a double.
  if (it->is_number_integer()) return it->dump();
  if (it->is_number()) return numberText(it->get<double>());
  return "";
}

bool flagSet(const Json& record, const char* key) {
  if (!record.is_object()) return false;
  auto it = record.find(key);
  if (it == record.end()) return false;
  if (it->is_number()) return it->get<double>() == 1;
  if (!it->is_string()) return false;
  // A text reads as a number with white space around it, as the server's texts do.
  std::string core = trimmed(it->get_ref<const std::string&>());
  if (core.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(core.c_str(), &end);
  // The whole trimmed text must be used up by the number: " 1 " and "1.0" are set, "1 yes" is not.
  return end == core.c_str() + core.size() && v == 1;
}

// --- company lists ---------------------------------------------------------------------

std::vector<CompanyRow> companyRows(const Json& data) {
  std::vector<CompanyRow> rows;
  if (!data.is_array()) return rows;
  rows.reserve(data.size());
  for (auto& e : data) {
    // An element that is not a record still gets a row, with empty texts and a null id, so row i
    // always belongs to element i. The contains test is needed because operator[] on a const
    // object requires the key to exist.
    Json id = e.is_object() && e.contains("id") ? e["id"] : Json();
    rows.push_back({fieldText(e, "business_name"), std::move(id), fieldText(e, "town"), fieldText(e, "tel")});
  }
  return rows;
}

bool matchesLabel(const std::string& title, const std::string& label) {
  if (title.empty() || label.empty()) return false;
  // The ctype functions need an unsigned char value; a negative char from a non-ASCII name would
  // be undefined behaviour.
  unsigned char first = static_cast<unsigned char>(title[0]);
  if (label == "#" && std::isdigit(first)) return true;
  // Only one-byte labels match here, in either case. A name that itself starts with "#" also
  // reaches its label through this line.
  return std::toupper(first) == std::toupper(static_cast<unsigned char>(label[0])) && label.size() == 1;
}

// --- details pages ---------------------------------------------------------------------

namespace {

using Kind = DetailRow::Kind;

// Gives the same six rows whatever is missing, with empty text for absent fields. Only an empty
// address2 loses its line, so the address has no gap in the middle.
std::vector<DetailRow> commonRows(const Json& r) {
  std::string address = fieldText(r, "address1") + "\n";
  if (std::string a2 = fieldText(r, "address2"); !a2.empty()) address += a2 + "\n";
  address += fieldText(r, "town") + ", " + fieldText(r, "postcode");
  return {{Kind::Name, fieldText(r, "business_name")}, {Kind::Address, address},
          {Kind::Contact, fieldText(r, "contact")},    {Kind::Phone, fieldText(r, "tel")},
          {Kind::Email, fieldText(r, "email")},        {Kind::Web, fieldText(r, "website")}};
}

void coverageRows(const Json& r, std::vector<DetailRow>& rows) {
  rows.push_back({Kind::Heading, "Coverage", true});
  if (!r.is_object() || !r.contains("coverage")) return;
  std::string cov = fieldText(r, "coverage");
  size_t at = 0;
  // The "<=" lets a trailing comma end cleanly: the start then equals the size, substr gives an
  // empty piece, and the loop breaks. "NE,,SC" gives North East and Scotland.
  while (at <= cov.size()) {
    size_t comma = cov.find(',', at);
    std::string piece = cov.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!piece.empty()) rows.push_back({Kind::Region, RegionTable::nameFor(piece)});
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
}

void tickRows(const Json& r, std::initializer_list<std::pair<const char*, const char*>> ticks,
              std::vector<DetailRow>& rows) {
  // Unset flags get a row too, with ticked false, so the page lists the full set of labels.
  for (auto& [label, key] : ticks) rows.push_back({Kind::Tick, label, false, flagSet(r, key)});
}

}  // namespace

std::vector<DetailRow> memberDetailRows(const Json& r, bool showServices) {
  auto rows = commonRows(r);
  coverageRows(r, rows);
  if (showServices) {
    rows.push_back({Kind::Heading, "Services", true});
    tickRows(r,
             {{"Training", "training"}, {"Sales", "sales"}, {"Service", "service"}, {"Parts", "parts"},
              {"Installation", "installation"}, {"Consultation", "consultation"}},
             rows);
  }
  // The key's presence alone brings the heading and column titles, even when the list is empty.
  if (r.is_object() && r.contains("engineers")) {
    rows.push_back({Kind::Heading, "OSKRA Accredited Thorough Examiners"});
    rows.push_back({Kind::ExaminerTitles, ""});
    // The values are matched by position to DetailRow's fields, so reordering that struct would
    // put ids and expiry dates in the wrong places.
    if (r["engineers"].is_array())
      for (auto& e : r["engineers"])
        rows.push_back({Kind::Examiner, fieldText(e, "name"), false, false, fieldText(e, "id"),
                        fieldText(e, "expiry_date")});
  }
  if (std::string d = fieldText(r, "description"); !d.empty()) {
    rows.push_back({Kind::Heading, "Company Overview"});
    rows.push_back({Kind::Overview, htmlToText(d)});
  }
  return rows;
}

std::vector<DetailRow> tpDetailRows(const Json& r) {
  auto rows = commonRows(r);
  rows.push_back({Kind::Heading, "Facilities", true});
  tickRows(r,
           {{"Own Training Premises", "training_premises"}, {"Own Training Vehicle", "training_vehicle"},
            {"Driver CPC", "driver_cpc"}},
           rows);
  coverageRows(r, rows);
  rows.push_back({Kind::Heading, "Courses", true});
  tickRows(r, {{"Lorry Loader", "course_ll"}, {"Slinger / Signaller", "course_ss"}}, rows);
  return rows;
}

std::string phoneUrl(const std::string& shown) {
  std::string digits;
  for (char c : shown)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return "tel:+44" + digits;
}

namespace {

// Dot-separated parts, none of them empty.
bool dotted(const std::string& s) {
  // The empty test must stay first, since front and back are undefined on an empty string.
  return !s.empty() && s.front() != '.' && s.back() != '.' && s.find("..") == std::string::npos;
}

}  // namespace

std::optional<std::string> mailUrl(const std::string& shown) {
  const std::string address = trimmed(shown);
  const size_t at = address.find('@');
  if (at == std::string::npos || address.find('@', at + 1) != std::string::npos ||
      !dotted(address.substr(0, at)) || !dotted(address.substr(at + 1)))
    return std::nullopt;
  // One address and nothing more: "?", "&", "," and the like would add
  // headers, a body or further recipients. The local part's other
  // characters go percent-encoded, as do the bytes of non-ASCII names.
  static const std::string kPlain = "!$'*+-._~", kEncodedInLocal = "#%/=^`{|}";
  std::string url = "mailto:";
  for (size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    const bool local = i < at;
    // The part after "@" takes only letters, digits, "-" and "." as they are; the local part also
    // takes the kPlain characters.
    if (std::isalnum(c) || i == at || (local ? kPlain.find(static_cast<char>(c)) != std::string::npos
                                               : c == '-' || c == '.')) {
      url += static_cast<char>(c);
    } else if (c >= 0x80 || (local && kEncodedInLocal.find(static_cast<char>(c)) != std::string::npos)) {
      static const char* kHex = "0123456789ABCDEF";
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    } else {
      // One character outside the rules refuses the whole address; dropping it could produce a
      // different address.
      return std::nullopt;
    }
  }
  return url;
}

std::optional<std::string> webUrl(const std::string& shown) {
  const std::string address = trimmed(shown);
  // A blank or control byte left inside after trimming refuses the text. Reading bytes as unsigned
  // lets non-ASCII ones pass the comparison.
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f) return std::nullopt;
  if (address.empty()) return std::nullopt;
  return "http://" + address;
}

// --- search queries ---------------------------------------------------------------------

namespace {

// A key's position in the list is its position in the result, so the order must not change. With
// only sales and parts ticked, the six member services give "010100".
std::string flags(const Json& record, std::initializer_list<const char*> keys) {
  std::string s;
  for (const char* k : keys) s += isTrue(record, k) ? '1' : '0';
  return s;
}

void commonQuery(const Json& record, bool withIreland, webService::CompanyListQuery& q) {
  if (std::string c = recordText(record, "company"); !c.empty()) q.company = c;
  if (std::string r = recordText(record, "region"); !r.empty())
    if (auto code = RegionTable::codeFor(r, withIreland)) q.region = *code;
  std::string postcode = recordText(record, "postcode"), radius = recordText(record, "radius");
  // Postcode and radius go together or not at all: if either is blank, or the radius label is not
  // in the table, both stay unset.
  if (postcode.empty() || radius.empty()) return;
  for (auto& [label, miles] : radiusLabels())
    if (label == radius) {
      q.postcode = postcode;
      q.radius = miles;
    }
}

}  // namespace

webService::CompanyListQuery memberSearchQuery(const Json& record, const std::string& category) {
  webService::CompanyListQuery q;
  q.ctype = category;
  commonQuery(record, false, q);
  // Only the first category's form has the service ticks.
  if (category == "mmm") {
    // These are the search form's own keys, not the server record's: "install" here,
    // "installation" on the details page.
    std::string s = flags(record, {"training", "sales", "service", "parts", "install", "consultation"});
    if (s.find('1') != std::string::npos) q.services = s;
  }
  return q;
}

webService::CompanyListQuery tpSearchQuery(const Json& record) {
  webService::CompanyListQuery q;
  q.ctype = "tp";
  commonQuery(record, true, q);
  std::string s = flags(record, {"trainingPremises", "trainingVehicle", "drivercpc"});
  // With nothing ticked the field is left unset instead of sending all zeros; the courses below
  // follow the same rule.
  if (s.find('1') != std::string::npos) q.services = s;
  std::string c = flags(record, {"lorryLoader", "slinger"});
  if (c.find('1') != std::string::npos) q.courses = c;
  return q;
}

}  // namespace app::directory
