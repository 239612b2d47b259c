/*
 * Filters typed text one character at a time, turning a comma into a point first so both count
 * towards the single point allowed.
 */
#include "shell/helpers.hpp"

namespace app {

std::string processDecimalInput(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool point = false;
  for (char c : text) {
    if (c == ',') c = '.';
    if (c == '.') {
      if (point) continue;
      point = true;
      out += c;
    } else if (c >= '0' && c <= '9') {
      out += c;
    }
  }
  return out;
}

}  // namespace app
