// Boots the app on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "shell/app.hpp"
#include "shell/bottomBar.hpp"
#include "engine/core/controls.hpp"
#include "engine/headless/headless.hpp"
#include "shell/globals.hpp"
#include "shell/sceneChange.hpp"

namespace testing_app {

inline eng::DeviceInfo simulatorDevice() {
  eng::DeviceInfo d;
  d.simulator = true;
  d.platform = eng::Platform::Desktop;
  d.pixelWidth = 640;
  d.pixelHeight = 960;
  return d;
}

inline eng::DeviceInfo androidDevice(const std::string& maker = "google", std::optional<int> api = 30) {
  eng::DeviceInfo d;
  d.simulator = false;
  d.platform = eng::Platform::Android;
  d.manufacturer = maker;
  d.androidApiLevel = api;
  d.pixelWidth = 1080;
  d.pixelHeight = 1920;
  return d;
}

// The bottom bar's button for a page id, or none.
inline std::shared_ptr<pindleLib::TouchAreaButton> barButton(const std::string& id) {
  for (auto& b : app::bottomBarButtons())
    if (b->id == id) return b;
  return nullptr;
}

// Taps the text, first scrolling its list so that it stands midway between
// the list's top and the bar.
inline bool tapInList(eng::headless::Headless& h, const std::string& text) {
  auto t = h.findText(text);
  if (!t) return false;
  for (eng::Group* p = t->parent(); p; p = p->parent())
    if (p->kind() == eng::Kind::ScrollView) {
      auto* sv = static_cast<eng::ScrollView*>(p);
      double top = sv->contentBounds().yMin, bottom = app::bottomBarTop();
      sv->setContentY(sv->contentY() + (top + bottom) / 2 - t->contentBounds().centerY());
      h.frame();
      break;
    }
  return h.tapObject(t);
}

struct Booted {
  explicit Booted(eng::DeviceInfo dev = simulatorDevice(), bool start = true) {
    eng::headless::HeadlessOptions o;
    o.device = dev;
    h = std::make_unique<eng::headless::Headless>(o);
    a = std::make_unique<app::App>(h->runtime());
    if (start) {
      a->start();
      h->frame();
    }
  }
  ~Booted() {
    a.reset();
    h.reset();
  }
  eng::headless::Headless& operator*() { return *h; }
  eng::headless::Headless* operator->() { return h.get(); }
  std::string scene() { return h->runtime().scenes().currentName(); }
  // Shows the scene and runs a frame.
  void go(const std::string& name) {
    app::gotoScene(name);
    h->frame();
  }
  // A release of the screen's back (or home) button, as the Android back key gives.
  void pressBack() {
    auto button = pindleLib::back();
    ASSERT_TRUE(button);
    button->touchEnded(*button, false);
    h->frame();
  }
  // The title in the screen's header, or none.
  std::shared_ptr<eng::Text> headerTitle() {
    for (auto& t : h->findTexts(""))
      if (t->parent() && t->parent()->debugName == "header") return t;
    return nullptr;
  }
  app::Globals& g() { return a->globals(); }

  std::unique_ptr<eng::headless::Headless> h;
  std::unique_ptr<app::App> a;
};

}  // namespace testing_app
