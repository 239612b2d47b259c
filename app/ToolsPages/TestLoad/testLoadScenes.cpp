// Test load calculator: the 110 % and 125 % test loads from the rated
// capacity (page 1), then the test weights still needed once the lifting
// accessories are taken off (page 2).
#include "ToolsPages/TestLoad/testLoadMath.hpp"
#include "ToolsPages/examLayout.hpp"
#include "ToolsPages/kit.hpp"
#include "sceneNames.hpp"

namespace app {

namespace {

using namespace exam;
using namespace testLoadMath;

const char* kPage1 = scene::kTestLoad1;
const char* kPage2 = scene::kTestLoad2;
const char* kTitle = "Test Load Calculator";
// testLoadB holds the 110 % load and testLoadC the 125 % load.
const std::vector<std::string> kKeys{"ratedCapacity", "testLoadB", "testLoadC"};

std::string kg(double v) { return plainNumber(v) + " kg"; }

// A text that no longer exists is passed over, so an edit handler may call this without checking
// first.
void setTexts(const std::weak_ptr<eng::Text>& a, const std::string& ta, const std::weak_ptr<eng::Text>& b,
              const std::string& tb) {
  if (auto t = a.lock()) t->setText(ta);
  if (auto t = b.lock()) t->setText(tb);
}

// Holds the row and note layout both pages share. Each helper works from a top edge and hands back
// where the next piece may start.
class TestLoadPage : public kit::ToolPage {
 protected:

  // A result row: label at the left, the value (font1 13) where the inputs stand.
  TextPtr resultRow(eng::Group* parent, const std::string& label, double& top) {
    // On a 272-point width the value starts at 272 - 15 - 70 - 20 = 167 and the label wraps at 167
    // - 15 - 8 = 144, which leaves 8 points between them.
    double valueLeft = m.totalWidth - kLeft - kFieldWidth - 20;
    auto row = labelRow(parent, label, {}, top, valueLeft - kLeft - 8);
    auto value = placeText(parent, "", valueLeft, row.centreY, kMiddleLeft, kInk, {G().font1, 13});
    // top is both input and output: it moves on to the next row, gap included.
    top = row.bottom + kRowGap;
    return value;
  }

  // Returns the bare bottom edge, without a gap; the caller adds what spacing it wants.
  double note(eng::Group* parent, const std::string& s, double top, const std::string& font, double size) {
    return bottomOf(*placeText(parent, s, kLeft, top, kTopLeft, kInk, {font, size, 230}));
  }
};

// Shows both loads while the capacity is typed and stores them on next, for page 2 to subtract
// from.
class TestLoad1 : public TestLoadPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(scene::kToolsInfo, kKeys); });
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    double y = kit::stepHeading(g, 1, "Enter values", kLeft, 10) + 10;
    auto row = labelRow(g, "Rated Capacity (kg)", {"at radius at which the test load is to be applied"}, y,
                        labelWrap(m.totalWidth));
    y = row.bottom + kRowGap;
    // The result rows start empty and are filled by an edit or from the store.
    auto t110 = resultRow(g, "110% Test Load", y);
    auto t125 = resultRow(g, "125% Test Load", y);
    y = note(g,
             "Note: remember to account for the weight of any lifting accessories when making up the test load "
             "(see next step).",
             y, G().font1, 10);

    // Weak references, so that the field's handler does not keep the two texts alive.
    std::weak_ptr<eng::Text> w110 = t110, w125 = t125;
    auto field = kit::newDecimalField(g, inputCentreX(m.totalWidth), row.centreY, [w110, w125](eng::TextField& f) {
      // An emptied field clears both results, whereas text that is not a number falls through and
      // leaves the last results standing.
      if (f.text().empty()) return setTexts(w110, "", w125, "");
      if (auto c = kit::readField(f)) setTexts(w110, kg(testLoad110(*c)), w125, kg(testLoad125(*c)));
    });

    auto& store = eng::rt().scenes();
    kit::restoreStored({{field, "ratedCapacity"}});
    // The results come from the stored loads, and only when both are there, so the two rows are
    // never filled singly here.
    if (store.hasVariable("testLoadB") && store.hasVariable("testLoadC")) {
      t110->setText(kit::storedText(store.getVariable("testLoadB")) + " kg");
      t125->setText(kit::storedText(store.getVariable("testLoadC")) + " kg");
    }

    addNextButton(g, centreX(), buttonBelow(y), [field] {
      kit::NextOptions opt;
      // v has a single element, as the capacity is the only field passed to nextStep. Both loads
      // are computed from it by the same functions as the live display.
      opt.alsoStore = [](const std::vector<double>& v) {
        eng::rt().scenes().setVariable("testLoadB", testLoad110(v[0]));
        eng::rt().scenes().setVariable("testLoadC", testLoad125(v[0]));
      };
      kit::nextStep({{field, "ratedCapacity"}}, kPage2, opt);
    });
  }
};

// Takes the accessories off the loads stored by page 1. The two weights typed here are not stored
// by this page, and the results stay empty until both fields can be read.
class TestLoad2 : public TestLoadPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage1); });
    auto* g = &makeScrollingContent(kit::Scrolling::Free)->content();

    double y = kit::stepHeading(g, 2, "Enter values", kLeft, 10) + 10;
    auto rowA = labelRow(g, "Weight of chains/slings (kg)", {}, y, labelWrap(m.totalWidth));
    y = rowA.bottom + kRowGap;
    auto rowS = labelRow(g, "Weight of shackles/lifting eyes (kg)", {}, y, labelWrap(m.totalWidth));
    y = rowS.bottom + kRowGap;
    auto w110 = resultRow(g, "110% Test weight required", y);
    auto w125 = resultRow(g, "125% Test weight required", y);
    y = note(g, "The test load is the sum of all lifting accessories plus the test weight.", y, G().font1, 7) + 4;
    y = note(g,
             "Test weights and/or weighing equipment used must be accurate to within +/- 1% and calibrated "
             "within the last 12 months.",
             y, G().boldedFont, 7);

    // The handler needs the list before the fields exist, so the empty list is shared with it now
    // and filled below. Its entries are weak: otherwise field, handler and list would keep each
    // other alive.
    auto fields = newFieldList();
    std::weak_ptr<eng::Text> r110 = w110, r125 = w125;
    auto onEdit = [fields, r110, r125](eng::TextField&) {
      auto numbers = kit::readFields(*fields);
      auto& store = eng::rt().scenes();
      // Without both weights and both stored loads the rows keep what they show, so a
      // half-finished entry gives no partial result.
      if (!numbers || !store.hasVariable("testLoadB") || !store.hasVariable("testLoadC")) return;
      // Index 0 is the chains and slings, index 1 the shackles and eyes, as pushed below.
      double a = (*numbers)[0], s = (*numbers)[1];
      setTexts(r110, kg(testWeight(kit::storedNumber("testLoadB"), a, s)), r125,
               kg(testWeight(kit::storedNumber("testLoadC"), a, s)));
    };
    double fx = inputCentreX(m.totalWidth);
    // The order of these two calls fixes the indexes the handler uses.
    fields->push_back(kit::newDecimalField(g, fx, rowA.centreY, onEdit));
    fields->push_back(kit::newDecimalField(g, fx, rowS.centreY, onEdit));

    addRestartButton(g, {.form = kit::RestartForm::FirstPageWithoutKeys,
                         .x = centreX(),
                         .y = buttonBelow(y),
                         .firstPage = kPage1,
                         .keys = kKeys});
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kTestLoad1, TestLoad1);
ENG_REGISTER_SCENE(scene::kTestLoad2, TestLoad2);

}  // namespace app
