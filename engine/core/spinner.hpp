// Ready-made control: the activity spinner.
#pragma once

#include <memory>

#include "engine/core/display.hpp"

namespace eng {

// Turns by 10 degrees every 20 ms from its first frame until it is removed.
class Spinner : public Object {
 public:
  static constexpr double kStepDegrees = 10;
  static constexpr double kStepMs = 20;

  Spinner(double w, double h) : Object(Kind::Spinner) { setSize(w, h); }
  // A spinner that is already turning.
  static std::shared_ptr<Spinner> make(double w = 20, double h = 20);
};

}  // namespace eng
