// The stand-in server as a program:
//   oskra_standin [--port N] [--fixtures DIR] [--settings FILE] [--companies N]
// Port 0 (the default) takes any free port; the first line of output names
// the address it listens on. --companies makes up N companies for each
// directory beside the fixture's. Runs until interrupted.
#include <algorithm>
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
  standin::Options defaults;
  int companies = defaults.generatedCompanies;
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
    else if (a == "--companies")
      companies = std::max(0, std::atoi(value("--companies").c_str()));
    else {
      std::cerr << "usage: " << argv[0] << " [--port N] [--fixtures DIR] [--settings FILE] [--companies N]\n";
      return 2;
    }
  }

  // Block the stop signals before the server's threads start, then wait for one.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  standin::Server server({.fixturesDir = fixtures,
                          .checkConstant = standin::checkConstantSetting(settingsFile),
                          .generatedCompanies = companies});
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
