// Scene names, title and store keys of the test load calculator, and the
// pieces both of its pages lay out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::testLoad {

inline constexpr const char* kPage1 = scene::kTestLoad1;
inline constexpr const char* kPage2 = scene::kTestLoad2;
inline constexpr const char* kTitle = "Test Load Calculator";
inline const std::vector<std::string> kKeys{"ratedCapacity", "testLoadB", "testLoadC"};

inline std::string kg(double v) { return plainNumber(v) + " kg"; }

inline void setTexts(eng::Text& a, const std::string& ta, eng::Text& b, const std::string& tb) {
  a.setText(ta);
  b.setText(tb);
}

class TestLoadPage : public kit::ToolPage {
 protected:
  // A result row: label at the left, the value (font1 13) where the inputs stand.
  TextPtr resultRow(eng::Group* parent, const std::string& label, double& top) {
    using namespace exam;
    double valueLeft = m.totalWidth - kLeft - kFieldWidth - 20;
    auto row = labelRow(parent, label, {}, top, valueLeft - kLeft - 8);
    auto value = placeText(parent, "", valueLeft, row.centreY, kMiddleLeft, kInk, {G().font1, 13});
    top = row.bottom + kRowGap;
    return value;
  }

  double note(eng::Group* parent, const std::string& s, double top, const std::string& font, double size) {
    return bottomOf(*placeText(parent, s, exam::kLeft, top, kTopLeft, kInk, {font, size, 230}));
  }
};

}  // namespace app::testLoad
