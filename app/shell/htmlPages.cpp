/*
 * Assembles complete HTML documents as strings; writing and showing them is left to the callers.
 * Each document function joins a head, a styled body and one or more blocks, with server markup
 * inserted raw and the app's own titles, font names and video address passed through htmlEscape.
 * An article intro is meant to go through rewriteIntro first, which adapts video frames and
 * applies fixes for particular articles, and then into articleDocument. The functions keep no
 * state between calls, apart from the constant link script.
 */
#include "shell/htmlPages.hpp"

namespace app {

namespace {

const char* kHead = "<!DOCTYPE html>\n<html>\n<head><meta charset=\"UTF-8\"></head>\n";
// Closes a body that kHead does not open: the document function must write the body tag itself or
// through bodyStyle.
const char* kEnd = "</body>\n</html>\n";

// The body's style: the font's name as a CSS string inside the attribute.
std::string bodyStyle(const std::string& font) {
  // Two layers of quoting apply. Here quotes and backslashes are escaped for the CSS string;
  // htmlEscape below then protects the style attribute. A font named A"B becomes A\"B in CSS and
  // A\&quot;B in the HTML, which the browser decodes before it reads the CSS.
  std::string css;
  for (char c : font) {
    if (c == '"' || c == '\\') css += '\\';
    // A raw line break would end the CSS string early, so it is dropped.
    if (c == '\n' || c == '\r') continue;
    css += c;
  }
  return "<body style=\"font-size: 26px; font-family: " + htmlEscape("\"" + css + "\"") + ", Arial;\">\n";
}

const char* kBlock = "<div style=\"top: 0; left: 0; position: absolute; width: 65%; padding-left: 0px; padding-right: 0px;\">";
// The article page's block, set in by the body's own margin (which a block
// placed absolutely would lose), so its text keeps off the screen's left edge
// as on the news article page.
const char* kArticleBlock =
    "<div style=\"top: 0; left: 8px; position: absolute; width: 65%; padding-left: 0px; padding-right: 0px;\">";

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Calling it
// twice on a text does double them: & becomes &amp; and then &amp;amp;.
std::string htmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  // An empty pattern is found at every position, so the loop below would never end.
  if (what.empty()) return text;
  // The search resumes behind the inserted text, so a replacement may contain its own pattern:
  // "aa" with "a" replaced by "aa" gives "aaaa" and stops. rewriteIntro depends on this.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The script runs as soon as it is parsed and sees only the links above it, so callers put it
// after the content. An anchor without an address reads as empty and gets "#".
const std::string& linkHashScript() {
  static const std::string script =
      "<script>\n"
      "(function () {\n"
      "  var links = document.getElementsByTagName('a');\n"
      "  for (var i = 0; i < links.length; i++) links[i].href = '#' + links[i].href;\n"
      "})();\n"
      "</script>\n";
  return script;
}

std::vector<ArticlePatchEntry> articlePatchTable(const std::string& siteHost) {
  const std::string alert =
      "<h2 style=\"text-align: right;\">Safety<br />Alert</h2>\n"
      "<br />\n"
      "<h2 style=\"text-align: right;\">Guidance<br />Note</h2>\n"
      "<br /><br />\n"
      "<h2 style=\"text-align: right;\">E-Learning<br />Module</h2></h3>";
  // Patterns must equal the server's markup character for character; if an article's wording
  // changes, its patch simply finds nothing. The patches of one entry run in order, each on the
  // result of the one before.
  return {
      {"567", {{alert, "<h2 style=\"text-align: left;\">Guidance & Learning</h2>"}}},
      {"486",
       {{"<div style=\"margin: 1rem 2.5rem;\"><p>British Standards</p>",
         "<div style=\"margin: 1rem 2.5rem;\"><div><h1>British Standards</h1></div>"},
        {"<p>Distributor Agreement</p>", "<h2 style=\"text-align: left;\">Distributor Agreement</h2>"},
        {"when ordering through the Association.", "when ordering through the Association. <br /><br />"}}},
      {"563",
       {{"https://" + siteHost + "/index.php?Itemid=908", "https://" + siteHost + "/oskra-tv/safe-travel"},
        {"target=\"_blank\"", ""}}},
      {"201", {{"target=\"_blank\"", ""}}},
  };
}

std::string rewriteIntro(const std::string& intro, const std::string& requestedId, const IntroSettings& s) {
  std::string text = intro;
  // With an empty host the pattern would match every frame whose address starts with "//", so the
  // step is skipped.
  if (!s.videoHost.empty()) {
    const std::string player =
        "<script src=\"https://" + s.videoHost + "/iframe_api\"></script>"
        "<script>"
        "var player;"
        "function onYouTubeIframeAPIReady() {"
        " player = new YT.Player('playerId', {playerVars: {playsinline: '1'}, events: {onReady: onPlayerReady}});"
        "}"
        "function onPlayerReady(event) {}"
        "</script>"
        "<iframe id=\"playerId\" type=\"text/html\" width=\"550\" height=\"366\" playsinline src=\"https://" +
        s.videoHost;
    // Only the start of the frame tag is replaced. The rest of the address, such as /embed/x,
    // stays and continues the https address that ends the player text.
    text = replaceAll(text, "<iframe src=\"//" + s.videoHost, player);
  }
  const std::string tail = "\" allowfullscreen=\"allowfullscreen\"></iframe>";
  // The replacement ends in the pattern itself, so the parameters land just before the closing
  // quote of the address: /embed/x" becomes /embed/x?enablejsapi=1 and so on, then the quote. This
  // applies to any frame with this ending, whatever its host.
  text = replaceAll(text, tail, "?enablejsapi=1&rel=0&playsinline=1&rel=0&modestbranding=1" + tail);
  for (const auto& entry : articlePatchTable(s.siteHost)) {
    if (entry.id != requestedId) continue;
    for (const auto& p : entry.patterns) text = replaceAll(text, p.pattern, p.replacement);
  }
  return text;
}

std::string articleDocument(const std::string& intro, const std::string& font) {
  return kHead + bodyStyle(font) + kArticleBlock + intro + "</div>\n" + linkHashScript() + kEnd;
}

std::string numberedArticleDocument(const std::string& title, const std::string& intro, const std::string& full,
                                    bool faqForm) {
  const std::string width = faqForm ? "65%" : "66.66%";
  const std::string right = faqForm ? "0px" : "20px";
  // The std::string conversion is needed because two character pointers cannot be added.
  std::string doc = std::string(kHead) + "<body style=\"font-family: HelveticaNeueCyr-Roman; font-size: 26px;\">\n";
  doc += "<div style=\"display: none; width: " + width + "; font-weight: bold; text-align: center; padding-left: 0px; padding-right: " +
         right + ";\"><br />" + htmlEscape(title) + "</div>\n";
  doc += "<div style=\"width: " + width + "; padding-left: 0px; padding-right: " + right + ";\">" + intro + full + "</div>\n";
  if (!faqForm) doc += linkHashScript();
  return doc + kEnd;
}

std::string newsArticleDocument(const std::string& title, const std::string& intro, const std::string& full,
                                const std::string& font, bool numbered) {
  // Both blocks share this style, so the hidden title and the visible text keep the same width.
  const std::string block = std::string("width: ") + (numbered ? "66.66%" : "65%") +
                            "; padding-left: 0px; padding-right: " + (numbered ? "20px" : "0px") + ";";
  std::string doc = kHead + bodyStyle(font);
  doc += "<div style=\"display: none; " + block + " font-weight: bold; text-align: center;\"><br />" +
         htmlEscape(title) + "</div>\n";
  doc += "<div style=\"" + block + "\">" + intro + full + "</div>\n";
  return doc + linkHashScript() + kEnd;
}

std::string faqsDocument(const std::string& content, const std::string& font) {
  return kHead + bodyStyle(font) + kBlock + "<div style=\"margin: 1rem 2.5rem;\">" + content + "</div></div>\n" + kEnd;
}

std::string youtubeVideoDocument(const std::string& videoUrl) {
  return "<!DOCTYPE html>\n"
         "<html style=\"width:100%\"><head><meta charset=\"UTF-8\"></head>\n"
         "<body style=\"width:100%; margin:0; padding:0; height:100%; overflow:hidden;\">\n"
         "<div style=\"position:absolute; left: 0; right: 0; bottom: 0; top: 0px;\">"
         "<iframe id=\"ytplayer\" type=\"text/html\" width=\"66.66%\" height=\"100%\" src=\"" +
         htmlEscape(videoUrl + "?rel=0") +
         "\" frameborder=\"0\" allowfullscreen></iframe></div>\n"
         "</body></html>\n";
}

}  // namespace app
