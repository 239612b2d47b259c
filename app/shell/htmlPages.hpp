// The HTML documents that the article and FAQ pages write into the documents
// folder. Server content (intro, full, FAQ content) goes in as it comes: the
// pages need its markup. Whatever the app inserts itself (titles, the font
// in a style attribute) is escaped, so no title can open an element or end
// an attribute.
#pragma once

#include <string>
#include <vector>

namespace app {

// &, <, >, " and ' as character references.
std::string htmlEscape(const std::string& text);

// The script that ends the article pages: every link's target becomes "#"
// and its resolved address, so a tap stays inside the page.
const std::string& linkHashScript();

struct ArticlePatch {
  std::string pattern, replacement;
};
struct ArticlePatchEntry {
  std::string id;  // the requested identifier's text, exactly
  std::vector<ArticlePatch> patterns;
};
// Built with the association's web host name (a setting).
std::vector<ArticlePatchEntry> articlePatchTable(const std::string& siteHost);

struct IntroSettings {
  std::string videoHost;  // the video host name as the articles write it
  std::string siteHost;   // the association's web host name
};
// The article page's rewrite of an intro: video frames, player parameters,
// then the patches of the requested identifier.
std::string rewriteIntro(const std::string& intro, const std::string& requestedId, const IntroSettings& s);

// "article.html": the (rewritten) intro in one block, then the link script.
std::string articleDocument(const std::string& intro, const std::string& font);
// A numbered article page; the FAQ page's form has both blocks 65 % wide,
// no right padding and no link script.
std::string numberedArticleDocument(const std::string& title, const std::string& intro, const std::string& full,
                                    bool faqForm = false);
// The news article page's documents: "article.html" (numbered false: both
// blocks 65 % wide, no right padding) or a numbered page (66.66 %, 20px),
// the hidden title, intro and full in the second block, then the link script.
std::string newsArticleDocument(const std::string& title, const std::string& intro, const std::string& full,
                                const std::string& font, bool numbered);
// "faqs.html".
std::string faqsDocument(const std::string& content, const std::string& font);

// "youtubevideo.html": the video service's player for the address, in a
// frame two thirds of the view wide (the part that lies on screen). No script.
std::string youtubeVideoDocument(const std::string& videoUrl);

// Every occurrence of what, replaced; an empty what changes nothing.
std::string replaceAll(std::string text, const std::string& what, const std::string& with);

}  // namespace app
