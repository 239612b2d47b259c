// Sink rate calculator, page 1: radius, capacity and the timber-handling answer.
#include "tools/ToolsPages/SinkRate/sinkRateScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/sceneNames.hpp"

namespace app::sinkRate {
namespace {

using namespace exam;

// Shows an answer the way the wheel would: left edge at the label's baseX.
void showAnswer(PickerLabel& label, const std::string& answer) {
  // The text is set first because the shift below depends on its new width. With baseX 100,
  // anchorX 0.5, width 20 and scale 1, x becomes 110 and the left edge stays at 100.
  label.setText(answer);
  double baseX = label.baseX.value_or(label.x);
  label.x = baseX + label.anchorX * label.width() * label.xScale;
}

// Collects two numbers and a yes/no answer and hands them to page 2 through the store. The label
// rows are laid out first, since each field takes its height on the page from the centre of its
// row. The capacity is only quoted in the result sentence; the radius and the timber answer
// determine the sink.
class SinkRate1 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(scene::kToolsInfo, kKeys); });
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();
    double wrap = labelWrap(m.totalWidth);
    double fx = inputCentreX(m.totalWidth);

    double y = kit::stepHeading(g, 1, "Enter values", kLeft, 10, {.stepShown = false, .boldInstruction = true}) + 10;
    auto rowR = labelRow(g, "Maximum Hydraulic Radius (m)", {}, y, wrap);
    y = rowR.bottom + kRowGap;
    auto rowC = labelRow(g, "Maximum Rated Capacity (kg)", {"at maximum hydraulic outreach"}, y, wrap);
    y = rowC.bottom + kRowGap;
    auto rowQ = labelRow(g, "Is the crane a timber handling crane?", {}, y, wrap);
    y = rowQ.bottom + kRowGap;
    y = bottomOf(*placeText(g,
                            "EN 12999 defines a timber handling crane as a: \u201cloader crane specifically designed, "
                            "manufactured and equipped with a grapple for loading/unloading of unprepared timber "
                            "(e.g. tree trunks, branches).\u201d",
                            kLeft, y, kTopLeft, kInk, {G().font1, 7, 230}));

    auto radius = kit::newDecimalField(g, fx, rowR.centreY);
    auto capacity = kit::newDecimalField(g, fx, rowC.centreY);
    auto timber = SelectorField::make(g, fx, rowQ.centreY);

    // Fields are refilled only when both numbers are stored. The timber answer is restored just
    // for a stored 1; otherwise the selector keeps its initial text.
    if (allStored({"hydraulicRadius", "ratedCapacity"})) {
      kit::restoreStored({{radius, "hydraulicRadius"}, {capacity, "ratedCapacity"}});
      if (kit::storedNumber("timberHandling") == 1) showAnswer(*timber->label, "Yes");
    }

    // Weak, so the button's handler does not keep the selector's label alive.
    std::weak_ptr<eng::Text> answer = timber->label;
    addNextButton(g, centreX(), buttonBelow(y), [radius, capacity, answer] {
      kit::NextOptions opt;
      opt.alsoStore = [answer](const std::vector<double>&) {
        auto label = answer.lock();
        // The answer is stored as 1 or 0 because page 2 tests for exactly 1. Anything but the text
        // "Yes", including no choice or a label that is gone, counts as 0. The word must stay the
        // same here, in the restore above and in the selector.
        eng::rt().scenes().setVariable("timberHandling", label && label->text() == "Yes" ? 1 : 0);
      };
      kit::nextStep({{radius, "hydraulicRadius"}, {capacity, "ratedCapacity"}}, kPage2, opt);
    });
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSinkRate1, SinkRate1);

}  // namespace app::sinkRate
