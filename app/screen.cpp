/*
 * Copies the runtime's metrics into one shared record and then notifies the callback, so the
 * callback already sees the new values.
 */
#include "screen.hpp"

#include "engine/core/runtime.hpp"

namespace screen {

namespace {
struct State {
  app::ScreenRecord record;
  std::function<void()> callback;
};
State& state() { return app::moduleState<State>(); }
}  // namespace

void compute() {
  auto& m = eng::rt().metrics();
  auto& r = state().record;
  r.minX = m.originX;
  r.maxX = m.contentWidth - m.originX;
  r.minY = m.originY;
  r.width = m.actualWidth;
  r.height = m.actualHeight;
  r.safe.maxY = m.safeY + m.safeHeight;
  // Calls a copy, so a callback that replaces itself through setCallback doesn't destroy the
  // function still running.
  if (auto cb = state().callback) cb();
}

void load() {
  eng::rt().onResize = [] { compute(); };
  compute();
}

const app::ScreenRecord& record() { return state().record; }

void setCallback(std::function<void()> fn) {
  if (fn) state().callback = std::move(fn);
}

}  // namespace screen
