// Start-up: the configuration, the screen metrics, the platform switches,
// the shared wrappers and globals, the splash and the first screen.
#include "shell/app.hpp"

#include <cassert>
#include <cctype>
#include <utility>

#include "shell/bottomBar.hpp"
#include "shell/config.hpp"
#include "engine/core/scene.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/screen.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {

using namespace eng;

namespace {
App* g_app = nullptr;

bool startsWithHttps(const std::string& address) {
  const std::string scheme = "https://";
  if (address.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  return true;
}

// How many pictures of the stage key a has saved.
struct ScreenshotState {
  int count = 0;
};

// Whether the user has been told, this run, that a request was not sent
// because it would have gone over plain http to another machine.
struct InTheClearState {
  bool told = false;
};

void refusedInTheClear() {
  if (!g_app) return;
  auto& told = moduleState<InTheClearState>().told;
  if (told) return;
  told = true;
  rt().print("Not sent: plain http goes only to this machine; use an https address");
  if (auto* alerts = rt().services().alerts)
    alerts->show("Not Secure",
                 "The app only connects over a secure (https) address. The address set for it is not secure, so "
                 "nothing was sent: your user name and login stay on this device.",
                 {"Ok"}, nullptr);
}

bool keyIsPressed(const KeyEvent& ev) {
  if (ev.keyName == "a" && ev.phase == KeyPhase::Down) {
    int n = ++moduleState<ScreenshotState>().count;
    auto& s = rt().services();
    std::string name = "screen" + std::to_string(n) + ".png";
    if (s.system && s.files) s.system->saveStagePicture(s.files->path(name, "documents"));
  }
  return false;
}

bool backKey(const KeyEvent& ev) {
  if (ev.keyName != "back" || rt().services().device.platform != eng::Platform::Android) return false;
  if (ev.phase == KeyPhase::Down) {
    rt().print("back");
    auto b = pindleLib::back();
    if (rt().scenes().currentName() != scene::kHome && b && b->touchEnded) {
      auto fn = b->touchEnded;
      fn(*b, false);
    }
  }
  return true;
}
}  // namespace

Globals& G() {
  assert(g_app);
  return g_app->globals();
}

Settings& settings() { return G().settings; }

App& App::current() { return *g_app; }

App::App(Runtime& rt) : rt_(rt), globals_(std::make_unique<Globals>()) { g_app = this; }

App::~App() {
  if (g_app == this) g_app = nullptr;
}

void App::start() {
  auto& s = rt_.services();
  auto& dev = s.device;
  auto& g = *globals_;

  // Leftovers of saves and downloads that a killed run left behind.
  pindleLib::removeStaleSaveFiles();
  pindleLib::removeStaleDownloads();
  for (const auto& [what, address] : {std::pair{"server", g.settings.serverBase}, {"postcode", g.settings.postcodeBase}})
    if (!startsWithHttps(address)) rt_.print(std::string("Warning: the ") + what + " address is not https: " + address);
  // Plain http to another machine is never sent (the engine refuses it); the
  // user hears of it once.
  if (s.http) s.http->onRefusedInTheClear = [](const std::string&) { refusedInTheClear(); };

  // Configuration, read by the platform before start-up proper.
  auto area = config::contentArea(dev.pixelWidth, dev.pixelHeight);
  rt_.configureContent(area.width, area.height);

  // Samsung phones hide the system bars.
  if (dev.manufacturer == "samsung" && s.system) {
    bool low = dev.androidApiLevel && *dev.androidApiLevel < 19;
    s.system->setAndroidSystemUiVisibility(low ? "lowProfile" : "immersiveSticky");
  }
  // The screen metrics, from the content size and the screen origin (resizes
  // reach them once the first screen is up).
  screen::load();
  const auto& m = rt_.metrics();
  g.IS_DEBUG = dev.simulator;
  if (s.system) s.system->setAudioMixMode("ambient");
  g.pageHistory.clear();
  if (s.system) s.system->setStatusBar("translucent");
  // Android: lower button labels and the phone keypad for decimal input.
  if (dev.platform == eng::Platform::Android) {
    g.buttonsOffsetY = -0.5;
    g.keyboardTypeDecimal = "phone";
  } else {
    g.buttonsOffsetY = 1;
    g.keyboardTypeDecimal = "decimal";
  }
  setFonts();
  // The first screen: at once in the simulator, after the splash on a device.
  if (dev.simulator) {
    gotoScene(scene::kHome);
    screen::followResizes();
  } else {
    auto splash = std::make_shared<Image>("splash.png", 2048, 2048);
    splash->x = m.contentWidth / 2;
    splash->y = m.contentHeight / 2;
    splash->xScale = splash->yScale = 0.35;
    splash->alpha = 0;
    rt_.stage().insert(splash);
    std::weak_ptr<Image> ws = splash;
    TransitionSpec fade;
    fade.to.alpha = 1.0;
    fade.time = 500;
    fade.delay = 1000;
    fade.onComplete = [ws] {
      if (auto sp = ws.lock()) sp->removeSelf();
      // Shown once: its decoded picture is not kept for the rest of the run.
      if (auto* images = rt().services().images) images->release("splash.png", "resource");
      screen::followResizes();
      gotoScene(scene::kHome);
    };
    rt_.transition(splash, fade);
  }
  rt_.addKeyListener(keyIsPressed);
  // Key a saves a picture of the stage; the Android back key presses the screen's back button.
  rt_.addKeyListener(backKey);
}

}  // namespace app
