#include "shell/loginPopup.hpp"

#include <memory>

#include "engine/core/controls.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/skeleton.hpp"
#include "shell/webService.hpp"
#include "shell/sceneNames.hpp"

namespace app {

using namespace eng;

namespace {

// Removes the popup with its fields; a second call, or one after the popup
// has gone another way, does nothing.
void closePopup(const std::weak_ptr<Group>& weak) {
  // The locked pointer keeps the group alive until this returns, although removeSelf takes it off
  // the display. The keyboard focus is dropped only when the focused field is a direct child of
  // this popup, so a field elsewhere keeps its focus.
  auto group = weak.lock();
  if (!group || group->removed()) return;
  G().webViewInvisible = false;
  if (auto focus = rt().keyboardFocus(); focus && focus->parent() == group.get()) rt().setKeyboardFocus(nullptr);
  group->removeSelf();
}

}  // namespace

void fillSavedPassword(const std::shared_ptr<TextField>& field) {
  field->setText(pindleLib::getSavedPassword().value_or(""));
  if (!pindleLib::savedPasswordReading()) return;
  std::weak_ptr<TextField> weak = field;
  auto id = std::make_shared<int>(0);
  // A watcher: the keyring's answer comes with a frame of its own.
  *id = rt().addWatcher(
      [weak, id] {
        auto f = weak.lock();
        if (f && f->text().empty() && pindleLib::savedPasswordReading()) return;
        if (f && f->text().empty()) f->setText(pindleLib::getSavedPassword().value_or(""));
        rt().removeEnterFrame(*id);
      },
      field);
}

void loginPopup(bool instructor) {
  auto& g = G();
  g.webViewInvisible = true;
  const auto& m = rt().metrics();
  double cx = m.contentWidth / 2, cy = m.contentHeight / 2;

  auto group = newGroup(nullptr);
  group->debugName = "loginPopup";
  std::weak_ptr<Group> weak = group;

  // The backdrop takes every touch, so nothing beneath can be reached.
  auto backdrop = newRect(group.get(), cx, cy, g.totalWidth, g.totalHeight);
  backdrop->setFillColor(0);
  backdrop->alpha = 0.6;
  backdrop->touch = [](const TouchEvent&) {
    rt().setKeyboardFocus(nullptr);
    return true;
  };

  auto popup = newImage(group.get(),
                        instructor ? "IMG/HomeScene/instructorOnlyPopup.png" : "IMG/HomeScene/memberOnlyPopup.png",
                        241, 355);
  popup->x = cx;
  popup->y = cy;

  double fieldLeft = cx - 13, fieldW = 120, fieldH = 30;
  auto userField = TextField::make(group.get(), fieldLeft + fieldW / 2, cy - 34, fieldW, fieldH);
  userField->setText(pindleLib::savedUserName());
  auto passField = TextField::make(group.get(), fieldLeft + fieldW / 2, cy + 4, fieldW, fieldH);
  passField->isSecure = true;
  fillSavedPassword(passField);
  std::weak_ptr<TextField> wu = userField, wp = passField;

  double loginW = 84, loginH = 32;
  auto login = pindleLib::newSimpleButton(group.get(), "IMG/HomeScene/loginButton.png", loginW, loginH);
  login->x = fieldLeft + fieldW - loginW / 2;
  login->y = cy + 4 + fieldH / 2 + 10 + loginH / 2;
  login->touchBegan = [](pindleLib::SimpleButton& b) { b.setFillColor(0.7); };
  login->touchEnded = [wu, wp, weak](pindleLib::SimpleButton& b, bool) {
    b.setFillColor(1);
    auto u = wu.lock();
    auto p = wp.lock();
    if (u && p && !u->text().empty() && !p->text().empty()) {
      webService::initiateLogin(u->text(), p->text(), [weak](bool) { closePopup(weak); });
    } else if (auto* alerts = rt().services().alerts) {
      alerts->show("Error", "Please input valid informations.", {"Ok"}, nullptr);
    }
  };

  auto cancel = pindleLib::newTouchAreaButton(group.get(), "IMG/HomeScene/cancelButton.png", 49, 15, 64, 40);
  cancel->x = cx;
  cancel->y = cy + 355.0 / 2 - 10 - 40.0 / 2;
  cancel->touchBegan = [](pindleLib::TouchAreaButton& b, const TouchEvent&) { b.image()->setFillColor(0.7); };
  cancel->touchEnded = [weak](pindleLib::TouchAreaButton& b, bool cancelled) {
    b.image()->setFillColor(1);
    if (!cancelled) closePopup(weak);
  };

  // The hidden area: a place in the picture, with no image of its own.
  auto hidden = pindleLib::newTouchAreaButton(group.get(), "IMG/HomeScene/cancelButton.png", 50, 32, 50, 32);
  hidden->image()->isVisible = false;
  hidden->x = cx + 18;
  hidden->y = cy + 122;
  hidden->touchEnded = [weak, instructor](pindleLib::TouchAreaButton&, bool cancelled) {
    if (cancelled) return;
    closePopup(weak);
    if (instructor) {
      auto& scenes = rt().scenes();
      scenes.setVariable("trainingCourseTitle", "Instructor Accreditation");
      scenes.setVariable("trainingCourseID", "17");
      gotoScene(scene::kCourseArticle);
    } else {
      gotoScene(scene::kWhyJoin);
    }
  };

  // Runs after the bar's step, so the popup ends above the bar; it ends with
  // the popup. A watcher, as the bar's step is.
  rt().addWatcher([g = group.get()] { g->toFront(); }, group);
}

}  // namespace app
