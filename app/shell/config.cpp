/*
 * Chooses the content area by screen shape; a width of zero or less gets 272 x 408.
 */
#include "shell/config.hpp"

namespace config {

ContentArea contentArea(double pixelWidth, double pixelHeight) {
  if (pixelWidth > 0 && pixelHeight / pixelWidth < 1.34) return {320, 480};
  return {272, 408};
}

}  // namespace config
