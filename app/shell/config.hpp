// Build-time configuration read before start-up: the content area.
#pragma once

namespace config {

struct ContentArea {
  double width, height;
};

// 320 x 480 when the screen's height-to-width ratio is below 1.34, else 272 x 408.
ContentArea contentArea(double pixelWidth, double pixelHeight);

inline constexpr const char* scaleMode = "letterbox";
inline constexpr int fps = 60;
inline constexpr bool antialias = true;
// Image variants: "@4x" from a content scale of 2.3, "@2x" from 1.3.
inline constexpr double imageSuffix4x = 2.3, imageSuffix2x = 1.3;

}  // namespace config
