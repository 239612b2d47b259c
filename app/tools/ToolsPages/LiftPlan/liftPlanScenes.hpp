// Scene names and the shared questionnaire page of the lift plan preparation tool.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tools/ToolsPages/LiftPlan/liftPlanData.hpp"
#include "tools/ToolsPages/kit.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {

inline constexpr const char* kFirstChoice = scene::kLiftFirstChoice;
inline constexpr const char* kContractQuestions = scene::kLiftContractQuestions;
inline constexpr const char* kContractResult = scene::kLiftContractResult;
inline constexpr const char* kSiteVisitQuestions = scene::kLiftSiteVisitQuestions;
inline constexpr const char* kSiteVisitResult = scene::kLiftSiteVisitResult;
inline constexpr const char* kTitle = "Lift Plan Preparation";

struct Questionnaire {
  const std::array<LiftPlanQuestion, 6>* questions;
  Picture title;
  const char* outcomeKey;  // scene variable read by the result page
  std::optional<int> Globals::*resumeAt;
  const char* resultScene;
  bool labelsPerQuestion;  // the site-visit page relabels its second button
};

// One questionnaire: six questions, one at a time, answered by two buttons.
class QuestionPage : public kit::ToolPage {
 public:
  explicit QuestionPage(Questionnaire q) : q_(q) {}
  void create(const eng::SceneEvent&) override;

 private:
  void showQuestion();
  void finish(int outcome);

  Questionnaire q_;
  int index_ = 1;  // lives on between visits, set again on every build
  std::shared_ptr<eng::Text> question_;
  pindleLib::LabelButton yes_, second_;
};

// A result page: the questionnaire's title, the verdict picture of its outcome and Restart.
class ResultPage : public kit::ToolPage {
 public:
  ResultPage(Picture title, const std::array<LiftPlanResult, 2>* results, const char* outcomeKey,
             const char* questionsScene)
      : title_(title), results_(results), outcomeKey_(outcomeKey), questions_(questionsScene) {}
  void create(const eng::SceneEvent&) override;

 private:
  Picture title_;
  const std::array<LiftPlanResult, 2>* results_;
  const char* outcomeKey_;
  const char* questions_;
};

}  // namespace app::liftPlan
