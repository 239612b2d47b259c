// The screen-metrics module: one record, recomputed on load and on every
// resize, and an optional callback called after each computation.
#pragma once

#include <functional>

#include "globals.hpp"

namespace app {

// The screen module's metrics record.
struct ScreenRecord {
  double minX = 0, maxX = 0, minY = 0;
  double width = 0, height = 0;
  struct {
    double maxY = 0;
  } safe;
};

}  // namespace app

namespace screen {

void load();  // computes the record once and listens for resizes
void compute();
const app::ScreenRecord& record();
// Stores the callback; an empty function is ignored.
void setCallback(std::function<void()> fn);

}  // namespace screen
