// Lift plan preparation: the contract-lift verdict.
#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {
namespace {

class LiftContractLiftResult : public ResultPage {
 public:
  LiftContractLiftResult()
      : ResultPage(contractLiftTitle, &contractLiftResults, "contractLiftResult", kContractQuestions) {}
};

ENG_REGISTER_SCENE(scene::kLiftContractResult, LiftContractLiftResult);

}  // namespace
}  // namespace app::liftPlan
