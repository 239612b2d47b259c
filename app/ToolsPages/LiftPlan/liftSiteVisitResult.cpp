// Lift plan preparation: the site-visit verdict.
#include "ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "sceneNames.hpp"

namespace app::liftPlan {
namespace {

class LiftSiteVisitResult : public ResultPage {
 public:
  LiftSiteVisitResult() : ResultPage(siteVisitTitle, &siteVisitResults, "siteVisitResult", kSiteVisitQuestions) {}
};

ENG_REGISTER_SCENE(scene::kLiftSiteVisitResult, LiftSiteVisitResult);

}  // namespace
}  // namespace app::liftPlan
