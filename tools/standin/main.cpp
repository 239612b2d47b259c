// The stand-in server as a program:
//   oskra_standin [--port N] [--fixtures DIR] [--settings FILE]
// Port 0 (the default) takes any free port; the first line of output names
// the address it listens on. Runs until interrupted.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "standin.hpp"

int main(int argc, char** argv) {
  int port = 0;
  std::string fixtures = STANDIN_FIXTURES;
  std::string settingsFile = standin::settingsFileFromEnv();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << name << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port")
      port = std::atoi(value("--port").c_str());
    else if (a == "--fixtures")
      fixtures = value("--fixtures");
    else if (a == "--settings")
      settingsFile = value("--settings");
    else {
      std::cerr << "usage: " << argv[0] << " [--port N] [--fixtures DIR] [--settings FILE]\n";
      return 2;
    }
  }

  // Block the stop signals before the server's threads start, then wait for one.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  standin::Server server({.fixturesDir = fixtures, .checkConstant = standin::checkConstantSetting(settingsFile)});
  int bound = server.start(port);
  if (bound < 0) {
    std::cerr << "Could not listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::cout << "Stand-in server listening on " << server.baseUrl() << std::endl;
  int sig = 0;
  sigwait(&stopSignals, &sig);
  server.stop();
  return 0;
}
