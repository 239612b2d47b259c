#include "standin.hpp"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/shell/digest.hpp"
#include "app/shell/settings.hpp"

namespace standin {

namespace {

// A missing parameter and an empty one both give an empty string; callers that must tell them
// apart use has().
std::string param(const Params& p, const std::string& key) {
  auto it = p.find(key);
  return it == p.end() ? std::string() : it->second;
}

bool has(const Params& p, const std::string& key) { return p.count(key) > 0; }

std::string lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for bytes outside ASCII.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  // Text that is all blanks must leave here, as substr would throw on a start of npos.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A number parameter, or the fallback when it is missing or not a number.
double number(const Params& p, const std::string& key, double fallback) {
  std::string s = trim(param(p, key));
  if (s.empty()) return fallback;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text has to be a number: "12abc" leaves end at the "a" and gives the fallback. "inf"
  // and "nan" are read by strtod but turned down by isfinite.
  if (!end || *end != '\0' || !std::isfinite(v)) return fallback;
  // Clamped, so counts and offsets made from it always fit.
  return std::clamp(v, -1e9, 1e9);
}

// A JSON value as the text it would be in a query.
std::string text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  // The number 12 and the string "12" give the same text, so fixtures may hold identifiers and
  // flags in either form.
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) {
    std::ostringstream o;
    o << v.get<double>();
    return o.str();
  }
  // Null, booleans, lists and objects become empty text, so an absent field compares as empty.
  return "";
}

// Counts 1 and "1" as set. A JSON true does not count, because text() turns it into an empty
// string.
bool flagSet(const Json& record, const std::string& key) {
  auto it = record.find(key);
  if (it == record.end()) return false;
  return text(*it) == "1";
}

Json error(const std::string& msg) { return Json{{"status", 0}, {"msg", msg}}; }

// Addresses in the fixtures that start with "/" are the stand-in's own.
std::string absolute(const std::string& address, const std::string& base) {
  return !address.empty() && address[0] == '/' ? base + address : address;
}

// Checks the shape YYYY-MM-DD, not the calendar. The fixed width is what lets courseSave compare
// two dates as plain strings.
bool isDate(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// "HH:MM" as the bookings keep it ("HH:MM:SS"); anything else is unset.
std::string timeField(const Params& p, const std::string& key) {
  std::string t = param(p, key);
  // "09:30" becomes "09:30:00"; a missing parameter becomes midnight.
  return t.size() == 5 && t[2] == ':' ? t + ":00" : "00:00:00";
}

}  // namespace

std::string settingsFileFromEnv() {
  const char* e = std::getenv("OSKRA_SETTINGS");
  return e && *e ? e : "";
}

// The environment variable wins over the settings file, which wins over the app's built-in
// default. A file that is missing, does not parse or lacks a string under the key leaves the
// default in place.
std::string checkConstantSetting(const std::string& settingsFile) {
  std::string value = app::Settings{}.checkConstant;
  if (!settingsFile.empty()) {
    std::ifstream in(settingsFile);
    Json j = in ? Json::parse(in, nullptr, false) : Json();
    if (j.is_object() && j.contains("checkConstant") && j["checkConstant"].is_string())
      value = j["checkConstant"].get<std::string>();
  }
  if (const char* e = std::getenv("OSKRA_CHECK_CONSTANT"); e && *e) value = e;
  return value;
}


// --- generated companies -------------------------------------------------------------

namespace {

// One postcode area: postcodeMiles measures between the grid positions, and region is the code
// that generated companies list under "coverage".
struct Area {
  const char* code;
  const char* town;
  const char* region;
  double east, north;  // rough grid position in km
};

// The postcode areas the stand-in can measure between.
const Area kAreas[] = {
    {"AB", "Aberdeen", "SC", 394, 806},     {"B", "Birmingham", "MD", 407, 287}, {"BD", "Bradford", "NE", 416, 433},
    {"BS", "Bristol", "SW", 359, 173},      {"BT", "Belfast", "NI", 146, 530},   {"CA", "Carlisle", "NW", 340, 556},
    {"CB", "Cambridge", "SE", 545, 258},    {"CF", "Cardiff", "WL", 318, 176},   {"CV", "Coventry", "MD", 433, 279},
    {"D", "Dublin", "IR", 115, 360},        {"DD", "Dundee", "SC", 340, 730},    {"DE", "Derby", "MD", 435, 336},
    {"EC", "London", "SE", 532, 181},       {"EH", "Edinburgh", "SC", 325, 673}, {"EX", "Exeter", "SW", 292, 92},
    {"G", "Glasgow", "SC", 259, 665},       {"HU", "Hull", "NE", 509, 429},      {"IP", "Ipswich", "SE", 616, 244},
    {"IV", "Inverness", "SC", 266, 845},    {"L", "Liverpool", "NW", 335, 390},  {"LE", "Leicester", "MD", 459, 304},
    {"LL", "Llandudno", "WL", 278, 382},    {"LS", "Leeds", "NE", 430, 433},     {"M", "Manchester", "NW", 384, 398},
    {"MK", "Milton Keynes", "SE", 485, 238}, {"NE", "Newcastle", "NE", 425, 564}, {"NG", "Nottingham", "MD", 457, 340},
    {"NR", "Norwich", "SE", 623, 308},      {"OX", "Oxford", "SE", 451, 206},    {"PE", "Peterborough", "MD", 519, 299},
    {"PL", "Plymouth", "SW", 248, 55},      {"RG", "Reading", "SE", 471, 173},   {"S", "Sheffield", "NE", 435, 387},
    {"SA", "Swansea", "WL", 265, 193},      {"SL", "Slough", "SE", 497, 180},    {"SO", "Southampton", "SE", 442, 112},
    {"TR", "Truro", "SW", 182, 45},
};

// Takes only the leading letters, in upper case, and needs the whole code to match: "sl1 4AB"
// gives "SL", while "S1" gives "S". The pointer leads into the constant table and stays valid; it
// is null for an unknown or empty postcode.
const Area* areaOf(const std::string& postcode) {
  std::string code;
  for (char c : trim(postcode)) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (auto& a : kAreas)
    if (code == a.code) return &a;
  return nullptr;
}

// First words by letter of the index, then the digits' names.
const char* const kFirst[26][3] = {
    {"Apex", "Atlas", "Anchor"},     {"Beacon", "Bridge", "Brunel"},   {"Castle", "Cobalt", "Crown"},
    {"Delta", "Dale", "Drake"},      {"Eagle", "Elm", "Everest"},      {"Falcon", "Forge", "Fleet"},
    {"Granite", "Gateway", "Grove"}, {"Harbour", "Heron", "Highland"}, {"Ironside", "Isis", "Icon"},
    {"Jubilee", "Jet", "Javelin"},   {"Kestrel", "Keystone", "Kite"},  {"Lakeland", "Lion", "Linden"},
    {"Meridian", "Mercia", "Marsh"}, {"Northgate", "Nova", "Nene"},    {"Oakfield", "Orbit", "Osprey"},
    {"Pioneer", "Pinnacle", "Peak"}, {"Quayside", "Quantum", "Quest"}, {"Riverside", "Raven", "Ridge"},
    {"Summit", "Severn", "Stag"},    {"Titan", "Tay", "Thistle"},      {"Union", "Ulster", "Upland"},
    {"Vale", "Vanguard", "Viking"},  {"Wessex", "Wolds", "Willow"},    {"Xcel", "Xpress", "Xtra"},
    {"Yeoman", "York", "Yarrow"},    {"Zenith", "Zephyr", "Zodiac"}};
// These start with a digit and fill the index group after the 26 letters.
const char* const kDigitNames[] = {"1st Choice", "24/7", "3D", "4Way", "5 Star", "7 Seas", "9 Elms"};
const char* const kSecond[] = {"Cranes", "Lifting", "Hydraulics", "Loaders", "Services", "Engineering", "Plant Hire",
                               "Handling"};
const char* const kPeople[] = {"Alex Shaw", "Sam Patel", "Jo Evans", "Chris Byrne", "Ruth Gale", "Huw Price",
                               "Morag Reid", "Dev Singh", "Kim Taylor", "Pat Quinn"};

}  // namespace

// Everything is derived from ctype and the running number, so the same arguments give the same
// companies on every run. A count of zero or less gives an empty list.
Json generateCompanies(const std::string& ctype, int count, int firstId) {
  Json out = Json::array();
  bool member = ctype != "tp";
  for (int i = 0; i < count; ++i) {
    // Letters first, round after round, so that a small count already fills the index.
    int letter = i % 27, round = i / 27;
    // For i = 30, letter is 3 and round is 1, which picks "Dale" and then kSecond[3], so a member
    // is called "Dale Loaders Ltd".
    std::string name = letter < 26 ? kFirst[letter][round % 3] : kDigitNames[round % 7];
    name += std::string(" ") + kSecond[(round / 3 + letter) % 8];
    // Three first words and eight second words make 24 different names for a letter. From round
    // 24, which starts at i = 648, a number beginning with 2 keeps the names distinct.
    if (round >= 24) name += " " + std::to_string(round / 24 + 1);
    name += member ? " Ltd" : " Training";
    // Multiplying by a large odd constant scatters neighbouring numbers; unsigned overflow simply
    // wraps. The fields below take different shifts or remainders of h, so they vary separately.
    unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(ctype.size() + ctype[0]);
    const Area& area = kAreas[(h >> 7) % std::size(kAreas)];
    const Area& other = kAreas[(h >> 13) % std::size(kAreas)];
    // Keeps letters and digits only, to make a usable host name: "24/7 Cranes Ltd" becomes
    // "247cranesltd".
    std::string slug;
    for (char c : name)
      if (std::isalnum(static_cast<unsigned char>(c))) slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The remainders fix the lengths: three digits from 100 to 999, then six from 500000 to
    // 999999.
    std::string tel = "01" + std::to_string(100 + (h >> 3) % 900) + " " + std::to_string(500000 + (h >> 5) % 500000);
    // One company in five covers "UK" and its own region; the others cover their own region and a
    // second one when it differs. The regions are compared through std::string because != on two
    // char pointers would compare addresses. companyList searches the comma-separated result.
    Json c = {{"id", firstId + i},
              {"ctype", ctype},
              {"business_name", name},
              {"address1", "Unit " + std::to_string(1 + i % 60) + ", " + area.town + " Trade Park"},
              {"address2", h % 3 == 0 ? "Station Road" : ""},
              {"town", area.town},
              {"postcode", std::string(area.code) + std::to_string(1 + (h >> 9) % 20) + " " +
                               std::to_string((h >> 11) % 10) + "AB"},
              {"contact", kPeople[(h >> 4) % std::size(kPeople)]},
              {"tel", tel},
              {"email", "info@" + slug + ".example"},
              {"website", "www." + slug + ".example"},
              {"coverage", h % 5 == 0 ? std::string("UK,") + area.region
                                      : std::string(area.region) + (other.region != std::string(area.region)
                                                                        ? std::string(",") + other.region
                                                                        : "")}};
    auto bit = [&](int b) { return static_cast<int>((h >> b) & 1); };
    if (member) {
      const char* services[] = {"training", "sales", "service", "parts", "installation", "consultation"};
      // Each service reads its own bit of h, from bit 16 upwards, as 0 or 1.
      for (int s = 0; s < 6; ++s) c[services[s]] = bit(s + 16);
      if (ctype == "mmm" && h % 4 != 0) {
        Json engineers = Json::array();
        // A company has one to three engineers, and identifiers step by three for each company, so
        // they never collide: the first may use 4000 to 4002, the second 4003 to 4005. The month
        // stays between 1 and 9, which is why a fixed "0" can stand before it.
        for (unsigned e = 0; e < 1 + h % 3; ++e)
          engineers.push_back({{"id", 4000 + i * 3 + static_cast<int>(e)},
                               {"name", kPeople[(h + e * 7) % std::size(kPeople)]},
                               {"expiry_date", std::to_string(2025 + (h + e) % 3) + "-0" +
                                                   std::to_string(1 + (h >> e) % 9) + "-15"}});
        c["engineers"] = engineers;
      }
      c["description"] = "<p>" + name + " works with lorry loaders from " + area.town +
                         ".</p><p>Established " + std::to_string(1960 + h % 60) + ".</p>";
    } else {
      const char* flags[] = {"training_premises", "training_vehicle", "driver_cpc", "course_ll", "course_ss"};
      for (int s = 0; s < 5; ++s) c[flags[s]] = bit(s + 16);
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Straight-line distance between two areas, not between exact addresses, so two postcodes in one
// area are 0 miles apart. Leeds to Bradford is 14 km, about 8.7 miles. There is no result when
// either area is not in the table.
std::optional<double> postcodeMiles(const std::string& a, const std::string& b) {
  const Area *x = areaOf(a), *y = areaOf(b);
  if (!x || !y) return std::nullopt;
  return std::hypot(x->east - y->east, x->north - y->north) / 1.609344;
}

// --- content ---------------------------------------------------------------------

Content::Content(const Options& o) : opt_(o) {
  // Indexing the null that load() returns for a missing file gives null again, so any of these may
  // be null. The methods test for a list before they loop.
  users_ = load("users.json")["users"];
  hash_ = load("hash.json")["hash"];
  news_ = load("news.json");
  articles_ = load("articles.json")["articles"];
  faq_ = load("faq.json")["content"];
  documents_ = load("documents.json");
  companies_ = load("companies.json")["companies"];
  if (!companies_.is_array()) companies_ = Json::array();
  // Each type gets its own block of identifiers: with 50 companies, "mmm" takes 100000 to 100049
  // and "mma" starts at 100050. A negative count makes no companies, so it must not move the next
  // block back.
  int nextId = 100000;
  for (const char* ctype : {"mmm", "mma", "mop", "tp"}) {
    for (auto& c : generateCompanies(ctype, o.generatedCompanies, nextId)) companies_.push_back(std::move(c));
    nextId += std::max(o.generatedCompanies, 0);
  }
  courses_ = load("courses.json");
}

// A missing file and one that does not parse both come back as null, so a lacking fixture gives
// thin replies instead of stopping the program.
Json Content::load(const std::string& name) const {
  std::ifstream in(opt_.fixturesDir + "/" + name);
  Json j = in ? Json::parse(in, nullptr, false) : Json();
  return j.is_discarded() ? Json() : j;
}

// The match is exact, including case. The pointer leads into users_, so it holds only while that
// list is unchanged.
const Json* Content::findUser(const std::string& name) const {
  if (!users_.is_array()) return nullptr;
  for (auto& u : users_)
    if (u.value("username", "") == name) return &u;
  return nullptr;
}

// Picks the method by "type". The course methods change courses_, so calls must not overlap; the
// server's handler holds its mutex around this one. base is the address put before picture paths
// that start with "/".
Json Content::reply(const Params& p, const std::string& base) {
  std::string type = param(p, "type");
  if (type == "hash") return Json{{"status", 1}, {"hash", hash_}};
  if (type == "user") return user(p);
  if (type == "forgotpass") return forgotPassword(p);
  if (type == "news") return news(news_["news"], p, base);
  if (type == "news-archive") return news(news_["archive"], p, base);
  if (type == "article") return article(p, base);
  if (type == "faq") return Json{{"status", 1}, {"data", Json::array({Json{{"content", faq_}}})}};
  if (type == "gdocs" || type == "mem-area" || type == "ins-area") return documents(type, p);
  if (type == "complist") return companyList(p);
  if (type == "compdetails") return companyDetails(p);
  if (type == "courselist") return courseList(p);
  if (type == "coursesave") return courseSave(p);
  if (type == "coursecancel") return courseCancel(p);
  return error("Unknown request type.");
}

// chk must be the MD5 of the user name followed by the check constant, and it is tested before the
// name is looked up. The record is sent whole, including a salt if it has one, which the client
// needs to sign course changes.
Json Content::user(const Params& p) {
  std::string name = param(p, "user");
  if (param(p, "chk") != app::md5Hex(name + opt_.checkConstant)) return error("Invalid request.");
  const Json* u = findUser(name);
  if (!u) return error("No such user");
  return Json{{"status", 1}, {"data", (*u)["record"]}};
}

// The comparison ignores case and outer blanks. An empty address is refused explicitly, since it
// would match a user without one. On success the status is the string "1", not a number as in the
// other replies.
Json Content::forgotPassword(const Params& p) {
  std::string email = lower(trim(param(p, "email")));
  if (users_.is_array())
    for (auto& u : users_)
      if (!email.empty() && lower(u.value("email", "")) == email)
        return Json{{"status", "1"}, {"msg", "Reset instructions sent."}};
  return error("Unknown e-mail address.");
}

Json Content::news(const Json& list, const Params& p, const std::string& base) {
  // The app sends the number of rows it lists plus 1: start counts the items from 1.
  double limit = number(p, "limit", 6), start = number(p, "start", 1);
  Json data = Json::array();
  if (list.is_array() && limit > 0 && start >= 0) {
    // With six rows listed the app sends 7, which becomes index 6, the seventh item. Both 0 and 1
    // start at the first item, and a start past the end finds nothing and gives the "No articles"
    // reply.
    size_t first = start > 1 ? static_cast<size_t>(start) - 1 : 0;
    for (size_t i = first; i < list.size() && data.size() < static_cast<size_t>(limit); ++i) {
      // Works on a copy, so the stored item keeps its relative address and every reply gets the
      // base of its own request.
      Json item = list[i];
      if (item.contains("images") && item["images"].is_object() && item["images"].contains("image_intro") &&
          item["images"]["image_intro"].is_string())
        item["images"]["image_intro"] = absolute(text(item["images"]["image_intro"]), base);
      data.push_back(item);
    }
  }
  if (data.empty()) return Json{{"status", 0}, {"msg", "No articles"}};
  return Json{{"status", 1}, {"data", data}};
}

Json Content::article(const Params& p, const std::string& base) {
  std::string id = trim(param(p, "id"));
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); }))
    return Json{{"status", 0}, {"msg", "No articles"}};
  auto withAddresses = [&](Json a) {
    // Pictures of the stand-in inside the HTML point at this server.
    for (const char* field : {"intro", "full"}) {
      std::string html = a.value(field, "");
      std::string from = "src=\"/", to = "src=\"" + base + "/";
      // After a replacement the text at this spot begins with src="http, so it does not match
      // again when the search resumes one character on.
      for (size_t at = html.find(from); at != std::string::npos; at = html.find(from, at + 1)) {
        if (html.compare(at + from.size(), 1, "/") == 0) continue;  // protocol-relative: another host
        html.replace(at, from.size(), to);
      }
      a[field] = html;
    }
    return Json{{"status", 1}, {"data", Json::array({a})}};
  };
  // Identifiers are compared as numbers, as the app does: "0567" is 567.
  auto digits = [](std::string s) {
    // Strips leading zeros instead of converting, so an identifier of any length cannot overflow.
    // When there are only zeros, find_first_not_of gives npos, and the min turns that into erasing
    // the whole string.
    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    return s;
  };
  if (articles_.is_array())
    for (auto& a : articles_)
      if (digits(text(a["id"])) == digits(id)) return withAddresses(a);
  // Every other article gets a short page of its own, titled after its news item when there is one.
  std::string title = "Article " + id;
  // The archive is searched second, so its title replaces one found in the news.
  for (const char* list : {"news", "archive"})
    if (news_[list].is_array())
      for (auto& item : news_[list])
        if (text(item["id"]) == id) title = item.value("title", title);
  return withAddresses({{"id", id},
                        {"title", title},
                        {"intro", "<h2>" + title + "</h2><p>This page of the association's site is article " + id +
                                      ". Its full text is kept on the association's server.</p>"},
                        {"full", "<p>More about " + title + ".</p>"}});
}

Json Content::documents(const std::string& type, const Params& p) {
  double access = number(p, "access", 0);
  double limit = number(p, "limit", 1e9);
  // "ins-area" needs access of exactly 1 and ignores the documents' levels. The other two lists
  // need a positive access and show documents up to that level: access 2 shows levels 1 and 2, and
  // a document without a level counts as 1.
  bool allowed = type == "ins-area" ? access == 1 : access > 0;
  Json data = Json::array();
  if (allowed && documents_[type].is_array())
    for (auto& d : documents_[type]) {
      if (d.value("level", 1.0) > access && type != "ins-area") continue;
      if (static_cast<double>(data.size()) >= limit) break;
      data.push_back(Json{{"title", d.value("title", "")}, {"url", d.value("url", "")}});
    }
  // An allowed request that finds nothing still has status 1; 0 means that access was refused.
  return Json{{"status", allowed ? 1 : 0}, {"data", data}};
}

// A company must pass each filter that was sent, and an empty parameter filters nothing. The
// matches are sorted by name before the limit applies, so a short list holds the first names of
// the alphabet.
Json Content::companyList(const Params& p) {
  std::string ctype = param(p, "ctype"), company = lower(param(p, "company")), region = param(p, "region");
  std::string services = param(p, "services"), courses = param(p, "courses");
  bool tp = ctype == "tp";
  static const char* memberServices[] = {"training", "sales", "service", "parts", "installation", "consultation"};
  static const char* tpServices[] = {"training_premises", "training_vehicle", "driver_cpc"};
  static const char* tpCourses[] = {"course_ll", "course_ss"};
  // wanted holds one character for each key, in the order of keys: "01" for a member asks for
  // sales and leaves the rest open. Characters beyond the last key are ignored.
  auto ticks = [](const Json& c, const std::string& wanted, const char* const* keys, size_t n) {
    for (size_t i = 0; i < wanted.size() && i < n; ++i)
      if (wanted[i] == '1' && !flagSet(c, keys[i])) return false;
    return true;
  };
  std::string postcode = param(p, "postcode");
  double radius = number(p, "radius", -1);
  // The distance counts only when both a postcode and a radius of zero or more are sent; a missing
  // radius becomes -1.
  bool nearby = !postcode.empty() && radius >= 0;
  std::vector<std::pair<std::string, const Json*>> found;
  if (companies_.is_array())
    for (auto& c : companies_) {
      if (c.value("ctype", "") != ctype) continue;
      if (!company.empty() && lower(c.value("business_name", "")).find(company) == std::string::npos) continue;
      if (!region.empty()) {
        // The added commas make the search match whole entries, so "S" is not found in "UK,SE".
        // "UK" is an entry like the others and does not stand for every region.
        std::string cov = "," + c.value("coverage", "") + ",";
        if (cov.find("," + region + ",") == std::string::npos) continue;
      }
      if (tp ? !ticks(c, services, tpServices, 3) : !ticks(c, services, memberServices, 6)) continue;
      if (tp && !ticks(c, courses, tpCourses, 2)) continue;
      if (nearby) {
        // A postcode outside the table drops the company. If it is the searched postcode that is
        // unknown, the list comes back empty.
        auto miles = postcodeMiles(postcode, c.value("postcode", ""));
        if (!miles || *miles > radius) continue;
      }
      // The lower-case name is kept as the sort key, so case does not affect the order. The
      // pointers stay good because companies_ does not change during the call.
      found.emplace_back(lower(c.value("business_name", "")), &c);
    }
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  double limit = number(p, "limit", 10000);
  Json data = Json::array();
  for (auto& [key, c] : found) {
    if (static_cast<double>(data.size()) >= limit) break;
    Json entry = Json::object();
    // List entries carry just these fields; the full record comes from companyDetails.
    for (const char* k : {"id", "business_name", "town", "tel"})
      if (c->contains(k)) entry[k] = (*c)[k];
    data.push_back(std::move(entry));
  }
  return Json{{"status", 1}, {"data", data}};
}

// Type and identifier must both match, the latter as text, so a numeric 100000 in the data answers
// to "100000". "ctype" is removed from the copy that is sent, not from the stored company.
Json Content::companyDetails(const Params& p) {
  std::string ctype = param(p, "ctype"), id = param(p, "id");
  if (companies_.is_array())
    for (auto& c : companies_)
      if (c.value("ctype", "") == ctype && text(c["id"]) == id) {
        Json record = c;
        record.erase("ctype");
        return Json{{"status", 1}, {"data", Json::array({record})}};
      }
  return error("No such company.");
}

// Joins the user's account to its training provider. The result points into courses_, so what
// courseSave and courseCancel do through it changes the stored data. There is no result when the
// account or its provider is missing.
std::optional<Content::Book> Content::book(const std::string& user) {
  const Json& accounts = courses_["accounts"];
  auto account = accounts.is_object() ? accounts.find(user) : accounts.end();
  if (!accounts.is_object() || account == accounts.end() || !account->is_object()) return std::nullopt;
  Book b;
  b.providerId = text(account->value("provider", Json()));
  b.clId = text(account->value("cl_id", Json("0")));
  b.instructor = text(account->value("ins_id", Json()));
  auto& providers = courses_["providers"];
  auto it = providers.is_object() ? providers.find(b.providerId) : providers.end();
  if (!providers.is_object() || it == providers.end() || !it->is_object()) return std::nullopt;
  b.provider = &*it;
  // Guarantees the callers a list they can loop over, insert into and erase from.
  if (!(*b.provider)["courses"].is_array()) (*b.provider)["courses"] = Json::array();
  return b;
}

// An account without an instructor sees all of its provider's courses; one with an instructor sees
// only that person's.
bool Content::Book::sees(const Json& course) const {
  if (!course.is_object()) return false;
  return instructor.empty() || text(course.value("ins_id", Json())) == instructor;
}

// Follows the same rule as sees(). courseList sends this list, and courseSave accepts only an
// instructor found in it.
Json Content::Book::instructors() const {
  Json list = Json::array();
  const Json& all = (*provider)["instructors"];
  if (all.is_array())
    for (auto& i : all)
      if (i.is_object() && (instructor.empty() || text(i.value("ins_id", Json())) == instructor)) list.push_back(i);
  return list;
}

// An empty result means the request is accepted. Reading courses is signed with the check
// constant; saving and cancelling pass saltKey, which switches to the first 12 characters of the
// user's salt. A record without a salt is still checked against the constant.
std::optional<Json> Content::identityError(const Params& p, bool saltKey) const {
  std::string name = param(p, "user");
  const Json* u = findUser(name);
  if (!u) return error("Please log in again.");
  const Json& record = (*u)["record"];
  std::string key = opt_.checkConstant;
  if (saltKey && record.contains("salt")) {
    std::string salt = text(record["salt"]);
    if (param(p, "salt") != salt) return error("Invalid request.");
    key = salt.substr(0, 12);
  }
  if (param(p, "chk") != app::md5Hex(name + key)) return error("Invalid request.");
  if (param(p, "token").empty()) return error("Please log in again.");
  return std::nullopt;
}

Json Content::courseList(const Params& p) {
  if (auto e = identityError(p, false)) return *e;
  auto b = book(param(p, "user"));
  if (!b) return error("No courses found for this account.");
  double limit = number(p, "limit", 5);
  std::string insid = param(p, "insid");
  Json list = Json::array();
  for (auto& c : (*b->provider)["courses"]) {
    if (static_cast<double>(list.size()) >= limit) break;
    // insid narrows the list further whenever it is sent, even empty, in which case only courses
    // without an instructor match.
    if (!b->sees(c) || (has(p, "insid") && text(c.value("ins_id", Json())) != insid)) continue;
    list.push_back(c);
  }
  Json clUser = {{"cl_id", b->clId}, {"comp_id", b->providerId}, {"comp_name", (*b->provider)["comp_name"]}};
  return Json{{"status", 1}, {"cl_user", clUser}, {"courses", list}, {"instructors", b->instructors()}};
}

// Adds a course, or changes an existing one when "id" is sent. The checks all come before the
// first write to the course list, so a refused request leaves the bookings as they were.
Json Content::courseSave(const Params& p) {
  if (auto e = identityError(p, true)) return *e;
  auto b = book(param(p, "user"));
  if (!b) return error("This account cannot book courses.");
  Json& courses = (*b->provider)["courses"];
  const Json& type = courses_["courseTypes"][param(p, "ct")];
  if (!type.is_object()) return error("Please choose a course.");
  std::string ins = param(p, "in");
  bool knownInstructor = false;
  for (auto& i : b->instructors()) knownInstructor = knownInstructor || text(i["ins_id"]) == ins;
  if (!knownInstructor) return error("Please choose an instructor.");
  std::string start = param(p, "d1"), end = param(p, "d2");
  if (!isDate(start)) return error("Please enter a start date.");
  // A course without an end date lasts one day.
  if (end.empty()) end = start;
  if (!isDate(end) || end < start) return error("The end date is before the start date.");

  Json* course = nullptr;
  std::string id = param(p, "id");
  // The presence of "id" decides, not its value: an unknown identifier is an error and never
  // creates a course.
  if (has(p, "id")) {
    for (auto& c : courses)
      if (text(c["id"]) == id && b->sees(c)) course = &c;
    if (!course) return error("Course not found.");
    if (text((*course)["allowedit"]) != "1") return error("This course can no longer be changed.");
  } else {
    Json fresh = {{"id", std::to_string(nextCourseId_++)}, {"tp_id", b->providerId}, {"completed", "0"},
                  {"allowedit", 1}};
    // New courses go to the front, so courseList shows the latest first. The pointer is taken
    // after the insert because inserting moves the elements.
    courses.insert(courses.begin(), fresh);
    course = &courses[0];
  }
  Json& c = *course;
  c["ct_id"] = param(p, "ct");
  c["course_name"] = type["course_name"];
  c["course_code"] = type["course_code"];
  c["ins_id"] = ins;
  c["start_date"] = start;
  c["end_date"] = end;
  static const std::pair<const char*, const char*> texts[] = {
      {"places", "pl"},          {"loc_company", "lc"},        {"loc_address1", "l1"},
      {"loc_address2", "l2"},    {"loc_town", "l3"},           {"loc_postcode", "l4"},
      {"equipment_type", "e1"},  {"equipment_category", "e2"}, {"equipment_attachment", "e3"},
      {"equipment_range", "e4"}, {"notes", "nt"}};
  // A parameter that was not sent clears its field, so a change has to send the complete course
  // again.
  for (auto& [field, key] : texts) c[field] = param(p, key);
  static const std::pair<const char*, const char*> times[] = {
      {"day1_start_time", "t1"}, {"day1_end_time", "t2"}, {"day2_start_time", "t3"}, {"day2_end_time", "t4"}};
  for (auto& [field, key] : times) c[field] = timeField(p, key);
  c["driver_cpc"] = param(p, "dc") == "1" ? "1" : "0";
  return Json{{"status", 1}, {"msg", "The course has been saved."}};
}

// Follows the same signing and visibility rules as courseSave. "completed" must be present and 0,
// as a number or text; a course without the field cannot be cancelled.
Json Content::courseCancel(const Params& p) {
  if (auto e = identityError(p, true)) return *e;
  auto b = book(param(p, "user"));
  if (!b) return error("Course not found.");
  auto& list = (*b->provider)["courses"];
  std::string id = param(p, "id");
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (text((*it)["id"]) != id || !b->sees(*it)) continue;
    if (text((*it)["completed"]) != "0") return error("Only a course that has not run can be cancelled.");
    // Erasing invalidates the iterator, so the method returns straight away instead of going on
    // with the loop.
    list.erase(it);
    return Json{{"status", 1}, {"msg", "The course has been cancelled."}};
  }
  return error("Course not found.");
}

// --- thumbnails --------------------------------------------------------------------

std::string thumbnailPng(const std::string& name, int width, int height) {
  // The checksum of the name picks the colour, so a name gets the same picture each time.
  unsigned long h = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  // Each channel takes seven bits of its own byte and adds 60, which keeps it between 60 and 187,
  // away from black and white.
  unsigned char r = 60 + (h & 0x7F), g = 60 + ((h >> 8) & 0x7F), b = 60 + ((h >> 16) & 0x7F);
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    // The middle third is drawn at half brightness: with a height of 90 these are rows 31 to 59.
    bool band = y > height / 3 && y < height * 2 / 3;
    for (int x = 0; x < width; ++x) {
      raw += static_cast<char>(band ? r / 2 : r);
      raw += static_cast<char>(band ? g / 2 : g);
      raw += static_cast<char>(band ? b / 2 : b);
    }
  }
  // compressBound gives room for the worst case; compress2 then replaces packedSize with the real
  // length, and the string is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  // PNG stores its numbers with the high byte first: 300 becomes the bytes 0, 0, 1, 44.
  auto be32 = [](std::string& s, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
  };
  // The length counts the data alone, while the checksum covers the tag and the data.
  auto chunk = [&](std::string& out, const char* tag, const std::string& data) {
    be32(out, data.size());
    std::string body = std::string(tag, 4) + data;
    out += body;
    be32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  be32(ihdr, static_cast<unsigned long>(width));
  be32(ihdr, static_cast<unsigned long>(height));
  // The explicit length is needed because the literal contains zero bytes, and a plain conversion
  // would stop at the first.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// --- packing -------------------------------------------------------------------------

namespace {

// Whether an Accept-Encoding value takes gzip (and not with q=0).
bool acceptsGzip(const std::string& accept) {
  std::istringstream in(accept);
  std::string item;
  while (std::getline(in, item, ',')) {
    auto semi = item.find(';');
    std::string name = item.substr(0, semi), params = semi == std::string::npos ? "" : item.substr(semi + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); }), name.end());
    params.erase(std::remove_if(params.begin(), params.end(), [](unsigned char c) { return std::isspace(c); }),
                 params.end());
    if (name != "gzip" && name != "*") continue;
    auto q = params.find("q=");
    // The first entry that names gzip or "*" decides: "deflate, gzip;q=0.5" is a yes, "gzip;q=0" a
    // no. Without a q the encoding is welcome.
    return q == std::string::npos || std::strtod(params.c_str() + q + 2, nullptr) > 0;
  }
  return false;
}

// The fastest gzip: a long list packs in milliseconds.
std::string gzipFast(const std::string& raw) {
  z_stream z{};
  // 15 is the largest window, and adding 16 makes zlib write a gzip wrapper instead of its own.
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound makes the buffer large enough for a single deflate call, so any result but
  // Z_STREAM_END is a failure. It returns an empty string, and sendJson then sends the body
  // unpacked.
  std::string out(deflateBound(&z, static_cast<uLong>(raw.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

// A JSON reply, packed with the fastest gzip where the client takes it. The
// library's own packing (for a bare "application/json") takes the strongest
// method the client offers, seconds for a long list; with a charset in the
// type it leaves the body as given.
void sendJson(const httplib::Request& req, httplib::Response& res, const std::string& body) {
  const char* type = "application/json; charset=utf-8";
  constexpr size_t kWorthPacking = 1024;
  if (body.size() >= kWorthPacking && acceptsGzip(req.get_header_value("Accept-Encoding"))) {
    std::string packed = gzipFast(body);
    if (!packed.empty()) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(packed, type);
      return;
    }
  }
  res.set_content(body, type);
}

}  // namespace

// --- server --------------------------------------------------------------------------

Server::Server(const Options& o) : http_(std::make_unique<httplib::Server>()), content_(o) {
  http_->Get("/app/call.php", [this](const httplib::Request& req, httplib::Response& res) {
    std::string host = req.get_header_value("Host");
    // Picture addresses use the host name the client itself called, so they work from where it is.
    // The port is filled in only when there is no Host header.
    std::string base = "http://" + (host.empty() ? "127.0.0.1:" + std::to_string(port_) : host);
    Json reply;
    {
      // The lock covers the counter and the reply, since requests may run on several threads.
      // Turning the reply into text and packing it happen outside, so a long list does not hold up
      // the others.
      std::lock_guard<std::mutex> lock(mutex_);
      ++served_[req.get_param_value("type")];
      reply = content_.reply(req.params, base);
    }
    // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
    sendJson(req, res, reply.dump(-1, ' ', false, Json::error_handler_t::replace));
  });
  // The picture is made from the part before ".png", and no lock is needed because it uses no
  // shared state.
  http_->Get(R"(/thumbs/([A-Za-z0-9_.-]+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(thumbnailPng(req.matches[1]), "image/png");
  });
}

// The thread must be joined before it is destroyed, or the program would be terminated.
Server::~Server() { stop(); }

// Returns the port in use, or -1 when binding fails; a second call while running changes nothing
// and returns the same port. Binding happens before the thread starts, so the caller learns of a
// failure at once.
int Server::start(int port) {
  if (thread_.joinable()) return port_;
  port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1") : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ < 0) return -1;
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // stop() is lost when it comes before the listen loop has started.
  while (!http_->is_running()) std::this_thread::yield();
  return port_;
}

// May be called repeatedly, or before start(): once joined, the thread is no longer joinable and
// the call does nothing.
void Server::stop() {
  if (!thread_.joinable()) return;
  http_->stop();
  thread_.join();
}

// Counts requests since the server was built, including those of unknown types. It takes the same
// lock as the handler, so it can be called while requests are running.
int Server::served(const std::string& type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = served_.find(type);
  return it == served_.end() ? 0 : it->second;
}

}  // namespace standin
