// Idle probe: the app in a shown window on one screen (the values typed into
// its fields), its frame clock running by real time; after a settling second,
// ten seconds of idle, then one line with the CPU time, the pictures painted
// and the wake-ups of the event thread and of the whole process.
//   bench_idle_probe SCENE [--server URL] [--set NAME JSON]... [TEXT...]
// --server names the app's server; --set gives the screen a variable before
// it shows.
#include <QApplication>
#include <QThread>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/probes/probe.hpp"
#include "bench/qt_stage.hpp"
#include "engine/core/display.hpp"
#include "engine/core/scene.hpp"
#include "shell/sceneChange.hpp"

namespace {
bool loading(eng::qt::QtBackend& backend) {
  bool up = backend.system().activity();
  eng::forEachObject(backend.runtime().stagePtr(),
                     [&](const eng::ObjectPtr& o) { up = up || o->debugName == "loadingOverlay"; });
  return up;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  bench::prepareQt();
  QApplication qapp(argc, argv);
  std::string server;
  std::vector<std::pair<std::string, eng::Json>> vars;
  std::vector<std::string> typed;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
      server = argv[++i];
    } else if (std::strcmp(argv[i], "--set") == 0 && i + 2 < argc) {
      vars.emplace_back(argv[i + 1], eng::Json::parse(argv[i + 2]));
      i += 2;
    } else {
      typed.emplace_back(argv[i]);
    }
  }
  bench::WindowedApp desktop(360, 640, /*simulator=*/true, server);
  auto& backend = desktop.backend;
  backend.advance(1000);  // the bars have slid in
  std::string scene = argv[1];
  for (auto& [name, value] : vars) backend.runtime().scenes().setVariable(name, value);
  if (scene != "homeScene") app::gotoScene(scene);
  backend.advance(100);
  // A list's reply comes over loopback in real time.
  for (int i = 0; i < 2000 && loading(backend); ++i) {
    backend.frames(1);
    QThread::msleep(5);
  }
  auto fields = eng::objectsOfKind<eng::TextField>(backend.runtime().scenes().currentScene()->view,
                                                   eng::Kind::TextField);
  for (size_t i = 0; i < typed.size() && i < fields.size(); ++i) fields[i]->userInput(typed[i]);
  backend.advance(2000);  // the change of screen has ended
  if (backend.runtime().scenes().currentName() != scene || loading(backend)) return 1;
  desktop.window.start();
  probe::idle([&] { return desktop.window.paints(); }, fields.size());
  return 0;
}
