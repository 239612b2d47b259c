#include "screen.hpp"

#include "engine/core/runtime.hpp"

namespace screen {

void compute() {
  auto& m = eng::rt().metrics();
  auto& r = app::G().screen;
  r.minX = m.originX;
  r.maxX = m.contentWidth - m.originX;
  r.minY = m.originY;
  r.width = m.actualWidth;
  r.height = m.actualHeight;
  r.safe.maxY = m.safeY + m.safeHeight;
  if (auto cb = app::G().screenCallback) cb();
}

void load() {
  eng::rt().onResize = [] { compute(); };
  compute();
}

const app::ScreenRecord& record() { return app::G().screen; }

void setCallback(std::function<void()> fn) {
  if (fn) app::G().screenCallback = std::move(fn);
}

}  // namespace screen
