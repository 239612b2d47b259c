// Lift plan preparation: the site-visit verdict.
#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {
namespace {

class LiftSiteVisitResult : public ResultPage {
 public:
  LiftSiteVisitResult() : ResultPage(siteVisitTitle, &siteVisitResults, "siteVisitResult", kSiteVisitQuestions) {}
};

ENG_REGISTER_SCENE(scene::kLiftSiteVisitResult, LiftSiteVisitResult);

}  // namespace
}  // namespace app::liftPlan
