/*
 * Carries the tool pages' typed values from one scene to the next and builds the fields, buttons
 * and frame those pages share. A decimal field filters its text while it is edited; nextStep then
 * reads the fields, writes them to the scene variable store and opens the next scene. Result pages
 * read the store through storedNumber, and the restore functions put stored values back into
 * fields. ToolPage adds the page's own state: its content has to be made before its buttons,
 * because their width and drag handling depend on the kind of content.
 */
#include "tools/ToolsPages/kit.hpp"

#include <cmath>

#include "shell/bottomBar.hpp"
#include "engine/core/guard.hpp"
#include "shell/globals.hpp"
#include "shell/helpers.hpp"

namespace app::kit {

using namespace eng;

void invalidNumberAlert(const std::string& message) {
  // Without an alert service nothing is shown, but callers still get their failed result and stay
  // on the page.
  if (auto* a = rt().services().alerts) a->show("Error", message, {"Ok"}, [](int) {});
}

void goForward(const std::string& scene, Mark mark) {
  if (mark == Mark::Tools) changePage("tools");
  gotoScene(scene);
}

void goBack(const std::string& scene, const std::vector<std::string>& keys, Mark mark) {
  // The keys go before the scene changes, so the page being opened no longer finds them in the
  // store.
  removeKeys(keys);
  gotoScene(scene);
  if (mark == Mark::Tools) changePage("tools");
}

// --- fields ----------------------------------------------------------------------------

FieldPtr newDecimalField(Group* parent, const DecimalFieldOptions& opt) {
  auto f = TextField::make(parent, opt.x, opt.y, opt.width, opt.height);
  f->inputType = G().keyboardTypeDecimal;
  f->listener = guard(f, [onEdit = opt.onEdit, onEvent = opt.onEvent](TextField& self, const FieldEvent& ev) {
    FieldEvent e = ev;
    // The filtered text is put into the field before onEdit runs, so a live result that reads the
    // field sees the cleaned value. onEvent gets a copy of the event with the same text; in other
    // phases the event passes unchanged.
    if (ev.phase == FieldPhase::Editing) {
      e.text = processDecimalInput(ev.text);
      self.setText(e.text);
      if (onEdit) onEdit(self);
    }
    if (onEvent) onEvent(self, e);
  });
  return f;
}

FieldPtr newDecimalField(Group* parent, double x, double y, std::function<void(TextField&)> onEdit) {
  DecimalFieldOptions o;
  o.x = x;
  o.y = y;
  o.onEdit = std::move(onEdit);
  return newDecimalField(parent, o);
}

std::optional<double> readField(const TextField& f) { return readNumber(f.text()); }

std::optional<std::vector<double>> readFieldsOrAlert(const std::vector<FieldPtr>& fields, const std::string& message) {
  auto v = readFields(fields);
  if (!v) invalidNumberAlert(message);
  return v;
}

// --- step chain ------------------------------------------------------------------------

bool nextStep(const std::vector<StepValue>& values, const std::string& nextScene, const NextOptions& opt) {
  // All fields are read before anything is stored, so one unreadable field leaves the store and
  // the scene as they were. numbers runs parallel to values, which is why one index serves both.
  std::vector<FieldPtr> fields;
  for (auto& v : values) fields.push_back(v.field);
  auto numbers = readFieldsOrAlert(fields, opt.message);
  if (!numbers) return false;
  if (opt.mark == Mark::Tools) changePage("tools");
  auto& store = rt().scenes();
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    // Keep::Number stores the parsed value, otherwise the typed text is kept: "2.50" stays "2.50"
    // rather than becoming 2.5. asNumber reads either kind.
    store.setVariable(v.key, v.keep == Keep::Number ? Json((*numbers)[i]) : Json(v.field->text()));
  }
  // Runs after the loop, so it can replace a key just written, and before the scene change, so the
  // next page finds its values.
  if (opt.alsoStore) opt.alsoStore(*numbers);
  gotoScene(nextScene);
  return true;
}

double asNumber(const Json& v) {
  // Text that is no number, and any other kind of value, gives 0; a caller cannot tell that from a
  // stored 0.
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return readNumber(v.get<std::string>()).value_or(0);
  return 0;
}

double storedNumber(const std::string& key) { return asNumber(rt().scenes().getVariable(key)); }

std::string storedText(const Json& v) {
  if (v.is_number()) return plainNumber(v.get<double>());
  if (v.is_string()) return v.get<std::string>();
  return "";
}

bool restoreFromNext(const std::vector<StepValue>& values, const std::string& nextScene) {
  auto& store = rt().scenes();
  // Fills the fields only when the user has come back from the following page; on any other way in
  // they keep their text.
  if (store.previousName() != nextScene) return false;
  for (auto& v : values)
    if (v.field) v.field->setText(storedText(store.getVariable(v.key)));
  return true;
}

bool restoreStored(const std::vector<StepValue>& values) {
  auto& store = rt().scenes();
  // Works whichever scene came before. A field whose key is absent keeps its text, and the result
  // is true once at least one field was filled.
  bool any = false;
  for (auto& v : values) {
    if (!v.field || !store.hasVariable(v.key)) continue;
    v.field->setText(storedText(store.getVariable(v.key)));
    any = true;
  }
  return any;
}

void removeKeys(const std::vector<std::string>& keys) {
  for (auto& k : keys) rt().scenes().clearVariable(k);
}

// --- NativeFieldClip -------------------------------------------------------------------

void nativeFieldClip(const ObjectPtr& obj, std::weak_ptr<Object> headerImage, std::weak_ptr<Object> barImage,
                     ClipEdges edges) {
  if (!obj) return;
  // An object holds one enterFrameId, so the earlier handler is removed first; a repeated call
  // replaces the clip instead of adding a second.
  if (obj->enterFrameId) rt().removeEnterFrame(*obj->enterFrameId);
  // A watcher: the field moves only by work (a scroll, a change of screen).
  obj->enterFrameId = rt().addWatcher(guard(owners(obj, barImage.lock()),
                                             [headerImage, edges](Object& o, Object& barImg) {
                                               Bounds b = o.contentBounds();
                                               // The field is hidden whole, not cut: with the bar's
                                               // top at 400, a field from 380 to 410 disappears,
                                               // while one ending exactly at 400 stays.
                                               bool hidden = b.yMax > barImg.contentBounds().yMin;
                                               if (edges == ClipEdges::Both) {
                                                 auto headerImg = headerImage.lock();
                                                 // With the header image gone the visibility is left
                                                 // as last set.
                                                 if (!headerImg) return;
                                                 hidden = hidden || b.yMin < headerImg->contentBounds().yMax;
                                               }
                                               o.isVisible = !hidden;
                                             }),
                                       obj);
}

// --- buttons ---------------------------------------------------------------------------

pindleLib::LabelButton newToolButton(Group* parent, const ButtonOptions& opt) {
  pindleLib::LabelButtonOptions o;
  o.image = opt.image;
  o.width = opt.width;
  o.height = opt.height;
  o.text = opt.label;
  o.fontSize = opt.labelSize;
  o.x = opt.x;
  o.y = opt.y;
  o.onRelease = opt.onRelease;
  o.handOverTo = opt.handOverTo;
  return pindleLib::newLabelButton(parent, o);
}

pindleLib::LabelButton newRestartButton(Group* parent, const RestartOptions& opt) {
  ButtonOptions b;
  b.x = opt.x;
  b.y = opt.y;
  b.label = "Restart";
  // A positive size from the caller wins; otherwise it is 15 for FirstPageMarked and 16 for the
  // other forms.
  b.labelSize = opt.labelSize > 0 ? opt.labelSize : opt.form == RestartForm::FirstPageMarked ? 15 : 16;
  // Copied out because the release handler runs after this call has returned, when opt may no
  // longer exist.
  auto form = opt.form;
  auto firstPage = opt.firstPage;
  auto keys = opt.keys;
  auto reset = opt.resetInPlace;
  b.onRelease = [form, firstPage, keys, reset] {
    switch (form) {
      case RestartForm::FirstPageMarked:
        gotoScene(firstPage);
        changePage("tools");
        break;
      case RestartForm::FirstPageWithoutKeys:
        removeKeys(keys);
        gotoScene(firstPage);
        break;
      case RestartForm::InPlace:
        if (reset) reset();
        break;
      case RestartForm::FirstPage:
        gotoScene(firstPage);
        break;
    }
  };
  auto lb = newToolButton(parent, b);
  if (form == RestartForm::FirstPageMarked) {
    if (opt.scrollView) {
      lb.button->touchMoved = pindleLib::handOverOnSlide(opt.scrollView);
    } else {
      // Fixed content: the drag only takes back the tint; the button keeps the touch.
      lb.button->touchMoved = [](pindleLib::SimpleButton& self, const TouchEvent& ev) {
        // A start at 200 keeps the tint up to 210 and loses it at 211.
        if (std::abs(ev.y - ev.yStart) > 10) self.setFillColor(1);
      };
    }
  }
  return lb;
}

// --- step heading --------------------------------------------------------------------

double stepHeading(Group* parent, int step, const std::string& instruction, double x, double top,
                   StepHeadingStyle style) {
  auto heading =
      placeText(parent, "Step " + std::to_string(step) + ":", x, top, kTopLeft, kInk, {G().boldedFont, 12, 230});
  heading->isVisible = style.stepShown;
  auto font = style.boldInstruction ? G().boldedFont : G().font1;
  // The instruction is placed from the heading's bottom even when the heading is hidden. The
  // returned bottom is where the caller goes on.
  return bottomOf(*placeText(parent, instruction, x, bottomOf(*heading) + 4, kTopLeft, kInk, {font, 11, 230}));
}

// --- the page --------------------------------------------------------------------------

void ToolPage::buildFrame(const std::string& title, std::function<void()> backAction, double titleSize,
                          Background bg) {
  // Content::None leaves the frame empty, so a page then calls one of the two make functions below
  // or draws into container itself.
  buildFrame({.title = title,
              .titleSize = titleSize,
              .background = bg,
              .left = LeftButton::Back,
              .back = std::move(backAction),
              .content = Content::None});
}

std::shared_ptr<Group> ToolPage::makeFixedContent() {
  // addNextButton and addRestartButton read this flag, so it has to be set before either is
  // called.
  fixedContent = true;
  buildContent(Content::Fixed);
  return content;
}

std::shared_ptr<ScrollView> ToolPage::makeScrollingContent(Scrolling s) {
  fixedContent = false;
  buildContent(Content::Scroll, 40, s == Scrolling::Locked);
  // A touch on the content takes the focus from the field being edited.
  scrollView->listener = [](const TouchEvent&) { rt().setKeyboardFocus(nullptr); };
  return scrollView;
}

pindleLib::LabelButton ToolPage::addNextButton(Group* parent, double x, double y, std::function<void()> onRelease,
                                               const std::string& label, double labelSize) {
  ButtonOptions b;
  b.x = x;
  b.y = y;
  b.label = label;
  b.labelSize = labelSize;
  b.width = fixedContent ? 252 : 232;
  b.onRelease = std::move(onRelease);
  return newToolButton(parent, b);
}

pindleLib::LabelButton ToolPage::addRestartButton(Group* parent, RestartOptions opt) {
  // The page's own scroll view is filled in only if it can really scroll and the caller named
  // none; on locked or fixed content the button keeps the touch.
  if (opt.form == RestartForm::FirstPageMarked && !opt.scrollView && !fixedContent && scrollView &&
      !scrollView->isLocked())
    opt.scrollView = scrollView;
  return newRestartButton(parent, opt);
}

void ToolPage::clip(const ObjectPtr& obj) {
  std::weak_ptr<Object> headerImg;
  // The first child is taken as the image whose edge does the clipping, so the order of children
  // in header and bar matters here.
  if (header && header->numChildren() > 0) headerImg = header->child(0);
  std::weak_ptr<Object> barImg;
  if (bar && bar->numChildren() > 0) barImg = bar->child(0);
  nativeFieldClip(obj, headerImg, barImg, ClipEdges::Both);
}

double ToolPage::bandTop() const { return headerBottom(); }

double ToolPage::bandBottom() const {
  if (bar && bar->numChildren() > 0) return bar->child(0)->contentBounds().yMin;
  return G().bottomBarTopY;
}

}  // namespace app::kit
