/*
 * Keeps one metrics record in the app's module state and fills it from the engine's metrics.
 * load() writes the whole record and installs compute() as the resize handler. The Globals
 * constructor binds its own names to the same record, so G() and metrics() read the same numbers.
 */
#include "shell/screen.hpp"

#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"

namespace screen {

namespace {
struct State {
  app::Metrics metrics;
  bool following = false;
};
// The record in a module-state table (Globals binds its metric names before G() answers).
app::Metrics& recordIn(app::ModuleStates& states) { return app::moduleStateIn<State>(states).metrics; }
State& state() { return app::moduleState<State>(); }

void compute() {
  auto& s = state();
  const auto& e = eng::rt().metrics();
  auto& m = s.metrics;
  m.centerX = e.contentWidth / 2;
  m.centerY = e.contentHeight / 2;
  // The centre follows every resize, but sizes and edges wait for followResizes(). bottomBarTopY
  // is not refreshed here and keeps its value from load().
  if (!s.following) return;
  m.totalWidth = e.actualWidth;
  m.totalHeight = e.actualHeight;
  m.leftSide = e.originX;
  m.rightSide = e.contentWidth - e.originX;
  m.topSide = e.originY;
  m.bottomSide = e.safeY + e.safeHeight;
}
}  // namespace

void load() {
  const auto& e = eng::rt().metrics();
  auto& m = state().metrics;
  m.totalWidth = e.contentWidth - 2 * e.originX;
  m.totalHeight = e.contentHeight - 2 * e.originY;
  m.leftSide = e.originX;
  m.rightSide = e.contentWidth - e.originX;
  m.topSide = e.originY;
  m.bottomSide = e.contentHeight - e.originY;
  // Measured down from topSide: contentHeight 480 and originY -44 give totalHeight 568 and 525
  // here, so the bar's top is at y = 481.
  m.bottomBarTopY = m.totalHeight - 43;
  m.centerX = e.contentWidth / 2;
  m.centerY = e.contentHeight / 2;
  eng::rt().onResize = [] { compute(); };
}

void followResizes() { state().following = true; }

const app::Metrics& metrics() { return state().metrics; }

}  // namespace screen

namespace app {

Globals::Globals()
    : totalWidth(screen::recordIn(modules).totalWidth),
      totalHeight(screen::recordIn(modules).totalHeight),
      leftSide(screen::recordIn(modules).leftSide),
      rightSide(screen::recordIn(modules).rightSide),
      topSide(screen::recordIn(modules).topSide),
      bottomSide(screen::recordIn(modules).bottomSide),
      bottomBarTopY(screen::recordIn(modules).bottomBarTopY) {}

}  // namespace app
