// What the three pages of the safe-use quiz share: the frame, the colours
// and the values they hand each other in the scene store.
#pragma once

#include "shell/bottomBar.hpp"
#include "shell/skeleton.hpp"

namespace app::quiz {

// The section to take, 1 to 5, or the full quiz; kept after a pass, so Retry repeats it.
inline constexpr const char* kChosenKey = "quizChosen";
inline constexpr const char* kCorrectKey = "correctAnswers";
inline constexpr const char* kTotalKey = "totalAnswers";

inline constexpr eng::Color kDarkBlue{11 / 255.0, 46 / 255.0, 99 / 255.0, 1};

// The header "OSKRA Quiz" whose back button shows backTo and lights the training page.
inline FrameOptions quizFrame(const char* backTo, Content content = Content::Scroll) {
  return {.title = "OSKRA Quiz",
          .left = LeftButton::Back,
          .back =
              [backTo] {
                gotoScene(backTo);
                changePage("training");
              },
          .content = content};
}

// The 252-point page button of the question and result pages, its top at top.
inline pindleLib::LabelButton pageButton(const std::shared_ptr<eng::ScrollView>& sv, const std::string& text,
                                         double top, std::function<void()> onRelease) {
  return pindleLib::newLabelButton(&sv->content(), {.width = 252,
                                                    .height = 29,
                                                    .text = text,
                                                    .x = sv->viewWidth() / 2,
                                                    .y = top + 29.0 / 2,
                                                    .onRelease = std::move(onRelease),
                                                    .handOverTo = sv});
}

// Invisible room of height under the content from top down, so that the last button can scroll clear of the bar.
inline void roomBelow(eng::ScrollView& sv, double top, double height) {
  auto room = newRect(&sv.content(), sv.viewWidth() / 2, top + height / 2, 1, height);
  room->isVisible = false;
}

}  // namespace app::quiz
