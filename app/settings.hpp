// Addresses and keys read at start-up: a settings file with environment
// overrides. Nothing here is a literal in the screens.
#pragma once

#include <string>

namespace app {

struct Settings {
  std::string serverBase = "https://app.oskra.example";     // scheme and host of the association's server
  std::string siteBase = "https://www.oskra.example";       // the association's web site
  std::string videoHost = "https://video.example";          // embedded video pages
  std::string postcodeBase = "https://postcodes.example";   // postcode-validation service
  std::string checkConstant = "4731902856";                 // ten digits the server expects

  // Reads a JSON object with any of the keys above (missing file: defaults),
  // then OSKRA_SERVER, OSKRA_SITE, OSKRA_VIDEO_HOST, OSKRA_POSTCODE_SERVICE
  // and OSKRA_CHECK_CONSTANT from the environment.
  static Settings load(const std::string& file);
};

Settings& settings();

}  // namespace app
