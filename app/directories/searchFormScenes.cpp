// The member and training-provider search forms: a company field, a region
// picker, tick boxes, a postcode field and a radius picker; Search hands the
// values to the results screen and keeps them as the last search.
#include <cmath>

#include "shell/bottomBar.hpp"
#include "directories/companyDirectory.hpp"
#include "engine/core/guard.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

using namespace eng;

constexpr double kPitch = 40;
constexpr double kFieldH = 28;
constexpr double kLabelLeft = 12;
// Leaves 80 units for the label, which starts at 12. On a width of 320 a field is 320 - 92 - 12 =
// 216 wide with its centre at 200.
constexpr double kFieldLeft = 92;

// A box whose tick is toggled on release.
struct TickBox {
  // The visibility of the tick image is the state itself; there is no separate flag to keep in
  // step.
  pindleLib::SimpleButtonPtr box;
  std::shared_ptr<Image> tick;
  bool ticked() const { return tick && tick->isVisible; }
  void set(bool on) {
    if (tick) tick->isVisible = on;
  }
};

// A box that opens a picker wheel on its list; its value is the label's text.
struct DropDownPicker {
  std::shared_ptr<RectObj> box;
  std::shared_ptr<Image> arrow;
  PickerLabelPtr label;
  std::vector<std::string> list;  // the empty entry first
  double baseX = 0;
  std::string value() const { return label ? label->text() : ""; }
  // Puts the label back at baseX as well, so the new text starts at the box's left inset wherever
  // the label stood before.
  void setValue(const std::string& v) {
    if (!label) return;
    label->setText(v);
    label->x = baseX;
  }
};

// buildForm() lays out the controls, restore() fills them from the saved search, and search()
// reads them back. The order of ticks_ links all three: a box is known only by its index. At most
// one picker wheel is held at a time, in picker_.
class SearchForm : public Screen {
 public:
  explicit SearchForm(bool member) : member_(member) {}

  void create(const SceneEvent&) override {
    // Has to come before buildForm() and restore(), which both ask services(), and that depends on
    // the category.
    category_ = member_ ? directory::currentMemberCategory() : "tp";
    buildFrame({.title = member_ ? "Member Search" : "TP Search",
                .background = Background::ClearsFocusPassThrough,
                .left = LeftButton::Back,
                .back = [this] { back(); }});
    scrollView->listener = [](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) rt().setKeyboardFocus(nullptr);
    };
    buildForm();
    restore();
  }

 protected:
  // The member form's layout follows from the category read in create(), so its scene is removed
  // to keep boxes of an earlier category from being shown again. The provider form has one fixed
  // layout.
  void onHide() override {
    closePicker();
    if (member_) rt().scenes().removeScene(scene::kSearchMember);
  }

 private:
  // For a member form this decides whether the six service boxes exist. buildForm(), search() and
  // restore() must agree on it, since search() indexes the tick states without a size check.
  bool services() const { return !member_ || category_ == "mmm"; }

  std::shared_ptr<Text> label(const std::string& s, double y, double x = kLabelLeft, double size = 13) {
    return placeText(&scrollView->content(), s, x, y, kMiddleLeft, kInk, {G().font1, size});
  }

  std::shared_ptr<TextField> field(double y) {
    double w = m.totalWidth - kFieldLeft - kLabelLeft;
    auto f = TextField::make(&scrollView->content(), kFieldLeft + w / 2, y, w, kFieldH);
    f->fontSize = kFieldH * 0.5;
    f->font = G().font1;
    return f;
  }

  DropDownPicker dropDown(double y, std::vector<std::string> list) {
    DropDownPicker p;
    double w = m.totalWidth - kFieldLeft - kLabelLeft;
    p.box = newRect(&scrollView->content(), kFieldLeft + w / 2, y, w, kFieldH);
    p.box->setFillColor(1);
    p.arrow = newImage(&scrollView->content(), "IMG/TPDirectoryScene/dropdownArrow.png", 12, 8);
    p.arrow->x = kFieldLeft + w - 10;
    p.arrow->y = y;
    p.label = placeText<PickerLabel>(&scrollView->content(), "", kFieldLeft + 4, y, kMiddleLeft, kInk, {G().font1, 13});
    p.baseX = kFieldLeft + 4;
    p.label->baseX = p.baseX;
    // The empty entry goes first, so the choice of nothing is a row of the wheel like the others.
    list.insert(list.begin(), "");
    p.list = std::move(list);
    return p;
  }

  TickBox tickBox(const std::string& text, double x, double y) {
    TickBox t;
    t.box = pindleLib::newSimpleButton(&scrollView->content(), "IMG/OSKRAQuizScene/answerBox.png", 22, 22);
    // Images are placed by their centre, so x + 11 puts the left edge of the 22-wide box at x; the
    // text at x + 30 then leaves a gap of 8.
    t.box->x = x + 11;
    t.box->y = y;
    t.tick = newImage(&scrollView->content(), "IMG/OSKRAQuizScene/answerTick.png", 16, 16);
    t.tick->x = t.box->x;
    t.tick->y = y;
    t.tick->setFillColor(0);
    t.tick->isVisible = false;
    label(text, y, x + 30, 12);
    // The handler belongs to the box and holds the tick weakly, so it does not keep the image
    // alive once the form is gone.
    std::weak_ptr<Image> tick = t.tick;
    t.box->touchBegan = [](pindleLib::SimpleButton& b) { b.setFillColor(0.7); };
    t.box->touchMoved = pindleLib::handOverOnSlide(scrollView);
    t.box->touchEnded = [tick](pindleLib::SimpleButton& b, bool) {
      b.setFillColor(1);
      if (auto tk = tick.lock()) tk->isVisible = !tk->isVisible;
    };
    return t;
  }

  void buildForm() {
    // Indexes into ticks_ carry meaning, so a rebuilt form must start from an empty vector.
    ticks_.clear();
    // y is the centre line of the current row and moves down as rows are added, so a form without
    // service boxes closes up by itself.
    double y = 24;
    label("Company", y);
    company_ = field(y);
    y += kPitch;
    label("Region", y);
    region_ = dropDown(y, directory::RegionTable::names(!member_));
    y += kPitch;

    double half = m.totalWidth / 2;
    if (member_ && services()) {
      label("Services:", y);
      y += kPitch * 0.8;
      // Boxes are stored row by row, giving index 2 * row + column: Sales is 2 and Consultation is
      // 5. search() and restore() use the same order, so a change here must be made there too.
      const char* names[3][2] = {{"Training", "Parts"}, {"Sales", "Installation"}, {"Service", "Consultation"}};
      for (auto& row : names) {
        for (int c = 0; c < 2; ++c) ticks_.push_back(tickBox(row[c], c == 0 ? kLabelLeft : half, y));
        y += kPitch * 0.85;
      }
    } else if (!member_) {
      placeText(&scrollView->content(), "Do you require a Training Provider with its own:", kLabelLeft, y, kMiddleLeft,
                kInk, {G().font1, 13, m.totalWidth - 2 * kLabelLeft});
      y += kPitch * 0.9;
      // These two boxes get indexes 0 and 1, and the three courses below get 2, 3 and 4.
      for (const char* n : {"Training Premises", "Training Vehicle"}) {
        ticks_.push_back(tickBox(n, kLabelLeft, y));
        y += kPitch * 0.85;
      }
      label("Course(s) required:", y);
      y += kPitch * 0.8;
      for (const char* n : {"Lorry Loader", "Slinger / Signaller", "Driver CPC"}) {
        ticks_.push_back(tickBox(n, kLabelLeft, y));
        y += kPitch * 0.85;
      }
    }
    label("Radius Search:", y);
    y += kPitch * 0.8;
    label("Postcode", y);
    postcode_ = field(y);
    postcodeHidden_ = false;
    y += kPitch;
    label("Radius", y);
    radius_ = dropDown(y, radiusNames());
    y += kPitch + 6;

    // One options object serves both buttons; between the two calls just the text, the x position
    // and the action change.
    pindleLib::LabelButtonOptions o;
    o.image = "IMG/ToolsScene/emptyButtonSmall.png";
    o.width = 112;
    o.height = 29;
    o.handOverTo = scrollView;
    o.y = y;
    o.text = "Search";
    o.x = half - 62;
    o.onRelease = [this] { search(); };
    pindleLib::newLabelButton(&scrollView->content(), o);
    o.text = "Reset";
    o.x = half + 62;
    o.onRelease = [this] { reset(); };
    pindleLib::newLabelButton(&scrollView->content(), o);
    // Moves y from the centre of the buttons to their lower edge. The invisible spacer, centred at
    // y + 90 and 180 high, then covers the stretch from y to y + 180.
    y += 29.0 / 2;
    auto spacer = newRect(&scrollView->content(), half, y + 90, 10, 180);
    spacer->isVisible = false;

    // Wiring comes last because the handlers use the fields and keep the addresses of region_ and
    // radius_, which have to be assigned by then.
    wireFields();
    wirePicker(region_, true);
    wirePicker(radius_, false);
    clipEveryFrame();
  }

  static std::vector<std::string> radiusNames() {
    std::vector<std::string> out;
    for (auto& [l, miles] : directory::radiusLabels()) out.push_back(l);
    return out;
  }

  void wireFields() {
    // The flag says which end of the form to scroll to: the company field goes to the top, the
    // postcode field to the lowest content position. It is copied by name in the capture because
    // it comes from a structured binding.
    for (auto [f, top] : {std::pair{company_, true}, std::pair{postcode_, false}}) {
      f->listener = guard(scrollView, [this, top = top](ScrollView& sv, const FieldEvent& ev) {
        if (ev.phase == FieldPhase::Began) {
          sv.setContentY(top ? 0 : sv.minContentY());
          closePicker();
        } else if (ev.phase == FieldPhase::Ended || ev.phase == FieldPhase::Submitted) {
          rt().setKeyboardFocus(nullptr);
        }
      });
    }
  }

  // The handler keeps a pointer to p, so p must be a member of the form and not a local. It
  // returns true for every phase, so the box consumes the touch.
  void wirePicker(DropDownPicker& p, bool isRegion) {
    DropDownPicker* self = &p;
    p.box->touch = guard(p.box, [this, self, isRegion](RectObj&, const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) openPicker(*self, isRegion);
      return true;
    });
  }

  void openPicker(DropDownPicker& p, bool isRegion) {
    // Must run before the state below is set, because closing an earlier wheel resets
    // postcodeHidden_ and wasRemoved_.
    closePicker();
    // Just records the wish to hide; the frame callback applies it to the field. In a member
    // category without services the postcode field stays visible.
    if (isRegion) postcodeHidden_ = services();
    if (isRegion)
      scrollView->setContentY(0);
    else
      scrollView->setContentY(scrollView->minContentY());
    // Always starts on the empty row, whatever the box showed.
    p.setValue("");
    picker_ = createPickerWheel(p.list, p.label);
    // Set for the region wheel alone, so that closing a radius wheel leaves the postcode flag
    // untouched.
    wasRemoved_ = isRegion ? std::weak_ptr<TextField>(postcode_) : std::weak_ptr<TextField>();
    // A field that loses the focus reports its end, and that branch of its listener does not close
    // the picker, so the new wheel stays open.
    rt().setKeyboardFocus(nullptr);
  }

  // Whatever route closes the wheel, the hidden field shows again and the slot empties.
  void pickerClosed() {
    if (wasRemoved_.lock()) postcodeHidden_ = false;
    wasRemoved_.reset();
    picker_.reset();
  }

  void closePicker() {
    if (!picker_) return;
    // The local copy keeps the wheel alive while the shared slot and picker_ let go of it.
    auto wheel = picker_;
    // The slot is emptied only if it still holds this wheel; another one may have taken it.
    if (openedWheel() == wheel) openedWheel().reset();
    if (auto bg = wheel->bg.lock(); bg && !bg->removed()) bg->removeSelf();
    if (!wheel->removed()) wheel->removeSelf();
    pickerClosed();
  }

  // The fields and boxes show only inside the band between the header and the bar.
  void clipEveryFrame() {
    // The header's first child supplies the lower edge of the header. It and the bottom bar are
    // held weakly, and a missing one leaves that side unclipped through the limits of -1e9 and
    // 1e9.
    auto hdr = header ? std::static_pointer_cast<Object>(header->child(0)) : nullptr;
    std::weak_ptr<Image> wbar = bottomBarImage();
    std::weak_ptr<Object> whdr = hdr;
    // The callback uses the fields and boxes without null checks, so it must not outlive them; it
    // is registered with company_, which also keeps its id.
    int id = rt().addEnterFrame(
        [this, wbar, whdr] {
          // Catches a wheel that was removed without closePicker(), so the postcode field comes
          // back on the next frame.
          if (picker_ && picker_->removed()) pickerClosed();
          auto h = whdr.lock();
          auto b = wbar.lock();
          double top = h ? h->contentBounds().yMax : -1e9;
          double bottom = b ? b->contentBounds().yMin : 1e9;
          clipToBand(*company_, {company_.get()}, top, bottom);
          clipToBand(*postcode_, {postcode_.get()}, top, bottom, !postcodeHidden_);
          for (auto* p : {&region_, &radius_})
            clipToBand(*p->box, {p->box.get(), p->label.get(), p->arrow.get()}, top, bottom);
        },
        company_);
    company_->enterFrameId = id;
  }

  // --- records -------------------------------------------------------------------------

  std::vector<bool> tickStates() const {
    std::vector<bool> out;
    for (auto& t : ticks_) out.push_back(t.ticked());
    return out;
  }

  void search() {
    auto& scenes = rt().scenes();
    // The company and region keys are common to both kinds of form and both copies of the record.
    Json r = {{"company", company_->text()}, {"region", region_.value()}};
    auto t = tickStates();
    if (member_) {
      if (services()) {
        // Rows of two: Training, Parts; Sales, Installation; Service, Consultation.
        r["training"] = t[0], r["parts"] = t[1], r["sales"] = t[2], r["install"] = t[3], r["service"] = t[4],
        r["consultation"] = t[5];
      }
      r["postcode"] = postcode_->text();
      r["radius"] = radius_.value();
      // The record is stored twice: as the scene variable for the results screen, and as the saved
      // value that restore() reads when the form opens again. Both happen before the scene change.
      scenes.setVariable("searchMemberData", r);
      pindleLib::setSaveValue("MBSearchData", r);
      gotoScene(scene::kMemberSearchList);
      return;
    }
    // The two copies differ in their keys. The query side gets trainingPremises, trainingVehicle
    // and lorryLoader, while the saved side has premises, vehicle and ll, which are the names
    // restore() looks for.
    Json passed = r, saved = r;
    passed["trainingPremises"] = t[0], passed["trainingVehicle"] = t[1], passed["lorryLoader"] = t[2],
    passed["slinger"] = t[3];
    passed["postcode"] = postcode_->text();
    passed["radius"] = radius_.value();
    passed["drivercpc"] = t[4];
    saved["postcode"] = postcode_->text();
    saved["radius"] = radius_.value();
    saved["premises"] = t[0], saved["vehicle"] = t[1], saved["ll"] = t[2], saved["slinger"] = t[3],
    saved["drivercpc"] = t[4];
    scenes.setVariable("searchTPData", passed);
    pindleLib::setSaveValue("TPSearchData", saved);
    gotoScene(scene::kTPSearchResult);
  }

  void clearForm() {
    company_->setText("");
    postcode_->setText("");
    region_.setValue("");
    radius_.setValue("");
    for (auto& t : ticks_) t.set(false);
  }

  void reset() {
    clearForm();
    if (member_) {
      // restore() treats a null as a record without fields, so the form then opens blank, just as
      // it does from the provider's record of empty values.
      pindleLib::setSaveValue("MBSearchData", nullptr);
    } else {
      pindleLib::setSaveValue("TPSearchData", Json{{"company", ""}, {"region", ""}, {"postcode", ""},
                                                   {"radius", ""}, {"premises", false}, {"vehicle", false},
                                                   {"ll", false}, {"slinger", false}, {"drivercpc", false}});
    }
  }

  void restore() {
    Json saved = pindleLib::getSaveValue(member_ ? "MBSearchData" : "TPSearchData");
    // A missing key, a value of another type or a record that is no object gives an empty text,
    // and in the flag reader below an unticked box.
    auto text = [&](const char* k) {
      return saved.is_object() && saved.contains(k) && saved[k].is_string() ? saved[k].get<std::string>() : "";
    };
    auto flag = [&](const char* k) {
      return saved.is_object() && saved.contains(k) && saved[k].is_boolean() && saved[k].get<bool>();
    };
    company_->setText(text("company"));
    region_.setValue(text("region"));
    postcode_->setText(text("postcode"));
    radius_.setValue(text("radius"));
    // Listed in the order in which buildForm() made the boxes. Without services the list stays
    // empty, so service flags saved in another category are ignored.
    std::vector<const char*> keys;
    if (member_ && services()) keys = {"training", "parts", "sales", "install", "service", "consultation"};
    if (!member_) keys = {"premises", "vehicle", "ll", "slinger", "drivercpc"};
    for (size_t i = 0; i < keys.size() && i < ticks_.size(); ++i) ticks_[i].set(flag(keys[i]));
  }

  void back() {
    if (member_) {
      // Leaving a member form by Back drops its saved search; the provider form keeps the last
      // one.
      pindleLib::setSaveValue("MBSearchData", nullptr);
      gotoScene(scene::kMemberDirectoryList);
      changePage("info");
    } else {
      gotoScene(scene::kTPDirectoryList);
    }
  }

  bool member_;
  std::string category_;
  // Made by buildForm(); until then these are null.
  std::shared_ptr<TextField> company_, postcode_;
  DropDownPicker region_, radius_;
  std::vector<TickBox> ticks_;
  OverlayWheelPtr picker_;
  // Set while a region wheel is open; it tells pickerClosed() to show the postcode field again.
  std::weak_ptr<TextField> wasRemoved_;
  bool postcodeHidden_ = false;  // while the region wheel covers it
};

struct SearchMemberAreaScene : SearchForm {
  SearchMemberAreaScene() : SearchForm(true) {}
};
struct SearchTPAreaScene : SearchForm {
  SearchTPAreaScene() : SearchForm(false) {}
};
ENG_REGISTER_SCENE(scene::kSearchMember, SearchMemberAreaScene);
ENG_REGISTER_SCENE(scene::kSearchTP, SearchTPAreaScene);

}  // namespace
}  // namespace app
