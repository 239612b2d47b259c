// Pad size calculator, page 3: spans, column offset and distance of the auxiliary stabilisers.
#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::padSize {
namespace {

// The input is stored in two forms: the field texts under padcalc3f1 to padcalc3f4, and four
// numbers in one array under kForces, where the offset has passed through cappedOffset. The result
// pages use both.
class PadSizeCalc3 : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame(kTitle, [] { kit::goBack(kPage2); });
    auto g = makeFixedContent();
    const double fx = lift::fieldX(m.totalWidth);
    const auto& G = app::G();

    placeText(g.get(), "Establishing Forces\nThrough Stabilisers", centreX(), 26, kCentre, kInk,
              {G.font1, 16, 200, eng::Align::Center});
    static const char* const labels[] = {"Span of Crane\nStabilisers (m)", "Span of Auxiliary\nStabilisers (m)",
                                         "Offset of Loader\nCrane Column (m)",
                                         "Distance Aux. Stabs.\nfrom Crane Column (m)"};
    std::vector<kit::StepValue> values;
    std::vector<kit::FieldPtr> fields;
    // The handlers are made inside the loop, before both fields exist, so they share these
    // holders, which are filled after it. Weak pointers keep a field from owning itself through
    // its own handler.
    auto span = std::make_shared<std::weak_ptr<eng::TextField>>();
    auto offset = std::make_shared<std::weak_ptr<eng::TextField>>();
    // The offset stays below half the span while the user types.
    auto clamp = [span, offset](bool onNext) {
      // While either field is missing there is nothing to compare, so the clamp does nothing.
      auto s = span->lock();
      auto e = offset->lock();
      if (!s || !e) return;
      // The offset is rewritten only when the helper returns a text; with no value, what the user
      // typed stays as it is.
      if (auto t = onNext ? clampOffsetOnNext(s->text(), e->text()) : clampOffset(s->text(), e->text()))
        e->setText(*t);
    };
    for (int i = 0; i < 4; ++i) {
      // Rows stand at 72, 122, 172 and 222, spaced wider than on page 2 to fit the small note
      // under two of the labels.
      double y = 72 + 50.0 * i;
      auto label = placeText(g.get(), labels[i], lift::kLabelX, y, kMiddleLeft, kInk, {G.font1, 13});
      // These are the two auxiliary rows. The note hangs from the measured bottom of its label, so
      // it follows the label's height.
      if (i == 1 || i == 3) {
        auto note = placeText(g.get(), "Enter zero if N.A.", lift::kLabelX, 0, kMiddleLeft, kInk, {G.italicFont, 6});
        setTop(*note, bottomOf(*label) + 1);
      }
      std::function<void(eng::TextField&)> onEdit;
      // A smaller span can make an offset already entered too large, so editing the span checks
      // the offset again. It waits until the span reads as a number and the offset is not empty,
      // which leaves the offset alone while the span is blank or half typed.
      if (i == 0)
        onEdit = [clamp, offset](eng::TextField& f) {
          auto e = offset->lock();
          if (readNumber(f.text()) && e && !e->text().empty()) clamp(false);
        };
      if (i == 2) onEdit = [clamp](eng::TextField&) { clamp(false); };
      auto f = kit::newDecimalField(g.get(), fx, y, onEdit);
      fields.push_back(f);
      values.push_back({f, "padcalc3f" + std::to_string(i + 1), kit::Keep::Text});
    }
    *span = fields[0];
    *offset = fields[2];
    kit::restoreFromNext(values, kPage4);

    kit::NextOptions next;
    next.message = kit::kAllValidNumbers;
    next.alsoStore = [](const std::vector<double>& v) {
      // readStoredInputs picks the last three by position and ignores an array that does not hold
      // exactly four entries, so order and length must stay as they are.
      eng::rt().scenes().setVariable(kForces, eng::Json::array({v[0], v[1], cappedOffset(v[2]), v[3]}));
    };
    addNextButton(g.get(), centreX(), 278, [values, next, clamp] {
      // An offset that still ends in a point is clamped before it is read.
      clamp(true);
      kit::nextStep(values, kPage4, next);
    });
  }
};

ENG_REGISTER_SCENE(scene::kPadSize3, PadSizeCalc3);

}  // namespace
}  // namespace app::padSize
