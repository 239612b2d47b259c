// Test main of the Qt backend tests: Qt needs an application object before
// any font call, and the build runs this binary to list the tests, so it
// picks the offscreen platform itself when none is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

// Under AddressSanitizer: the browser's own library (not instrumented) frees
// with a size that differs from its allocation; the headless suite keeps
// that check for the app's code.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Secrets of the tests stay in memory, whatever keyring the machine has.
  setenv("OSKRA_CREDENTIALS", "memory", 0);
  QTemporaryDir runtimeDir(QDir::tempPath() + "/oskra-qt-tests-XXXXXX");
  if (!std::getenv("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
