/*
 * Turns a tool index into the tool's texts and first scene, from one table kept in index order.
 * The information page reads the index with storedToolIndex, fetches the entry with toolInfo, and
 * passes the same index to startTool when Start is released. Both lookups fall back on tool 1, so
 * a caller gets an entry whatever was stored. The disclaimers and the opening of site documents
 * are shared from here as well.
 */
#include "tools/toolsInfo.hpp"

#include <cmath>

#include "shell/bottomBar.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "shell/settings.hpp"
#include "shell/skeleton.hpp"
#include "shell/sceneNames.hpp"

namespace app {

// The 20 leading spaces are part of the layout: disclaimerLead measures a run of 20 spaces and
// adds more where the bold label needs them, so the two counts must change together.
const char* const kToolDisclaimer =
    "                    This tool is for guidance only and should be studied, and the information it gives "
    "applied, with expert advice obtained where necessary. Whilst every effort has been made to ensure the "
    "accuracy of this tool, OSKRA accepts no legal liability for any errors or omissions in it, nor for any "
    "consequences arising from them.";

// Has no leading space, as the information page puts one in when it appends this sentence to
// kToolDisclaimer.
const char* const kPadSizeDisclaimer =
    "The specifying of any safety factors and pad assembly configurations is the responsibility of the "
    "competent (appointed) person.";

const char* const kPreopVideoNote =
    "OSKRA TV videos and this tool are NOT a substitute for the full training required for the "
    "pre-operational checking and operation of all types of lorry loader.\n"
    "Please read the instructions below in full before using this tool for the first time.";

// A row's position is its index, counting from 1, so inserting or moving a row shifts what stored
// indexes and the instructions table refer to. The information page also compares some titles word
// for word, such as Sling Selector and Pad Size Calculator, so rewording one of those changes how
// that page behaves.
const std::vector<ToolInfo>& toolInfoTable() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid.
  static const std::vector<ToolInfo> table = {
      {"Lift Plan Preparation", 15,
       "This tool gives guidance for handling enquiries and requests for quotations for lifts using lorry "
       "loaders: whether a lift is a Contract Lift or Hired and Managed, and whether a Contract Lift requires a "
       "site visit. Please read the instructions below in full before using this tool.",
       false, false, scene::kLiftFirstChoice},
      {"Pad Size Calculator", 15,
       "This tool helps to establish the minimum stabiliser foot / pad size required, from the lorry loader's "
       "gross lifting moment (Ma) and the resulting stabiliser forces. Please read the instructions below in "
       "full before using this tool.",
       false, false, scene::kPadSize1},
      {"Ready Reckoner", 15,
       "This tool gives approximate vertical loads on stabilisers in kN for loader cranes with a payload "
       "moment of 50kNm to 800kNm. Please read the instructions below in full before using this tool.",
       false, false, scene::kReadyReckoner},
      {"Sling Selector", 15,
       "This tool helps with choosing the right slings for handling cabins / containers with a lorry loader. "
       "Follow each step in turn, and check each answer before moving on to the next one.",
       false, false, scene::kSling1},
      {"Sail Effect of Wind", 15,
       "This tool helps to establish the maximum wind speed in which a lift at height can be made with a "
       "lorry loader, allowing for the sail effect of the load being lifted.",
       false, false, scene::kSailWind1},
      {"Test Load Calculator", 15,
       "This tool calculates the total test load and the test weights required for load testing, allowing "
       "for the weight of the lifting accessories used. Follow each step in turn.\n\n"
       "Note: This tool does not give instructions for load testing, nor does it give approval criteria.",
       true, false, scene::kTestLoad1},
      {"Sink Rate Calculator", 15,
       "This tool calculates the permissible sink rate of a loader crane as per BS7121 Part 2-4 Clause 9.3.\n\n"
       "Note: This tool does not give instructions for carrying out the test, nor the action to be taken "
       "following a failed test.",
       true, false, scene::kSinkRate1},
      {"Calibration Check Calculator", 14,
       "This tool helps to establish whether the RCI and RCL of a loader crane are in calibration, as per "
       "BS7121 Part 2-4:2013 Clause 8.9.2.\n\n"
       "Note: This tool does not give instructions on how to check, nor on how to calibrate, the RCI or the "
       "RCL.",
       true, false, scene::kCalibration1},
      {"Stability Test Load Calculator", 14,
       "This tool calculates stability test loads as per EN 12999 A2:2018 Clause 6.2.5.2.\n\n"
       "Note: This tool does not give test instructions or approval criteria, and timber handling cranes are "
       "not covered by it.",
       true, false, scene::kStabilityTest},
      {"Pre-Operational Checks", 14,
       "This tool is for recording and sharing the lorry loader pre-operational checks that are due at the "
       "start of every working day or shift. For guidance on carrying out the checks, please watch the OSKRA "
       "TV video for the type of lorry loader in use:",
       false, true, scene::kPreopCheck},
      {"Safety Systems Check", 14,
       "This tool shows the safety systems required for a loader crane by its year of manufacture, from the "
       "applicable edition of the product standard EN 12999 up to and including EN 12999:2020, with guidance "
       "on upgrades for loader cranes that are re-installed.",
       true, false, scene::kSafetyForm},
  };
  return table;
}

int storedToolIndex() {
  auto v = eng::rt().scenes().getVariable(scene::kToolsInfo);
  if (!v.is_number()) return 1;
  double d = v.get<double>();
  // NaN fails the first test because it doesn't equal itself, 2.5 because its floor is 2, and 12
  // because the table has 11 rows. The range is tested while the value is still a double, so the
  // cast below can't overflow.
  if (d != std::floor(d) || d < 1 || d > static_cast<double>(toolInfoTable().size())) return 1;
  return static_cast<int>(d);
}

const ToolInfo& toolInfo(int index) {
  const auto& t = toolInfoTable();
  // Must come before the subtraction, since index 0 would become a huge size_t. Index 3 reads
  // t[2], the Ready Reckoner, and 12 reads t[0].
  if (index < 1 || index > static_cast<int>(t.size())) index = 1;
  return t[static_cast<size_t>(index - 1)];
}

void startTool(int index) {
  changePage("tools");
  // An index outside the table starts tool 1, through the fallback in toolInfo.
  gotoScene(toolInfo(index).firstScene);
}

void openSiteDocument(const std::string& path) {
  if (path.empty()) return;
  // Base and path are joined as they stand, with no separator added, so paths bring their own
  // leading slash. Without a system service nothing happens.
  if (auto* sys = eng::rt().services().system) sys->openUrl(settings().siteBase + path);
}

}  // namespace app
