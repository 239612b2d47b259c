// The question bank of the safe-use quiz: five sections of five questions,
// and the full quiz, which holds the same question records in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace app::quiz {

struct QuizQuestion {
  std::string id;    // "2.3": section and question number, shown before the question
  std::string text;  // the opening of a sentence, ending in a colon, that each answer completes
  std::vector<std::string> answers;
  int correct = 1;  // position of the right answer, from 1
  std::string currTitle;  // the section's title
  int parentID = 0;       // the section's number, 1 to 5
};

using QuestionPtr = std::shared_ptr<const QuizQuestion>;

struct QuizSection {
  std::string title;
  std::vector<QuestionPtr> questions;
};

// The six sections, built on first use and never changed afterwards.
const std::vector<QuizSection>& quizBank();

// The full quiz's place in the bank, counted from 1.
inline constexpr int kFullQuiz = 6;

}  // namespace app::quiz
