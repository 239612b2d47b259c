// A screen that is a constant menu: its frame and one table of tiles.
#pragma once

#include <utility>
#include <vector>

#include "shell/skeleton.hpp"

namespace app {

class MenuScreen : public Screen {
 public:
  MenuScreen(FrameOptions frame, std::vector<pindleLib::MenuRow> rows, pindleLib::TileStyle style = {})
      : frame_(std::move(frame)), rows_(std::move(rows)), style_(style) {}

  void create(const eng::SceneEvent&) override {
    buildFrame(frame_);
    pindleLib::buildMenuTiles(scrollView, rows_, style_);
  }

 private:
  FrameOptions frame_;
  std::vector<pindleLib::MenuRow> rows_;
  pindleLib::TileStyle style_;
};

// One-line tiles: the icon a point less than the tile, the title alone beside it.
inline pindleLib::TileStyle oneLineTiles(double wrap) {
  return {.twoLine = false, .oneLineWrap = wrap, .iconSide = 77};
}

}  // namespace app
