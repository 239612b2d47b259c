/*
 * Turns a constant table of texts into the sections and question records that the quiz pages read.
 * build() walks the table once and puts each record into two lists, its own section and the full
 * quiz, while quizBank() keeps the finished result for all callers. Ids and section numbers are
 * counted from table order, so moving an entry renumbers it. The start page passes on a section's
 * position in its own title list, so that list and this table must stay in the same order.
 */
#include "training/quizBank.hpp"

namespace app::quiz {
namespace {

// The table form of a question: plain pointers to literals, which build() copies into the strings
// of a QuizQuestion.
struct Literal {
  const char* text;
  // All three places must be filled. A shorter list would compile and leave a null pointer, and
  // build() makes a std::string from each entry, which is undefined for null.
  const char* answers[3];
  // Counts from 1, not from 0: in the table's first question 2 means answers[1], the one that
  // begins "has been trained".
  int correct;
};

struct LiteralSection {
  const char* title;
  // Fixed at five, and all must be given: an entry left out would have a null text for build() to
  // copy.
  Literal questions[5];
};

// The app's own questions on the safe use of lorry loaders.
const LiteralSection kSections[] = {
    {"Generic Introduction",
     {{"A lorry loader may only be operated by a person who:",
       {"has watched a colleague use one for a week.",
        "has been trained, assessed as competent and authorised by their employer.",
        "holds a driving licence for the vehicle it is fitted to."},
       2},
      {"The rated capacity chart of a lorry loader shows:",
       {"the greatest load the crane may lift at each radius in the configuration it is set up in.",
        "the weight of the vehicle with the crane fitted.",
        "how much the crane could lift without its stabilisers."},
       1},
      {"As the crane reaches further out from its column, the load it can safely lift:",
       {"increases.", "stays the same.", "decreases."},
       3},
      {"Every lift made with a lorry loader should be:",
       {"done as quickly as possible to keep the road clear.",
        "planned by a competent person, properly supervised and carried out safely.",
        "planned only when the load weighs more than a tonne."},
       2},
      {"The manufacturer’s operating instructions for the crane should be:",
       {"kept with the vehicle and followed by the operator.",
        "kept in the office in case of an inspection.",
        "read only when something goes wrong."},
       1}}},
    {"Pre-Operational Checks",
     {{"The pre-operational checks of a lorry loader should be carried out:",
       {"once a month, by the service engineer.",
        "only after the crane has been repaired.",
        "at the start of every working day, before the crane is first used."},
       3},
      {"When checking the hydraulic system before use, look for:",
       {"leaking fittings, damaged or chafed hoses and the correct oil level.",
        "the colour of the oil tank.",
        "the date of the last service only."},
       1},
      {"If a safety device such as the rated capacity limiter is found to be faulty, you should:",
       {"use the crane carefully until the end of the day.",
        "not use the crane, and report the fault so that a competent person can repair it.",
        "switch the device off and carry on working."},
       2},
      {"The emergency stop buttons should be tested to make sure that they:",
       {"stop every crane movement when pressed.",
        "are bright red and easy to see.",
        "can be reached only from the driver’s cab."},
       1},
      {"Chains, slings and other lifting accessories should be:",
       {"used even when their identification tag is missing.",
        "checked for damage before use and marked with their working load limit.",
        "replaced after every lift."},
       2}}},
    {"Setting Up the Lorry Loader",
     {{"Before setting up, the ground where the stabilisers will stand should be:",
       {"checked to be strong enough for the stabiliser loads, looking out for cellars, drains, trenches and soft "
        "ground.",
        "level; its strength does not matter.",
        "swept clean of loose stones."},
       1},
      {"Spreader pads or mats are placed under the stabiliser feet to:",
       {"keep the stabiliser feet clean.",
        "raise the vehicle until its wheels leave the ground.",
        "spread the force over a larger area, so that the pressure on the ground is lower."},
       3},
      {"When a lift has to be made near overhead power lines, you should:",
       {"work as fast as possible to spend less time near the lines.",
        "plan the lift with the line owner so that no part of the crane or its load can come within the safe "
        "distance.",
        "rely on the vehicle’s rubber tyres to protect you."},
       2},
      {"Before the crane is unfolded, the stabilisers should be:",
       {"extended on the side of the lift only.",
        "left retracted when the load is light.",
        "extended and lowered as the manufacturer requires, with the vehicle level."},
       3},
      {"The area in which the crane and its load will move should be:",
       {"kept clear of people, with barriers or signs where they are needed.",
        "left open so that passers-by can watch.",
        "marked by the vehicle’s hazard lights alone."},
       1}}},
    {"Operating Do's and Don'ts",
     {{"While operating the crane, you should:",
       {"leave the controls to talk to the customer.",
        "use a mobile phone while the load is in the air.",
        "keep the load in view at all times, or work with a signaller when you cannot see it."},
       3},
      {"A suspended load should never be:",
       {"moved over people.",
        "lowered slowly onto timber bearers.",
        "checked for balance just after it leaves the ground."},
       1},
      {"When the rated capacity limiter stops a movement, you should:",
       {"override it to finish the lift.",
        "use only the movements that reduce the load moment, such as bringing the load closer, and plan the lift "
        "again.",
        "work faster so that it does not trip."},
       2},
      {"Loads should be lifted and lowered:",
       {"at full speed to save time.",
        "by swinging them into place.",
        "smoothly, without sudden starts or stops that set the load swinging."},
       3},
      {"A lorry loader must not be used to:",
       {"lift a load whose weight is known.",
        "drag a load sideways or pull out a load that is stuck.",
        "place a load onto the vehicle’s own bed."},
       2}}},
    {"Safe Travel",
     {{"Before the vehicle moves off, the crane should be:",
       {"folded and stowed in its transport position.",
        "left partly raised to save time at the next site.",
        "turned out to the side of the vehicle."},
       1},
      {"Before driving away, the stabilisers should be:",
       {"left down so that they lift clear by themselves.",
        "retracted on the kerb side only.",
        "raised, retracted and locked in their travel position."},
       3},
      {"Loads carried on the vehicle bed must be:",
       {"secured so that they cannot move when the vehicle brakes, turns or speeds up.",
        "held in place by their own weight alone.",
        "tied to the crane’s hook."},
       1},
      {"When the warning in the cab shows that the crane is not stowed, you should:",
       {"ignore it if the journey is short.",
        "stop, check the crane and stow it properly before driving on.",
        "disconnect it so that it stops sounding."},
       2},
      {"The travelling height of the vehicle with its crane and load should be:",
       {"guessed from the height of the cab.",
        "checked only when a low bridge comes into sight.",
        "known to the driver, shown in the cab and checked against bridges and other obstructions on the route."},
       3}}},
};

// Returns six entries: indexes 0 to 4 are the table's sections with five questions each, and index
// 5 is the full quiz with all 25.
std::vector<QuizSection> build() {
  std::vector<QuizSection> bank;
  // Filled alongside the sections in the loop but added to the bank only after it, so that it
  // comes last.
  QuizSection full{"Full Quiz", {}};
  int number = 0;
  for (const auto& s : kSections) {
    // Raised before use, so the first section is number 1, in line with the numbers the start page
    // stores.
    ++number;
    QuizSection section{s.title, {}};
    // Starts again in each section, so question numbers run from 1 to 5 even in the full quiz.
    int q = 0;
    for (const auto& l : s.questions) {
      auto question = std::make_shared<QuizQuestion>();
      // The question count is raised inside the expression and the section count is not. For the
      // first question of the fourth section number is 4 and q goes from 0 to 1, which gives
      // "4.1".
      question->id = std::to_string(number) + "." + std::to_string(++q);
      question->text = l.text;
      // Copies the answers in table order. The correct position refers to that order, so sorting
      // or shuffling here would also have to change it.
      question->answers.assign(std::begin(l.answers), std::end(l.answers));
      question->correct = l.correct;
      // Title and number are stored with the question because the question page takes its section
      // bar from them. In the full quiz the bar therefore moves from "Section 1 - Generic
      // Introduction" to "Section 2 - Pre-Operational Checks" after the fifth question.
      question->currTitle = s.title;
      question->parentID = number;
      // Both lists get a pointer to the same record, and they hold it as const, so nothing can be
      // changed through them once the record is in the bank.
      section.questions.push_back(question);
      full.questions.push_back(question);
    }
    // The section is complete here and is not used again in this pass, so its list is moved and
    // not copied.
    bank.push_back(std::move(section));
  }
  // Has to be the last entry: kFullQuiz is 6, and the quiz page reads index 6 - 1 = 5.
  bank.push_back(std::move(full));
  return bank;
}

}  // namespace

const std::vector<QuizSection>& quizBank() {
  // A static local is initialised once, even if several threads make the first call together. The
  // returned reference stays valid until the program ends.
  static const std::vector<QuizSection> bank = build();
  return bank;
}

}  // namespace app::quiz
