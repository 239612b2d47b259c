// A tour of every registered screen, each filled in the way a user reaches
// the state where its last buttons appear, on the Qt backend at any screen
// shape. The reachability check and the picture writer both walk it.
//
// A new screen joins by adding a stop to screenTour() in screen_tour.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "qt_fixture.hpp"

namespace tour {

struct Shape {
  const char* name;
  int width, height;  // device pixels
};

// Where the controls of one stop stand, and drives the stop like a user.
class Visit {
 public:
  // pages: the walk hosts real browser views, so web pages load and draw.
  Visit(qt_testing::QtStage& st, bool pages = false) : st_(st), pages_(pages) {}
  eng::Runtime& rt() { return st_.rt(); }
  void set(std::initializer_list<std::pair<const char*, eng::Json>> values);
  void go(const std::string& scene);
  // Types each text into the field of the same index of the screen ("" skips one).
  void type(const std::vector<std::string>& texts);
  // Scrolls the object into the band, then taps its centre. False when not found.
  bool tap(const eng::ObjectPtr& o);
  bool tapText(const std::string& text);
  bool tapNamed(const std::string& debugName);
  // The top-most image of path on the stage, a row's button for one.
  bool tapImage(const std::string& path);
  // Scrolls every scroll view of the screen by dy points (up when negative).
  void scroll(double dy);
  void frames(int n = 2);
  // Saves a logged-in user as a login would, with a token.
  void signIn(const std::string& user, const eng::Json& data);
  // Frames in real time (replies come over loopback) until the stage shows
  // at least n images of path; a failure of the stop when they never come.
  void waitForImages(const std::string& path, size_t n);
  // Where the walk hosts real browser views: frames until the screen's web
  // page has loaded and been drawn (with its text, when it has one), its
  // cover gone. Elsewhere nothing.
  void waitForPage(bool text = true);
  // Frames until no loading overlay stands on the stage.
  void waitUncovered();
  // Frames in real time until the stage shows the text (or no longer does);
  // a failure of the test when that does not come.
  void waitForText(const std::string& text);
  void waitUntilGone(const std::string& text);
  // Frames in real time until an alert with the message shows over the
  // window; a failure of the test when none comes.
  void waitForAlert(const std::string& message);
  // From here to the end of the stop, the app's server is stopped (nothing
  // listens) or silent (takes the request, never answers).
  void serverStopped();
  void serverSilent();
  eng::ObjectPtr view() const;

 private:
  qt_testing::QtStage& st_;
  bool pages_;
};

struct Stop {
  std::string name;   // the picture's name
  std::string scene;  // the registered scene it shows
  std::function<void(Visit&)> reach;  // from the home screen to the state to check
  bool overlay = false;  // the state is a loading overlay, which the picture shows
};

// Whether a loading overlay stands on the stage.
bool covered(eng::Runtime& rt);

const std::vector<Stop>& screenTour();
// Starts the app at the shape and brings it to each stop in turn, where look
// sees it at rest (every fade and slide run out); what a stop opened over the
// screen is closed before the next. With pages, a window hosts real browser
// views, so the web pages load as on a device. With passes, the same app
// goes round the tour that many times.
void walk(const Shape& shape, const std::function<void(const Stop&, qt_testing::QtStage&, Visit&)>& look,
          bool pages = false, int passes = 1);

// Every button, tile and field a user needs on the stage that cannot be
// brought fully into the band between the header and the bar's top (or, in
// front of a backdrop that takes every touch, the visible screen): lies
// outside it where nothing scrolls, or outside the range of its scroll view.
// One line per control.
std::vector<std::string> unreachableControls(eng::Runtime& rt);

}  // namespace tour
