/*
 * Turns the server's document list into titled rows with an icon, and decides which addresses may
 * be opened. Each row's icon is worked out from its address while the rows are built; the opening
 * test is separate and left to the caller.
 */
#include "bookings/documentList.hpp"

#include <cctype>

namespace app {

std::string documentIcon(const std::string& url) {
  static const std::pair<const char*, const char*> rule[] = {
      {".zip", "IMG/Icons/zipIcon.png"},  {".pdf", "IMG/ToolsScene/pdfIcon.png"},
      {".ai", "IMG/Icons/aiIcon.png"},    {".doc", "IMG/Icons/wordIcon.png"},
      {".xls", "IMG/Icons/excelIcon.png"}, {".pptx", "IMG/Icons/powerpointIcon.png"},
  };
  // The order of the table decides, not the position in the address: "notes.pdf.zip" and
  // "notes.zip.pdf" both get the zip icon.
  for (auto& [text, icon] : rule)
    if (url.find(text) != std::string::npos) return icon;
  return "IMG/ToolsScene/pdfIcon.png";
}

namespace {
std::string textField(const nlohmann::json& item, const char* key) {
  auto it = item.find(key);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::vector<DocumentRow> documentRows(const nlohmann::json& data) {
  std::vector<DocumentRow> rows;
  if (!data.is_array()) return rows;
  for (auto& item : data) {
    if (!item.is_object()) continue;
    std::string url = textField(item, "url");
    rows.push_back({textField(item, "title"), url, documentIcon(url)});
  }
  return rows;
}

bool opensInSystem(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, url.find(':')))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https") &&
         url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
}

}  // namespace app
