// The course form's native fields on the desktop: real line edits clicked and
// keyed as a user does, with the postcode checks counted on their way out.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "shell/app.hpp"
#include "engine/core/scene.hpp"
#include "engine/qt/window.hpp"
#include "shell/globals.hpp"
#include "shell/pindleLib_store.hpp"
#include "qt_fixture.hpp"
#include "shell/sceneNames.hpp"
#include "shell/skeleton.hpp"

namespace {

using namespace eng;
using qt_testing::QtStage;

// Answers every postcode check at once as a valid postcode and counts them;
// anything else goes to the real client.
class CountingHttp : public Http {
 public:
  explicit CountingHttp(Http* real) : real_(real) {}
  HttpId request(const HttpRequest& req, std::function<void(const HttpResponse&)> done) override {
    if (req.url.find("/postcodes/") == std::string::npos) return real_->request(req, std::move(done));
    ++checks;
    HttpResponse r;
    r.status = 200;
    r.body = R"({"status": 200, "result": true})";
    QTimer::singleShot(0, [r, done] { done(r); });
    return 0;
  }
  void cancel(HttpId id) override { real_->cancel(id); }
  Http* real() const { return real_; }
  int checks = 0;

 private:
  Http* real_;
};

struct CourseDesk {
  QtStage st{544, 816};
  qt::StageWindow window{*st.backend};
  std::unique_ptr<app::App> a;
  std::unique_ptr<CountingHttp> http;
  CourseDesk() {
    window.resize(544, 816);
    a = std::make_unique<app::App>(st.rt());
    a->start();
    http = std::make_unique<CountingHttp>(st.rt().services().http);
    st.rt().services().http = http.get();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    pindleLib::setSaveValue("userDetails", Json{{"username", "instructor1"}, {"data", {{"cl_user", 0}, {"name", "Owen"}}}});
    pindleLib::setSavedToken("tok");
    st.rt().scenes().setVariable("courseData", Json::object());
    app::gotoScene(app::scene::kCourseEditAdd);
    st.backend->frames(5);
  }
  ~CourseDesk() {
    st.rt().services().http = http->real();
    a.reset();
  }
  // The form's line edits in the order the form made its fields: Company,
  // the two address lines, Town / City, Postcode, ...
  QLineEdit* edit(size_t i) {
    std::vector<std::shared_ptr<TextField>> fields;
    forEachObject(st.rt().stagePtr(), [&](const ObjectPtr& o) {
      if (o->kind() == Kind::TextField) fields.push_back(std::static_pointer_cast<TextField>(o));
    }, false);
    return i < fields.size() ? st.backend->fields().widgetOf(fields[i].get()) : nullptr;
  }
  void click(QLineEdit* e) {
    QTest::mouseClick(e, Qt::LeftButton);
    st.backend->frames(2);
  }
  // Enough frames for a loop of focus changes to show itself many times over.
  void run() {
    for (int i = 0; i < 60; ++i) st.backend->frames(1);
  }
};

}  // namespace

TEST(QtCourseForm, OnePostcodeCheckPerFinishedEdit) {
  CourseDesk d;
  QLineEdit* company = d.edit(0);
  QLineEdit* postcode = d.edit(4);
  QLineEdit* town = d.edit(3);
  ASSERT_TRUE(company && postcode && town);

  // Company, then Postcode without typing: the postcode's edit is still open.
  d.click(company);
  d.click(postcode);
  d.run();
  EXPECT_EQ(d.http->checks, 0) << "no edit of the postcode has finished";
  EXPECT_TRUE(postcode->hasFocus()) << "the tapped field keeps the keyboard";
  // Leaving it for another field finishes that edit.
  d.click(town);
  d.run();
  EXPECT_EQ(d.http->checks, 1);

  // Enter on the postcode: one finished edit, one check.
  d.click(postcode);
  QTest::keyClicks(postcode, "LS1 1AA");
  QTest::keyClick(postcode, Qt::Key_Return);
  d.run();
  EXPECT_EQ(d.http->checks, 2);
  EXPECT_EQ(postcode->text().toStdString(), "LS1 1AA");
}
