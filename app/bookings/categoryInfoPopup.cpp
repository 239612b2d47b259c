/*
 * Puts a dim and a white panel over the given view, and removes both together when a touch on the
 * panel's cross ends. The caller passes the band the panel may use; position and scale are worked
 * out once, while building. Picture, buttons and cross are children of the scaled group, so they
 * shrink with the panel. The buttons leave the popup open, and the closed callback runs only from
 * the cross.
 */
#include "bookings/categoryInfoPopup.hpp"

#include <algorithm>

#include "shell/drawing.hpp"
#include "engine/core/runtime.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib.hpp"

namespace app {

using namespace eng;

namespace {

constexpr const char* kCourseApprovalPath = "/component/weblinks/?task=weblink.go&id=523";
constexpr const char* kCourseNumbersPath = "/images/downloads/ins/paperwork/appendix-2011a.pdf";

// The path is appended to siteBase as it stands; without a system service nothing opens.
void openOnSite(const std::string& path) {
  if (auto* sys = rt().services().system) sys->openUrl(G().settings.siteBase + path);
}

}  // namespace

std::shared_ptr<Group> CategoryInfoPopup(Group* view, double bandTop, double bandBottom, std::function<void()> closed) {
  const auto& g = G();
  const auto& m = rt().metrics();
  auto popup = newGroup(view);
  popup->debugName = "categoryInfoPopup";

  // The dim covers the whole screen, wherever the panel stands on a tall one.
  auto dim = newRect(popup.get(), m.contentWidth / 2, m.contentHeight / 2, g.totalWidth, g.totalHeight);
  dim->setFillColor(0);
  dim->alpha = 0.8;
  // Claims the touches that reach the dim, so they do not go on to the form behind it.
  dim->touch = [](const TouchEvent&) { return true; };

  // The panel stands 200 points down; where header and bar leave less room
  // than its height, it shrinks into the room between them.
  const double pw = 0.9 * g.totalWidth, ph = 380, gap = 4;
  const double room = bandBottom - bandTop - 2 * gap;
  // With a band from 60 to 400, room is 332, the scale 0.87 and half 166, so the centre moves from
  // 200 to 64 + 166 = 230. The scale stops at 0.5; a panel that still does not fit keeps its top
  // edge in the band.
  const double scale = room > 0 ? std::clamp(room / ph, 0.5, 1.0) : 1.0;
  const double half = scale * ph / 2;
  double cy = 200;
  if (cy - half < bandTop + gap) cy = bandTop + gap + half;
  if (cy + half > bandBottom - gap) cy = std::max(bandTop + gap + half, bandBottom - gap - half);
  // Everything below is placed from the panel's centre.
  auto box = newGroup(popup.get());
  box->x = m.contentWidth / 2;
  box->y = cy;
  box->xScale = box->yScale = scale;

  auto panel = newRect(box.get(), 0, 0, pw, ph);
  panel->setFillColor(1);
  panel->cornerRadius = 10;

  const double iw = 0.86 * pw, ih = iw / 0.809;
  auto picture = newImage(box.get(), "IMG/popup.png", iw, ih);
  picture->y = -ph / 2 + 20 + ih / 2;

  pindleLib::LabelButtonOptions o;
  o.image = "IMG/ToolsScene/emptyButtonSmall.png";
  o.height = 34;
  o.fontSize = 14;
  o.width = 135;
  o.text = "Course Approval";
  o.y = 0.28 * ph;
  o.onRelease = [] { openOnSite(kCourseApprovalPath); };
  pindleLib::newLabelButton(box.get(), o);
  o.width = 189;
  o.text = "Operator Course Numbers";
  o.y = 0.40 * ph;
  o.onRelease = [] { openOnSite(kCourseNumbersPath); };
  pindleLib::newLabelButton(box.get(), o);

  auto cross = newImage(box.get(), "IMG/OSKRAQuizScene/answerWrong.png", 18, 18);
  cross->setFillColor(1, 0, 0);
  cross->x = 0.45 * pw;
  cross->y = -0.47 * ph;
  cross->debugName = "categoryInfoClose";
  // The popup owns the cross and this handler, so a strong pointer here would be a cycle that
  // keeps the popup alive.
  std::weak_ptr<Group> weak = popup;
  cross->touch = [weak, closed](const TouchEvent& ev) {
    if (ev.phase != TouchPhase::Ended) return true;
    auto p = weak.lock();
    if (!p || p->removed()) return true;
    p->removeSelf();
    if (closed) closed();
    return true;
  };
  return popup;
}

}  // namespace app
