// Screens left alone in the desktop window paint nothing, native text fields
// and all: a frame in which nothing changed costs no picture.
#include <QApplication>
#include <QLineEdit>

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

TEST(QtIdle, HomeSettingsAndACalculatorPaintNothingWhenLeftAlone) {
  struct Case {
    const char* scene;
    std::vector<std::string> typed;
    int fields;  // at least this many native fields show
  };
  const std::vector<Case> cases = {
      {"homeScene", {}, 0},
      {"settingsScene", {}, 2},
      {"ToolsPages.PadSize.padSizeCalc1", {"200", "10"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    qt_testing::QtStage st(360, 640, /*simulator=*/true);
    eng::qt::StageWindow window(*st.backend);
    window.resize(360, 640);
    window.show();
    app::App a(st.rt());
    a.start();
    st.backend->advance(1000);  // the bars have slid in
    tour::Visit v(st);
    if (std::string(c.scene) != "homeScene") v.go(c.scene);
    v.type(c.typed);
    st.backend->advance(1000);  // the change of screen has ended
    QApplication::processEvents();
    ASSERT_EQ(st.rt().scenes().currentName(), c.scene);
    EXPECT_GE(shownFields(window), c.fields);

    // A real display shows the window in its own time: idle counts from its first paint.
    ASSERT_TRUE(st.waitFor("the window's first paint", [&] { return window.paints() > 0; }));
    QApplication::processEvents();
    int before = window.paints();
    st.backend->frames(60);
    QApplication::processEvents();
    EXPECT_EQ(window.paints() - before, 0) << "a second of idle frames";

  }
}

}  // namespace
