// Test main of the tests against a real secret service: the scratch home and
// the private bus are set up before Qt or the keychain library connect to
// anything. Listing the tests (the build does) starts nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "secret_service.hpp"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // These tests are about the platform keyring itself.
  unsetenv("OSKRA_CREDENTIALS");
  if (!listing) keyring_testing::setUpSession();
  int rc = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    rc = RUN_ALL_TESTS();
  }
  keyring_testing::tearDownSession();
  return rc;
}
