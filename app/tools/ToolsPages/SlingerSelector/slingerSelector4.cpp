// Sling selector, step 4: minimum capacity per sling by the uniform load method.
#include "tools/ToolsPages/SlingerSelector/slingerDiagram.hpp"
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"
#include "shell/sceneNames.hpp"

namespace app::slinger {
namespace {

// Turns a typed load weight into two figures, the capacity needed per sling and the capacity if
// choked, while the user types. create lays the page from the top down, placing blocks from the
// bottom edge of what stands above, so a taller text pushes the rest down. The two result texts
// are made before the load field because its edit handler writes to them.
class SlingerSelector4 : public lift::ScrollStepPage {
  void create(const eng::SceneEvent&) override {
    auto* c = openScrolling(kTitle, kStep3);
    const double left = leftColumn();
    double y = kit::stepHeading(c, 4,
                                "Calculates the capacity of sling required based on the Uniform Load method. Enter the "
                                "load weight (in tonnes) in the blue box.",
                                left, 12);
    auto nb = placeText(c,
                        "N.B. This assumes four equal leg lengths, an included angle of equal to or less than "
                        "90\u00b0, and a straight attachment method, e.g. further derates are required if a choke "
                        "hitch is used.",
                        left, 0, kMiddleLeft, kInk, {G().boldedFont, 11, 230});
    setTop(*nb, y + 6);

    Diagram d(c, "IMG/ToolsScene/slingerPic4.png", 180, 120, centreX(), bottomOf(*nb) + 24);
    auto le90 = d.value("\u2264 90\u00b0", -2, -51, 10, 1);

    double rowY = d.bottom() + 24;
    // Captures rowY by reference, so rows land in call order: the first at d.bottom() + 24, the
    // second 36 lower.
    auto addRow = [&](const char* label) {
      placeText(c, label, left, rowY, kMiddleLeft, kInk, {G().font1, 11});
      auto v = placeText(c, "", left + 230, rowY, kMiddleRight, kInk, {G().boldedFont, 11});
      rowY += 36;
      return v;
    };
    auto perSling = addRow("Minimum required\ncapacity per sling (t)");
    auto choked = addRow("Minimum capacity per\nsling if choked (t)");
    auto load = d.field(-16, 38, 60, 20, eng::guard(eng::owners(perSling, choked),
                                                    [](eng::Text& p, eng::Text& ch, eng::TextField& f) {
                                                      auto W = readNumber(f.text());
                                                      // Text that does not read as a number, such as an
                                                      // empty field, leaves the earlier results standing.
                                                      if (!W) return;
                                                      p.setText(formatTwoDecimals(capacityPerSling(*W)));
                                                      // The choked figure is worked from the two-decimal
                                                      // text just shown, not from the unrounded capacity,
                                                      // so it agrees with what the user sees. If that text
                                                      // does not read back as a number, kNoNumberText
                                                      // stands in its place.
                                                      auto shown = readNumber(p.text());
                                                      ch.setText(shown ? formatTwoDecimals(chokedCapacity(*shown))
                                                                       : kNoNumberText);
                                                    }),
                        false);
    clip(load);
    clip(le90);

    // addRow has already moved rowY past the second row; minus 36 returns to that row and plus 18
    // goes below it, which gives d.bottom() + 78.
    addRestartOverStrip(c, rowY - 36 + 18, 50, kStep1);
  }
};

ENG_REGISTER_SCENE(scene::kSling4, SlingerSelector4);

}  // namespace
}  // namespace app::slinger
