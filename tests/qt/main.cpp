// Test main of the Qt backend tests: Qt needs an application object before
// any font call, and the build runs this binary to list the tests, so it
// picks the offscreen platform itself when none is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Secrets of the tests stay in memory, whatever keyring the machine has.
  setenv("OSKRA_CREDENTIALS", "memory", 0);
  QTemporaryDir runtimeDir(QDir::tempPath() + "/oskra-qt-tests-XXXXXX");
  if (!std::getenv("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
  }
  // The web view module, loaded later, shares its GL contexts with the app's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
