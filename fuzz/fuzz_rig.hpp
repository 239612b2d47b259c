// The app booted once on the headless backend for a fuzz target; every input
// then runs against it.
#pragma once

#include <memory>

#include "shell/app.hpp"
#include "engine/headless/headless.hpp"
#include "shell/globals.hpp"

namespace fuzzing {

struct Rig {
  Rig() {
    eng::headless::HeadlessOptions o;
    o.device.simulator = true;
    h = std::make_unique<eng::headless::Headless>(o);
    a = std::make_unique<app::App>(h->runtime());
    a->start();
    h->frame();
  }
  std::unique_ptr<eng::headless::Headless> h;
  std::unique_ptr<app::App> a;
};

// The one rig of a target that needs nothing more set up.
inline Rig& sharedRig() {
  static Rig r;
  return r;
}

}  // namespace fuzzing
