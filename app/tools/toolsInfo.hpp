// The tool index and the table of tools behind it, shared by the tool
// information and instructions pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/display.hpp"

namespace app {

struct ToolInfo {
  std::string title;
  double titleSize = 15;
  std::string description;
  bool hideInstruction = false;
  bool videoButton = false;  // the pre-operational checks video row
  std::string firstScene;    // what Start shows
};

// Entries 1 to 11, in index order.
const std::vector<ToolInfo>& toolInfoTable();
// The scene variable "toolsInfoScene": a whole number 1 to 11; absent or
// anything else means 1.
int storedToolIndex();
const ToolInfo& toolInfo(int index);

// The Start of a tool: marks "tools" on the bottom bar, then shows its first scene.
void startTool(int index);

// Hands a document of the association's site to the system; an empty path
// opens nothing. Whether the system could open it is not looked at.
void openSiteDocument(const std::string& path);

// The disclaimer of the information page: 20 spaces (the bold label lies over
// them), then the text; and the sentence only the pad size page adds.
extern const char* const kToolDisclaimer;
extern const char* const kPadSizeDisclaimer;
// The text under the pre-operational checks video row.
extern const char* const kPreopVideoNote;

}  // namespace app
