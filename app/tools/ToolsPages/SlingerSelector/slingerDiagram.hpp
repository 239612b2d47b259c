// Scene names, keys and the diagram helpers of the sling selector.
#pragma once

#include <memory>
#include <string>

#include "tools/ToolsPages/kit.hpp"
#include "tools/ToolsPages/liftLayout.hpp"
#include "shell/sceneNames.hpp"

namespace app::slinger {

inline constexpr const char* kStep1 = scene::kSling1;
inline constexpr const char* kStep2 = scene::kSling2;
inline constexpr const char* kStep3 = scene::kSling3;
inline constexpr const char* kStep4 = scene::kSling4;
inline constexpr const char* kTitle = "Sling Selector";

// A picture whose fields and values sit at fixed offsets from its centre.
class Diagram {
 public:
  Diagram(eng::Group* parent, const std::string& path, double w, double h, double centreX, double top)
      : group_(newGroup(parent)) {
    group_->x = centreX;
    group_->y = top + h / 2;
    newImage(group_.get(), path, w, h);
    bottom_ = top + h;
  }
  // A black font1 text centred at the offset; on iOS it sits iosDrop points lower.
  TextPtr value(const std::string& text, double dx, double dy, double size = 12, double iosDrop = 2) {
    return placeText(group_.get(), text, dx, dy + (lift::onIos() ? iosDrop : 0), kCentre, kInk, {G().font1, size});
  }
  // A borderless decimal field with centred text of size 12.
  kit::FieldPtr field(double dx, double dy, double w, double h, std::function<void(eng::TextField&)> onEdit,
                      bool font1 = true) {
    kit::DecimalFieldOptions o;
    o.x = dx;
    o.y = dy + (lift::onIos() ? 2 : 0);
    o.width = w;
    o.height = h;
    o.onEdit = std::move(onEdit);
    auto f = kit::newDecimalField(group_.get(), o);
    f->hasBackground = false;
    f->align = eng::Align::Center;
    f->fontSize = 12;
    if (font1) f->font = G().font1;
    return f;
  }
  eng::Group* group() const { return group_.get(); }
  double bottom() const { return bottom_; }

 private:
  std::shared_ptr<eng::Group> group_;
  double bottom_;
};

// True when every text reads as a number; shows the invalid-number alert otherwise.
inline bool allNumbers(std::initializer_list<std::string> texts) {
  for (const auto& t : texts)
    if (!readNumber(t)) {
      kit::invalidNumberAlert();
      return false;
    }
  return true;
}

}  // namespace app::slinger
