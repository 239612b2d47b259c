// Every screen at every shape: each button, tile and field a user needs can
// be brought fully into the band between the header and the bar's top.
#include <set>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"
#include "screen_tour.hpp"

namespace {

// From the smallest content area (272 x 408 shown whole) to tall phones and a 4:3 tablet.
const tour::Shape kShapes[] = {
    {"320x480", 320, 480},   {"360x600", 360, 600}, {"360x640", 360, 640},   {"375x667", 375, 667},
    {"360x720", 360, 720},   {"390x844", 390, 844}, {"1080x2340", 1080, 2340}, {"768x1024", 768, 1024},
};

}  // namespace

TEST(Reachability, EveryRegisteredSceneIsOnTheTour) {
  std::set<std::string> toured;
  for (auto& s : tour::screenTour()) toured.insert(s.scene);
  for (auto& name : eng::SceneRegistry::instance().names()) EXPECT_TRUE(toured.count(name)) << name << " has no stop on the tour";
}

TEST(Reachability, EveryControlOfEveryScreenComesIntoTheBandAtEveryShape) {
  for (const auto& shape : kShapes) {
    tour::walk(shape, [&](const tour::Stop& stop, qt_testing::QtStage& st, tour::Visit&) {
      ASSERT_EQ(st.rt().scenes().currentName(), stop.scene) << stop.name;
      for (auto& miss : tour::unreachableControls(st.rt())) ADD_FAILURE() << shape.name << " " << stop.name << ": " << miss;
    });
  }
}
