// Permissible sink between boom tip and ground over 10 minutes, in mm, from
// the maximum hydraulic radius in metres.
#pragma once

namespace app::sinkRateMath {

inline double permissibleSink(double radius, bool timberHandling) {
  if (timberHandling) return radius * 0.02 * 1000 * 10;
  if (radius >= 12) return radius / 500 * 1000 * 10;
  return radius / 200 * 1000 * 10;
}

}  // namespace app::sinkRateMath
