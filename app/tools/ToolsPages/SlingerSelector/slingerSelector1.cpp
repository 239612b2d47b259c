// Sling selector, step 1: the baseline between lifting points from two plan distances.
#include "tools/ToolsPages/SlingerSelector/slingerDiagram.hpp"
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::slinger {
namespace {

// Shows the baseline while the two plan distances are typed, then stores all three numbers for the
// later steps. Steps 2 and 3 work from slingerValue1, the baseline as displayed, and not from the
// distances.
class SlingerSelector1 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, scene::kToolsInfo);
    const double left = leftColumn();
    double y = kit::stepHeading(c, 1,
                                "Enter the required data (in metres) in the blue boxes to calculate the baseline "
                                "measurement (pink box) between lifting points.",
                                left, 12);

    Diagram d(c, "IMG/ToolsScene/slingerPic1.png", 256, 200, centreX(), y + 30);
    placeText(d.group(), "Plan View", 0, -107, kCentre, kInk, {G().boldedFont, 12});
    auto base = d.value("", 75, -16, 12, 1);
    // Filled after the fields exist, because their edit handler must be created first. The weak
    // pointers keep the handler from owning the fields that hold it.
    auto pair = std::make_shared<std::pair<std::weak_ptr<eng::TextField>, std::weak_ptr<eng::TextField>>>();
    std::weak_ptr<eng::Text> wb = base;
    auto live = [pair, wb] {
      auto a = pair->first.lock(), b = pair->second.lock();
      auto t = wb.lock();
      if (!a || !b || !t) return;
      auto x = readNumber(a->text()), z = readNumber(b->text());
      // Distances of 3 and 4 give a baseline of 5. If either field stops reading as a number the
      // old baseline stays on screen, but Next then refuses to go on because it checks both fields
      // as well.
      if (x && z) t->setText(formatTwoDecimals(baseline(*x, *z)));
    };
    auto first = d.field(-8, -42, 70, 30, [live](eng::TextField&) { live(); });
    auto second = d.field(45, -84, 70, 30, [live](eng::TextField&) { live(); });
    *pair = {first, second};
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(first), eng::ObjectPtr(second), eng::ObjectPtr(base)}) clip(o);

    auto& store = eng::rt().scenes();
    // Only a return from step 2 refills the page; entering from elsewhere starts with blank fields
    // even if old values are still stored.
    if (store.previousName() == kStep2) {
      first->setText(kit::storedText(store.getVariable("ss1")));
      second->setText(kit::storedText(store.getVariable("ss2")));
      base->setText(kit::storedText(store.getVariable("slingerValue1")));
    }

    addNextButton(c, centreX(), d.bottom() + 20 + 14.5,
                  eng::guard(eng::owners(first, second, base), [](eng::TextField& a, eng::TextField& b, eng::Text& t) {
                    // This check comes first for two reasons: the readNumber results below are
                    // dereferenced without a test, and a refused entry must leave both the page
                    // and the store unchanged.
                    if (!allNumbers({a.text(), b.text(), t.text()})) return;
                    changePage("tools");
                    auto& s = eng::rt().scenes();
                    s.setVariable("ss1", *readNumber(a.text()));
                    s.setVariable("ss2", *readNumber(b.text()));
                    // Stores the number read back from the rounded text, so later steps calculate
                    // with the figure the user saw.
                    s.setVariable("slingerValue1", *readNumber(t.text()));
                    gotoScene(kStep2);
                  }));
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSling1, SlingerSelector1);

}  // namespace
}  // namespace app::slinger
