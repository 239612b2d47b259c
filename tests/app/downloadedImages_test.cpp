// The spinner, the downloaded-image cache and string splitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.hpp"
#include "shell/pindleLib_images.hpp"
#include "shell/skeleton.hpp"

using namespace eng;
using testing_app::Booted;
namespace fs = std::filesystem;

namespace {

// The eight signature bytes of a PNG and twelve of filler make 20, and the length passed must
// match that count, since a larger one would read past the literal. The tests below use it as a
// body that is accepted as an image, and its size again to set a download limit one byte too
// small.
const std::string kPng("\x89PNG\r\n\x1a\n-fake-image-", 20);

std::string cacheDir(Booted& b) { return b->documentsDir() + "/" + pindleLib::kImageCacheFolder; }

// An ofstream does not create folders, so the parent is made first. The stream is a temporary,
// closed at the end of its statement, so the bytes are on disk when this returns.
void writeFile(const std::string& path, const std::string& body) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << body;
}

// Every file under the documents folder, relative to it.
std::vector<std::string> documentFiles(Booted& b) {
  std::vector<std::string> out;
  // Folders are passed over, so an empty cache folder still gives an empty list.
  for (auto& e : fs::recursive_directory_iterator(b->documentsDir()))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), b->documentsDir()).string());
  // Directory iteration has no fixed order; sorting lets the tests compare whole lists.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(SplitString, RunsBetweenSeparators) {
  using V = std::vector<std::string>;
  EXPECT_EQ(pindleLib::splitString("MENU:TR", ":"), (V{"MENU", "TR"}));
  // Empty runs are dropped: neighbouring separators give two pieces here, not three with an empty
  // one between.
  EXPECT_EQ(pindleLib::splitString("a::b", ":"), (V{"a", "b"}));
  EXPECT_EQ(pindleLib::splitString(":a:", ":"), (V{"a"}));
  EXPECT_EQ(pindleLib::splitString("", ":"), V{});
  // Without a second argument the text is split at white space; the next case adds tab and
  // newline.
  EXPECT_EQ(pindleLib::splitString("a b  c"), (V{"a", "b", "c"}));
  EXPECT_EQ(pindleLib::splitString(" a\tb\n"), (V{"a", "b"}));
  // The separator text is a set of characters: "#" and "/" each split alone, and need not stand
  // together.
  EXPECT_EQ(pindleLib::splitString("x#y/z", "#/"), (V{"x", "y", "z"}));
}

// The name is what follows the last slash, with unsuitable characters turned into underscores. In
// "a b?v=1&x=%2F.png" the space, "?", "=", "&" and "%" each become one, so "=%" leaves two in a
// row. Backslash and colon go the same way, which keeps "C:\pics\x.jpg" a single plain name.
TEST(ImageCache, FileNamesStayInsideTheCacheFolder) {
  struct Case {
    const char* name;
    // Holds nothing where no file name may be made: an empty last piece, or one of dots alone,
    // which could otherwise lead out of the folder.
    std::optional<std::string> file;
  } cases[] = {{"https://news.test/img/thumb.jpg", "thumb.jpg"},
               {"https://news.test/../savedData.json", "savedData.json"},
               {"https://news.test/a/..", std::nullopt},
               {"https://news.test/a/...", std::nullopt},
               {"https://news.test/a/", std::nullopt},
               {"", std::nullopt},
               {"https://news.test/a b?v=1&x=%2F.png", "a_b_v_1_x__2F.png"},
               {"C:\\pics\\x.jpg", "C__pics_x.jpg"}};
  for (auto& c : cases) EXPECT_EQ(pindleLib::imageCacheName(c.name), c.file) << c.name;
  // 300 characters are more than the 255 that common file systems allow in a name, so the address
  // gets no cache name at all.
  EXPECT_EQ(pindleLib::imageCacheName("https://n.test/" + std::string(300, 'a')), std::nullopt);
}

TEST(ImageCache, HitShowsTheFileAtOnceWithNoRequest) {
  Booted b;
  // The file must be there before the load call, which decides between image and spinner as it
  // runs.
  writeFile(cacheDir(b) + "/thumb.png", kPng);
  bool called = false;
  auto got = pindleLib::loadDownloadedImage("https://news.test/x/thumb.png", "https://news.test/x/thumb.png",
                                            [&](const std::shared_ptr<Image>&) { called = true; }, 60, 40);
  ASSERT_EQ(got->kind(), Kind::Image);
  auto img = std::static_pointer_cast<Image>(got);
  EXPECT_EQ(img->baseDir, "documents");
  // The path is relative to the base folder "documents", not absolute.
  EXPECT_EQ(img->path, std::string(pindleLib::kImageCacheFolder) + "/thumb.png");
  EXPECT_EQ(img->width(), 60);
  EXPECT_EQ(img->height(), 40);
  EXPECT_TRUE(b->http().sent().empty());
  EXPECT_TRUE(b->consoleHas("thumb.png"));
  // The frame gives a late callback its chance to run. On a hit there is none, because the caller
  // already holds the image as the return value.
  b->frame();
  EXPECT_FALSE(called);
}

TEST(ImageCache, MissShowsATurningSpinnerThenTheImageInItsPlace) {
  Booted b;
  auto row = app::newGroup(b->runtime().scenes().currentScene()->view.get());
  // One sibling before the spinner and one after it put the spinner at index 1. An image merely
  // appended after the spinner's removal would land at index 2, so the index check below can tell
  // the two apart.
  app::newRect(row.get(), 0, 0, 5, 5);
  std::vector<std::shared_ptr<Image>> loaded;
  auto got = pindleLib::loadDownloadedImage("https://news.test/thumb.jpg", "https://news.test/thumb.jpg",
                                            [&](const std::shared_ptr<Image>& i) { loaded.push_back(i); }, 60, 40);
  ASSERT_EQ(got->kind(), Kind::Spinner);
  EXPECT_EQ(got->width(), 20);
  auto box = got->contentBounds();
  EXPECT_DOUBLE_EQ(box.xMin, 0);  // made at the top level, top-left at the origin
  EXPECT_DOUBLE_EQ(box.yMin, 0);
  row->insert(got);
  app::newRect(row.get(), 0, 0, 5, 5);
  // Moved after the load call, so the image has to take the place the spinner holds when the reply
  // arrives, not the one it was made at.
  got->x = 50;
  got->y = 70;
  b->advance(100);
  EXPECT_GT(got->rotation, 0);

  ASSERT_EQ(b->http().sent().size(), 1u);
  auto& req = b->http().sent()[0].req;
  EXPECT_EQ(req.url, "https://news.test/thumb.jpg");
  EXPECT_EQ(req.headers.at("Content-Type"), "image/JPEG");
  ASSERT_TRUE(req.downloadTo);
  EXPECT_EQ(fs::path(*req.downloadTo).parent_path(), fs::path(cacheDir(b)));
  EXPECT_NE(fs::path(*req.downloadTo).filename(), "thumb.jpg");  // a temporary file first

  b->http().respondLast(headless::ScriptedHttp::ok(kPng));
  b->frame();
  EXPECT_TRUE(got->removed());
  ASSERT_EQ(loaded.size(), 1u);
  auto img = loaded[0];
  EXPECT_EQ(img->parent(), row.get());
  EXPECT_EQ(row->indexOf(img.get()), 1);  // where the spinner stood among its siblings
  EXPECT_DOUBLE_EQ(img->x, 50);
  EXPECT_DOUBLE_EQ(img->y, 70);
  EXPECT_EQ(img->width(), 60);
  // The list holds the final file alone, so the temporary one is gone too.
  EXPECT_EQ(documentFiles(b), std::vector<std::string>{std::string(pindleLib::kImageCacheFolder) + "/thumb.jpg"});
}

TEST(ImageCache, FailedOrUnusableDownloadsLeaveNoFileAndTheSpinnerTurning) {
  struct Case {
    const char* what;
    std::string url;
    // The 404 case carries a proper image body, so the status alone must cause the refusal; the
    // HTML case turns that round, with a good status and a wrong body.
    std::optional<HttpResponse> reply;  // none: no request may go out
  } cases[] = {
      {"network error", "https://news.test/a.png", headless::ScriptedHttp::networkError()},
      {"error status", "https://news.test/a.png", headless::ScriptedHttp::ok(kPng, 404)},
      {"not an image", "https://news.test/a.png", headless::ScriptedHttp::ok("<html>moved</html>")},
      {"not a web address", "file:///etc/passwd", std::nullopt},
      {"last piece ..", "https://news.test/a/..", std::nullopt},
      {"empty last piece", "https://news.test/a/", std::nullopt},
  };
  for (auto& c : cases) {
    // A new boot for each case keeps requests and files of one case out of the counts of the next.
    Booted b;
    bool called = false;
    auto got = pindleLib::loadDownloadedImage(c.url, c.url, [&](const std::shared_ptr<Image>&) { called = true; }, 60,
                                              40);
    ASSERT_EQ(got->kind(), Kind::Spinner) << c.what;
    EXPECT_EQ(b->http().sent().size(), c.reply ? 1u : 0u) << c.what;
    if (c.reply) b->http().respondLast(*c.reply);
    b->frames(3);
    EXPECT_FALSE(called) << c.what;
    EXPECT_FALSE(got->removed()) << c.what;
    EXPECT_GT(got->rotation, 0) << c.what;
    EXPECT_EQ(documentFiles(b), std::vector<std::string>{}) << c.what;
  }
}

TEST(ImageCache, ADownloadBeyondItsLimitLeavesNoFileAndLeftoversGoAtTheNextStart) {
  // The second argument leaves the app unstarted, so that leftovers can be planted before start()
  // clears them.
  Booted b(testing_app::simulatorDevice(), false);
  const std::string dir = cacheDir(b);
  // Temporary names have a leading dot, a number and ".part" at the end; the first two match and
  // go. ".a.part" has no number, "a.1.part" no leading dot and ".notes.x.part" a letter in place
  // of the number, so those stay, as does the finished image.
  for (auto* name : {".thumb.jpg.3.part", ".a.17.part", "thumb.jpg", ".a.part", "a.1.part", ".notes.x.part"})
    writeFile(dir + "/" + name, "x");
  b.a->start();
  EXPECT_EQ(documentFiles(b), (std::vector<std::string>{"imageCache/.a.part", "imageCache/.notes.x.part",
                                                         "imageCache/a.1.part", "imageCache/thumb.jpg"}));

  // 19 bytes for a body of 20: the smallest excess there can be.
  b.g().settings.thumbnailLimitBytes = static_cast<std::int64_t>(kPng.size()) - 1;
  // The cache name and the address are separate arguments; here they differ. An empty callback is
  // accepted.
  auto got = pindleLib::loadDownloadedImage("big.png", "https://news.test/big.png", {}, 60, 40);
  EXPECT_EQ(b->http().sent().back().req.maxBytes, b.g().settings.thumbnailLimitBytes);
  b->http().respondLast(headless::ScriptedHttp::ok(kPng));
  b->frames(2);
  EXPECT_FALSE(got->removed());
  EXPECT_FALSE(fs::exists(dir + "/big.png"));
}

// The address ends in the name of the app's own save file. That file stands directly in the
// documents folder and the cached one in a subfolder, so both can exist under one name.
TEST(ImageCache, SavedDataNameIsCachedInsideTheFolderAndNeverOverwritesTheSavedFile) {
  Booted b;
  writeFile(b->documentsDir() + "/savedData.json", "{\"keep\":1}");
  auto got = pindleLib::loadDownloadedImage("https://news.test/savedData.json", "https://news.test/savedData.json",
                                            {}, 60, 40);
  b->http().respondLast(headless::ScriptedHttp::ok(kPng));
  b->frame();
  std::ifstream in(b->documentsDir() + "/savedData.json");
  std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(saved, "{\"keep\":1}");
  EXPECT_TRUE(fs::exists(cacheDir(b) + "/savedData.json"));
}

TEST(ImageCache, RemovingTheSpinnerCancelsItsDownload) {
  Booted b;
  bool called = false;
  auto holder = std::make_shared<Group>();
  // The holder has to be on the stage, as a screen's group would be, for its removal to reach the
  // spinner inside it.
  b->runtime().stage().insert(holder);
  auto got = pindleLib::loadDownloadedImage("https://n.test/late.png", "https://n.test/late.png",
                                            [&](const std::shared_ptr<Image>&) { called = true; }, 60, 40);
  holder->insert(got);
  ASSERT_EQ(b->http().sent().size(), 1u);
  EXPECT_FALSE(b->http().sent()[0].cancelled) << "moving it into its row is no removal";
  holder->removeSelf();  // its screen goes
  EXPECT_TRUE(b->http().sent()[0].cancelled);
  // A reply that comes after the cancelling must be dropped: no callback and no file.
  b->http().respondLast(headless::ScriptedHttp::ok(kPng));
  b->frame();
  EXPECT_FALSE(called);
  EXPECT_FALSE(fs::exists(cacheDir(b) + "/late.png"));
}

TEST(ImageCache, SurvivesARestart) {
  // Both boots share this folder, which stands for the device's storage across a restart.
  std::string docs = headless::makeTempDir("oskra-cache");
  auto boot = [&] {
    eng::headless::HeadlessOptions o;
    o.device = testing_app::simulatorDevice();
    o.documentsDir = docs;
    auto h = std::make_unique<eng::headless::Headless>(o);
    auto a = std::make_unique<app::App>(h->runtime());
    a->start();
    return std::make_pair(std::move(h), std::move(a));
  };
  {
    auto [h, a] = boot();
    // The returned spinner is not kept, yet the download completes: dropping the pointer is not a
    // removal, since the spinner was made on the stage.
    pindleLib::loadDownloadedImage("https://n.test/t.png", "https://n.test/t.png", {}, 10, 10);
    h->http().respondLast(headless::ScriptedHttp::ok(kPng));
    h->frame();
    // The app was built on the runtime of the headless host, so it has to go first.
    a.reset();
  }
  {
    auto [h, a] = boot();
    auto got = pindleLib::loadDownloadedImage("https://n.test/t.png", "https://n.test/t.png", {}, 10, 10);
    EXPECT_EQ(got->kind(), Kind::Image);
    EXPECT_TRUE(h->http().sent().empty());
    a.reset();
  }
  // The checks above are EXPECTs, so the folder is removed even after one of them fails.
  fs::remove_all(docs);
}
