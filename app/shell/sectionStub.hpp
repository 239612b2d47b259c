// A screen that stands as a titled skeleton with its corner buttons and bar
// marks until its own module is built.
#pragma once

#include <functional>
#include <string>

#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"

namespace app {

class SectionStub : public Screen {
 public:
  // markOnBuild: the page marked with changePage once the frame is built;
  // titleOnBuild: where the title comes from on each visit.
  explicit SectionStub(FrameOptions frame, std::string markOnBuild = {}, std::function<std::string()> titleOnBuild = {})
      : frame_(std::move(frame)), markOnBuild_(std::move(markOnBuild)), titleOnBuild_(std::move(titleOnBuild)) {}

  void create(const eng::SceneEvent&) override {
    if (titleOnBuild_) frame_.title = titleOnBuild_();
    buildFrame(frame_);
    if (!markOnBuild_.empty()) changePage(markOnBuild_);
  }

 protected:
  FrameOptions frame_;
  std::string markOnBuild_;
  std::function<std::string()> titleOnBuild_;
};

}  // namespace app
