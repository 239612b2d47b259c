/*
 * Fills the defaults in layers, first from a JSON file and then from environment variables, so the
 * environment wins over the file.
 */
#include "settings.hpp"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "globals.hpp"

namespace app {

Settings Settings::load(const std::string& file) {
  Settings s;
  std::ifstream in(file);
  if (in) {
    // With exceptions off, malformed JSON gives a discarded value, which is_object rejects, so the
    // defaults stand.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
      auto take = [&](const char* k, std::string& v) {
        if (j.contains(k) && j[k].is_string()) v = j[k].get<std::string>();
      };
      take("serverBase", s.serverBase);
      take("siteBase", s.siteBase);
      take("videoHost", s.videoHost);
      take("postcodeBase", s.postcodeBase);
      take("checkConstant", s.checkConstant);
    }
  }
  auto env = [](const char* k, std::string& v) {
    // A variable that is set but empty counts as unset.
    if (const char* e = std::getenv(k); e && *e) v = e;
  };
  env("OSKRA_SERVER", s.serverBase);
  env("OSKRA_SITE", s.siteBase);
  env("OSKRA_VIDEO_HOST", s.videoHost);
  env("OSKRA_POSTCODE_SERVICE", s.postcodeBase);
  env("OSKRA_CHECK_CONSTANT", s.checkConstant);
  return s;
}

Settings& settings() { return G().settings; }

}  // namespace app
