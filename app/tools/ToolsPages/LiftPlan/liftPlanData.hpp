// The two lift plan questionnaires and their verdict pictures.
#pragma once

#include <array>
#include <string>

namespace app::liftPlan {

// One question with the text of its second button. QuestionPage reads secondButton only when
// labelsPerQuestion is set, so an empty one never reaches the screen and the button keeps its
// "No".
struct LiftPlanQuestion {
  std::string text;
  std::string secondButton;  // the site-visit questions only
};

// An image path with the size it is drawn at. ResultPage places the verdict and Restart from this
// height, so a wrong number shifts both.
struct Picture {
  std::string path;
  double width, height;
};

struct LiftPlanResult {
  Picture img;
};

// Asked in this order, with index_ - 1 picking the row. "Yes" must be the answer that carries on,
// because the second button ends the questionnaire at once. The count of six is also written into
// QuestionPage's clamp and end test and into the pointer type in Questionnaire, so a new row needs
// all of them changed.
inline const std::array<LiftPlanQuestion, 6> contractLiftQuestions{{
    {"Has the lift, with a safe access route to the set-up position, been planned in full by a competent (appointed) person?", ""},
    {"Will you have a competent person on site, acting as crane supervisor, to supervise the lifting works?", ""},
    {"Will a competent slinger/signaller be on site, to attach, guide and then detach the load?", ""},
    {"Has a risk assessment of the lifting operation been carried out and has it been recorded in writing?", ""},
    {"Will a written lifting plan, made up of a method statement and a risk assessment, be prepared, with a drawing which shows where the lorry loader will stand in relation to the load and the features of the site?", ""},
    {"Will the written lifting plan be explained to the lorry loader operator, so that they understand the method, the hazards and controls, before the lifting operation starts?", ""},
}};

// The second button's label differs by row, but its effect does not: "Unsure" and "No / Unsure"
// both finish with outcome 1.
inline const std::array<LiftPlanQuestion, 6> siteVisitQuestions{{
    {"Is there access to the site for the vehicle, with enough room at the set-up position to deploy all the stabiliser legs in full?",
     "Unsure"},
    {"Can you confirm that the ground where the vehicle will stand is firm and level?\n\nNote: on construction and other sites, the site's representative must confirm the ground bearing capacity, or confirm that the ground will withstand the forces given in the written lifting plan.",
     "No / Unsure"},
    {"Can you give details of any underground services, voids, cellars, cavities or excavations near the spot where the vehicle will stand during the lifting operation?",
     "No / Unsure"},
    {"Can you give details of any overhead obstructions, such as power lines, telephone cables, trees, scaffolding or buildings, in the area of the lift, including the path of the load and the reach of the crane arm?",
     "No / Unsure"},
    {"Can you supply details of any other hazards, such as members of the public, traffic, site workers, roads or schools?",
     "No / Unsure"},
    {"Can you give details of other site issues, or safety rules specific to the site or the job, that we should be told of?",
     "No / Unsure"},
}};

// Titles are centred on kTitleY, which is 12, so the 18-point one below spans 3 to 21 and stays
// above the question's top at 26.
inline const Picture contractLiftTitle{"IMG/ToolsScene/isItContractLift.png", 136, 13};
inline const Picture siteVisitTitle{"IMG/ToolsScene/siteVisitRequired.png", 237, 18};

// Indexed by outcome - 1: outcome 1 ends on the second button, outcome 2 on six "Yes".
inline const std::array<LiftPlanResult, 2> contractLiftResults{{
    {{"IMG/ToolsScene/contractLiftResult1.png", 249, 77}},
    {{"IMG/ToolsScene/contractLiftResult2.png", 249, 77}},
}};
// The second picture sets the tightest layout: from a top of 26 it ends at 269.2, and Restart is
// centred at 269.2 + 8 + 14.5 = 291.7.
inline const std::array<LiftPlanResult, 2> siteVisitResults{{
    {{"IMG/ToolsScene/siteVisitResult1.png", 249, 77}},
    {{"IMG/ToolsScene/siteVisitResult2.png", 199.2, 243.2}},
}};

}  // namespace app::liftPlan
