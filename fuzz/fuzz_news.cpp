// The news lists' reading of a reply and the news article page's reading of
// a tapped link. The first byte picks which; the rest is the reply body or
// the link. Rows come back unchanged from the lists' cache; an address that
// goes to the system is a piece of the link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "articles/news.hpp"
#include "shell/webService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    nlohmann::json reply = webService::decodeReply(text);
    if (!reply.is_object() || !reply.contains("data")) return 0;
    auto rows = app::newsRows(reply["data"]);
    auto again = app::newsRows(app::newsRowsJson(rows));
    if (again.size() != rows.size()) std::abort();
    for (size_t i = 0; i < rows.size(); ++i)
      if (again[i].id != rows[i].id || again[i].title != rows[i].title || again[i].thumbnail != rows[i].thumbnail)
        std::abort();
    return 0;
  }
  app::NewsLink link = app::readNewsLink(text, "https://www.oskra.example/contact-us/oskra.html");
  bool system = link.address == app::NewsLink::Address::Pdf || link.address == app::NewsLink::Address::Browser;
  if (system == link.target.empty()) std::abort();
  if (system && text.find(link.target) == std::string::npos) std::abort();
  if (link.articleId && link.articleId->empty()) std::abort();
  return 0;
}
