// Sail effect of wind, step 4: an actual wind speed corrected for the height of the load.
#include "tools/ToolsPages/SailWind/sailWindMath.hpp"
#include "tools/ToolsPages/SailWind/sailWindScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::sailWind {
namespace {

constexpr const char* kIntro =
    "Wind speeds taken from a weather forecast, an anemometer or the Beaufort scale must be multiplied by the height "
    "speed multiplier to allow for the height of the load when it is lifted more than 10 metres above the ground.";
constexpr const char* kWarning =
    "To proceed safely with the lifting operation, the revised wind speed figure must not exceed the permissible "
    "operating wind speed, allowing for the sail effect, that was found on the previous page.";

// Turns a wind speed and a height into a revised speed as the user types. The live handler reads
// both fields on each edit and shows the heading, figure and warning together, or hides all three
// when there is no result. Nothing is read from or written to the store.
class SailWind4 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep3);
    const double left = leftColumn();
    const double fx = left + 230 - 35;

    auto heading = placeText(c, "Height Speed Multiplier", centreX(), 0, kCentre, kInk,
                             {G().boldedFont, 16, 230, eng::Align::Center});
    setTop(*heading, 14);
    auto intro = placeText(c, kIntro, centreX(), 0, kCentre, kInk, {G().font1, 11, 230, eng::Align::Center});
    setTop(*intro, bottomOf(*heading) + 8);

    double y = bottomOf(*intro) + 12 + 15;
    // The handler has to exist before the fields it reads, so it captures this shared list, which
    // the loop below fills. The entries are weak because each field holds the handler; strong ones
    // would make a cycle that keeps the fields alive.
    auto fields = std::make_shared<std::vector<std::weak_ptr<eng::TextField>>>();
    struct Block {
      std::weak_ptr<eng::Text> heading, value, warning;
    };
    auto block = std::make_shared<Block>();
    auto live = [fields, block] {
      // Both fields must be in the list before an edit arrives, as the two indexes are not
      // checked. Until block is filled its weak pointers lock to null and the handler returns.
      auto w = (*fields)[0].lock(), h = (*fields)[1].lock();
      auto bh = block->heading.lock(), bv = block->value.lock(), bw = block->warning.lock();
      if (!w || !h || !bh || !bv || !bw) return;
      auto wv = readNumber(w->text()), hv = readNumber(h->text());
      std::optional<double> revised;
      // A height of 0 or less, or above 60 m, yields no value. A speed of 8.88 at 25 m falls in
      // band 3: 8.88 x 1.17 = 10.3896, cut to 10.38.
      if (wv && hv) revised = revisedSpeed(*wv, *hv);
      if (revised) bv->setText(plainNumber(*revised) + " m/s");
      // A figure from an earlier edit stays in the text but is hidden with its heading.
      bh->isVisible = bv->isVisible = bw->isVisible = revised.has_value();
    };
    for (const char* label : {"Actual Wind Speed (m/s)", "Height Above Ground (m)"}) {
      placeText(c, label, left, y, kMiddleLeft, kInk, {G().font1, 11});
      auto f = kit::newDecimalField(c, fx, y, [live](eng::TextField&) { live(); });
      clip(f);
      fields->push_back(f);
      y += 42;
    }

    auto bh = placeText(c, "Revised wind speed figure, taking height above ground into consideration", centreX(), 0,
                        kCentre, kInk, {G().boldedFont, 15, 230, eng::Align::Center});
    // The loop leaves y 42 past the last field, so this steps back to that field's centre and
    // starts the heading 27 below it.
    setTop(*bh, y - 42 + 15 + 12);
    auto bv = placeText(c, "", centreX(), 0, kCentre, kResultBlue, {G().boldedFont, 20, 230, eng::Align::Center});
    // The figure is still empty here, so it is placed by its centre, allowing 12 for half its
    // height.
    bv->y = bottomOf(*bh) + 8 + 12;
    auto bw = placeText(c, kWarning, centreX(), 0, kCentre, kInk, {G().font1, 10, 230, eng::Align::Center});
    setTop(*bw, bv->y + 12 + 8);
    bh->isVisible = bv->isVisible = bw->isVisible = false;
    *block = {bh, bv, bw};

    // The strip is placed under the warning even while that is hidden, so it does not move when a
    // result appears.
    addRestartOverStrip(c, bottomOf(*bw), 100, kStep1);
  }
};

ENG_REGISTER_SCENE(scene::kSailWind4, SailWind4);

}  // namespace
}  // namespace app::sailWind
