// The app on top of an engine runtime: start-up and the process-wide state
// that the screens share (the globals of the start-up module).
#pragma once

#include <memory>
#include <string>

#include "engine/core/runtime.hpp"

namespace app {

struct Globals;

class App {
 public:
  explicit App(eng::Runtime& rt);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the start-up steps; on a device the home screen follows after the
  // splash, in the simulator at once.
  void start();

  static App& current();
  Globals& globals() { return *globals_; }
  eng::Runtime& runtime() { return rt_; }

 private:
  eng::Runtime& rt_;
  std::unique_ptr<Globals> globals_;
};

}  // namespace app
