// The safety systems check form: two years and the re-installation answer.
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckHelper.hpp"
#include "tools/ToolsPages/SafetySystemsCheck/safetySystemsCheckScenes.hpp"
#include "tools/ToolsPages/examLayout.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/sceneNames.hpp"

namespace app::safetySystemsCheck {
namespace {

using namespace exam;
namespace helper = safetySystemsCheckHelper;

enum class FieldType { NumberInput, Selector };
struct FormField {
  const char* id;
  const char* fieldTitle;
  FieldType fieldType;
};
// The ids are also the store keys: next() writes the answers under them and
// safetySystemsCheckHelper reads them by the same strings, so an id has to change in both places.
// The array order is the order on the page.
const FormField kFields[] = {
    {"yearOfManufacture", "Year of loader\ncrane manufacture", FieldType::NumberInput},
    {"yearOfInstallation", "Year of installation", FieldType::NumberInput},
    {"isReinstallation", "Is this a re-installation?", FieldType::Selector},
};

// One input of the current visit: its field's id and how to read its answer.
struct FormInput {
  // A missing value and an empty text both count as unanswered in next().
  std::string id;
  std::function<std::optional<std::string>()> getInputData;
};

// Builds the rows from kFields and hands the answers to the following pages through the scene
// store alone.
class SafetyForm : public kit::ToolPage {
  void create(const eng::SceneEvent&) override {
    buildFrame("Safety Systems Check", backToInfo, 14);
    auto* g = &makeScrollingContent(kit::Scrolling::Locked)->content();

    // The inputs of this visit, read by this visit's Next.
    auto inputs = std::make_shared<std::vector<FormInput>>();
    double y = 20, lastCentre = 0;
    for (const auto& f : kFields) {
      auto title = placeText(g, f.fieldTitle, kLeft, y, kTopLeft, kInk, {G().boldedFont, 11, 230});
      double centre = (topOf(*title) + bottomOf(*title)) / 2;
      // Inputs are placed by their centre, so this puts their right edge at kLeft + 230.
      double inputX = kLeft + 230 - kFieldWidth / 2;
      if (f.fieldType == FieldType::NumberInput) {
        // Not a decimal field: whatever the keyboard types stays.
        auto field = eng::TextField::make(g, inputX, centre, kFieldWidth, kFieldHeight);
        field->inputType = G().keyboardTypeDecimal;
        inputs->push_back({f.id, eng::guard(field, [](eng::TextField& fl) -> std::optional<std::string> {
                             return fl.text();
                           })});
      } else {
        auto selector = SelectorField::make(g, inputX, centre);
        inputs->push_back({f.id, eng::guard(selector, [](SelectorField& s) -> std::optional<std::string> {
                             return s.answer();
                           })});
      }
      // The next row starts 18 below whichever reaches lower, the title or the input, so a title
      // of two lines does not run into the row after it.
      y = std::max(bottomOf(*title), centre + kFieldHeight / 2) + 18;
      lastCentre = centre;
    }

    // The closure holds the shared pointer, which keeps the list of inputs alive after create()
    // has returned.
    addNextButton(g, centreX(), lastCentre + 50 + 14.5, [inputs] { next(*inputs); });
  }

  // Stores all the answers before judging them. With only the first year filled in, that year and
  // two empty texts are stored, then the alert appears and the page stays.
  static void next(const std::vector<FormInput>& inputs) {
    bool complete = true;
    auto& store = eng::rt().scenes();
    for (const auto& in : inputs) {
      auto answer = in.getInputData();
      if (!answer || answer->empty()) complete = false;
      // An unanswered field is written as an empty text, so an answer from an earlier visit does
      // not survive under its key.
      store.setVariable(in.id, answer.value_or(""));
    }
    // Only emptiness stops the user here. A year text that is no number goes through, and readYear
    // later counts it as 2005.
    if (!complete) return kit::invalidNumberAlert("Please fill all fields");
    // isReinstallation() reads the store, so this has to come after the loop. A "yes" goes by way
    // of the comments page, other answers straight to the result.
    kit::goForward(helper::isReinstallation() ? kComments : kResult, kit::Mark::None);
  }
};

}  // namespace

ENG_REGISTER_SCENE(scene::kSafetyForm, SafetyForm);

}  // namespace app::safetySystemsCheck
