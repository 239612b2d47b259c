// Which local files a page shown in a web view may read. The documents folder
// that holds the app's pages also holds its saved data, so "its own folder"
// means the page's folder (and below) and only the kinds of file a page is
// made of: no data files, nothing outside, no ".." tricks.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>

namespace eng {

inline bool webPageMayRead(const std::string& pageFile, const std::string& requested) {
  namespace fs = std::filesystem;
  if (pageFile.empty() || requested.empty()) return false;
  fs::path page = fs::path(pageFile).lexically_normal();
  fs::path want = fs::path(requested).lexically_normal();
  if (!page.is_absolute() || !want.is_absolute()) return false;
  fs::path folder = page.parent_path();
  auto rel = want.lexically_relative(folder);
  if (rel.empty() || rel.native().rfind("..", 0) == 0) return false;
  for (const auto& piece : rel)
    if (piece == "..") return false;
  std::string ext = want.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::array<const char*, 17> kinds = {".html", ".htm", ".css", ".js",  ".png", ".jpg",
                                                        ".jpeg", ".gif", ".svg", ".webp", ".ico", ".woff",
                                                        ".woff2", ".ttf", ".otf", ".mp4", ".webm"};
  return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return ext == k; });
}

}  // namespace eng
