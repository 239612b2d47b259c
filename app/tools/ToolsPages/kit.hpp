// The tool page kit: what every calculator and check page of the tools is
// built from. A page derives from ToolPage, builds its frame and content in
// create, and uses the free functions below for fields, Next, back, restore
// and Restart.
//
//   class MyStep1 : public kit::ToolPage {
//     void create(const eng::SceneEvent&) override {
//       buildFrame("Pad Size Calculator", [] { kit::goBack("toolsInfoScene"); });
//       auto g = makeFixedContent();              // or makeScrollingContent(...)
//       auto f = kit::newDecimalField(g.get(), 220, 40);
//       std::vector<kit::StepValue> values{{f, "myKey"}};
//       kit::restoreFromNext(values, "ToolsPages.Tool.step2");
//       addNextButton(g.get(), centreX(), 120, [values] {
//         kit::nextStep(values, "ToolsPages.Tool.step2");
//       });
//     }
//   };
//
// Coordinates: fixed and scrolling content both put x = 0 at the left edge of
// the visible screen and y = 0 at the bottom edge of the header bar image;
// objects are placed by their centre (the engine's default anchor) unless a
// page sets other anchors. Number texts come from numberText.hpp.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"
#include "engine/core/scene.hpp"
#include "shell/numberText.hpp"
#include "shell/pindleLib.hpp"
#include "shell/skeleton.hpp"

namespace app::kit {

using FieldPtr = std::shared_ptr<eng::TextField>;

// --- alerts ------------------------------------------------------------------------

inline constexpr const char* kValidNumber = "Please input a valid number.";
inline constexpr const char* kAllValidNumbers = "Please input all valid numbers.";

// The native alert "Error" / message / "Ok"; "Ok" only closes it.
void invalidNumberAlert(const std::string& message = kValidNumber);

// --- moves and bar marks ---------------------------------------------------------------

// Every move into and between tool pages marks "tools" on the bottom bar,
// except the few that a tool names: those pass Mark::None.
enum class Mark { Tools, None };

// Forward move: marks "tools" (unless Mark::None), then shows the scene.
void goForward(const std::string& scene, Mark mark = Mark::Tools);
// Back move: removes the given keys from the scene store (the first pages of
// the examination tools pass theirs), shows the scene, then marks "tools"
// (unless Mark::None). Stores nothing.
void goBack(const std::string& scene, const std::vector<std::string>& removeKeys = {}, Mark mark = Mark::Tools);

// --- decimal fields ----------------------------------------------------------------

struct DecimalFieldOptions {
  double x = 0, y = 0;  // centre, in the parent's coordinates
  double width = 70, height = 30;
  // The page's live computation: runs on every edit, after the text has been
  // cleaned by processDecimalInput (so field.text() is already clean).
  std::function<void(eng::TextField&)> onEdit;
  // Runs for every field event, after the kit's own handling (phases
  // "began", "editing", "ended", "submitted").
  std::function<void(eng::TextField&, const eng::FieldEvent&)> onEvent;
};

// A native text field with the decimal keyboard (G().keyboardTypeDecimal).
// On every "editing" event its text is replaced by processDecimalInput of
// that text; other phases change nothing. Texts a page sets with setText
// (restore, reset) raise no event and so no edit handling.
FieldPtr newDecimalField(eng::Group* parent, const DecimalFieldOptions& opt);
FieldPtr newDecimalField(eng::Group* parent, double x, double y,
                         std::function<void(eng::TextField&)> onEdit = {});

// --- reading -----------------------------------------------------------------------

// The field's text as a number ("12", "12.", ".5"), or none ("", ".").
std::optional<double> readField(const eng::TextField& f);
namespace detail {
inline FieldPtr live(const FieldPtr& f) { return f; }
inline FieldPtr live(const std::weak_ptr<eng::TextField>& f) { return f.lock(); }
}  // namespace detail
// Every field read as a number, in order; none when one of them is not (or
// is gone). The fields are held strongly or weakly (FieldPtr or weak_ptr).
template <class Fields>
std::optional<std::vector<double>> readFields(const Fields& fields) {
  std::vector<double> out;
  for (const auto& f : fields) {
    auto field = detail::live(f);
    auto v = field ? readField(*field) : std::nullopt;
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}
// Like readFields, but shows the invalid-number alert when one is not.
std::optional<std::vector<double>> readFieldsOrAlert(const std::vector<FieldPtr>& fields,
                                                     const std::string& message = kValidNumber);

// --- step chain --------------------------------------------------------------------

// What a page's Next stores of a field: the parsed number, or the text as typed.
enum class Keep { Number, Text };
struct StepValue {
  FieldPtr field;
  std::string key;
  Keep keep = Keep::Number;
};

struct NextOptions {
  std::string message = kValidNumber;  // kAllValidNumbers on a few pages
  Mark mark = Mark::Tools;
  // Stores what the page derives from the numbers (in the order of the values),
  // after the values themselves and before the next scene shows.
  std::function<void(const std::vector<double>&)> alsoStore;
};

// Next: when every field reads as a number, marks "tools", stores each value
// under its key, runs alsoStore and shows nextScene; returns true. Otherwise
// shows the invalid-number alert, stores nothing and returns false.
bool nextStep(const std::vector<StepValue>& values, const std::string& nextScene, const NextOptions& opt = {});

// A stored value as a number: a number as it is, a text that reads as a
// number as that number, anything else (absent, null) as 0.
double asNumber(const eng::Json& v);
// The value stored under key as a number (asNumber).
double storedNumber(const std::string& key);

// The text a stored value shows in a field: a number as plain number text
// (5.50 typed and stored as a number comes back as "5.5"), a text as it is,
// anything else (absent, null) as "".
std::string storedText(const eng::Json& v);

// Restore of the lift-planning tools: when the previous scene is nextScene
// (the user came back from it), fills every field from its key; from anywhere
// else the fields stay empty. Returns whether it filled them.
bool restoreFromNext(const std::vector<StepValue>& values, const std::string& nextScene);
// Restore of the examination tools: fills each field whose key is in the
// store, whatever the previous scene. Returns whether any was filled.
bool restoreStored(const std::vector<StepValue>& values);
void removeKeys(const std::vector<std::string>& keys);

// --- NativeFieldClip ---------------------------------------------------------------

enum class ClipEdges {
  Both,       // the tool pages: hidden above the header's bottom or below the bar's top
  BelowOnly,  // the Quick TM calculator: hidden only below the bar's top
};

// Installs a per-frame check on obj (held as obj->enterFrameId, so the page's
// listener sweep removes it; an earlier per-frame listener of obj is
// replaced). Each frame: obj is hidden when its bottom edge lies below the
// top edge of barImage, or (Both) its top edge lies above the bottom edge of
// headerImage, both strictly; an edge exactly on the line counts as inside.
// Otherwise it is shown.
void nativeFieldClip(const eng::ObjectPtr& obj, std::weak_ptr<eng::Object> headerImage,
                     std::weak_ptr<eng::Object> barImage, ClipEdges edges = ClipEdges::Both);

// --- buttons -----------------------------------------------------------------------

struct ButtonOptions {
  double x = 0, y = 0;  // centre
  std::string label = "Next";
  double labelSize = 16;
  double width = 232, height = 29;  // ToolPage::addNextButton picks 252 on fixed pages
  std::string image = "IMG/ToolsScene/emptyButton.png";
  std::function<void()> onRelease;
  // Next and Submit keep a drag (no hand-over); the one page that hands a
  // vertical drag over 10 points to its scroll view sets it here.
  std::shared_ptr<eng::ScrollView> handOverTo;
};
// A LabelButton that acts on every release of a touch that began on it.
pindleLib::LabelButton newToolButton(eng::Group* parent, const ButtonOptions& opt);

enum class RestartForm {
  FirstPageMarked,       // lift-planning tools: shows firstPage and marks "tools"; removes no key
  FirstPageWithoutKeys,  // calibration check, sink rate, test load: removes keys, shows firstPage; no mark
  InPlace,               // stability test load: runs resetInPlace, the page stays
  FirstPage,             // safety systems result: shows firstPage; removes nothing, no mark
};
struct RestartOptions {
  RestartForm form = RestartForm::FirstPageMarked;
  double x = 0, y = 0;  // centre
  std::string firstPage;               // every form but InPlace
  std::vector<std::string> keys;       // FirstPageWithoutKeys: removed before firstPage shows
  std::function<void()> resetInPlace;  // InPlace
  // FirstPageMarked only. While pressed, a move more than 10 points up or down from where
  // the touch began takes back the tint; with a scroll view here the touch is
  // then handed to it (it scrolls, Restart does not act); without one the
  // button keeps the touch and its release still restarts.
  std::shared_ptr<eng::ScrollView> scrollView;
  double labelSize = 0;  // 0: 15 for FirstPageMarked, 16 for the others
};
// "Restart" on "IMG/ToolsScene/emptyButton.png" 232 x 29, tinted 0.7 while pressed.
pindleLib::LabelButton newRestartButton(eng::Group* parent, const RestartOptions& opt);

// --- step heading --------------------------------------------------------------------

struct StepHeadingStyle {
  bool stepShown = true;         // hidden, "Step n:" still keeps its place
  bool boldInstruction = false;  // boldedFont in place of font1
};
// "Step n:" (boldedFont 12) and under it the instruction (size 11), both black,
// wrapped at 230 and left-aligned at x, the heading's top at top. Returns the
// instruction's bottom edge.
double stepHeading(eng::Group* parent, int step, const std::string& instruction, double x, double top,
                   StepHeadingStyle style = {});

// --- the page ----------------------------------------------------------------------

enum class Scrolling { Locked, Free };

// A tool page: the page skeleton with a header title and a back button, the
// bottom bar, and fixed or scrolling content. Keeps the header group (first
// child: the header bar image) and the bar group (first child: the bar image)
// from create until hide; hide drops them and sweeps every per-frame and touch
// listener of the view, NativeFieldClip among them.
class ToolPage : public Screen {
 protected:
  using Screen::buildFrame;
  // The frame of a tool page: the title, the back button and the bar; the
  // page then picks its content (fixed or scrolling) below. The background
  // clears the keyboard focus unless a page says otherwise.
  void buildFrame(const std::string& title, std::function<void()> backAction, double titleSize = 15,
                  Background bg = Background::ClearsFocus);

  // Fixed content: one group with its origin at the left edge of the screen
  // and the bottom edge of the header bar image; it does not scroll. Its
  // Next buttons are 252 x 29.
  std::shared_ptr<eng::Group> makeFixedContent();
  // Scrolling content: a scroll view from the header image's bottom edge down
  // to just under the bar's top edge, totalWidth + 40 wide with a scroll width
  // of totalWidth, background hidden, locked or free; every event of it clears
  // the keyboard focus. Its Next buttons are 232 x 29.
  std::shared_ptr<eng::ScrollView> makeScrollingContent(Scrolling s);

  // The page's Next (or Submit): size by the content form, label in
  // buttonsFont 16 unless opt says otherwise, no scroll hand-over.
  pindleLib::LabelButton addNextButton(eng::Group* parent, double x, double y, std::function<void()> onRelease,
                                       const std::string& label = "Next", double labelSize = 16);
  // Restart; on a page with free scrolling content FirstPageMarked hands drags to it.
  pindleLib::LabelButton addRestartButton(eng::Group* parent, RestartOptions opt);

  // NativeFieldClip against this page's header image and bar image.
  void clip(const eng::ObjectPtr& obj);

  // The content band in content coordinates: header image bottom, bar image top.
  double bandTop() const;
  double bandBottom() const;
  // Horizontal centre of the visible screen in content-group coordinates.
  double centreX() const { return m.totalWidth / 2; }

  bool fixedContent = false;
};

}  // namespace app::kit
