// Pages 4 and 6 of the pad size calculator: a heading, three result rows and Next.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "tools/ToolsPages/PadSize/padSizeScenes.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"

namespace app::padSize {

// Does the layout and the lifetime checks for its subclasses, which supply the three texts and
// decide what Next checks, stores and opens.
class ForcePage : public kit::ToolPage {
 protected:
  using Values = std::array<std::shared_ptr<eng::Text>, 3>;

  // Builds the page with its three values; onNext gets them on Next's release.
  Values buildForcePage(const std::string& heading, const std::array<std::string, 3>& texts,
                        const std::string& backTo, std::function<void(const Values&)> onNext) {
    // backTo is captured by copy, because the parameter is a reference that may end with the call
    // while the button lives on.
    buildFrame(kTitle, [backTo] { kit::goBack(backTo); });
    auto g = makeFixedContent();
    const auto& G = app::G();
    placeText(g.get(), heading, centreX(), 24, kCentre, kInk, {G.font1, 16, 200, eng::Align::Center});
    static const char* const labels[] = {"Stabiliser Force (kN)", "Stabiliser Force (t)",
                                         "Pad Size Required (m\u00b2)"};
    Values values;
    for (size_t i = 0; i < 3; ++i) {
      // Rows stand at 66, 100 and 134, above Next at 185. Values are right-aligned as far from the
      // right edge as the labels are from the left.
      double y = 66 + 34.0 * static_cast<double>(i);
      placeText(g.get(), labels[i], lift::kLabelX, y, kMiddleLeft, kInk, {G.font1, 13});
      values[i] = placeText(g.get(), texts[i], m.totalWidth - lift::kLabelX, y, kMiddleRight, kInk, {G.boldedFont, 13});
    }
    // Weak pointers let the handler reach the texts without keeping them alive. onNext runs only
    // when all three still exist, so subclasses may dereference them without a check.
    std::array<std::weak_ptr<eng::Text>, 3> weak{values[0], values[1], values[2]};
    addNextButton(g.get(), centreX(), 185, [weak, onNext] {
      Values v;
      for (size_t i = 0; i < 3; ++i) v[i] = weak[i].lock();
      if (v[0] && v[1] && v[2]) onNext(v);
    });
    return values;
  }
};

}  // namespace app::padSize
