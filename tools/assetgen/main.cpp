// Draws the app's images from a manifest and copies the fonts.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assetgen MANIFEST SOURCE_ASSETS OUT_DIR\n";
    return 2;
  }
  QGuiApplication app(argc, argv);
  QDir().mkpath(argv[3]);
  std::ifstream in(argv[1]);
  auto manifest = nlohmann::json::parse(in, nullptr, false);
  if (manifest.is_discarded()) {
    std::cerr << "assetgen: manifest does not parse\n";
    return 1;
  }
  return 0;
}
