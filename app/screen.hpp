// The screen-metrics module: one record, recomputed on load and on every
// resize, and an optional callback called after each computation.
#pragma once

#include <functional>

#include "globals.hpp"

namespace screen {

void load();  // computes the record once and listens for resizes
void compute();
const app::ScreenRecord& record();
// Stores the callback; an empty function is ignored.
void setCallback(std::function<void()> fn);

}  // namespace screen
