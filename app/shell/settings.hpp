// Addresses and keys read at start-up: a settings file with environment
// overrides. Nothing here is a literal in the screens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/services/services.hpp"

namespace app {

struct Settings {
  std::string serverBase = "https://app.oskra.example";     // scheme and host of the association's server
  std::string siteBase = "https://www.oskra.example";       // the association's web site
  std::string videoHost = "https://video.example";          // embedded video pages
  std::string videoDomain = "video.example";                 // its domain, without a host prefix
  std::string videoEmbedPrefix = "https://video.example/embed/";  // an embed address up to the identifier
  // Identifiers of the videos: by link code for those a link code plays, by
  // a name of their own for those only the video lists play.
  std::map<std::string, std::string> videoIds = {
      {"TVSULL", "sull0000001"}, {"TVSURC", "surc0000002"}, {"TVPOCH", "poch0000003"}, {"TVPOCBM", "pocbm000004"},
      {"TVPOCU", "pocu0000005"}, {"TVWCAT", "wcat0000006"}, {"TVGUID", "guid0000007"}, {"TVOOYC", "ooyc0000008"},
      {"legislation", "legis000009"}, {"swingUpStabiliser", "swing000010"}, {"safeTravelHook", "sthook00011"},
      {"safeTravelBuildersMerchants", "stbm0000012"}, {"safeTravelUtilities", "stutil00013"}};
  std::string postcodeBase = "https://postcodes.example";   // postcode-validation service
  std::string checkConstant = "4731902856";                 // ten digits the server expects

  // How to reach the association (the contact page, the social media page).
  std::string officeAddress = "OSKRA House\n12 Jib Street\nLoaderton\nWest Midlands\nLT1 2AB\nUnited Kingdom";
  std::string phoneShown = "0121 496 0000";
  std::string phoneDialled = "0121-496-0000";
  std::string fax = "0121 496 0001";
  std::string email = "info@oskra.example";
  std::string facebookPage = "https://www.facebook.com/oskra.example";
  std::string twitterPage = "https://twitter.com/oskra_example";
  std::string linkedinPage = "https://www.linkedin.com/company/oskra-example";

  // Limits of every request: a broken or hostile server can send anything.
  std::int64_t replyLimitBytes = 4 << 20;        // a reply's body
  std::int64_t thumbnailLimitBytes = 16 << 20;   // a downloaded image
  int idleLimitMs = 30000;                       // silence that ends a request
  int deadlineMs = 90000;                        // the whole of a request

  // A GET request for url with the time limits above and the given size limit.
  eng::HttpRequest request(const std::string& url, std::int64_t maxBytes) const;

  // Reads a JSON object with any of the keys above (missing file: defaults;
  // the limits as positive numbers; "videoIds" an object of texts, merged
  // over the defaults),
  // then OSKRA_SERVER, OSKRA_SITE, OSKRA_VIDEO_HOST, OSKRA_POSTCODE_SERVICE
  // and OSKRA_CHECK_CONSTANT from the environment.
  static Settings load(const std::string& file);
};

Settings& settings();

}  // namespace app
