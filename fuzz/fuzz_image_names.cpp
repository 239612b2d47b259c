// Image cache names from any name or address: the file they give stays in
// the cache folder, and a download under that name writes nowhere else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_rig.hpp"
#include "shell/pindleLib_images.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kPng("\x89PNG\r\n\x1a\n-fake-image-", 20);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Rig& r = fuzzing::sharedRig();
  std::string name(reinterpret_cast<const char*>(data), size);
  auto file = pindleLib::imageCacheName(name);
  const fs::path folder = fs::path(r.h->documentsDir()) / pindleLib::kImageCacheFolder;
  if (file) {
    if (file->empty() || *file == "." || *file == ".." || file->find('/') != std::string::npos ||
        file->find('\0') != std::string::npos || file->size() > 255)
      __builtin_trap();
    fs::path full = (folder / *file).lexically_normal();
    if (full.parent_path() != folder.lexically_normal()) __builtin_trap();
  }
  // The download itself: a file appears only as the cache name in the folder.
  auto& stage = r.h->runtime().stage();
  size_t shown = stage.numChildren();
  pindleLib::loadDownloadedImage(name, "https://img.example/x", {}, 10, 10);
  if (!r.h->http().pending().empty()) r.h->http().respondLast(eng::headless::ScriptedHttp::ok(kPng));
  r.h->frame();
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(r.h->documentsDir(), ec)) {
    fs::path p = e.path();
    if (e.is_regular_file() && (!file || p != folder / *file)) __builtin_trap();
  }
  fs::remove_all(folder, ec);
  r.h->http().sent().clear();
  r.h->console().clear();
  while (stage.numChildren() > shown) stage.child(stage.numChildren() - 1)->removeSelf();
  return 0;
}
