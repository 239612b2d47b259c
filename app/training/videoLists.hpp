// The safe-use video lists: how a row starts a video, and the two sub-lists
// of the TV list, which go back to the screen that opened them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/controls.hpp"
#include "shell/skeleton.hpp"

namespace app {

// The embed address of a video of the settings, by its key.
std::string videoEmbedAddress(const std::string& videoKey);

// Starts a video: remembers it for the player page, then on Android hands the
// address to the system (the screen stays) and elsewhere shows the player.
void VideoLaunch(const std::string& embedAddress, const std::string& title);

struct VideoRow {
  const char* icon;
  const char* title;
  const char* video;                // settings key; null on a row that opens a sub-list
  const char* playerTitle = nullptr;  // null: the row's title
  const char* subList = nullptr;      // the sub-list a row opens
};

// One tile a row; the arrow only on the rows that open a sub-list.
void buildVideoTiles(const std::shared_ptr<eng::ScrollView>& sv, const std::vector<VideoRow>& rows);

// A sub-list of the TV list. Its build records where it was opened from, in
// the origin flags: from the TV list or from the article page. A return from
// the player page keeps the origin; any other way in leaves neither flag set,
// so a flag left from an earlier visit cannot send back to the wrong screen.
class VideoSubList : public Screen {
 public:
  VideoSubList(std::string title, std::vector<VideoRow> rows) : title_(std::move(title)), rows_(std::move(rows)) {}
  void create(const eng::SceneEvent&) override;

 private:
  std::string title_;
  std::vector<VideoRow> rows_;
};

}  // namespace app
