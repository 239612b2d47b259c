// Stability test load calculator: one page, worked out while the user types;
// it keeps nothing.
#include "tools/ToolsPages/StabilityTest/stabilityTestMath.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app {

namespace {

using namespace exam;

// Works out the stability test load from two typed weights on each edit and shows it in one line
// of text. The edit handler reads both fields through a shared list, and Restart clears the same
// list in place without leaving the page. This text serves as the starting result, as the result
// while either field does not read as a number, and as the result after a reset.
const char* kZero = "Stability Test Load = 0 kg";

class StabilityTest1 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Stability Test Load Calculator", [] { kit::goBack(scene::kToolsInfo); }, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();
    double wrap = labelWrap(m.totalWidth);

    double y = kit::stepHeading(g, 1, "Enter values", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 10;
    auto rowP = labelRow(g, "Rated Capacity (kg)", {"at maximum hydraulic radius"}, y, wrap);
    y = rowP.bottom + kRowGap;
    auto rowG = labelRow(g, "Boom Tip Weight (kg)",
                         {"mass of the boom system referred to at the point of load attachment.",
                          "Obtain figure from the manufacturer"},
                         y, wrap);
    auto result = placeText(g, kZero, centreX(), bottomOf(*rowG.label) + 60, kTopCentre, kInk,
                            {G().font1, 13, 0, eng::Align::Center});

    // The handler needs the fields and the fields need the handler, so the list is made empty,
    // captured, and filled once the fields exist. Its weak entries keep the fields from owning
    // themselves through their own handlers.
    auto fields = newFieldList();
    auto onEdit = eng::guard(result, [fields](eng::Text& r, eng::TextField&) {
      auto v = kit::readFields(*fields);
      // With 1000 and 300 typed, 1.25 P gives 1250 and 1.2 P + 0.2 G gives 1260, so 1260 is shown;
      // with 200 as the second weight the first figure wins, 1250 against 1240.
      r.setText(v ? "Stability Test Load = " +
                         plainNumber(stabilityTestMath::stabilityTestLoad((*v)[0], (*v)[1])) + " kg"
                   : kZero);
    });
    double fx = inputCentreX(m.totalWidth);
    // The order of these two calls matters: the handler takes entry 0 as the rated capacity and
    // entry 1 as the boom tip weight.
    fields->push_back(kit::newDecimalField(g, fx, rowP.centreY, onEdit));
    fields->push_back(kit::newDecimalField(g, fx, rowG.centreY, onEdit));

    std::weak_ptr<eng::Text> wr = result;
    auto reset = [fields, wr] {
      for (auto& w : *fields)
        if (auto f = w.lock()) f->setText("");
      // Setting the field texts raises no edit, so the result has to be put back by hand.
      if (auto r = wr.lock()) r->setText(kZero);
    };
    addRestartButton(g, {.form = kit::RestartForm::InPlace,
                         .x = centreX(),
                         .y = bottomOf(*result) + 40 + 29 / 2.0,
                         .resetInPlace = reset});
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kStabilityTest, StabilityTest1);

}  // namespace app
