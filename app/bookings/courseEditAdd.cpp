// The course form: one long scrolling form of drop-down boxes, date and time
// boxes and text fields for a new or a booked course; its own picker wheel,
// the equipment rows by course type, dates and times kept in order every
// frame, and Save / Cancel against the server.
#include <map>

#include "shell/bottomBar.hpp"
#include "bookings/categoryInfoPopup.hpp"
#include "bookings/courseForm.hpp"
#include "engine/core/guard.hpp"
#include "shell/listRows.hpp"
#include "shell/pickerWheel.hpp"
#include "shell/pindleLib_store.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace app {
namespace {

using namespace eng;
namespace cf = courseForm;

// Builds the course form and keeps values_ as the one record between widgets, wheel and server.
// create loads values_ from the scene variables, build makes the widgets, relayout stacks the
// equipment rows, and everyFrame starts a per-frame pass. That pass copies the open wheel and the
// text fields into values_, lets syncDatesAndTimes work on them, writes the box texts back, and
// lastly clips what reaches outside the visible band. Save sends values_ with the course and the
// instructor data, and both server replies end in answer. A change to a box must therefore go
// through values_, since text set on the label alone is overwritten on the next frame.
constexpr double kLabelX = 10;
constexpr double kBoxHeight = 25;  // date, time and text boxes
constexpr double kRowGap = 7;      // between the boxes of neighbouring rows
// A pitch is 32 points, so the first row at 20 is followed by rows centred at 52, 84 and so on.
constexpr double kPitch = kBoxHeight + kRowGap;
constexpr double kLabelGap = 6;  // between the labels of neighbouring rows
constexpr double kButtonHeight = 29;

// The wheels' start rows outlive the form.
cf::WheelStarts& wheelStarts() {
  static cf::WheelStarts s;
  return s;
}

// Once the category popup has opened, typing a category no longer opens it
// again while the app runs.
struct CategoryPopupSeen {
  bool shown = false;
};

class CourseEditAdd : public Screen {
 public:
  void create(const SceneEvent&) override {
    auto& scenes = rt().scenes();
    course_ = scenes.getVariable("courseData");
    // Later code calls contains on course_ and hands it to the cf functions, so a variable that is
    // not an object becomes an empty object here, which then stands for a new course.
    if (!course_.is_object()) course_ = Json::object();
    insdata_ = scenes.getVariable("insdata");
    Json user = pindleLib::getSaveValue("userDetails");
    userData_ = user.is_object() && user.contains("data") ? user["data"] : Json::object();
    // Flags, popup and the map of hidden objects start afresh with every create. The map is keyed
    // by raw pointers, so entries left from earlier widgets could match new objects at the same
    // address.
    oneDay_ = adjusted_ = saving_ = popupOpen_ = postcodeChecked_ = false;
    popup_.reset();
    mustStayInvisible_.clear();
    // The year comes from tomorrow, not today: on 31 December 2024 the labels are built from 2025.
    years_ = cf::yearLabels(get_tomorrow().year);
    values_ = cf::load(course_, userData_, get_tomorrow());

    buildFrame({.title = "Add / Edit Course",
                .background = Background::ClearsFocusPassThrough,
                .left = LeftButton::Back,
                .back = [] {
                  gotoScene(scene::kCourseBookingList);
                  changePage("training");
                }});
    scrollView->listener = [](const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) rt().setKeyboardFocus(nullptr);
    };
    // The order matters: relayout moves objects that build creates and uses the lower edges it
    // measures, and the frame pass reads both.
    build();
    relayout();
    everyFrame();
  }

 protected:
  // Closing the wheel also removes its background and clears the active flag of its box. The
  // request is cancelled so that its answer does not arrive for a form that has gone, and a
  // waiting overlay goes with it.
  void onHide() override {
    closePicker();
    request_.cancel();
    if (overlay_) overlay_->destroy();
    overlay_.reset();
  }

 private:
  // The values index boxes_, so their number must match its size of 12. The order counts too:
  // build treats index 0 as Instructor, and clipFields walks indices 0 to 4, Instructor to
  // StartDate.
  enum class Box { Instructor, Course, Places, Cpc, StartDate, StartTime, EndTime, EndDate, FinalStart, FinalEnd,
                   Attachment, Capacity };

  // The arrow is null for date and time boxes, as box makes one only for drop-downs.
  struct BoxView {
    std::shared_ptr<RectObj> rect;
    TextPtr label;
    std::shared_ptr<Image> arrow;
  };

  double colX() const { return 110; }
  // The column runs from 110 to 10 points short of the right edge: a total width of 320 gives 200.
  double colW() const { return m.totalWidth - colX() - kLabelX; }
  Group* parent() { return &scrollView->content(); }

  TextPtr label(const std::string& s, double y, double size = 13, const std::string& font = "") {
    return placeText(parent(), s, kLabelX, y, kMiddleLeft, kInk, {font.empty() ? G().font1 : font, size});
  }

  static double labelHeight(const Text& t) { return t.contentBounds().height(); }

  // Each field joins fields_, which wireFields, clipFields and save walk. A field made any other
  // way would get no listener and would not be hidden while saving.
  std::shared_ptr<TextField> field(double y, double h = 25, bool multiline = false) {
    auto f = TextField::make(parent(), colX() + colW() / 2, y, colW(), h, multiline);
    f->fontSize = 13;
    f->font = G().font1;
    fields_.push_back(f);
    return f;
  }

  // Makes the frame, text and optional arrow centred on y and stores them under the enum's index,
  // replacing what stood there. The text starts empty and is filled by showBoxes.
  BoxView box(Box which, double y, bool dropDown, double textSize = 13) {
    BoxView b;
    b.rect = newRect(parent(), colX() + colW() / 2, y, colW(), dropDown ? 20 : kBoxHeight);
    b.rect->setFillColor(1);
    b.rect->debugName = "courseBox" + std::to_string(static_cast<int>(which));
    if (!dropDown) {
      b.rect->strokeWidth = 1;
      b.rect->stroke = {0.8, 0.8, 0.8, 1};
    }
    b.label = placeText(parent(), "", colX() + 1, y, kMiddleLeft, kInk, {G().font1, textSize});
    b.label->debugName = b.rect->debugName + "Text";
    if (dropDown) {
      b.arrow = newImage(parent(), "IMG/TPDirectoryScene/dropdownArrow.png", 18, 10);
      b.arrow->debugName = b.rect->debugName + "Arrow";
      // Images are placed by their centre: 5 points of margin plus half of the 18 point width put
      // the arrow's right edge 5 points inside the box.
      b.arrow->x = colX() + colW() - 5 - 9;
      b.arrow->y = y;
    }
    b.rect->touch = guard(b.rect, [this, which](RectObj&, const TouchEvent& ev) {
      if (ev.phase == TouchPhase::Began) touchBox(which);
      return true;
    });
    boxes_[static_cast<int>(which)] = b;
    return b;
  }

  void build() {
    fields_.clear();
    finalLabels_.clear();
    double y = 20;
    label("Instructor", y);
    box(Box::Instructor, y, true);
    // A user who may not pick an instructor gets a plain box without touch. Hiding the arrow once
    // is not enough, because clipFields may show it again when the row is in view, so it is also
    // entered in mustStayInvisible_.
    if (!cf::picksInstructor(userData_)) {
      boxes_[0].arrow->isVisible = false;
      mustStayInvisible_[boxes_[0].arrow.get()] = true;
      boxes_[0].rect->touch = nullptr;
    }
    y += kPitch;
    auto boxRow = [&](const char* text, Box which, bool dropDown) {
      label(text, y);
      box(which, y, dropDown);
      y += kPitch;
    };
    boxRow("Course", Box::Course, true);
    boxRow("Places", Box::Places, true);
    boxRow("Driver CPC", Box::Cpc, true);
    label("Location", y, 13, G().boldedFont);
    y += kPitch;
    // The second address line has no label of its own.
    for (auto [text, f] : {std::pair{"Company", &company_}, std::pair{"Address", &address1_}, std::pair{"", &address2_},
                           std::pair{"Town / City", &town_}, std::pair{"Postcode", &postcode_}}) {
      if (*text) label(text, y);
      *f = field(y);
      y += kPitch;
    }
    label("Dates / Times", y, 13, G().boldedFont);
    y += kPitch;
    boxRow("Start Date", Box::StartDate, false);
    boxRow("Start Time", Box::StartTime, false);
    boxRow("End Time", Box::EndTime, false);
    boxRow("End Date", Box::EndDate, false);
    // A row's lower edge: a pitch is a box and the gap below it.
    auto rowBottom = [&] { return y - kRowGap - kBoxHeight / 2; };
    // Kept for relayout, which starts the equipment rows here when they stand directly under End
    // Date and at finalEndBottom_ otherwise. With the last row centred at 100, y is 132 and the
    // edge is 132 - 7 - 12.5 = 112.5.
    endDateBottom_ = rowBottom();
    for (auto [text, which] : {std::pair{"Final Day\nStart Time", Box::FinalStart},
                               std::pair{"Final Day\nEnd Time", Box::FinalEnd}}) {
      auto l = placeText(parent(), text, kLabelX, y, kMiddleLeft, kInk, {G().font1, 13, 100});
      // Two lines stand taller than the pitch: the row grows so that labels keep a gap.
      double extra = std::max(0.0, labelHeight(*l) + kLabelGap - kPitch);
      // Half of the extra height goes above the row's centre and half below. A label 34 points
      // tall gives 34 + 6 - 32 = 8, so this row moves down by 4 and the next one by 4 more.
      y += extra / 2;
      l->y = y;
      finalLabels_.push_back(l);
      box(which, y, false, 12);
      y += kPitch + extra / 2;
    }
    finalEndBottom_ = rowBottom();

    // From here to the Notes field everything is made at y 0, because the place of these rows
    // depends on the course type and is set by relayout.
    equipment_ = label("EQUIPMENT", 0);
    typeLabel_ = placeText(parent(), "Loader Type", kLabelX, 0, kMiddleLeft, kInk, {G().font1, 13, 80});
    type_ = field(0);
    categoryLabel_ = placeText(parent(), "OSKRA Category", kLabelX, 0, kMiddleLeft, kInk, {G().font1, 13, 80});
    categoryInfo_ = infoButton();
    category_ = field(0);
    attachmentLabel_ = placeText(parent(), "Attachment", kLabelX, 0, kMiddleLeft, kInk, {G().font1, 13, 80});
    box(Box::Attachment, 0, true);
    lifting_ = field(0);
    specifyLabel_ = placeText(parent(), "Please\nSpecify", kLabelX, 0, kMiddleLeft, kInk, {G().font1, 13, 80});
    specify_ = field(0);
    capacityLabel_ = placeText(parent(), "Capacity Range", kLabelX, 0, kMiddleLeft, kInk, {G().font1, 13, 80});
    box(Box::Capacity, 0, true);
    other_ = label("Other", 0, 13, G().boldedFont);
    notesLabel_ = label("Notes", 0);
    notes_ = field(0, 75, true);

    pindleLib::LabelButtonOptions o;
    o.image = "IMG/ToolsScene/emptyButtonSmall.png";
    o.width = 81;
    o.height = kButtonHeight;
    o.fontSize = 14;
    o.handOverTo = scrollView;
    o.text = "Save";
    o.onRelease = [this] { save(); };
    save_ = pindleLib::newLabelButton(parent(), o);
    o.text = "Cancel";
    o.onRelease = [this] { askCancel(); };
    cancel_ = pindleLib::newLabelButton(parent(), o);
    spacer_ = newRect(parent(), m.totalWidth / 2, 0, 10, 60);
    spacer_->isVisible = false;

    // The fields are filled before they are wired, so no listener of this form is in place while
    // the loaded texts are set.
    fillFromValues();
    wireFields();
  }

  // The boxes and fields show the values loaded.
  void fillFromValues() {
    company_->setText(values_.company);
    address1_->setText(values_.address1);
    address2_->setText(values_.address2);
    town_->setText(values_.town);
    postcode_->setText(values_.postcode);
    type_->setText(values_.equipmentType);
    category_->setText(values_.category);
    lifting_->setText(values_.liftingAccessories);
    notes_->setText(values_.notes);
    showBoxes();
  }

  // The text from the box's left edge, wherever it was before.
  void setBoxText(Box which, const std::string& text, double shift = 0) {
    auto& b = boxes_[static_cast<int>(which)];
    if (!b.label) return;
    // This runs for the boxes on every frame, so the text is set only when it differs. The x
    // position is set every time, which takes back the shift once a date is valid again.
    if (b.label->text() != text) b.label->setText(text);
    b.label->x = colX() + 1 + shift;
  }

  void showBoxes() {
    setBoxText(Box::Instructor, values_.instructor);
    setBoxText(Box::Course, values_.course);
    setBoxText(Box::Places, values_.places);
    setBoxText(Box::Cpc, values_.driverCpc);
    setBoxText(Box::Attachment, values_.attachment);
    setBoxText(Box::Capacity, values_.capacity);
    // The invalid date text stands 8 points further right than a real date.
    auto date = [&](Box b, const cf::DateBox& d) { setBoxText(b, d.text, d.text == cf::kInvalidDate ? 8 : 0); };
    date(Box::StartDate, values_.startDate);
    date(Box::EndDate, values_.endDate);
    setBoxText(Box::StartTime, values_.startTime.text);
    setBoxText(Box::EndTime, values_.endTime.text);
    setBoxText(Box::FinalStart, values_.finalStart.text);
    setBoxText(Box::FinalEnd, values_.finalEnd.text);
  }

  void readFields() {
    values_.company = company_->text();
    values_.address1 = address1_->text();
    values_.address2 = address2_->text();
    values_.town = town_->text();
    values_.postcode = postcode_->text();
    values_.equipmentType = type_->text();
    values_.category = category_->text();
    values_.liftingAccessories = lifting_->text();
    values_.pleaseSpecify = specify_->text();
    values_.notes = notes_->text();
  }

  void wireFields() {
    for (auto& f : fields_) {
      if (f == specify_) continue;  // "Please Specify" has no handler of its own
      // The listener is stored in the field itself, so a shared pointer captured here would keep
      // the field alive for ever. The weak one breaks that cycle.
      std::weak_ptr<TextField> wf = f;
      f->listener = [this, wf](const FieldEvent& ev) {
        auto fld = wf.lock();
        if (!fld) return;
        // Any event of the category field opens the popup, not only the start of editing, as long
        // as it has not been shown in this run. Opening it from the info button counts as shown
        // too.
        if (fld == category_ && !moduleState<CategoryPopupSeen>().shown) openCategoryPopup();
        if (ev.phase == FieldPhase::Began) {
          if (fld == postcode_) {
            postcodeChecked_ = false;
            // This text is a message and not an entry, so it is emptied when the user starts to
            // edit.
            if (fld->text() == "invalid postcode") fld->setText("");
          }
          scrollToQuarter(*fld);
          closePicker();
        } else if (ev.phase == FieldPhase::Ended || ev.phase == FieldPhase::Submitted) {
          // Enter submits, and the focus it then loses ends the same edit: one check.
          if (fld == postcode_ && !postcodeChecked_) checkPostCode(fld->text(), fld);
          // Must come before the focus is dropped below, which can raise Ended for the same edit.
          // On Enter, Submitted checks and sets the flag, then Ended finds it set, skips the check
          // and clears it. An edit that ends without Enter finds it clear and is checked once.
          if (fld == postcode_) postcodeChecked_ = ev.phase == FieldPhase::Submitted;
          rt().setKeyboardFocus(nullptr);
        }
      };
    }
  }

  // The object's centre comes to a quarter of the content area's height (not
  // the view's) below the top of the scroll view.
  void scrollToQuarter(const Object& o) {
    // With a content height of 480 an object at y 300 gives 120 - 300 = -180. One at y 50 gives
    // 70, which the clamp brings to 0, so the form is not pulled below its top. The clamp needs
    // minContentY to be 0 or less.
    double target = rt().metrics().contentHeight / 4 - o.y;
    scrollView->scrollTo(std::clamp(target, scrollView->minContentY(), 0.0), 400);
  }

  // --- layout by course type --------------------------------------------------------

  void relayout(std::optional<bool> oneDay = std::nullopt) {
    auto l = cf::adjustEquipment(values_.course, values_.attachment, oneDay.value_or(oneDay_));
    typeLabel_->setText(l.typeLabel);
    attachmentLabel_->setText(l.attachmentLabel);
    auto& attach = boxes_[static_cast<int>(Box::Attachment)];
    auto& capacity = boxes_[static_cast<int>(Box::Capacity)];
    // The first of objs must be the row's label, as its height is read below through a cast to
    // Text. The objects are used unchecked, so none may be null: Attachment and Capacity have to
    // stay drop-downs with an arrow. The native field is kept apart because clipFields decides
    // whether it shows.
    struct Part {
      cf::Row row;
      std::vector<Object*> objs;
      std::shared_ptr<TextField> field;
    };
    std::vector<Part> parts = {
        {cf::Row::Equipment, {equipment_.get()}, nullptr},
        {cf::Row::Type, {typeLabel_.get()}, type_},
        {cf::Row::Category, {categoryLabel_.get(), categoryInfo_.get()}, category_},
        {cf::Row::Attachment, {attachmentLabel_.get(), attach.rect.get(), attach.label.get(), attach.arrow.get()}, nullptr},
        {cf::Row::Lifting, {attachmentLabel_.get()}, lifting_},
        {cf::Row::Specify, {specifyLabel_.get()}, specify_},
        {cf::Row::Capacity, {capacityLabel_.get(), capacity.rect.get(), capacity.label.get(), capacity.arrow.get()}, nullptr},
        {cf::Row::Other, {other_.get()}, nullptr},
        {cf::Row::Notes, {notesLabel_.get()}, notes_},
    };
    const bool underEndDate = l.belowEndDate;
    // Rows stand kRowGap apart, edge to edge, with more above three of them:
    // "EQUIPMENT" under the date rows, "Other" first under End Date, and
    // Capacity Range under its Attachment box.
    auto extraAbove = [&](cf::Row r, bool first) {
      if (first) return r == cf::Row::Equipment || underEndDate ? 10.0 : 0.0;
      return r == cf::Row::Capacity ? 5.0 : 0.0;
    };
    double bottom = underEndDate ? endDateBottom_ : finalEndBottom_;
    // Hidden rows wait inside the form, where they would stand.
    for (auto& p : parts) {
      // All rows are hidden before any is shown. Attachment and Lifting share one label, so hiding
      // and showing in a single pass could hide it again after its row had been placed.
      for (auto* o : p.objs) o->isVisible = false;
      if (p.field) {
        mustStayInvisible_[p.field.get()] = true;
        p.field->y = bottom + kRowGap;
      }
    }
    for (cf::Row r : l.order)
      for (auto& p : parts) {
        if (p.row != r) continue;
        double h = r == cf::Row::Notes ? 75 : kBoxHeight;
        // A two-line label makes its row taller, half above and half below.
        double extra = std::max(0.0, labelHeight(static_cast<Text&>(*p.objs[0])) + kLabelGap - (h + kRowGap));
        // For Equipment as the first row with bottom at 400 and a one-line label, top is 400 + 7 +
        // 10 = 417, the centre 429.5 and the new bottom 442, from which the next row is measured.
        double top = bottom + kRowGap + extraAbove(r, r == l.order.front()) + extra / 2;
        double rowY = top + h / 2;
        for (auto* o : p.objs) {
          o->isVisible = true;
          // The Notes label stands beside the top of its box.
          o->y = (r == cf::Row::Notes && o == notesLabel_.get()) ? top + 10 : rowY;
        }
        if (p.field) {
          p.field->y = rowY;
          // Only allows the field to show. Whether it does is left to clipFields, which knows if
          // the row is inside the band.
          mustStayInvisible_[p.field.get()] = false;
        }
        bottom = top + h + extra / 2;
      }
    // Save and Cancel: 10 points more than a row's gap below the Notes box.
    double buttons = bottom + kRowGap + 10 + kButtonHeight / 2;
    bool cancel = cf::showsCancel(course_);
    cancel_.button->isVisible = cancel_.label->isVisible = cancel;
    double half = m.totalWidth / 2;
    // Alone, Save stands in the middle. With Cancel, a total width of 320 puts the centres at
    // 114.5 and 205.5, 91 apart, which leaves 10 points between two buttons 81 wide.
    save_.setPosition(cancel ? half - 45.5 : half, buttons);
    cancel_.setPosition(half + 45.5, buttons);
    // The invisible block is 60 points tall, so its lower edge lies 160 points below the buttons'
    // centre and the form's content goes on past them.
    spacer_->y = buttons + 130;
  }

  // --- pickers -----------------------------------------------------------------------

  bool isDate(Box b) const { return b == Box::StartDate || b == Box::EndDate; }
  bool isTime(Box b) const {
    return b == Box::StartTime || b == Box::EndTime || b == Box::FinalStart || b == Box::FinalEnd;
  }
  // Gives the end date for anything but StartDate, as timeOf gives the final end time for any box
  // it does not name, so callers ask isDate or isTime first.
  cf::DateBox& dateOf(Box b) { return b == Box::StartDate ? values_.startDate : values_.endDate; }
  cf::TimeBox& timeOf(Box b) {
    return b == Box::StartTime ? values_.startTime
           : b == Box::EndTime ? values_.endTime
           : b == Box::FinalStart ? values_.finalStart
                                  : values_.finalEnd;
  }

  void touchBox(Box which) {
    auto& b = boxes_[static_cast<int>(which)];
    scrollToQuarter(*b.rect);
    if (isDate(which)) dateOf(which).active = true;
    if (isTime(which)) {
      timeOf(which).active = true;
      // The final day's times are marked as edited as soon as their box is touched, even if the
      // wheel is then left as it stands.
      if (which == Box::FinalStart || which == Box::FinalEnd) timeOf(which).edited = true;
    }
    if (isDate(which) || isTime(which)) {
      // The active flag is already set, so frames that run in these 50 ms pass it to
      // syncDatesAndTimes before the wheel reads its start rows.
      rt().timer(50, [this, which] { openCoursePicker(which); }, 1, b.rect);
    } else {
      openCoursePicker(which);
    }
    rt().setKeyboardFocus(nullptr);
  }

  std::vector<std::string> optionsOf(Box b) const {
    switch (b) {
      case Box::Instructor: return cf::instructorOptions(insdata_, course_);
      case Box::Course: return cf::courseTypeNames();
      case Box::Places: return cf::placeOptions();
      case Box::Cpc: return cf::driverCpcOptions();
      case Box::Attachment: return cf::attachmentOptions();
      case Box::Capacity: return cf::capacityOptions();
      default: return {};
    }
  }

  // The form's own wheel: it copies into the box's values, and the box texts
  // follow them from the box's left edge (showBoxes).
  void openCoursePicker(Box which) {
    closePicker();
    auto& starts = wheelStarts();
    double cw = 0.875 * rt().metrics().contentWidth;
    std::vector<PickerColumn> cols;
    if (isDate(which)) {
      // The kept starts count from 0 and wheel rows from 1, hence the + 1 here and the - 1 in
      // copyPicker.
      cols = {{Align::Right, cw / 2.3, starts.month + 1, cf::monthLabels()},
              {Align::Center, cw / 3.5, starts.day + 1, cf::dayLabels()},
              {Align::Center, cw / 3.5, starts.year + 1, years_}};
    } else if (isTime(which)) {
      cols = {{Align::Right, cw / 2, starts.hour + 1, cf::hourLabels()},
              {Align::Left, cw / 2, starts.minute + 1, cf::minuteLabels()}};
    } else {
      cols = {{Align::Center, cw, 1, optionsOf(which)}};
    }
    picker_ = openOverlayWheel(std::move(cols));
    if (!isDate(which) && !isTime(which)) {
      const auto& labels = picker_->columns()[0].labels;
      auto at = std::find(labels.begin(), labels.end(), boxes_[static_cast<int>(which)].label->text());
      // The wheel opens on the text the box shows: a label found at position 2 selects row 3. A
      // text that is not in the list leaves the wheel at row 1, and copyPicker then takes that row
      // into the box.
      if (at != labels.end()) picker_->selectRow(static_cast<int>(at - labels.begin()) + 1, 1);
    }
    pickerBox_ = which;
    // Native fields stand above everything drawn: none may reach into the wheel.
    lowerLimit_ = picker_->contentBounds().yMin;
  }


  void closePicker() {
    if (!picker_) return;
    // The local pointer keeps the wheel alive while picker_ and the shared openedWheel are
    // cleared. openedWheel is cleared only if it is this wheel, so another form's wheel is left
    // alone.
    auto wheel = picker_;
    picker_.reset();
    if (openedWheel() == wheel) openedWheel().reset();
    if (auto bg = wheel->bg.lock(); bg && !bg->removed()) bg->removeSelf();
    if (!wheel->removed()) wheel->removeSelf();
    pickerClosed();
  }

  // The common end for a wheel closed by the form and one found removed. It relies on pickerBox_
  // still naming the box the wheel was opened for, and gives the fields back the space down to the
  // bar.
  void pickerClosed() {
    picker_.reset();
    if (isDate(pickerBox_)) dateOf(pickerBox_).active = false;
    if (isTime(pickerBox_)) timeOf(pickerBox_).active = false;
    lowerLimit_ = barTop();
  }

  double barTop() const { return G().bottomBarTopY + m.topSide; }

  // The open wheel's rows copied into the values of its box.
  void copyPicker() {
    if (!picker_) return;
    // The wheel can be taken down without closePicker. This is where the form notices, so the
    // active flag and the lower limit do not stay as they were.
    if (picker_->removed()) {
      pickerClosed();
      return;
    }
    picker_->toFront();
    auto vals = picker_->values();
    // Row 0 means no row is chosen, and index - 1 would turn it into -1.
    if (vals.empty() || vals[0].index == 0) return;
    Box b = pickerBox_;
    if (isDate(b) && vals.size() > 2) {
      cf::pickDate(dateOf(b), vals[0].index - 1, vals[1].index - 1, vals[2].value);
    } else if (isTime(b) && vals.size() > 1) {
      cf::pickTime(timeOf(b), vals[0].index - 1, vals[1].index - 1, wheelStarts());
    } else {
      const std::string& v = vals[0].value;
      switch (b) {
        case Box::Instructor: cf::pickInstructor(values_, insdata_, vals[0].index - 1); break;
        case Box::Course: values_.course = v; break;
        case Box::Places: values_.places = v; break;
        case Box::Cpc: values_.driverCpc = v; break;
        case Box::Attachment: values_.attachment = v; break;
        case Box::Capacity: values_.capacity = v; break;
        default: break;
      }
    }
    // Only these values can change which rows stand below. The rest leave the layout as it is.
    if (b == Box::Course || b == Box::Attachment || isDate(b) || isTime(b)) relayout();
  }

  // --- every frame ----------------------------------------------------------------------

  void everyFrame() {
    auto hdr = header ? std::static_pointer_cast<Object>(header->child(0)) : nullptr;
    std::weak_ptr<Object> whdr = hdr;
    lowerLimit_ = barTop();
    // The order in the pass matters. Wheel and fields are read first so that syncDatesAndTimes
    // sees this frame's input, the boxes then show what it left, and clipping comes last because
    // relayout may have moved or shown rows.
    int id = rt().addEnterFrame(
        [this, whdr] {
          copyPicker();
          readFields();
          auto r = cf::syncDatesAndTimes(values_, wheelStarts(), years_, oneDay_, adjusted_);
          for (auto& l : finalLabels_) l->isVisible = r.finalRowsShown;
          for (Box b : {Box::FinalStart, Box::FinalEnd}) {
            auto& bx = boxes_[static_cast<int>(b)];
            bx.rect->isVisible = bx.label->isVisible = r.finalRowsShown;
          }
          if (r.relayoutOneDay) relayout(true);
          showBoxes();
          clipFields(whdr.lock());
        },
        container);
    container->enterFrameId = id;
  }

  // Native fields and the boxes beside them stay out of the header and the
  // bar (or the open wheel), and all of them hide under the category popup.
  void clipFields(const std::shared_ptr<Object>& hdr) {
    // Without a header there is no upper limit in practice.
    double top = hdr ? hdr->contentBounds().yMax : -1e9;
    auto clip = [&](Object& decides, std::initializer_list<Object*> objs) {
      // The first object decides for its whole group, so a box's text and arrow go with its frame.
      // When clipToBand has acted, objects that must stay hidden are hidden again.
      if (!clipToBand(decides, objs, top, lowerLimit_, !popupOpen_)) return;
      for (Object* o : objs)
        if (auto it = mustStayInvisible_.find(o); o && it != mustStayInvisible_.end() && it->second) o->isVisible = false;
    };
    if (popupOpen_) rt().setKeyboardFocus(nullptr);
    for (int i = 0; i < 5; ++i)
      if (auto& b = boxes_[i]; b.rect) clip(*b.rect, {b.rect.get(), b.label.get(), b.arrow.get()});
    // While saving, the fields stay hidden as save left them. Clipping them would bring them back
    // above the overlay.
    if (!saving_)
      for (auto& f : fields_) clip(*f, {f.get()});
  }

  // --- category popup ------------------------------------------------------------------

  pindleLib::TouchAreaButtonPtr infoButton() {
    auto b = pindleLib::newTouchAreaButton(parent(), "IMG/TPDirectoryScene/infoButton.png", 21, 21, 39, 39);
    b->x = colX() - 20;
    b->debugName = "categoryInfoButton";
    std::weak_ptr<ScrollView> sv = scrollView;
    b->touchBegan = [](pindleLib::TouchAreaButton& t, const TouchEvent&) { t.image()->setFillColor(0.7); };
    b->touchMoved = [sv](pindleLib::TouchAreaButton& t, const TouchEvent& ev) {
      // More than 10 points up or down counts as scrolling: the button lets go of the touch and
      // the scroll view takes it over.
      if (std::abs(ev.y - ev.yStart) > 10) {
        t.image()->setFillColor(1);
        t.isFocus = false;
        pindleLib::scrollHandOver(ev, sv.lock());
      }
    };
    // A slide off the button still opens the popup.
    b->touchEnded = guard(container, [this](Container&, pindleLib::TouchAreaButton& t, bool) {
      t.image()->setFillColor(1);
      rt().setKeyboardFocus(nullptr);
      openCategoryPopup();
    });
    return b;
  }

  void openCategoryPopup() {
    // An earlier popup still on screen is removed first, so two never lie on each other.
    // popupOpen_ is set after that and cleared by the cross.
    if (popup_ && !popup_->removed()) popup_->removeSelf();
    popup_ = CategoryInfoPopup(container.get(), headerBottom(), barTop(),
                               guard(container, [this](Container&) { popupOpen_ = false; }));
    popupOpen_ = true;
    moduleState<CategoryPopupSeen>().shown = true;
  }

  // --- save and cancel ---------------------------------------------------------------

  void answer(const Json& reply) {
    auto* alerts = rt().services().alerts;
    std::string msg = reply.is_object() && reply.contains("msg") ? webService::valueText(reply["msg"]) : "";
    switch (cf::readStatus(reply)) {
      case cf::Reply::Failure:
        if (alerts) alerts->show("Error", msg, {"Ok"}, nullptr);
        break;
      case cf::Reply::Success:
        if (alerts) alerts->show("Success", msg, {"Ok"}, nullptr);
        gotoScene(scene::kCourseBookingList);
        break;
      case cf::Reply::Other: break;
    }
  }

  void endWait() {
    if (overlay_) overlay_->destroy();
    overlay_.reset();
    // The next frame's clipFields then shows the fields again where they belong.
    saving_ = false;
  }

  void save() {
    // A second release while a request runs is ignored, so a course is not sent twice.
    if (saving_) return;
    closePicker();
    readFields();
    overlay_ = showMessage("Saving Course");
    saving_ = true;
    rt().setKeyboardFocus(nullptr);
    // Native fields stand above everything drawn and would cover the overlay.
    for (auto& f : fields_) f->isVisible = false;
    auto alive = container;
    request_ = webService::saveCourse(
        cf::saveRequest(values_, course_, insdata_), guard(alive, [this](const Json& reply) {
          endWait();
          answer(reply);
        }),
        guard(alive, [this] {
          endWait();
          alertNoReply();
        }));
  }

  void askCancel() {
    auto* alerts = rt().services().alerts;
    if (!alerts) return;
    // The alert can still be open when the form has gone, so it holds the container weakly and
    // checks it before sending.
    std::weak_ptr<Container> alive = container;
    Json id = course_.contains("id") ? course_["id"] : Json();
    alerts->show("Cancel Course", "Are you sure you wish to cancel this course?", {"Yes", "No"},
                 [this, alive, id](int button) {
                   auto c = alive.lock();
                   // Buttons count from 1 in the order given: 1 is "Yes". "No" and any other
                   // answer leave the course alone.
                   if (button != 1 || !c || c->removed()) return;
                   request_ = webService::cancelCourse(id, guard(c, [this](const Json& reply) { answer(reply); }),
                                                       guard(c, [] { alertNoReply(); }));
                 },
                 /*safeButton=*/2);  // "No": Enter keeps the course
  }

  Json course_, insdata_, userData_;
  cf::Values values_;
  std::vector<std::string> years_;
  bool oneDay_ = false, adjusted_ = false, saving_ = false;
  bool popupOpen_ = false;  // the category popup shows
  bool postcodeChecked_ = false;  // the postcode's edit was submitted and checked
  std::shared_ptr<Group> popup_;
  pindleLib::TouchAreaButtonPtr categoryInfo_;
  BoxView boxes_[12];
  std::vector<std::shared_ptr<TextField>> fields_;
  std::shared_ptr<TextField> company_, address1_, address2_, town_, postcode_, type_, category_, lifting_, specify_,
      notes_;
  TextPtr equipment_, typeLabel_, categoryLabel_, attachmentLabel_, specifyLabel_, capacityLabel_, other_, notesLabel_;
  std::vector<TextPtr> finalLabels_;
  pindleLib::LabelButton save_, cancel_;
  std::shared_ptr<RectObj> spacer_;
  // Objects that clipping must not show, with true for hidden. relayout switches the entries of
  // the equipment fields as rows come and go.
  std::map<const Object*, bool> mustStayInvisible_;
  double endDateBottom_ = 0, finalEndBottom_ = 0, lowerLimit_ = 0;
  OverlayWheelPtr picker_;
  Box pickerBox_ = Box::Course;
  // Saving and cancelling share this one request, which onHide cancels.
  webService::Request request_;
  std::shared_ptr<LoadingOverlay> overlay_;
};
ENG_REGISTER_SCENE(scene::kCourseEditAdd, CourseEditAdd);

}  // namespace
}  // namespace app
