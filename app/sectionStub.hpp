// A screen that stands as a titled skeleton with its corner buttons and bar
// marks until its own module is built.
#pragma once

#include <functional>
#include <string>

#include "bottomBar.hpp"
#include "skeleton.hpp"

namespace app {

class SectionStub : public Screen {
 public:
  enum class Left { None, Home, Back };
  struct Options {
    std::string title;
    Left left = Left::Back;
    bool settings = false;
    std::string rightImage;  // another right-corner button, inert
    double rightW = 20, rightH = 20;
    std::string markOnBuild;  // page marked with changePage when built
    std::function<void()> back;  // back target
    std::function<std::string()> dynamicTitle;
  };
  explicit SectionStub(Options o) : o_(std::move(o)) {}

  void create(const eng::SceneEvent&) override {
    makeContainer();
    addBackground();
    makeHeader(o_.dynamicTitle ? o_.dynamicTitle() : o_.title);
    if (o_.left == Left::Home) addHomeButton();
    if (o_.left == Left::Back) addBackButton(o_.back);
    if (o_.settings) addSettingsButton();
    if (!o_.rightImage.empty()) addRightButton(o_.rightImage, o_.rightW, o_.rightH, nullptr);
    placeHeader();
    addBottomBar();
    makeContentScrollView();
    header->toFront();
    if (!o_.markOnBuild.empty()) changePage(o_.markOnBuild);
  }

 protected:
  Options o_;
};

}  // namespace app
