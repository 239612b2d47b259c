/*
 * Builds the settings in layers, where a later one wins: the defaults of the struct, then the JSON
 * file, then the environment. A value that is missing or of the wrong type leaves the layer below
 * it in place, so load() always returns a complete object. request() copies the time limits into
 * each GET request.
 */
#include "shell/settings.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <fstream>

#include <nlohmann/json.hpp>

namespace app {

Settings Settings::load(const std::string& file) {
  Settings s;
  std::ifstream in(file);
  if (in) {
    // Exceptions are off: malformed text gives a discarded value, which is not an object, so the
    // defaults stay.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
      auto take = [&](const char* k, std::string& v) {
        // An empty text in the file does replace the default, unlike an empty environment
        // variable.
        if (j.contains(k) && j[k].is_string()) v = j[k].get<std::string>();
      };
      take("serverBase", s.serverBase);
      take("siteBase", s.siteBase);
      take("videoHost", s.videoHost);
      take("videoDomain", s.videoDomain);
      take("videoEmbedPrefix", s.videoEmbedPrefix);
      if (j.contains("videoIds") && j["videoIds"].is_object())
        for (auto& [k, v] : j["videoIds"].items())
          if (v.is_string()) s.videoIds[k] = v.get<std::string>();
      take("postcodeBase", s.postcodeBase);
      take("checkConstant", s.checkConstant);
      const std::pair<const char*, std::string*> contact[] = {
          {"officeAddress", &s.officeAddress}, {"phoneShown", &s.phoneShown}, {"phoneDialled", &s.phoneDialled},
          {"fax", &s.fax}, {"email", &s.email}, {"facebookPage", &s.facebookPage},
          {"twitterPage", &s.twitterPage}, {"linkedinPage", &s.linkedinPage}};
      for (auto [k, v] : contact) take(k, *v);
      auto limit = [&](const char* k, auto& v) {
        using T = std::remove_reference_t<decltype(v)>;
        // Values outside 1 to 1e12 are ignored, then the rest are cut to the field's type: a
        // deadlineMs of 1e12 becomes 2147483647 instead of overflowing the int.
        if (j.contains(k) && j[k].is_number() && j[k].get<double>() >= 1 && j[k].get<double>() <= 1e12)
          v = static_cast<T>(std::min<double>(j[k].get<double>(), static_cast<double>(std::numeric_limits<T>::max())));
      };
      limit("replyLimitBytes", s.replyLimitBytes);
      limit("thumbnailLimitBytes", s.thumbnailLimitBytes);
      limit("idleLimitMs", s.idleLimitMs);
      limit("deadlineMs", s.deadlineMs);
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

eng::HttpRequest Settings::request(const std::string& url, std::int64_t maxBytes) const {
  eng::HttpRequest r;
  r.method = "GET";
  r.url = url;
  r.timeoutMs = idleLimitMs;
  r.deadlineMs = deadlineMs;
  r.maxBytes = maxBytes;
  return r;
}

}  // namespace app
