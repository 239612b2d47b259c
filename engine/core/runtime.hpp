// The engine runtime: stage, frame clock, per-frame listeners, timers,
// transitions, touch dispatch with focus, keys, and the console.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/display.hpp"
#include "engine/services/services.hpp"

namespace eng {

class SceneManager;

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "a", ...
  KeyPhase phase = KeyPhase::Down;
};
using KeyListener = std::function<bool(const KeyEvent&)>;

enum class Easing { Linear, OutQuad };
double ease(Easing e, double t);

struct TransitionProps {
  std::optional<double> x, y, alpha, xScale, yScale, rotation;
};
struct TransitionSpec {
  TransitionProps to;
  std::optional<TransitionProps> from;  // applied at the start (after the delay)
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
};

// Letterboxed content area and the screen around it, in content points.
struct ScreenMetrics {
  double contentWidth = 320, contentHeight = 480;
  double originX = 0, originY = 0;                 // screen origin (0 or negative)
  double actualWidth = 320, actualHeight = 480;    // visible area
  double safeX = 0, safeY = 0, safeWidth = 320, safeHeight = 480;
  double scale = 1;                                // pixels per content point
};

class Runtime {
 public:
  explicit Runtime(Services services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool hasCurrent();

  Services& services() { return services_; }
  SceneManager& scenes() { return *scenes_; }

  // Stage: the root group. Child 0 is the scene layer, below every other
  // top-level object, so bars, popups and overlays survive scene changes.
  Group& stage() { return *stage_; }
  GroupPtr stagePtr() { return stage_; }
  Group& sceneLayer() { return *sceneLayer_; }

  // Content area and metrics; the backend sets them and reports resizes.
  void configureContent(double width, double height);
  void setPixelSize(double pw, double ph, double safeTop = 0, double safeBottom = 0, double safeLeft = 0,
                    double safeRight = 0);
  const ScreenMetrics& metrics() const { return metrics_; }
  std::function<void()> onResize;  // the app's screen module listens here

  // --- clock ---
  double now() const { return nowMs_; }  // ms since start
  uint64_t frameCount() const { return frames_; }
  double fps() const { return 60; }
  // Runs one frame at the given time (queued callbacks, timers,
  // transitions, per-frame listeners, render).
  void frame(double nowMs);
  std::function<void()> render;  // backend hook, last step of a frame
  bool inFrame() const { return inFrame_; }

  // Whether the next frame has work: queued callbacks, a due timer, a
  // running transition, a per-frame listener that is no watcher, or work in
  // the last frame (the frame after work lets the watchers follow it).
  bool needsFrames() const;
  // The earliest time a timer or a delayed transition falls due.
  std::optional<double> nextDue() const;
  // Called first whenever something is added that needs a frame (callback,
  // timer, transition, listener): a clock that stopped starts again here.
  std::function<void()> onWake;
  // Moves the time on between frames (a clock that stopped, starting again).
  void catchUp(double nowMs) { nowMs_ = std::max(nowMs_, nowMs); }

  // Work to run on the event thread at the start of the next frame.
  void post(std::function<void()> fn);

  // --- per-frame listeners ---
  int addEnterFrame(std::function<void()> fn, std::weak_ptr<Object> owner = {});
  void removeEnterFrame(int id);
  bool hasEnterFrame(int id) const;
  size_t enterFrameCount() const;
  // A per-frame listener that only follows what other work changed (it does
  // nothing new in a frame without such work): it runs in every frame, but
  // asks for none, so it never keeps the clock running by itself.
  int addWatcher(std::function<void()> fn, std::weak_ptr<Object> owner = {});

  // --- animations ---
  // Calls step on every frame, from the next one on, with the eased share of
  // ms gone by (0 to 1; the last call has 1). With kUntilDone the share stays
  // 0 and the animation runs until step says it is done. step returning false
  // ends it early; so does the owner going (freed, or removed from the tree).
  // Animations run among the per-frame listeners, in the order they were
  // added; the id removes one with removeEnterFrame.
  static constexpr double kUntilDone = std::numeric_limits<double>::infinity();
  int animate(std::weak_ptr<Object> owner, double ms, Easing easing, std::function<bool(double t)> step);
  template <class F>
    requires std::is_void_v<std::invoke_result_t<F&, double>>
  int animate(std::weak_ptr<Object> owner, double ms, Easing easing, F step) {
    return animate(std::move(owner), ms, easing, std::function<bool(double)>([step](double t) mutable {
                     step(t);
                     return true;
                   }));
  }

  // --- timers ---
  // iterations 0 repeats for ever. A timer whose owner is gone never fires.
  int timer(double delayMs, std::function<void()> fn, int iterations = 1, std::weak_ptr<Object> owner = {});
  void cancelTimer(int id);

  // --- transitions ---
  int transition(const ObjectPtr& obj, TransitionSpec spec);
  void cancelTransition(int id);
  void cancelTransitions(const Object* obj);
  size_t activeTransitions() const { return transitions_.size(); }

  // --- touch ---
  void dispatchTouch(TouchEvent ev);
  void setFocus(const ObjectPtr& obj, int touchId = 1);
  void clearFocus(int touchId = 1);
  ObjectPtr focusOf(int touchId = 1) const;
  int addGlobalTouch(TouchListener fn);
  void removeGlobalTouch(int id);

  // --- keys ---
  int addKeyListener(KeyListener fn);
  void removeKeyListener(int id);
  bool dispatchKey(const KeyEvent& ev);

  // --- keyboard focus of native fields ---
  void setKeyboardFocus(const ObjectPtr& field);
  ObjectPtr keyboardFocus() const { return keyboardFocus_.lock(); }

  // --- lifetime ---
  void retire(ObjectPtr obj);  // keeps a removed object alive to frame end

  // --- console ---
  void print(const std::string& line);
  std::vector<std::string>& consoleLines() { return console_; }
  bool echoConsole = true;

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
    std::weak_ptr<Object> owner;
    bool hasOwner;
    bool watcher;
  };
  struct Timer {
    int id;
    double due;
    double delay;
    int remaining;  // 0: for ever
    std::function<void()> fn;
    std::weak_ptr<Object> owner;
    bool hasOwner;
  };
  struct Tween {
    int id;
    std::weak_ptr<Object> obj;
    TransitionSpec spec;
    double start;
    bool begun = false;
    TransitionProps fromValues;
  };
  struct Focus {
    int touchId;
    std::weak_ptr<Object> obj;
  };

  bool ownerGone(const std::weak_ptr<Object>& w, bool hasOwner) const;
  void hitList(Object& o, const Affine& parent, double x, double y, std::vector<ObjectPtr>& out, bool& anyHit);
  void runTweens();
  void recompute();
  void wake() {
    if (onWake) onWake();
  }
  int listen(std::function<void()> fn, std::weak_ptr<Object> owner, bool watcher);

  Services services_;
  std::unique_ptr<SceneManager> scenes_;
  GroupPtr stage_;
  GroupPtr sceneLayer_;
  ScreenMetrics metrics_;
  double pixelW_ = 320, pixelH_ = 480;
  double safeT_ = 0, safeB_ = 0, safeL_ = 0, safeR_ = 0;
  double nowMs_ = 0;
  uint64_t frames_ = 0;
  bool inFrame_ = false;
  bool worked_ = false;  // the last frame ran more than watchers
  int nextId_ = 1;
  std::deque<std::function<void()>> posted_;
  std::vector<Listener> enterFrame_;
  std::vector<Timer> timers_;
  std::vector<Tween> transitions_;
  std::vector<Focus> focus_;
  std::vector<std::pair<int, TouchListener>> globalTouch_;
  std::vector<std::pair<int, KeyListener>> keys_;
  std::weak_ptr<Object> keyboardFocus_;
  std::vector<ObjectPtr> graveyard_;
  std::vector<std::string> console_;
};

inline Runtime& rt() { return Runtime::current(); }

}  // namespace eng
