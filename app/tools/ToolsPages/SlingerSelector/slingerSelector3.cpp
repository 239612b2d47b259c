// Sling selector, step 3: hook height and included angle for the user's own sling length.
#include <cmath>

#include "tools/ToolsPages/SlingerSelector/slingerDiagram.hpp"
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::slinger {
namespace {

// Starts from the length in slingerValue5 and reworks hook height and included angle whenever the
// field is edited. Next replaces slingerValue5 with the user's length, so reopening this page
// shows that length unless step 2 has stored its own again. The baseline is displayed but cannot
// be changed here.
class SlingerSelector3 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep2);
    const double left = leftColumn();
    double y = kit::stepHeading(c, 3,
                                "If, instead, you have a sling length which is different to the one you calculated in "
                                "Step 2, enter it in the pink box, after which the hook height and included angle will "
                                "be re-worked accordingly.",
                                left, 12);
    auto nb = placeText(c, "N.B. The included angle is based on an assumption of equal leg lengths.", left, 0,
                        kMiddleLeft, kInk, {G().boldedFont, 11, 230});
    setTop(*nb, y + 6);

    // Both numbers are kept as two-decimal text and parsed again when used, so the results agree
    // with the figures on screen.
    const std::string storedLength = formatTwoDecimals(kit::storedNumber("slingerValue5"));
    const std::string baseText = formatTwoDecimals(kit::storedNumber("slingerValue1"));
    Diagram d(c, "IMG/ToolsScene/slingerPic3.png", 256, 183, centreX(), bottomOf(*nb) + 14);
    auto hook = d.value("", -33, -20);
    auto base = d.value(baseText, 48, -24);
    auto angle = d.value("", 0, -76, 9);
    // The angle's number, which Next checks (its text carries a degree sign).
    auto angleValue = std::make_shared<double>(std::nan(""));
    // Recalculates both results and is called on each edit as well as once during the build. With
    // baseline 5 and length 7.07 the hook height is about 5.00 and the angle 90 degrees.
    auto work = eng::guard(eng::owners(hook, angle), [angleValue, baseText, storedLength](
                                                         eng::Text& h, eng::Text& a, const std::string& fieldText) {
      double cNum = readNumber(baseText).value_or(0);
      // Text that does not read as a number falls back on the stored length, so the results stay
      // filled while the field is cleared for retyping.
      double L = readNumber(fieldText).value_or(readNumber(storedLength).value_or(0));
      h.setText(formatTwoDecimals(hookHeight(L, cNum)));
      *angleValue = includedAngle(cNum, L);
      // A sling shorter than the baseline has no triangle: the arcsine is NaN, and a placeholder
      // without a degree sign is shown.
      a.setText(std::isfinite(*angleValue) ? plainNumber(*angleValue) + "\u00b0" : kNoNumberText);
    });
    auto length = d.field(88, -66, 70, 26, [work](eng::TextField& f) { work(f.text()); });
    for (const eng::ObjectPtr& o : {eng::ObjectPtr(hook), eng::ObjectPtr(base), eng::ObjectPtr(length), eng::ObjectPtr(angle)})
      clip(o);
    // Fills the results at once from the stored length, as the field itself is still blank.
    work("");
    // The field fills a moment after the page is built.
    eng::rt().timer(50, eng::guard(length, [storedLength](eng::TextField& f) { f.setText(storedLength); }), 1, length);

    addNextButton(c, centreX(), d.bottom() + 20 + 14.5,
                  eng::guard(eng::owners(hook, base, length),
                             [angleValue](eng::Text& h, eng::Text& b, eng::TextField& f) {
                               // The field is checked by its own text, so the fallback length used
                               // for the display is not enough to continue.
                               if (!allNumbers({h.text(), b.text(), f.text()})) return;
                               // The angle is tested through the shared number that the edit
                               // handler last wrote, which stops a sling too short for the
                               // baseline from reaching step 4.
                               if (!std::isfinite(*angleValue)) return kit::invalidNumberAlert();
                               changePage("tools");
                               eng::rt().scenes().setVariable("slingerValue5", *readNumber(f.text()));
                               gotoScene(kStep4);
                             }));
    endMargin();
  }
};

ENG_REGISTER_SCENE(scene::kSling3, SlingerSelector3);

}  // namespace
}  // namespace app::slinger
