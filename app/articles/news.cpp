/*
 * Converts news records between the server's JSON and list rows, and sorts the links of an article
 * page into kinds. Rows written by newsRowsJson have the shape newsRows reads, so a list can be
 * stored and read back. readNewsLink only describes a link; the page that calls it does the
 * fetching, opening and scene changes.
 */
#include "articles/news.hpp"

#include <algorithm>
#include <cctype>

#include "shell/localHtmlPage.hpp"
#include "shell/pindleLib_images.hpp"

namespace app {

using Json = nlohmann::json;

std::vector<NewsRow> newsRows(const Json& data) {
  std::vector<NewsRow> rows;
  if (!data.is_array()) return rows;
  for (const auto& item : data) {
    // Json::value throws on anything but an object, so other entries are skipped. A record without
    // an id still gives a row, with a null id.
    if (!item.is_object()) continue;
    NewsRow r;
    r.id = item.value("id", Json());
    r.title = recordText(item.value("title", Json()));
    auto images = item.find("images");
    if (images != item.end() && images->is_object()) {
      auto intro = images->find("image_intro");
      if (intro != images->end() && intro->is_string()) r.thumbnail = intro->get<std::string>();
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

Json newsRowsJson(const std::vector<NewsRow>& rows) {
  Json out = Json::array();
  for (const auto& r : rows) {
    // A braced list of pairs that each start with a string becomes a JSON object. The id goes back
    // with the type it came with, number or text.
    Json item = {{"id", r.id}, {"title", r.title}};
    if (!r.thumbnail.empty()) item["images"] = {{"image_intro", r.thumbnail}};
    out.push_back(std::move(item));
  }
  return out;
}

const std::vector<std::string>& inDepthArticleIds() {
  static const std::vector<std::string> ids = {
      "150", "11",  "12",  "13",  "10",  "15",  "16",  "18",  "172", "295", "112", "117", "151", "113", "115",
      "44",  "294", "17",  "20",  "19",  "21",  "36",  "168", "296", "315", "334", "7",   "93",  "201", "216",
      "261", "262", "314", "1",   "43",  "246", "45",  "9",   "59",  "46",  "47",  "48",  "60"};
  return ids;
}

// Compares text exactly, so the order of the list has no effect.
bool isInDepthArticle(const std::string& id) {
  const auto& ids = inDepthArticleIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the link twice: in its own case for the target, in upper case for the form.
// "article.html#news:150" gives articleId "150" and no address, as "news:150" is not a web
// address.
NewsLink readNewsLink(const std::string& url, const std::string& contactPage) {
  NewsLink link;
  const size_t hash = url.find('#');
  // The link proper: after the first "#", up to a second one.
  std::string address = url;
  if (hash != std::string::npos) {
    address = url.substr(hash + 1);
    if (address.empty()) return link;
    address = address.substr(0, address.find('#'));
  }

  std::string upper = url;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::optional<std::string> rest = upper;
  if (hash != std::string::npos) {
    auto pieces = pindleLib::splitString(upper, "#");
    rest = pieces.size() > 1 ? std::optional(pieces[1]) : std::nullopt;
  }
  if (rest) {
    auto parts = pindleLib::splitString(*rest, ":");
    std::string second = parts.size() > 1 ? parts[1] : "";
    if (!parts.empty() && parts[0] == "HTTP") link.followedKey = second;
    if (!parts.empty() && parts[0] == "NEWS" && !second.empty()) link.articleId = second;
  }

  // Only web addresses go to the system: a page's script could make a link
  // to a local program or any scheme the desktop has an opener for.
  const bool web = pindleLib::isWebAddress(address);
  // Tested before the general web case, which would also accept a PDF address. The match is on
  // lower case, anywhere in the address.
  if (address.find(".pdf") != std::string::npos) {
    if (!web) return link;
    link.address = NewsLink::Address::Pdf;
    link.target = address;
  } else if (!contactPage.empty() && address == contactPage) {
    // No target is set, since the page shows its own contact screen.
    link.address = NewsLink::Address::Contact;
  } else if (web) {
    link.address = NewsLink::Address::Browser;
    link.target = address;
  }
  return link;
}

}  // namespace app
