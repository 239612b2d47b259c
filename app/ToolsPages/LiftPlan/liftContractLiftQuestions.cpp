// Lift plan preparation: is the lift a contract lift?
#include "ToolsPages/LiftPlan/liftPlanScenes.hpp"

namespace app::liftPlan {
namespace {

class LiftContractLiftQuestions : public QuestionPage {
 public:
  LiftContractLiftQuestions()
      : QuestionPage({&contractLiftQuestions, contractLiftTitle, "contractLiftResult", &Globals::lastContractQuestion,
                      kContractResult, false}) {}
};

ENG_REGISTER_SCENE("ToolsPages.LiftPlan.liftContractLiftQuestions", LiftContractLiftQuestions);

}  // namespace
}  // namespace app::liftPlan
