// Lift plan preparation: does a contract lift need a site visit?
#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {
namespace {

class LiftSiteVisitQuestions : public QuestionPage {
 public:
  LiftSiteVisitQuestions()
      : QuestionPage({&siteVisitQuestions, siteVisitTitle, "siteVisitResult", &Globals::lastLiftQuestion,
                      kSiteVisitResult, true}) {}
};

ENG_REGISTER_SCENE(scene::kLiftSiteVisitQuestions, LiftSiteVisitQuestions);

}  // namespace
}  // namespace app::liftPlan
