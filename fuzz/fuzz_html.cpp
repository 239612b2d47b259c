// The HTML writers: any server text, title and font gives a document whose
// inserted title and style attribute stay escaped, whatever the server's
// own content holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/htmlPages.hpp"

namespace {

// Splits the input at NUL bytes into up to five texts.
void pieces(const std::string& in, std::string out[5]) {
  size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    size_t end = in.find('\0', at);
    out[i] = in.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (end == std::string::npos) return;
    at = end + 1;
  }
}

bool escaped(const std::string& s) { return s.find_first_of("<>\"'") == std::string::npos; }

// The body's style attribute ends where the writer ended it.
void checkBody(const std::string& doc) {
  const std::string open = "<body style=\"";
  size_t at = doc.find(open);
  if (at == std::string::npos) std::abort();
  size_t close = doc.find('"', at + open.size());
  if (close == std::string::npos || doc.compare(close - 7, 7, " Arial;") != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string t[5];
  pieces(std::string(reinterpret_cast<const char*>(data), size), t);
  const std::string &title = t[0], &intro = t[1], &full = t[2], &font = t[3], &id = t[4];

  const std::string esc = app::htmlEscape(title);
  if (!escaped(esc)) std::abort();
  for (bool faq : {false, true}) {
    std::string doc = app::numberedArticleDocument(title, intro, full, faq);
    const std::string before = "<br />";
    size_t at = doc.find(before);
    if (at == std::string::npos || doc.compare(at + before.size(), esc.size() + 6, esc + "</div>") != 0) std::abort();
  }
  std::string rewritten = app::rewriteIntro(intro, id, {"www.video.example", "www.oskra.example"});
  checkBody(app::articleDocument(rewritten, font));
  checkBody(app::faqsDocument(intro, font));
  return 0;
}
