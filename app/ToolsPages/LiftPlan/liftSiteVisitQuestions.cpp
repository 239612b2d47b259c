// Lift plan preparation: does a contract lift need a site visit?
#include "ToolsPages/LiftPlan/liftPlanScenes.hpp"

namespace app::liftPlan {
namespace {

class LiftSiteVisitQuestions : public QuestionPage {
 public:
  LiftSiteVisitQuestions()
      : QuestionPage({&siteVisitQuestions, siteVisitTitle, "siteVisitResult", &Globals::lastLiftQuestion,
                      kSiteVisitResult, true}) {}
};

ENG_REGISTER_SCENE("ToolsPages.LiftPlan.liftSiteVisitQuestions", LiftSiteVisitQuestions);

}  // namespace
}  // namespace app::liftPlan
