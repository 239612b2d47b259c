// Sail effect of wind, step 2: load, sail area and the maximum operating wind speed.
#include "tools/ToolsPages/SailWind/sailWindScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::sailWind {
namespace {

// Builds one field per entry of rows and pairs it with its store key. Those pairs serve both for
// refilling the fields and for the Next button, so a new input needs only a new row here, plus a
// reader in step 3, which fetches the values by the same keys.
class SailWind2 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep1);
    const double left = leftColumn();
    const double fx = left + 230 - 35;
    double y = kit::stepHeading(c, 2, "Enter values.", left, 12) + 14;

    struct Row {
      const char* label;
      const char* note;
      const char* key;
    };
    static const Row rows[] = {{"Load (tonnes)", "including load attachments", kMass},
                               {"Sail Area of Load (m\u00b2)", nullptr, kSailArea},
                               {"Max. Operating Wind\nSpeed (m/s)", "as published by the loader crane manufacturer",
                                kMaxSpeed}};
    std::vector<kit::StepValue> values;
    for (const auto& r : rows) {
      auto label = placeText(c, r.label, left, 0, kMiddleLeft, kInk, {G().font1, 11});
      setTop(*label, y);
      double bottom = bottomOf(*label);
      if (r.note) {
        // The note wraps at 230 - 35 - 35 - 6 = 154 points, which ends it 6 points short of a zone
        // reaching 35 left of the field's centre.
        auto note = placeText(c, r.note, left, 0, kMiddleLeft, kInk, {G().font1, 10, fx - 35 - 6 - left});
        setTop(*note, bottom + 1);
        bottom = bottomOf(*note);
      }
      auto f = kit::newDecimalField(c, fx, (y + bottom) / 2);
      clip(f);
      values.push_back({f, r.key});
      // The next row starts 14 below whichever reaches lower, the text or 15 points under the
      // field's centre, so neither one-line nor wrapped labels collide.
      y = std::max(bottom, f->y + 15) + 14;
    }
    kit::restoreFromNext(values, kStep3);
    // The handler copies values because the local vector is gone once create returns.
    addNextButton(c, centreX(), y + 10 + 14.5, [values] { kit::nextStep(values, kStep3); });
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSailWind2, SailWind2);

}  // namespace
}  // namespace app::sailWind
