// Ready reckoner: approximate load on one stabiliser from the crane class and the span.
#include "tools/ToolsPages/ReadyReckoner/readyReckonerMath.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::readyReckoner {
namespace {

// Two decimal fields feed one result text, which stays empty until Submit. Each press reads both
// fields again; nothing is kept between presses.
class ReadyReckonerCalc : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Ready Reckoner", [] { kit::goBack(scene::kToolsInfo); });
    auto g = makeFixedContent();
    const double fx = lift::fieldX(m.totalWidth);
    const auto& G = app::G();

    placeText(g.get(), "Crane Class (tm):", lift::kLabelX, 35, kMiddleLeft, kInk, {G.font1, 13});
    auto cls = kit::newDecimalField(g.get(), fx, 35);
    auto spanLabel = placeText(g.get(), "Stabiliser Span (m):", lift::kLabelX, 0, kMiddleLeft, kInk, {G.font1, 13});
    setTop(*spanLabel, 70);
    auto note = placeText(g.get(), "Centre leg to centre leg", lift::kLabelX, 0, kMiddleLeft, kInk, {G.font1, 10});
    setTop(*note, bottomOf(*spanLabel) + 1);
    // The label and its note form one block from 70 down to the note's bottom, and the field is
    // centred on it: a note ending at 100 puts the field at 85.
    double spanY = (70 + bottomOf(*note)) / 2;
    auto span = kit::newDecimalField(g.get(), fx, spanY);

    // Counts down from the span field: 50 to the button's top, 29 for the button, then 35 to the
    // middle of the result. The button below uses the same figures, 14.5 being half of 29.
    auto result = placeText(g.get(), "", centreX(), spanY + 50 + 29 + 35, kCentre, kInk, {G.font1, 22});
    addNextButton(
        g.get(), centreX(), spanY + 50 + 14.5,
        eng::guard(eng::owners(cls, span, result),
                   [](eng::TextField& c, eng::TextField& s, eng::Text& r) {
                     // If either field does not read as a number the result is cleared, so an
                     // earlier figure does not stay beside input it was not worked from.
                     auto C = kit::readField(c), S = kit::readField(s);
                     r.setText(C && S ? "Result: " + formatTwoDecimals(stabiliserLoad(*C, *S)) + " kN" : "");
                   }),
        "Submit");
  }
};

ENG_REGISTER_SCENE(scene::kReadyReckoner, ReadyReckonerCalc);

}  // namespace
}  // namespace app::readyReckoner
