// The directory screens on the headless backend: requests, rows, the fit
// scale, the letter index, back rules, details rows and system addresses,
// the search forms with their saved searches, and late replies.
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.hpp"
#include "directories/companyList.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
using Json = nlohmann::json;
namespace scene = app::scene;

namespace {

eng::DeviceInfo tallDevice() {
  auto d = testing_app::simulatorDevice();
  d.pixelWidth = 1080;
  d.pixelHeight = 2340;
  return d;
}

struct Dir {
  Booted b;
  explicit Dir(eng::DeviceInfo dev = testing_app::simulatorDevice()) : b(dev) {
    b.g().settings.serverBase = "https://srv.example";
  }
  SceneManager& scenes() { return b->runtime().scenes(); }
  void go(const char* name) {
    app::gotoScene(name);
    b->frame();
  }
  std::string lastQuery() {
    std::string url = b->http().sent().back().req.url;
    return url.substr(url.find('?') + 1);
  }
  void answer(const Json& data) {
    b->http().respondLast(headless::ScriptedHttp::ok(Json{{"status", 1}, {"data", data}}.dump()));
    b->frame();
  }
  // The company list of the shown screen (its scroll view), or none.
  std::shared_ptr<ScrollView> list() {
    std::shared_ptr<ScrollView> found;
    b->walk([&](const ObjectPtr& o) {
      if (o->debugName == "companyList") found = std::static_pointer_cast<ScrollView>(o);
    });
    return found;
  }
  std::shared_ptr<RectObj> indexArea() {
    std::shared_ptr<RectObj> found;
    b->walk(
        [&](const ObjectPtr& o) {
          if (o->debugName == "alphabetIndex") found = std::static_pointer_cast<RectObj>(std::static_pointer_cast<Group>(o)->child(1));
        },
        false);
    return found;
  }
  std::vector<std::string> rowTitles() {
    std::vector<std::string> out;
    auto sv = list();
    if (!sv) return out;
    for (auto& t : objectsOfKind<Text>(sv->contentPtr(), Kind::Text)) out.push_back(t->text());
    return out;
  }
  std::string savedFile() {
    std::ifstream in(b->documentsDir() + "/savedData.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

Json rows() {
  return Json::parse(R"([{"id":7,"business_name":"Zeta Lifting","town":"York","tel":"0101 1"},
    {"id":"x8","business_name":"alpha cranes","town":"Leeds","tel":"0102"},
    {"id":9,"business_name":"3D Loaders"},{"id":10,"business_name":"Beta Hire","town":"Hull","tel":"03"}])");
}

}  // namespace

TEST(DirectoryScreens, MemberListRequestBandRowsAndCategories) {
  struct Case {
    Json category;
    std::string ctype, band;
    bool affiliates;
  } cases[] = {{nullptr, "mmm", "Manufacturers, Importers, Service Companies", false},
               {"mma", "mma", "Affiliates / Ancillary Equipment Companies", true},
               {"mop", "mop", "Operators\u2019 Forum (Fleet Owners)", true}};
  for (auto& c : cases) {
    Dir d;
    d.scenes().setVariable("MemberDirectory", c.category);
    d.go(scene::kMemberDirectoryList);
    EXPECT_EQ(d.lastQuery(), "type=complist&ctype=" + c.ctype + "&limit=10000");
    EXPECT_TRUE(d.b->findText(c.band)) << c.ctype;
    EXPECT_EQ(d.b.g().isLookingAffiliates, c.affiliates);
    EXPECT_FALSE(d.list()) << "no rows before the reply";
    d.answer(rows());
    EXPECT_EQ(d.rowTitles(), (std::vector<std::string>{"Zeta Lifting", "York 0101 1", "alpha cranes", "Leeds 0102",
                                                       "3D Loaders", " ", "Beta Hire", "Hull 03"}));
  }
  Dir d;
  d.go(scene::kTPDirectoryList);
  EXPECT_EQ(d.lastQuery(), "type=complist&ctype=tp&limit=10000");
  EXPECT_EQ(app::currentPageId(), "training");
}

TEST(DirectoryScreens, FitScaleAndRowPlaces) {
  EXPECT_DOUBLE_EQ(app::companyLineScale(272), 0.43);
  EXPECT_DOUBLE_EQ(app::companyLineScale(301), 0.5);
  EXPECT_DOUBLE_EQ(app::companyLineScale(1000), 0.5);
  EXPECT_LT(app::companyLineScale(300), 0.5);
  EXPECT_GT(app::companyLineScale(10), 0) << "a floor, never zero or below";

  Dir d;
  d.go(scene::kTPDirectoryList);
  d.answer(rows());
  auto sv = d.list();
  ASSERT_TRUE(sv);
  double scale = app::companyLineScale(d.b.g().totalWidth);
  auto title = d.b->findText("Beta Hire");
  ASSERT_TRUE(title);
  EXPECT_DOUBLE_EQ(title->xScale, scale);
  Bounds tb = title->contentBounds();
  EXPECT_NEAR(tb.xMin, sv->contentBounds().xMin + 10, 1e-9);
  // Row 4 spans 117..156 in the content: the title stands 6 above its centre.
  EXPECT_NEAR(tb.centerY() - sv->contentBounds().yMin, 136.5 - 6, 1e-9);
}

TEST(DirectoryScreens, LetterIndex) {
  Dir d;
  d.go(scene::kMemberDirectoryList);
  Json data = rows();
  for (int i = 0; i < 40; ++i) data.push_back({{"id", 100 + i}, {"business_name", "Middle " + std::to_string(i)}});
  d.answer(data);
  auto sv = d.list();
  auto area = d.indexArea();
  ASSERT_TRUE(sv && area);
  auto strip = d.b->findImage("IMG/TPDirectoryScene/alphabetList.png");
  ASSERT_TRUE(strip);
  Bounds sb = strip->contentBounds(), vb = sv->contentBounds();
  // The list area of a 480-point screen is 354 high: the strip shrinks to 349.
  if (vb.height() < 423) {
    EXPECT_NEAR(sb.height(), vb.height() - 5, 1e-9);
    EXPECT_NEAR(sb.width(), 10 * (vb.height() - 5) / 423, 1e-9);
  }
  EXPECT_NEAR(area->contentBounds().xMax, vb.xMax + 5, 1e-9);
  EXPECT_NEAR(sb.centerY(), vb.centerY(), 1e-9);

  double cell = sb.height() / 27, x = area->contentBounds().centerX();
  auto touchAt = [&](double y) {
    d.b->touch(TouchPhase::Began, x, y);
    d.b->touch(TouchPhase::Ended, x, y);
    d.b->frame();
    return sv->contentY();
  };
  EXPECT_EQ(touchAt(sb.yMin + cell * 1.5), -3 * 39) << "B: Beta Hire, row 4";
  EXPECT_EQ(touchAt(sb.yMin - 3), -39) << "above the first cell: A finds alpha cranes";
  EXPECT_EQ(touchAt(sb.yMax + 3), -2 * 39) << "below the last cell: # finds 3D Loaders";
  EXPECT_EQ(touchAt(sb.yMin + cell * 12.5), -4 * 39) << "M";
  EXPECT_EQ(touchAt(sb.yMin + cell * 16.5), -4 * 39) << "Q finds nothing: the list stays";
  EXPECT_EQ(touchAt(sb.yMin + cell * 25.5), 0) << "Z: Zeta Lifting, row 1";
  // A finger that slides down the strip jumps on every move; off the strip nothing more happens.
  d.b->touch(TouchPhase::Began, x, sb.yMin + cell * 1.5);
  EXPECT_EQ(sv->contentY(), -3 * 39);
  d.b->touch(TouchPhase::Moved, x, sb.yMin + cell * 12.5);
  EXPECT_EQ(sv->contentY(), -4 * 39);
  d.b->touch(TouchPhase::Moved, x + 100, sb.yMin + cell * 25.5);
  d.b->touch(TouchPhase::Moved, x, sb.yMin + cell * 25.5);
  EXPECT_EQ(sv->contentY(), -4 * 39);
  d.b->touch(TouchPhase::Ended, x, sb.yMin + cell * 25.5);
}

TEST(DirectoryScreens, InfoButtonsOpenDetailsWithTheIdAsSent) {
  Dir d;
  d.go(scene::kMemberDirectoryList);
  d.answer(rows());
  ASSERT_TRUE(d.b->tapImage("IMG/TPDirectoryScene/infoButton.png", 1));
  EXPECT_EQ(d.b.scene(), scene::kMemberDetails);
  EXPECT_EQ(d.scenes().getVariable("MemberDetails"), Json("x8"));
  EXPECT_EQ(d.lastQuery(), "type=compdetails&ctype=mmm&id=x8");

  // A slight sideways drag off the button opens the details at once; a vertical one scrolls.
  d.go(scene::kTPDirectoryList);
  d.answer(rows());
  auto info = d.b->findImage("IMG/TPDirectoryScene/infoButton.png", 0);
  Bounds ib = info->contentBounds();
  d.b->touch(TouchPhase::Began, ib.centerX(), ib.centerY());
  d.b->touch(TouchPhase::Moved, ib.centerX() + 12, ib.centerY() + 15);
  EXPECT_EQ(d.b.scene(), scene::kTPDirectoryList) << "handed to the list after 10 points down";
  d.b->touch(TouchPhase::Ended, ib.centerX() + 12, ib.centerY() + 15);
  d.b->frame();
  EXPECT_EQ(d.b.scene(), scene::kTPDirectoryList);
  d.b->touch(TouchPhase::Began, ib.centerX(), ib.centerY());
  d.b->touch(TouchPhase::Moved, ib.centerX() + 25, ib.centerY() + 2);
  d.b->frame();
  EXPECT_EQ(d.b.scene(), scene::kTPDetails);
  EXPECT_EQ(d.scenes().getVariable("TPDetails"), Json(7));
  EXPECT_EQ(app::currentPageId(), "training");
}

TEST(DirectoryScreens, BackRules) {
  Dir d;
  auto back = [&] {
    d.b->tapImage("IMG/ToolsScene/back.png");
    d.b->frame();
    return d.b.scene();
  };
  // From an article's link code: back returns there and marks "info".
  d.b.g().sceneToSave2 = scene::kNewsArticle;
  d.scenes().setVariable("MemberDirectory", "mop");
  d.go(scene::kMemberDirectoryList);
  EXPECT_EQ(back(), scene::kNewsArticle);
  EXPECT_EQ(app::currentPageId(), "info");
  // The menu clears it: from then on the list goes back to the menu, and the menu to the hub.
  d.go(scene::kMemberDirectory);
  d.b->advance(450);  // the news article page's loading cover fades out
  EXPECT_FALSE(d.b.g().sceneToSave2);
  d.b->tapText("Affiliates / Ancillary Equipment Companies");
  EXPECT_EQ(d.b.scene(), scene::kMemberDirectoryList);
  EXPECT_EQ(d.scenes().getVariable("MemberDirectory"), "mma");
  EXPECT_EQ(back(), scene::kMemberDirectory);
  EXPECT_EQ(back(), scene::kInfo);

  // Training providers: from an article back to it with no page marked; after a details page to training.
  d.go(scene::kNewsArticle);
  d.go(scene::kTPDirectoryList);
  d.b->advance(450);
  app::currentPageId() = "news";
  EXPECT_EQ(back(), scene::kNewsArticle);
  EXPECT_EQ(app::currentPageId(), "news");
  d.go(scene::kTPDetails);
  d.go(scene::kTPDirectoryList);
  d.b->advance(450);
  EXPECT_EQ(back(), scene::kTraining);

  // Results: back to their directory list; a details page opened from them comes back to them.
  d.go(scene::kMemberSearchList);
  d.answer(rows());
  d.b->tapImage("IMG/TPDirectoryScene/infoButton.png");
  EXPECT_EQ(d.scenes().getVariable("fromMemberSearch"), true);
  EXPECT_EQ(back(), scene::kMemberSearchList);
  EXPECT_EQ(d.scenes().getVariable("fromMemberSearch"), false);
  EXPECT_EQ(back(), scene::kMemberDirectoryList);
  d.go(scene::kMemberDetails);
  EXPECT_EQ(back(), scene::kMemberDirectoryList) << "opened from the list: back to the list";
}

TEST(DirectoryScreens, LeavingCancelsOnlyItsOwnRequestAndLateRepliesBuildNothing) {
  Dir d;
  auto& http = d.b->http();
  d.go(scene::kMemberDirectoryList);
  size_t member = http.sent().size() - 1;
  auto faq = webService::retrieveFAQs([](const Json&) {});  // another screen's request, sent later
  d.go(scene::kTPDirectoryList);
  EXPECT_TRUE(http.sent()[member].cancelled) << "the member list's own request";
  EXPECT_TRUE(faq.pending()) << "not the request sent after it";
  size_t tp = http.sent().size() - 1;
  d.go(scene::kMemberSearchList);
  EXPECT_TRUE(http.sent()[tp].cancelled);
  size_t results = http.sent().size() - 1;
  d.go(scene::kMemberDirectory);
  EXPECT_FALSE(http.sent()[results].cancelled) << "results let their request run";
  http.respond(http.sent()[results].id, headless::ScriptedHttp::ok(Json{{"data", rows()}}.dump()));
  d.b->frame();
  EXPECT_FALSE(d.list()) << "the late reply builds nothing";
  EXPECT_FALSE(d.b->findText("Zeta Lifting"));

  // A failed request: the results say so; the strip is there and moves nothing.
  // A reply without companies is no failure: nothing matched.
  d.go(scene::kTPSearchResult);
  http.respondLast(headless::ScriptedHttp::networkError());
  d.b->frame();
  EXPECT_TRUE(d.b->findText(webService::kUnexpectedError));
  EXPECT_FALSE(d.b->findText("No matching results"));
  EXPECT_TRUE(d.indexArea());
  d.go(scene::kTPSearchResult);
  http.respondLast(headless::ScriptedHttp::ok(R"({"status": 0})"));
  d.b->frame();
  EXPECT_TRUE(d.b->findText("No matching results"));
}


TEST(DirectoryScreens, DetailsPagesRowsFlagsAndSystemAddresses) {
  Dir d;
  d.b.g().isLookingAffiliates = false;
  d.scenes().setVariable("MemberDetails", 11);
  d.go(scene::kMemberDetails);
  EXPECT_EQ(d.lastQuery(), "type=compdetails&ctype=mmm&id=11");
  Json record = Json::parse(R"({"business_name":"Anglia","address1":"Unit 1","address2":"","town":"Norwich",
    "postcode":"NR6","contact":"Chris","tel":"0101 155","email":"a@b.example","website":"",
    "coverage":"UK,XX","training":1,"sales":"1","engineers":[],"description":"<p>One</p>"})");
  d.answer(Json::array({record, {{"business_name", "ignored"}}}));
  for (const char* t : {"Anglia", "Unit 1\nNorwich, NR6", "Nationwide", "Services", "ID", "Expiry Date", "One"})
    EXPECT_TRUE(d.b->findText(t)) << t;
  EXPECT_FALSE(d.b->findText("ignored"));
  EXPECT_EQ(d.b->findImages("IMG/TPDirectoryScene/trueIcon.png").size(), 2u);
  EXPECT_EQ(d.b->findImages("IMG/TPDirectoryScene/falseIcon.png").size(), 4u);

  auto& opened = d.b->system().openedUrls;
  d.b->tapText("0101 155");
  d.b->tapText("a@b.example");
  ASSERT_TRUE(d.b->findImage("IMG/TPDirectoryScene/worldIcon.png"));
  d.b->tapImage("IMG/TPDirectoryScene/worldIcon.png");
  EXPECT_EQ(opened, (std::vector<std::string>{"tel:+440101155", "mailto:a@b.example"})) << "an empty web text opens nothing";

  // Another category: no services; a reply without data builds nothing.
  d.b.g().isLookingAffiliates = true;
  d.go(scene::kMemberDetails);
  d.answer(Json::array({record}));
  EXPECT_FALSE(d.b->findText("Services"));
  d.go(scene::kTPDetails);
  EXPECT_EQ(d.lastQuery(), "type=compdetails&ctype=tp&id=0");
  d.answer(Json::array());
  EXPECT_FALSE(d.b->findImage("IMG/TPDirectoryScene/homeIcon.png"));
  d.b->tapImage("IMG/TPDirectoryScene/searchButton.png");
  EXPECT_EQ(d.b.scene(), scene::kSearchTP);
}

namespace {

// A tall screen, so that the whole form fits between the header and the bar.
struct Form {
  Dir d;
  explicit Form(eng::DeviceInfo dev = tallDevice()) : d(dev) {}
  // The form's fields in tree order, also those clipped out of sight.
  std::shared_ptr<TextField> field(int i) {
    std::vector<std::shared_ptr<TextField>> all;
    d.b->walk(
        [&](const ObjectPtr& o) {
          if (o->kind() == Kind::TextField) all.push_back(std::static_pointer_cast<TextField>(o));
        },
        false);
    return all.at(static_cast<size_t>(i));
  }
  void tick(const std::string& label) {
    auto t = d.b->findText(label);
    ASSERT_TRUE(t) << label;
    Bounds tb = t->contentBounds();
    d.b->tap(tb.xMin - 19, tb.centerY());  // the box stands left of its label
  }
  // The buttons stand at the foot of the form: scroll there first.
  void press(const std::string& button) {
    auto* sv = static_cast<ScrollView*>(field(0)->parent()->parent());
    sv->setContentY(sv->minContentY());
    d.b->frame();
    d.b->tapText(button);
  }
  void search() { press("Search"); }
  // The box of a drop-down: the white rectangle on the label's row.
  void openPicker(int nth) {
    auto arrows = d.b->findImages("IMG/TPDirectoryScene/dropdownArrow.png");
    ASSERT_GT(arrows.size(), static_cast<size_t>(nth));
    Bounds ab = arrows[static_cast<size_t>(nth)]->contentBounds();
    d.b->tap(ab.xMin - 30, ab.centerY());
  }
};

}  // namespace

TEST(DirectoryScreens, MemberSearchFormStoresRestoresAndResets) {
  Form f;
  auto& d = f.d;
  d.go(scene::kSearchMember);
  for (const char* button : {"Search", "Reset"}) EXPECT_EQ(d.b->findText(button)->font, d.b.g().buttonsFont) << button;
  d.b->type(f.field(0), "Crane");
  d.b->type(f.field(1), "AB1 2CD");
  f.tick("Training");
  f.tick("Service");
  std::string fileBefore = d.savedFile();
  f.search();
  EXPECT_EQ(d.b.scene(), scene::kMemberSearchList);
  Json want = {{"company", "Crane"}, {"region", ""},     {"training", true},      {"parts", false},
               {"sales", false},     {"install", false}, {"service", true},       {"consultation", false},
               {"postcode", "AB1 2CD"}, {"radius", ""}};
  EXPECT_EQ(d.scenes().getVariable("searchMemberData"), want);
  EXPECT_EQ(pindleLib::getSaveValue("MBSearchData"), want);
  EXPECT_EQ(d.lastQuery(), "type=complist&ctype=mmm&company=Crane&services=101000&limit=10000")
      << "a postcode without a radius is not sent";
  EXPECT_EQ(d.savedFile(), fileBefore) << "no write without the flag";
  pindleLib::setSaveValue("other", 1, true);
  EXPECT_NE(d.savedFile().find("MBSearchData"), std::string::npos) << "the next flagged write carries it";

  // The next visit restores it; back removes it and the visit after that is empty.
  d.go(scene::kSearchMember);
  EXPECT_EQ(f.field(0)->text(), "Crane");
  EXPECT_TRUE(d.b->findImage("IMG/OSKRAQuizScene/answerTick.png"));
  d.b->tapImage("IMG/ToolsScene/back.png");
  d.b->frame();
  EXPECT_EQ(d.b.scene(), scene::kMemberDirectoryList);
  EXPECT_TRUE(pindleLib::getSaveValue("MBSearchData").is_null());
  d.go(scene::kSearchMember);
  EXPECT_EQ(f.field(0)->text(), "");

  // Another category: four fields only; Reset removes the saved search.
  d.scenes().setVariable("MemberDirectory", "mop");
  d.go(scene::kSearchMember);
  EXPECT_FALSE(d.b->findText("Services:"));
  d.b->type(f.field(0), "Timber");
  f.search();
  EXPECT_EQ(d.scenes().getVariable("searchMemberData"),
            (Json{{"company", "Timber"}, {"region", ""}, {"postcode", ""}, {"radius", ""}}));
  EXPECT_EQ(d.lastQuery(), "type=complist&ctype=mop&company=Timber&limit=10000");
  d.go(scene::kSearchMember);
  f.press("Reset");
  EXPECT_TRUE(pindleLib::getSaveValue("MBSearchData").is_null());
  EXPECT_EQ(f.field(0)->text(), "");
}

TEST(DirectoryScreens, TrainingProviderFormNamesAndPickers) {
  Form f;
  auto& d = f.d;
  d.go(scene::kSearchTP);
  f.tick("Driver CPC");
  f.search();
  Json passed = d.scenes().getVariable("searchTPData"), saved = pindleLib::getSaveValue("TPSearchData");
  EXPECT_EQ(passed["drivercpc"], true);
  EXPECT_EQ(passed["trainingPremises"], false);
  EXPECT_TRUE(passed.contains("lorryLoader") && !passed.contains("ll"));
  EXPECT_TRUE(saved.contains("premises") && saved.contains("vehicle") && saved.contains("ll"));
  EXPECT_FALSE(saved.contains("trainingPremises"));
  EXPECT_EQ(d.lastQuery(), "type=complist&ctype=tp&services=001&limit=10000");

  // Back keeps the last search; values typed after it are lost.
  d.go(scene::kSearchTP);
  d.b->type(f.field(0), "typed, not searched");
  d.b->tapImage("IMG/ToolsScene/back.png");
  d.b->frame();
  EXPECT_EQ(d.b.scene(), scene::kTPDirectoryList);
  d.go(scene::kSearchTP);
  EXPECT_EQ(f.field(0)->text(), "");
  EXPECT_TRUE(d.b->findImage("IMG/OSKRAQuizScene/answerTick.png")) << "Driver CPC restored";

  // The region picker opens on its empty row and hides the postcode field until it closes.
  auto postcode = f.field(1);
  f.openPicker(0);
  ASSERT_TRUE(app::openedWheel());
  EXPECT_EQ(app::openedWheel()->values()[0].index, 1);
  app::openedWheel()->selectRow(11);
  d.b->frame();
  EXPECT_FALSE(postcode->isVisible);
  EXPECT_TRUE(d.b->findText("Ireland"));
  d.b->tap(d.b.g().totalWidth / 2, 100);  // outside the wheel: closes it
  d.b->frame();
  EXPECT_TRUE(postcode->isVisible);
  f.openPicker(0);
  d.b->frame();
  EXPECT_FALSE(d.b->findText("Ireland")) << "opening empties the box until the wheel turns";
  d.b->tap(d.b.g().totalWidth / 2, 100);
  d.b->frame();

  // Reset stores an emptied record.
  f.press("Reset");
  EXPECT_EQ(pindleLib::getSaveValue("TPSearchData"),
            (Json{{"company", ""}, {"region", ""}, {"postcode", ""}, {"radius", ""}, {"premises", false},
                  {"vehicle", false}, {"ll", false}, {"slinger", false}, {"drivercpc", false}}));
  EXPECT_FALSE(d.b->findImage("IMG/OSKRAQuizScene/answerTick.png"));
}

TEST(DirectoryScreens, RegionPickerLeavesThePostcodeInOtherCategoriesAndFieldsClipToTheBand) {
  Form f(testing_app::simulatorDevice());
  auto& d = f.d;
  d.scenes().setVariable("MemberDirectory", "mma");
  d.go(scene::kSearchMember);
  auto postcode = f.field(1);
  f.openPicker(0);
  d.b->frame();
  EXPECT_TRUE(postcode->isVisible);
  d.b->tap(d.b.g().totalWidth / 2, 100);

  // Scrolled so that the company field lies partly under the header: hidden, then shown again.
  auto* sv = static_cast<ScrollView*>(f.field(0)->parent()->parent());
  auto company = f.field(0);
  sv->setContentY(-12);
  d.b->frame();
  EXPECT_FALSE(company->isVisible);
  sv->setContentY(0);
  d.b->frame();
  EXPECT_TRUE(company->isVisible);
}

TEST(DirectoryScreens, TickDragScrollsAndPickerClosesWhenTheCompanyFieldTakesTheKeyboard) {
  Form f(testing_app::simulatorDevice());
  auto& d = f.d;
  d.go(scene::kSearchMember);
  auto* sv = static_cast<ScrollView*>(f.field(0)->parent()->parent());
  auto label = d.b->findText("Sales");
  Bounds lb = label->contentBounds();
  d.b->drag(lb.xMin - 19, lb.centerY(), lb.xMin - 19, lb.centerY() - 60);
  EXPECT_LT(sv->contentY(), 0) << "the drag scrolled the form";
  EXPECT_FALSE(d.b->findImage("IMG/OSKRAQuizScene/answerTick.png")) << "and kept the tick";

  d.b->advance(3000);  // the fling settles
  sv->setContentY(0);
  d.b->frame();
  auto postcode = f.field(1);
  f.openPicker(0);
  d.b->frame();
  EXPECT_FALSE(postcode->isVisible) << "first category: hidden while the region picker is open";
  d.b->type(f.field(0), "A");
  d.b->frame();
  EXPECT_FALSE(app::openedWheel() && !app::openedWheel()->removed()) << "the company field closed the picker";
  EXPECT_EQ(sv->contentY(), 0) << "and scrolled the form to its top";
  EXPECT_TRUE(postcode->isVisible) << "shown again inside the band";
}

TEST(DirectoryScreens, ClippingHidesADropDownWithItsTextAndArrow) {
  Form f(testing_app::simulatorDevice());
  auto& d = f.d;
  pindleLib::setSaveValue("MBSearchData", Json{{"region", "South East"}, {"radius", "10 miles"}});
  d.go(scene::kSearchMember);
  auto region = d.b->findText("South East"), radius = d.b->findText("10 miles");
  ASSERT_TRUE(region && radius);
  auto arrows = d.b->findImages("IMG/TPDirectoryScene/dropdownArrow.png");
  ASSERT_EQ(arrows.size(), 2u);
  // The white box under each arrow.
  std::vector<ObjectPtr> boxes;
  for (auto& a : arrows)
    d.b->walk(
        [&](const ObjectPtr& o) {
          Bounds ob = o->contentBounds(), ab = a->contentBounds();
          if (o->kind() == Kind::Rect && ob.xMin < ab.xMin && ob.xMax > ab.xMax && std::abs(ob.centerY() - ab.centerY()) < 1)
            boxes.push_back(o);
        },
        false);
  ASSERT_EQ(boxes.size(), 2u);
  // Scrolled a step at a time, the region box goes under the header; its text
  // and arrow go with it, and so do the radius box's wherever it stands.
  auto* sv = static_cast<ScrollView*>(f.field(0)->parent()->parent());
  int hiddenRegion = 0;
  for (double y = 0; y >= sv->minContentY(); y -= 4) {
    sv->setContentY(y);
    d.b->frame();
    for (int i = 0; i < 2; ++i) {
      bool shown = boxes[i]->isVisible;
      EXPECT_EQ(arrows[i]->isVisible, shown) << i << " at " << y;
      EXPECT_EQ((i == 0 ? region : radius)->isVisible, shown) << i << " at " << y;
    }
    hiddenRegion += !boxes[0]->isVisible;
  }
  EXPECT_GT(hiddenRegion, 0) << "the region box went under the header";
}

// On the narrowest screen a long e-mail or web address, one word with no
// break, stays inside its row; so does a long address that wraps.
TEST(DirectoryScreens, LongAddressesStayOnTheScreen) {
  auto narrow = testing_app::simulatorDevice();
  narrow.pixelWidth = 320;
  narrow.pixelHeight = 480;
  Dir d(narrow);
  d.scenes().setVariable("MemberDetails", 23);
  d.go(scene::kMemberDetails);
  const std::string email = "bookings.and.enquiries@yorkshiredalesloadercranehire.example",
                    web = "www.yorkshiredalesloadercranehire.example/services/lorry-loaders",
                    contact = "Harriet Oldroyd of the Yorkshire Dales Loader and Crane Hire bookings office";
  d.answer(Json::array({{{"business_name", "Yorkshire Dales"}, {"contact", contact}, {"email", email}, {"website", web}}}));
  const double right = d.b.g().leftSide + d.b.g().totalWidth;
  for (const std::string& t : {email, web, contact}) {
    auto text = d.b->findText(t);
    ASSERT_TRUE(text) << t;
    // The ink, not the wrap box: a word too long to break runs past the box.
    double ink = d.b->runtime().services().text->measure(t, text->font, text->fontSize, text->wrapWidth).width;
    EXPECT_LE(text->contentBounds().xMin + ink * text->xScale, right) << t;
    EXPECT_GT(text->contentBounds().height(), 5) << t << ": still readable";
  }
}
