// The directories' data rules: overview text, regions, flags, list rows,
// details rows, the system addresses and the search queries as sent.
#include <gtest/gtest.h>

#include "app_fixture.hpp"
#include "directories/companyDirectory.hpp"
#include "shell/webService.hpp"

using testing_app::Booted;
using Json = nlohmann::json;
namespace dir = app::directory;
using Kind = dir::DetailRow::Kind;

// Each row fixes one rule. "&lt;br  >" with two blanks is removed like an unknown tag, so "e&lt;br
// >f" gives "ef", while the forms with no blank or one give a line break. The doubly encoded
// "&amp;#160;" must end as one blank, so decoding the ampersand alone is not enough. Line breaks
// at both ends are cut, but blanks there stay.
TEST(CompanyDirectory, HtmlToText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<p>Hello</p><p>World</p>", "Hello\nWorld"},
      {"A&amp;B", "A&B"},
      {"&amp;#160;", " "},
      {"x\r\n\r\ny", "x\ny"},
      {"<BR>", ""},  // a tag, not a line break: matching is case-sensitive
      {"a < b", "a < b"},
      {"a<br>b<br/>c<br />d<br >e<br  >f", "a\nb\nc\nd\nef"},
      {"&#151;&#146;&#147;&#148;&#150;", "-'\"\"-"},
      {"<<b>x", "<x"},  // the outer "<" is never closed and stays
      {"<a <b>>x</a>", "x"},
      {"\n\nlead and trail\n\n", "lead and trail"},
      {"  spaces stay  ", "  spaces stay  "},
      {"&lt;&nbsp;", "&lt;&nbsp;"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(dir::htmlToText(c.in), c.out) << c.in;
  // Unclosed brackets by the thousand stay linear and kept.
  std::string many(200000, '<');
  // No ">" ever comes, so every bracket is plain text. A search to the end from each of them would
  // take about 200000 * 200000 / 2 = 20 billion steps, which would show here only as a very long
  // run, since no time limit is set.
  EXPECT_EQ(dir::htmlToText(many), many);
}

TEST(CompanyDirectory, RegionTableAndRadius) {
  EXPECT_EQ(dir::RegionTable::table().size(), 11u);
  EXPECT_EQ(dir::RegionTable::nameFor("SE"), "South East");
  // Codes match exactly: neither letter case nor a leading blank is forgiven. An unknown code
  // gives an empty name, whereas codeFor answers an unknown name with nullopt.
  EXPECT_EQ(dir::RegionTable::nameFor("se"), "");
  EXPECT_EQ(dir::RegionTable::nameFor(" SE"), "");
  EXPECT_EQ(dir::RegionTable::nameFor("IR"), "Ireland");
  // The second argument admits Ireland, just as it does in names(), where it makes the list 11
  // long instead of 10.
  EXPECT_EQ(dir::RegionTable::codeFor("Ireland", true), "IR");
  EXPECT_EQ(dir::RegionTable::codeFor("Ireland", false), std::nullopt);
  EXPECT_EQ(dir::RegionTable::codeFor("Atlantis", true), std::nullopt);
  auto member = dir::RegionTable::names(false), tp = dir::RegionTable::names(true);
  EXPECT_EQ(member.size(), 10u);
  EXPECT_EQ(tp.size(), 11u);
  // Ireland takes index 9, where the shorter list has International, so a position in one list
  // must not be used to look up the other.
  EXPECT_EQ(tp[9], "Ireland");
  EXPECT_EQ(member[9], "International");
  EXPECT_EQ(dir::radiusLabels().back(), (std::pair<std::string, int>{"100 Miles", 100}));
}

TEST(CompanyDirectory, FlagsAndTexts) {
  Json r = {{"n1", 1}, {"d1", 1.0}, {"t1", "1"}, {"sp", " 1 "}, {"t10", "1.0"}, {"t0", "0"}, {"n0", 0},
            {"yes", true}, {"two", 2}, {"txt", "one"}, {"tel", 1011550011}, {"obj", {{"a", 1}}}};
  // A number equal to 1 counts, and so does text that reads as 1, with blanks around it or written
  // "1.0".
  for (const char* k : {"n1", "d1", "t1", "sp", "t10"}) EXPECT_TRUE(dir::flagSet(r, k)) << k;
  // A JSON true does not count as a set flag, nor does any number other than 1. A missing key and
  // a nested object read as not set instead of failing.
  for (const char* k : {"t0", "n0", "yes", "two", "txt", "missing", "obj"}) EXPECT_FALSE(dir::flagSet(r, k)) << k;
  EXPECT_EQ(dir::fieldText(r, "tel"), "1011550011");
  EXPECT_EQ(dir::fieldText(r, "obj"), "");
  // A record that is not an object has no fields, so the lookup gives empty text and does not
  // throw.
  EXPECT_EQ(dir::fieldText(Json::array(), "x"), "");
}

TEST(CompanyDirectory, ListRowsAndLetterMatch) {
  Json data = Json::parse(R"([{"id":7,"business_name":"Zeta","town":"York","tel":"01"},
                              {"id":"x9","business_name":"alpha"}, 5, {"tel":"02","extra":1}])");
  auto rows = dir::companyRows(data);
  // This must be an ASSERT, because the lines below index up to rows[3].
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].title, "Zeta");
  // The id keeps its JSON type, number or string, as the server sent it.
  EXPECT_EQ(rows[0].id, Json(7));
  EXPECT_EQ(rows[1].id, Json("x9"));
  EXPECT_EQ(rows[1].town, "");
  // The bare 5 in the data still makes a row, blank and with a null id, so row positions keep
  // matching the data's positions.
  EXPECT_TRUE(rows[2].id.is_null());
  EXPECT_EQ(rows[3].tel, "02");
  EXPECT_TRUE(dir::companyRows(Json::object()).empty());

  // Letters compare without regard to case, on the very first byte: a leading blank is not
  // skipped, and the two-byte "\xC3\x89" does not match "E". The "#" label takes titles starting
  // with a digit or "#", but not a bracket or an empty title.
  struct Case {
    const char* title;
    const char* label;
    bool match;
  } cases[] = {{"alpha", "A", true}, {"Alpha", "B", false}, {"3D Lifts", "#", true}, {"#1 Cranes", "#", true},
               {" Space", "S", false}, {"(Brackets)", "#", false}, {"\xC3\x89lan", "E", false}, {"", "#", false}};
  for (auto& c : cases) EXPECT_EQ(dir::matchesLabel(c.title, c.label), c.match) << c.title << " " << c.label;
}

TEST(CompanyDirectory, DetailRows) {
  Json member = Json::parse(R"({"business_name":"Anglia","address1":"Unit 1","address2":"","town":"Norwich",
    "postcode":"NR6","contact":"Chris","tel":"0101 55","email":"a@b","website":"www.a",
    "coverage":"UK,SE,XX","training":1,"sales":"1","service":"0","parts":0,"consultation":true,
    "engineers":[{"id":3101,"name":"Peter","expiry_date":"2025-03-31"},{}],
    "description":"<p>One</p><p>Two</p>"})");
  auto rows = dir::memberDetailRows(member, true);
  std::vector<std::string> texts;
  for (auto& r : rows) texts.push_back(r.text);
  // The empty address2 leaves no blank line in the address. Index 9 is empty because the unknown
  // code XX keeps its row without a name. Index 18 is the examiners' title row, and index 20 comes
  // from the empty examiner object.
  std::vector<std::string> want = {"Anglia", "Unit 1\nNorwich, NR6", "Chris", "0101 55", "a@b", "www.a",
                                   "Coverage", "Nationwide", "South East", "", "Services", "Training", "Sales",
                                   "Service", "Parts", "Installation", "Consultation",
                                   "OSKRA Accredited Thorough Examiners", "", "Peter", "", "Company Overview",
                                   "One\nTwo"};
  EXPECT_EQ(texts, want);
  std::vector<bool> ticks;
  for (auto& r : rows)
    if (r.kind == Kind::Tick) ticks.push_back(r.ticked);
  // Ticks follow the flag rule: 1 and "1" tick. Consultation is a JSON true and Installation is
  // absent from the record, so both stay unticked.
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, false, false, false, false}));
  EXPECT_EQ(rows[19].examinerId, "3101");
  EXPECT_EQ(rows[19].expiry, "2025-03-31");
  EXPECT_TRUE(rows[6].bold);
  EXPECT_FALSE(rows[17].bold);

  // Other categories: no services; an empty examiner list keeps its titles; no address fields at all.
  Json bare = {{"coverage", "UK, SE"}, {"engineers", Json::array()}, {"description", ""}};
  rows = dir::memberDetailRows(bare, false);
  texts.clear();
  for (auto& r : rows) texts.push_back(r.text);
  // The six contact rows are made even when their fields are absent, and the address keeps its
  // separators. " SE" is looked up with its blank, finds no region and leaves an empty row. The
  // empty description adds no overview rows.
  want = {"", "\n, ", "", "", "", "", "Coverage", "Nationwide", "", "OSKRA Accredited Thorough Examiners", ""};
  EXPECT_EQ(texts, want);
  EXPECT_EQ(rows.back().kind, Kind::ExaminerTitles);
  // Six contact rows, the Coverage title and two regions make 9: an empty piece between commas is
  // skipped, unlike an unknown code. Without an "engineers" key the examiner titles are left out
  // too.
  EXPECT_EQ(dir::memberDetailRows({{"coverage", "UK,,SE"}}, false).size(), 9u);

  Json tp = {{"address1", "A"}, {"address2", "B"}, {"town", "T"}, {"postcode", "P"}, {"driver_cpc", 1},
             {"course_ss", "1"}, {"coverage", "IR"}};
  rows = dir::tpDetailRows(tp);
  texts.clear();
  ticks.clear();
  for (auto& r : rows) {
    texts.push_back(r.text);
    if (r.kind == Kind::Tick) ticks.push_back(r.ticked);
  }
  want = {"", "A\nB\nT, P", "", "", "", "", "Facilities", "Own Training Premises", "Own Training Vehicle",
          "Driver CPC", "Coverage", "Ireland", "Courses", "Lorry Loader", "Slinger / Signaller"};
  EXPECT_EQ(texts, want);
  // In row order: premises, vehicle, Driver CPC, Lorry Loader, Slinger / Signaller. Only
  // driver_cpc and course_ss are set in the record, hence the third and fifth ticks.
  EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, false, true}));
}

// The server's texts make one address of their kind, or none.
TEST(CompanyDirectory, SystemAddresses) {
  // Only digits survive, placed after a fixed "tel:+44" with their leading 0 kept. The 9 of
  // ";ext=9" therefore joins the number, giving 01239. Empty text still gives the bare prefix,
  // where the mail and web functions give nullopt.
  const std::pair<const char*, const char*> phones[] = {
      {"0101 1550\t011", "tel:+4401011550011"},
      {"", "tel:+44"},
      {"+(01234) 567-890", "tel:+4401234567890"},
      {"0123;ext=9,,#*", "tel:+4401239"},
      {"0123\n?body=x&cc=a@b", "tel:+440123"},
  };
  for (auto [text, url] : phones) EXPECT_EQ(dir::phoneUrl(text), url) << text;

  // Outer blanks are trimmed, then the whole text must be one plain address; otherwise there is no
  // URL at all, not a shortened one. Accepted characters that need it are percent-encoded byte by
  // byte, so "ü" becomes %C3%BC. The texts are std::string because one holds a zero byte: its
  // explicit length 5 keeps the "z" behind it, which a C string would lose.
  const std::pair<std::string, std::optional<std::string>> mails[] = {
      {"info@a.example", "mailto:info@a.example"},
      {"  Info.Desk+cranes@sub.a-b.example \t", "mailto:Info.Desk+cranes@sub.a-b.example"},
      {"o'neil_~!$*@a.example", "mailto:o'neil_~!$*@a.example"},
      {"a/b=c%d#e{|}^`@a.example", "mailto:a%2Fb%3Dc%25d%23e%7B%7C%7D%5E%60@a.example"},
      {"j\xC3\xBCrgen@m\xC3\xBCller.example", "mailto:j%C3%BCrgen@m%C3%BCller.example"},
      {"x@y?attach=/home/user/.ssh/id_rsa", std::nullopt},
      {"x@y&body=hello", std::nullopt},
      {"x@y?cc=z@w", std::nullopt},
      {"a?b@y", std::nullopt},
      {"a&b@y", std::nullopt},
      {"x@y,z@w", std::nullopt},
      {"x@y;z@w", std::nullopt},
      {"x@y z", std::nullopt},
      {"x y@z", std::nullopt},
      {"x@y\nBcc: z@w", std::nullopt},
      {std::string("x@y\0z", 5), std::nullopt},
      {"x@y\x7F", std::nullopt},
      {"x@y#frag", std::nullopt},
      {"\"x\"@y", std::nullopt},
      {"<x@y>", std::nullopt},
      {"x@[127.0.0.1]", std::nullopt},
      {"x@y:25", std::nullopt},
      {"x@y@z", std::nullopt},
      {"x@y/../z", std::nullopt},
      {".x@y", std::nullopt},
      {"x..y@z", std::nullopt},
      {"x@y.", std::nullopt},
      {"@y", std::nullopt},
      {"x@", std::nullopt},
      {"xy", std::nullopt},
      {"  ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, url] : mails) EXPECT_EQ(dir::mailUrl(text), url) << text;

  // Blanks at the ends are trimmed, but a blank or line break inside refuses the text. Unlike in a
  // mail address, "?" and "&" are allowed and pass through unencoded.
  const std::pair<const char*, std::optional<std::string>> webs[] = {
      {"www.a.example", "http://www.a.example"},
      {" www.a.example/x?y=1&z=2 ", "http://www.a.example/x?y=1&z=2"},
      {"https://a.example", "http://https://a.example"},
      {"a.example b.example", std::nullopt},
      {"a.example\r\nX: y", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, url] : webs) EXPECT_EQ(dir::webUrl(text), url) << text;
}

// The search records of the forms as the list request sends them.
TEST(CompanyDirectory, SearchQueriesAsSent) {
  Booted b;
  b.g().settings.serverBase = "https://srv.example";
  // Takes the newest request straight after the call, with no frame run in between, so the list
  // request must be recorded at once. Without a "?" find() gives npos, npos + 1 wraps to 0, and
  // the whole URL shows up in the failure.
  auto sent = [&](const webService::CompanyListQuery& q) {
    webService::retrieveCompanyList(q, nullptr);
    std::string url = b->http().sent().back().req.url;
    return url.substr(url.find('?') + 1);
  };
  Json empty = Json::object();
  // Training and service set the first and third of the six digits, giving services=101000. The
  // same record is reused below for "mma", where the parameter must vanish although the flags are
  // set.
  Json mmm = {{"company", ""}, {"region", ""}, {"training", true}, {"parts", false}, {"sales", false},
              {"install", false}, {"service", true}, {"consultation", false}, {"postcode", ""}, {"radius", ""}};
  // The form's keys differ from those of a server record: "drivercpc" here, "driver_cpc" in the
  // details. It sets the last of three digits, 001.
  Json tpOnlyCpc = {{"company", ""}, {"region", ""}, {"trainingPremises", false}, {"trainingVehicle", false},
                    {"lorryLoader", false}, {"slinger", false}, {"postcode", ""}, {"radius", ""},
                    {"drivercpc", true}};
  // The queries are compared as whole strings, so the order of parameters counts as well. Postcode
  // and radius are sent only together; the "25 Miles" label goes as 25, and the two blanks in
  // "CF24  5RE" shrink to one %20. A flag group with nothing set is left out, not sent as zeros.
  struct Case {
    const char* name;
    webService::CompanyListQuery q;
    std::string query;
  } cases[] = {
      {"training and service", dir::memberSearchQuery(mmm, "mmm"),
       "type=complist&ctype=mmm&services=101000&limit=10000"},
      {"driver cpc only", dir::tpSearchQuery(tpOnlyCpc), "type=complist&ctype=tp&services=001&limit=10000"},
      {"postcode without radius", dir::memberSearchQuery({{"postcode", "AB1 2CD"}, {"radius", ""}}, "mmm"),
       "type=complist&ctype=mmm&limit=10000"},
      {"radius without postcode", dir::tpSearchQuery({{"radius", "5 Miles"}}),
       "type=complist&ctype=tp&limit=10000"},
      {"empty member form", dir::memberSearchQuery(empty, "mop"), "type=complist&ctype=mop&limit=10000"},
      {"empty tp form", dir::tpSearchQuery(empty), "type=complist&ctype=tp&limit=10000"},
      {"other category never sends services", dir::memberSearchQuery(mmm, "mma"),
       "type=complist&ctype=mma&limit=10000"},
      {"region without a member code", dir::memberSearchQuery({{"region", "Ireland"}}, "mmm"),
       "type=complist&ctype=mmm&limit=10000"},
      {"region with a tp code", dir::tpSearchQuery({{"region", "Ireland"}}),
       "type=complist&ctype=tp&region=IR&limit=10000"},
      {"everything",
       dir::tpSearchQuery({{"company", "A&B"}, {"region", "Wales"}, {"trainingVehicle", true}, {"slinger", true},
                           {"lorryLoader", true}, {"postcode", "CF24  5RE"}, {"radius", "25 Miles"}}),
       "type=complist&ctype=tp&company=A%26B&region=WL&services=010&courses=11&postcode=CF24%205RE&radius=25"
       "&limit=10000"},
  };
  for (auto& c : cases) EXPECT_EQ(sent(c.q), c.query) << c.name;
}
