// The library's spinner, downloaded-image cache and string splitter.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/display.hpp"
#include "engine/core/spinner.hpp"

namespace pindleLib {

// A 20 x 20 spinner, already turning, at the top level with its top-left
// corner at the content origin; the caller moves it and removes it.
std::shared_ptr<eng::Spinner> getSpinner();

// Downloaded images live in this folder of the documents directory.
inline constexpr const char* kImageCacheFolder = "imageCache";

// The cache file name for a name or address: its last "/" piece with every
// byte other than a letter, digit, ".", "_" or "-" turned into "_". None for
// an empty piece, one made only of dots, or one too long for a file name.
std::optional<std::string> imageCacheName(const std::string& name);

// Whether the address is a web address: it starts with "http://" or
// "https://", in any case.
bool isWebAddress(const std::string& url);

using ImageLoaded = std::function<void(const std::shared_ptr<eng::Image>&)>;

// The cached image at w x h when the cache holds one for name; otherwise a
// spinner, and a download of url (http or https only) that replaces the
// spinner with the image (same parent, same centre) and calls onLoaded, once
// the reply is a 2xx that decodes as an image. Anything else leaves no file
// and the spinner turning. Removing the spinner (its screen left) cancels
// the download. The caller inserts and positions what it gets.
eng::ObjectPtr loadDownloadedImage(const std::string& name, const std::string& url, ImageLoaded onLoaded, double w,
                                   double h);

// Removes the partial files of downloads that a killed process left in the
// cache folder. For start-up, before the first download.
void removeStaleDownloads();

// The maximal runs of characters that are not separators, in order; without
// separators, any whitespace separates. Empty runs are dropped.
std::vector<std::string> splitString(const std::string& text, const std::optional<std::string>& separators = {});

}  // namespace pindleLib
