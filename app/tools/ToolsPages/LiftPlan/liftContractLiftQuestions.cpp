// Lift plan preparation: is the lift a contract lift?
#include "tools/ToolsPages/LiftPlan/liftPlanScenes.hpp"
#include "shell/sceneNames.hpp"

namespace app::liftPlan {
namespace {

class LiftContractLiftQuestions : public QuestionPage {
 public:
  LiftContractLiftQuestions()
      : QuestionPage({&contractLiftQuestions, contractLiftTitle, "contractLiftResult", &Globals::lastContractQuestion,
                      kContractResult, false}) {}
};

ENG_REGISTER_SCENE(scene::kLiftContractQuestions, LiftContractLiftQuestions);

}  // namespace
}  // namespace app::liftPlan
