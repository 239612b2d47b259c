#include "engine/core/spinner.hpp"

#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"

namespace eng {

std::shared_ptr<Spinner> Spinner::make(double w, double h) {
  auto s = std::make_shared<Spinner>(w, h);
  // The timer ends with its owner.
  rt().timer(
      kStepMs, guard(s, [](Spinner& self) { self.rotation = std::fmod(self.rotation + kStepDegrees, 360.0); }), 0, s);
  return s;
}

}  // namespace eng
