/*
 * Shows a picture from the image cache folder, or puts up a spinner and downloads the picture over
 * HTTP. A download goes to a temporary file, is tested as an image, and only then gets its cached
 * name and takes the spinner's place. The spinner owns the request: removing it cancels the
 * download. A separate sweep deletes temporary files that earlier downloads left in the folder.
 */
#include "shell/pindleLib_images.hpp"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/runtime.hpp"
#include "engine/services/netpolicy.hpp"
#include "shell/settings.hpp"

namespace pindleLib {

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Leaves room for the temporary file's prefix and suffix within a file name.
constexpr size_t kMaxNameLength = 200;

bool isSafe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

std::string cacheDir() { return rt().services().files->documentsDir() + "/" + kImageCacheFolder; }

// A download's file until it is known to be an image: ".<name>.<n>.part".
std::string uniqueTempName(const std::string& file) {
  // The number keeps two downloads of one picture apart: the first for a.jpg writes
  // ".a.jpg.1.part", the next ".a.jpg.2.part". removeStaleDownloads() matches this pattern, so
  // change both together.
  static std::atomic<unsigned> counter{0};
  return "." + file + "." + std::to_string(++counter) + ".part";
}

std::shared_ptr<Image> cachedImage(const std::string& file, double w, double h) {
  // Relative to the documents folder, and must name the same file as cacheDir() does in full.
  auto img = std::make_shared<Image>(std::string(kImageCacheFolder) + "/" + file, w, h);
  img->baseDir = "documents";
  return img;
}

void removeQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// Puts the image where the spinner stands (same parent, same centre, same
// place among its siblings) and removes the spinner.
void replaceSpinner(Spinner& sp, const std::shared_ptr<Image>& img) {
  Group* parent = sp.parent();
  Bounds box = sp.localBox();
  double cx, cy;
  sp.localTransform().apply(box.centerX(), box.centerY(), cx, cy);
  img->x = cx;
  img->y = cy;
  int at = parent->indexOf(&sp);
  parent->insertAt(at >= 0 ? static_cast<size_t>(at) : parent->numChildren(), img);
  sp.removeSelf();
}

}  // namespace

bool isWebAddress(const std::string& url) {
  return eng::startsWithScheme(url, "http://") || eng::startsWithScheme(url, "https://");
}

std::shared_ptr<Spinner> getSpinner() {
  auto s = Spinner::make(20, 20);
  s->x = s->width() / 2;
  s->y = s->height() / 2;
  rt().stage().insert(s);
  return s;
}

// Only the last piece counts, so "a/x.jpg" and "b/x.jpg" share one cached file. Each byte outside
// isSafe() becomes an underscore: "photos/2 b.jpg" gives "2_b.jpg". An empty name, a trailing
// slash, an overlong piece or one of dots alone gives nothing.
std::optional<std::string> imageCacheName(const std::string& name) {
  auto pieces = splitString(name, "/");
  if (pieces.empty() || name.back() == '/') return std::nullopt;
  std::string file = pieces.back();
  if (file.size() > kMaxNameLength) return std::nullopt;
  bool onlyDots = true;
  for (char& c : file) {
    if (!isSafe(static_cast<unsigned char>(c))) c = '_';
    if (c != '.') onlyDots = false;
  }
  if (onlyDots) return std::nullopt;
  return file;
}

// A cached picture is returned at once and onLoaded is not called. Otherwise the result is the
// spinner, which stays up when the download cannot start or fails; the image that replaces it is
// handed over only through onLoaded.
ObjectPtr loadDownloadedImage(const std::string& name, const std::string& url, ImageLoaded onLoaded, double w,
                              double h) {
  auto& s = rt().services();
  auto file = imageCacheName(name);
  rt().print(file ? *file : "no usable file name in " + name);
  if (file && s.files && s.images && s.images->loadable(cacheDir() + "/" + *file)) return cachedImage(*file, w, h);

  auto spinner = getSpinner();
  if (!file || !s.files || !s.http) return spinner;
  if (!isWebAddress(url)) {
    rt().print("Not downloaded (only http and https addresses are): " + url);
    return spinner;
  }
  std::error_code ec;
  fs::create_directories(cacheDir(), ec);
  if (ec) {
    rt().print("Image cache folder not available: " + ec.message());
    return spinner;
  }
  std::string finalPath = cacheDir() + "/" + *file;
  std::string tempPath = cacheDir() + "/" + uniqueTempName(*file);

  const auto& set = app::settings();
  HttpRequest req = set.request(url, set.thumbnailLimitBytes);
  req.headers["Content-Type"] = "image/JPEG";
  req.downloadTo = tempPath;
  std::weak_ptr<Spinner> ws = spinner;
  std::string fileName = *file;
  HttpId id = s.http->request(req, [ws, tempPath, finalPath, fileName, onLoaded, w, h](const HttpResponse& r) {
    auto* images = rt().services().images;
    // A reply can succeed and still carry something other than a picture, so the file must also
    // load as an image before it gets the cached name.
    bool good = !r.isError && r.status >= 200 && r.status <= 299 && images && images->loadable(tempPath);
    if (!good) {
      removeQuietly(tempPath);
      return;
    }
    std::error_code rec;
    fs::rename(tempPath, finalPath, rec);
    if (rec) {
      removeQuietly(tempPath);
      rt().print("Image not kept: " + rec.message());
      return;
    }
    auto sp = ws.lock();
    if (!sp || sp->removed() || !sp->parent()) return;
    // Must come before replaceSpinner(), whose removeSelf() would otherwise run the cancel handler
    // for a request that has already finished.
    sp->onRemoved = nullptr;  // done: nothing left to cancel
    auto img = cachedImage(fileName, w, h);
    replaceSpinner(*sp, img);
    if (onLoaded) onLoaded(img);
  });
  // The spinner leaves with its screen, and so does the download: a slow
  // server keeps nothing open for a screen that has gone.
  spinner->onRemoved = [id] {
    if (Runtime::hasCurrent())
      if (auto* http = rt().services().http) http->cancel(id);
  };
  return spinner;
}

// Cannot tell a running download's file from an abandoned one, so call it while no download is
// under way.
void removeStaleDownloads() {
  auto* files = rt().services().files;
  if (!files) return;
  std::error_code ec;
  // With the error code forms, a missing folder ends the loop instead of throwing.
  for (fs::directory_iterator it(cacheDir(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    const std::string tail = ".part";
    if (name.size() <= tail.size() + 2 || name[0] != '.' || name.compare(name.size() - tail.size(), tail.size(), tail))
      continue;
    // For ".a.jpg.12.part", digitsEnd is the dot before "part" and dot the one before "12"; only
    // digits may stand between them.
    size_t digitsEnd = name.size() - tail.size(), dot = name.rfind('.', digitsEnd - 1);
    bool numbered = dot != std::string::npos && dot > 0 && dot + 1 < digitsEnd &&
                    name.find_first_not_of("0123456789", dot + 1) == digitsEnd;
    std::error_code fec;
    if (numbered && it->is_regular_file(fec) && !it->is_symlink(fec)) removeQuietly(it->path().string());
  }
}

// Every character of separators splits on its own, and without a value whitespace does. Empty
// pieces are dropped: "a//b" split at "/" gives "a" and "b".
std::vector<std::string> splitString(const std::string& text, const std::optional<std::string>& separators) {
  auto isSep = [&](char c) {
    if (separators) return separators->find(c) != std::string::npos;
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  };
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (isSep(c)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace pindleLib
