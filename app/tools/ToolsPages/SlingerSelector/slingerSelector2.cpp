// Sling selector, step 2: the sling length for an included angle of 90 degrees.
#include "tools/ToolsPages/SlingerSelector/slingerDiagram.hpp"
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::slinger {
namespace {

// Derives the sling length from the stored baseline and shows the baseline at two places in the
// picture. The page has no input; Next passes the length on as slingerValue5, which step 3 takes
// as its starting length.
class SlingerSelector2 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep1);
    const double left = leftColumn();
    double y = kit::stepHeading(c, 2,
                                "Using the baseline measurement obtained in Step 1, this step will automatically "
                                "calculate the sling length to ensure an included angle no greater than 90\u00b0. No "
                                "data input is required in this step.",
                                left, 12);

    double cValue = kit::storedNumber("slingerValue1");
    Diagram d(c, "IMG/ToolsScene/slingerPic2.png", 256, 185, centreX(), y + 12);
    auto base = d.value(formatTwoDecimals(cValue), -35, -48);
    // A baseline of 5 gives the root of 50, 7.071, cut to 7.07. Step 3's whole-degree rounding
    // still reports that shortened sling as 90 degrees.
    auto length = d.value(formatTwoDecimals(sling90(cValue)), 90, -66);
    auto again = d.value(formatTwoDecimals(cValue), 51, -25);
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(base), eng::ObjectPtr(length), eng::ObjectPtr(again)}) clip(o);

    addNextButton(c, centreX(), d.bottom() + 20 + 14.5,
                  eng::guard(eng::owners(base, length, again), [](eng::Text& b, eng::Text& l, eng::Text& a) {
                    if (!allNumbers({b.text(), l.text(), a.text()})) return;
                    changePage("tools");
                    // Overwrites any length the user entered in step 3 on an earlier pass, so
                    // going forward from here begins again with the 90-degree length. The number
                    // is the two-decimal text, not the unrounded root.
                    eng::rt().scenes().setVariable("slingerValue5", *readNumber(l.text()));
                    gotoScene(kStep3);
                  }));
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSling2, SlingerSelector2);

}  // namespace
}  // namespace app::slinger
