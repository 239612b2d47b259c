// The desktop window's frame clock standing and starting again: a touch, a
// timer, a transition or a reply that comes while it stands runs in the
// next frame, and what is added then starts from the time it was added.
#include <httplib.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/qt/window.hpp"
#include "qt_fixture.hpp"

namespace {

using namespace eng;

// A window whose own clock runs the frames; the waits only turn the event loop.
struct Clocked {
  qt_testing::QtStage st;
  qt::StageWindow window{*st.backend};
  std::shared_ptr<RectObj> box = std::make_shared<RectObj>(20, 20);
  Clocked() {
    st.stage().insert(box);
    window.resize(272, 408);
    window.show();
    window.start();
  }
  Runtime& rt() { return st.rt(); }
  ::testing::AssertionResult waitFor(const std::string& what, const std::function<bool()>& done) {
    if (QTest::qWaitFor(done, qt_testing::kPatienceMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited for " << what;
  }
  ::testing::AssertionResult standing() {
    return waitFor("the clock to stand", [&] { return window.resting() && !rt().nextDue(); });
  }
  // Runs fn on the event loop ms into the clock's stand, as an event from outside would come.
  void midStand(int ms, std::function<void()> fn) { QTimer::singleShot(ms, &window, std::move(fn)); }
};

TEST(QtIdle, ATouchOnAStandingClockComesWithTheNextFrameAndFramesRunWhileTheFingerIsDown) {
  Clocked c;
  std::vector<long> touchedAt;
  c.rt().addGlobalTouch([&](const TouchEvent&) {
    touchedAt.push_back(c.window.ticks());
    return true;
  });
  ASSERT_TRUE(c.standing());
  long before = c.window.ticks();
  QTest::mousePress(&c.window, Qt::LeftButton, {}, QPoint(136, 204));
  ASSERT_TRUE(c.waitFor("the touch", [&] { return !touchedAt.empty(); }));
  EXPECT_EQ(touchedAt[0], before + 1);
  ASSERT_TRUE(c.waitFor("frames with the finger down", [&] { return c.window.ticks() >= before + 10; }));
  EXPECT_FALSE(c.window.resting());
  QTest::mouseRelease(&c.window, Qt::LeftButton, {}, QPoint(136, 204));
  ASSERT_TRUE(c.standing());
  EXPECT_EQ(touchedAt.size(), 2u);
}

TEST(QtIdle, ATimerSetOnAStandingClockWakesItWhenDueByTheTimeItWasSet) {
  Clocked c;
  ASSERT_TRUE(c.standing());
  long before = c.window.ticks();
  QElapsedTimer wall;
  long firedAt = -1;
  qint64 after = -1;
  c.midStand(100, [&] {
    wall.start();
    c.rt().timer(250, [&] {
      firedAt = c.window.ticks();
      after = wall.elapsed();
    });
  });
  ASSERT_TRUE(c.waitFor("the timer", [&] { return firedAt >= 0; }));
  EXPECT_EQ(firedAt, before + 1) << "the clock stood until the timer was due";
  EXPECT_GE(after, 250) << "due 250 ms after it was set, not after the last frame";
  ASSERT_TRUE(c.standing());
}

TEST(QtIdle, ATransitionStartedOnAStandingClockRunsFromTheNextFrameWithoutAJump) {
  Clocked c;
  std::vector<std::pair<long, double>> xs;  // frame, the box's x after its transitions
  c.rt().addWatcher([&] { xs.push_back({c.window.ticks(), c.box->x}); });
  ASSERT_TRUE(c.standing());
  long before = c.window.ticks();
  bool done = false;
  c.midStand(150, [&] {
    c.rt().transition(c.box, {.to = {.x = 100.0}, .time = 400, .onComplete = [&] { done = true; }});
  });
  ASSERT_TRUE(c.waitFor("the transition's end", [&] { return done; }));
  auto first = std::find_if(xs.begin(), xs.end(), [&](auto& f) { return f.first == before + 1; });
  ASSERT_NE(first, xs.end());
  EXPECT_LT(first->second, 20) << "the first frame takes its share from the start, not from the last frame";
  EXPECT_DOUBLE_EQ(c.box->x, 100);
  ASSERT_TRUE(c.standing());
}

TEST(QtIdle, AReplyToAStandingClockComesWithTheNextFrame) {
  // A server that holds its answer until the clock stands.
  std::atomic<bool> answer{false};
  httplib::Server server;
  server.set_keep_alive_max_count(1);  // the stop need not wait out a kept connection
  server.Get("/held", [&](const httplib::Request&, httplib::Response& res) {
    while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    res.set_content("hello", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Clocked c;
  long repliedAt = -1;
  std::string body;
  HttpRequest req;
  req.url = "http://127.0.0.1:" + std::to_string(port) + "/held";
  c.rt().services().http->request(req, [&](const HttpResponse& r) {
    repliedAt = c.window.ticks();
    body = r.body;
  });
  ASSERT_TRUE(c.standing());
  long before = c.window.ticks();
  answer = true;
  EXPECT_TRUE(c.waitFor("the reply", [&] { return repliedAt >= 0; }));
  EXPECT_EQ(repliedAt, before + 1);
  EXPECT_EQ(body, "hello");
  answer = true;  // also when the reply never came
  server.stop();
  serving.join();
}

}  // namespace
