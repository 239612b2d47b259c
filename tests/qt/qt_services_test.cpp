// The desktop program's services: the temporary folder and what killed runs
// left of theirs, and alerts with a long text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/qt/qt_services.hpp"

namespace {

// TMPDIR pointed at a folder of the test's own while this lives.
struct OwnTempFolder {
  QTemporaryDir base;
  // Empty means TMPDIR was not set at all, which the destructor must restore by unsetting it
  // rather than by setting an empty value.
  std::optional<std::string> saved;
  OwnTempFolder() {
    if (const char* t = std::getenv("TMPDIR")) saved = t;
    setenv("TMPDIR", base.path().toLocal8Bit().constData(), 1);
  }
  // The body runs before the members are destroyed, so TMPDIR is put back before base deletes its
  // folder.
  ~OwnTempFolder() {
    if (saved)
      setenv("TMPDIR", saved->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  QString path(const QString& name) const { return base.path() + "/" + name; }
};

}  // namespace

TEST(QtFiles, AStartRemovesOnlyTheEmptyTemporaryFoldersOfKilledRuns) {
  OwnTempFolder tmp;
  QTemporaryDir docs;
  // Stops the test unless Qt follows the changed TMPDIR; the checks below look only inside base.
  ASSERT_EQ(QDir::tempPath(), tmp.base.path());
  QDir base(tmp.base.path());
  // Only the first two are empty, directly in base and have exactly six characters after the
  // prefix. The others each break one condition: Full01 gets a file below, "short" has five
  // characters, "Ab12Cd7" seven, then another prefix and a deeper level.
  for (const char* d : {"oskra-Ab12Cd", "oskra-zz99ZZ", "oskra-Full01", "oskra-short", "oskra-Ab12Cd7", "other-Ab12Cd",
                        "keep/oskra-Deep01"})
    ASSERT_TRUE(base.mkpath(d));
  // The unnamed QFile closes at the end of the statement, leaving an empty file that is enough to
  // make the folder non-empty.
  QFile(tmp.path("oskra-Full01/left.txt")).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(tmp.path("keep/oskra-Deep01"), tmp.path("oskra-Link01")));  // to an empty folder

  // Held by pointer so that reset() can end this run before the final check, while docs and tmp
  // still exist.
  auto live = std::make_unique<eng::qt::QtFiles>(docs.path().toStdString(), "");
  QString mine = QString::fromStdString(live->tempDir());
  EXPECT_TRUE(mine.startsWith(tmp.base.path() + "/oskra-")) << mine.toStdString();
  EXPECT_TRUE(QDir(mine).exists());
  for (const char* gone : {"oskra-Ab12Cd", "oskra-zz99ZZ"}) EXPECT_FALSE(base.exists(gone)) << gone;
  for (const char* kept : {"oskra-Full01", "oskra-short", "oskra-Ab12Cd7", "other-Ab12Cd", "keep/oskra-Deep01",
                           "oskra-Link01"})
    EXPECT_TRUE(base.exists(kept)) << kept << ": not an empty folder of ours";

  // A second run leaves the first one's folder, empty as it is.
  {
    eng::qt::QtFiles second(docs.path().toStdString(), "");
    EXPECT_TRUE(QDir(mine).exists()) << "a live run's folder stays";
    EXPECT_NE(second.tempDir(), live->tempDir());
  }
  live.reset();
  EXPECT_FALSE(QDir(mine).exists()) << "a run removes its own at its end";
}

TEST(QtAlerts, AServersLongTextIsShownCutAtACharacter) {
  std::deque<std::function<void()>> posted;
  eng::qt::QtAlerts alerts([&](std::function<void()> fn) { posted.push_back(std::move(fn)); });
  // Two-byte characters, so a cut by bytes could fall inside one.
  std::string text;
  while (text.size() < 200000) text += "\xC3\xA9";
  // Nothing in posted is run here, so the label has to exist as soon as show() returns.
  alerts.show("Error", text, {"Ok"}, nullptr);
  QString shown;  // the longest text the alert shows
  for (QWidget* w : QApplication::topLevelWidgets())
    for (auto* label : w->findChildren<QLabel*>())
      if (label->text().size() > shown.size()) shown = label->text();
  // QString counts UTF-16 units and each of these characters is one unit, so the extra 1 is the
  // ellipsis.
  EXPECT_EQ(shown.size(), static_cast<qsizetype>(eng::kAlertMessageChars) + 1);
  EXPECT_EQ(shown, QString(static_cast<qsizetype>(eng::kAlertMessageChars), QChar(0xE9)) + QChar(0x2026));
}

TEST(AlertMessage, CutsOnlyPastTheLimitAndAtACharacter) {
  const size_t n = eng::kAlertMessageChars;
  const std::string e = "\xC3\xA9", dots = "\xE2\x80\xA6";
  auto times = [](const std::string& s, size_t k) {
    std::string out;
    for (size_t i = 0; i < k; ++i) out += s;
    return out;
  };
  // The limit counts characters, not bytes: n two-byte characters take 2n bytes and stay whole. In
  // the last case the four-byte character is number n and is kept, and only the "y" after it gives
  // way to the dots.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"Login Confirmed.", "Login Confirmed."},
      {std::string(n, 'x'), std::string(n, 'x')},
      {std::string(n + 1, 'x'), std::string(n, 'x') + dots},
      {times(e, n), times(e, n)},
      {times(e, n + 1), times(e, n) + dots},
      {std::string(n - 1, 'x') + "\xF0\x9F\x8F\x97" + "y", std::string(n - 1, 'x') + "\xF0\x9F\x8F\x97" + dots},
  };
  for (auto& c : cases) EXPECT_EQ(eng::alertMessage(c.in), c.out) << c.in.size();
}
