// Drives the lift-planning tool screens on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.hpp"
#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"

namespace lift_test {

struct Tool : testing_app::Booted {
  explicit Tool(const std::string& first = "") {
    if (!first.empty()) go(first);
  }
  // On a device: past the splash first.
  Tool(eng::DeviceInfo device, const std::string& first) : Booted(device) {
    h->advance(1600);
    go(first);
  }
  void go(const std::string& scene) {
    app::gotoScene(scene);
    h->frame();
  }
  std::shared_ptr<eng::TextField> field(size_t i) {
    auto all = h->fields();
    return i < all.size() ? all[i] : nullptr;
  }
  // Types each text into the field of the same index ("" leaves it alone).
  void fill(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
      if (!texts[i].empty()) h->type(field(i), texts[i]);
  }
  std::string text(size_t i) {
    auto f = field(i);
    return f ? f->text() : "<no field>";
  }
  // Scrolls the page's scroll view, if any, so that o stands in the middle of
  // the band between header and bar, as a user would before touching it.
  void reveal(const eng::ObjectPtr& o) {
    if (!o) return;
    for (auto* p = o->parent(); p; p = p->parent()) {
      if (p->kind() != eng::Kind::ScrollView) continue;
      auto* sv = static_cast<eng::ScrollView*>(p);
      auto box = sv->localBox();
      double x0, top, x1, bottom;
      sv->localToContent(box.xMin, box.yMin, x0, top);
      sv->localToContent(box.xMax, box.yMax, x1, bottom);
      double mid = (top + std::min(bottom, app::bottomBarImage()->contentBounds().yMin)) / 2;
      sv->setContentY(sv->contentY() + mid - o->contentBounds().centerY());
      h->frame();
      return;
    }
  }
  // Taps the button whose label reads label (its image under the label).
  bool press(const std::string& label) {
    auto t = h->findText(label);
    reveal(t);
    bool ok = h->tapObject(t);
    h->frame();
    return ok;
  }
  bool back() {
    bool ok = h->tapImage("IMG/ToolsScene/back.png");
    h->frame();
    return ok;
  }
  bool shows(const std::string& t) { return h->findText(t) != nullptr; }
  size_t count(const std::string& t) {
    size_t n = 0;
    for (auto& x : h->findTexts(t))
      if (x->text() == t) ++n;
    return n;
  }
  eng::Json var(const std::string& k) { return h->runtime().scenes().getVariable(k); }
  void set(const std::string& k, eng::Json v) { h->runtime().scenes().setVariable(k, std::move(v)); }
  // The newest alert's message, once; "" when none came.
  std::string alert() {
    auto& all = h->alerts().all();
    if (all.size() == seenAlerts) return "";
    seenAlerts = all.size();
    auto& a = all.back();
    EXPECT_EQ(a.title, "Error");
    EXPECT_EQ(a.buttons, std::vector<std::string>{"Ok"});
    h->alerts().press(1);
    return a.message;
  }
  // "inf" or "nan" as a word of its own, as a number printer writes them.
  static bool hasNonNumber(const std::string& s) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (const char* bad : {"inf", "nan", "INF", "NAN"})
      for (size_t p = s.find(bad); p != std::string::npos; p = s.find(bad, p + 1))
        if ((p == 0 || !letter(s[p - 1])) && (p + 3 >= s.size() || !letter(s[p + 3]))) return true;
    return false;
  }
  // No text on the stage shows a number that cannot be shown.
  void expectNoInfOrNan() {
    h->walk([](const eng::ObjectPtr& o) {
      std::string s;
      if (o->kind() == eng::Kind::Text) s = static_cast<eng::Text*>(o.get())->text();
      if (o->kind() == eng::Kind::TextField) s = static_cast<eng::TextField*>(o.get())->text();
      EXPECT_FALSE(hasNonNumber(s)) << s;
    }, false);
  }
  std::string page() { return app::currentPageId(); }
  size_t seenAlerts = 0;
};

}  // namespace lift_test
