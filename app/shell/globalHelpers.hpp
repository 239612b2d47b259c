// The global helpers of the start-up module that screens of every section
// call: distance, touch blocker, dates, the loading overlay, the postcode
// check and the diagnostic dump. (processDecimalInput is in helpers.hpp.)
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"

namespace app {

// The Euclidean distance of (x1, y1) and (x2, y2).
double get_distance(double x1, double y1, double x2, double y2);

// An invisible full-screen rectangle in parent that swallows every touch.
// The caller removes it.
std::shared_ptr<eng::RectObj> blockTouch(eng::Group* parent);

// The first "digits-digits-digits" run of the text read as year, month and
// day. Months above 12 and days above what the month allows are invalid, so
// are a month or day of 0; a text without such a run is invalid.
bool is_valid_date(const std::string& text);

struct Ymd {
  int year = 0, month = 0, day = 0;
};
// Tomorrow's local date, from the engine's clock.
Ymd get_tomorrow();

// The loading overlay: a dimmed full-screen layer with a text that swallows
// touches under it. It lives at the top level, below the bottom bar, and
// stays across scene changes until destroy.
class LoadingOverlay : public eng::Group {
 public:
  // Fades out over 400 ms, then removes itself. Later calls do nothing.
  void destroy();
  bool destroying() const { return destroying_; }

 private:
  bool destroying_ = false;
};
std::shared_ptr<LoadingOverlay> showMessage(const std::string& text);

// Asks the postcode service whether the postcode is valid; on the reply sets
// field's text to the postcode as typed, or to "invalid postcode". A network
// error, an error status or an unreadable reply changes nothing; a field
// that has gone with its screen is not written. field may be null.
void checkPostCode(const std::string& postcode, const std::shared_ptr<eng::TextField>& field);
// The postcode as it goes into the request path (AB1 2CD -> AB12CD).
std::string encodePostcode(const std::string& postcode);

// The postcode service's reply body as the check reads it: whether it
// decodes, whether "result" is true, and the result as the console line shows it.
struct PostcodeReply {
  bool readable = false;
  bool valid = false;
  std::string shown = "missing";
};
PostcodeReply readPostcodeReply(const std::string& body);

// Writes a readable dump of the value to the console, ended by an empty line.
void print_r(const nlohmann::json& value);

}  // namespace app
