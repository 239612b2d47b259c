// The document lists of the member area, the guidance notes and the
// instructor area: what a row shows of a document the server lists, and
// which addresses are handed to the system.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

inline constexpr double kDocumentIconSide = 28;

// The icon of a document by its address: the first of ".zip", ".pdf", ".ai",
// ".doc", ".xls", ".pptx" found anywhere in it, matched literally and with
// case; the PDF icon when none is.
std::string documentIcon(const std::string& url);

struct DocumentRow {
  std::string title;
  std::string url;
  std::string icon;
};

// One row per document of a reply's data list, in order. A document without
// a title text gets an empty title; elements that are not records are left
// out; anything but a list gives no rows.
std::vector<DocumentRow> documentRows(const nlohmann::json& data);

// Whether a tapped document goes to the system: only http and https
// addresses do, so a listed address can never start some other handler.
bool opensInSystem(const std::string& url);

}  // namespace app
