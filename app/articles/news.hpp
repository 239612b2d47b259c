// What the news lists and the news article page read from outside: the rows
// of a "news" or "news-archive" reply, and the links of a news article.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// One row of a news list.
struct NewsRow {
  nlohmann::json id;      // handed on to the article page as it came
  std::string title;      // "" when the item has none
  std::string thumbnail;  // the image address; "" for the built-in icon
};

// One row per object of the list, in its order; anything else gives none.
std::vector<NewsRow> newsRows(const nlohmann::json& data);
// The rows in the form newsRows reads back (the lists' cache between visits).
nlohmann::json newsRowsJson(const std::vector<NewsRow>& rows);

// The articles that open in the article page rather than in the news page.
const std::vector<std::string>& inDepthArticleIds();
bool isInDepthArticle(const std::string& id);

// What a tapped link of a news article does. The page's address comes first,
// then "#" and the link as the web view resolved it.
struct NewsLink {
  std::optional<std::string> followedKey;  // an "http:" link: the page's current key and one history entry
  std::optional<std::string> articleId;    // a "NEWS:" link: the article to fetch
  enum class Address { None, Pdf, Contact, Browser };
  Address address = Address::None;
  std::string target;  // the address the system opens (Pdf, Browser)
};
// contactPage: the https address of the association's contact page.
NewsLink readNewsLink(const std::string& url, const std::string& contactPage);

}  // namespace app
