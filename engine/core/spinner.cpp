#include "engine/core/spinner.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"

namespace eng {

std::shared_ptr<Spinner> Spinner::make(double w, double h) {
  auto s = std::make_shared<Spinner>(w, h);
  std::weak_ptr<Spinner> ws = s;
  // The timer ends with its owner.
  rt().timer(
      kStepMs,
      [ws] {
        if (auto self = ws.lock()) self->rotation = std::fmod(self->rotation + kStepDegrees, 360.0);
      },
      0, s);
  return s;
}

}  // namespace eng
