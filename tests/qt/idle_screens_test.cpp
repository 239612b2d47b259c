// Screens left alone in the desktop window paint nothing, native text fields
// and all: a frame in which nothing changed costs no picture. With the
// window's own clock, such a screen lets the clock stand; a screen whose
// behaviour runs every frame keeps it going.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/window.hpp"
#include "screen_tour.hpp"

namespace {

int shownFields(const QWidget& w) {
  int n = 0;
  for (auto* line : w.findChildren<QLineEdit*>()) n += line->isVisible();
  return n;
}

struct Case {
  const char* scene;
  std::vector<std::string> typed;
  int fields;  // at least this many native fields show
  std::vector<std::pair<std::string, eng::Json>> vars = {};
};

// The app in a shown window, on the screen of the case once every change has run out.
struct Shown {
  qt_testing::QtStage st{360, 640, /*simulator=*/true};
  eng::qt::StageWindow window{*st.backend};
  app::App a{st.rt()};
  explicit Shown(const Case& c) {
    window.resize(360, 640);
    window.show();
    a.start();
    st.backend->advance(1000);  // the bars have slid in
    tour::Visit v(st);
    for (auto& [name, value] : c.vars) st.rt().scenes().setVariable(name, value);
    if (std::string(c.scene) != "homeScene") v.go(c.scene);
    v.type(c.typed);
    st.backend->advance(1000);  // the change of screen has ended
    QApplication::processEvents();
  }
};

const std::vector<Case>& restingScreens() {
  static const std::vector<Case> cases = {
      {"homeScene", {}, 0},
      {"settingsScene", {}, 2},
      {"ToolsPages.PadSize.padSizeCalc1", {"200", "10"}, 2},
  };
  return cases;
}

TEST(QtIdle, HomeSettingsAndACalculatorPaintNothingWhenLeftAlone) {
  for (const auto& c : restingScreens()) {
    SCOPED_TRACE(c.scene);
    Shown s(c);
    ASSERT_EQ(s.st.rt().scenes().currentName(), c.scene);
    EXPECT_GE(shownFields(s.window), c.fields);

    // A real display shows the window in its own time: idle counts from its first paint.
    ASSERT_TRUE(s.st.waitFor("the window's first paint", [&] { return s.window.paints() > 0; }));
    QApplication::processEvents();
    int before = s.window.paints();
    s.st.backend->frames(60);
    QApplication::processEvents();
    EXPECT_EQ(s.window.paints() - before, 0) << "a second of idle frames";
  }
}

TEST(QtIdle, TheClockStandsOnHomeSettingsAndACalculatorAndRunsOnTheCourseForm) {
  for (const auto& c : restingScreens()) {
    SCOPED_TRACE(c.scene);
    Shown s(c);
    s.window.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.window.resting(); }, qt_testing::kPatienceMs));
    EXPECT_FALSE(s.st.rt().nextDue()) << "standing with nothing to wake it";
  }

  // The course form keeps its dates and times in order every frame.
  Shown s({"courseEditAdd", {}, 0, {{"courseData", eng::Json::object()}}});
  ASSERT_EQ(s.st.rt().scenes().currentName(), "courseEditAdd");
  s.window.start();
  bool rested = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        rested = rested || s.window.resting();
        return s.window.ticks() >= 30;
      },
      qt_testing::kPatienceMs));
  EXPECT_FALSE(rested);
}

}  // namespace
