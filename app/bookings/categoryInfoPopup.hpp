// The course form's information popup on the equipment category: a picture
// of the rules and two buttons that open the documents on the web site.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/display.hpp"

namespace app {

// Builds the popup over everything in view (it does not scroll), its panel
// kept between bandTop and bandBottom (the header and the bar). A touch that
// ends on its cross removes it and then calls closed.
std::shared_ptr<eng::Group> CategoryInfoPopup(eng::Group* view, double bandTop, double bandBottom,
                                              std::function<void()> closed);

}  // namespace app
