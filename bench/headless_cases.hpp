// The headless start-up cases, shared by their benchmark and by the probe
// that runs each in a process of its own for a peak memory of its own.
#pragma once

#include <string>

#include "engine/headless/headless.hpp"
#include "shell/app.hpp"
#include "shell/skeleton.hpp"

namespace bench {

// The splash's delay and fade, and a frame for the home screen's first.
constexpr double kSplashMs = 1600;

inline eng::headless::HeadlessOptions device(bool simulator) {
  eng::headless::HeadlessOptions o;
  o.device.simulator = simulator;
  return o;
}

// From nothing to the home screen's first frame: at once in the simulator,
// after the splash as a user starts it. The screen that then shows.
inline std::string startToHome(bool simulator) {
  eng::headless::Headless h(device(simulator));
  app::App a(h.runtime());
  a.start();
  if (!simulator) h.advance(kSplashMs);
  h.frame();
  return h.runtime().scenes().currentName();
}

// The app at home in the simulator.
struct AtHome {
  AtHome() : h(device(true)), a(h.runtime()) {
    a.start();
    h.frame();
  }
  // Each change discards the view and runs create again.
  void createHomeAgain() {
    app::gotoScene("settingsScene");
    app::gotoScene("homeScene");
    h.frame();  // frees the discarded views
  }
  eng::headless::Headless h;
  app::App a;
};

}  // namespace bench
