// The scrolling list of companies that the directory lists and the search
// results build from a company-list reply, with its letter index beside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "directories/companyDirectory.hpp"
#include "engine/core/controls.hpp"
#include "engine/core/display.hpp"

namespace app {

constexpr double kCompanyRowHeight = 39;

// The letter strip: 27 cells "A" to "Z" and "#", fixed beside the list.
class AlphabetIndexBar {
 public:
  static constexpr const char* kLabels[27] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                              "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "#"};
  // The label of the cell at y (content coordinates), clamped to the strip.
  std::string getValue(double y) const;
  // Jumps the list to the first row that the label finds; no match, no move.
  void setScrollView(const std::string& label) const;

  std::weak_ptr<eng::Image> image;
  std::weak_ptr<eng::ScrollView> list;
  std::shared_ptr<const std::vector<directory::CompanyRow>> rows;
};

struct CompanyListOptions {
  eng::Group* parent = nullptr;  // the screen's container
  double top = 0;                // top edge of the list area
  std::vector<directory::CompanyRow> rows;
  std::function<void(const directory::CompanyRow&)> onInfo;  // what a row's info button opens
  std::string emptyText;                                      // shown when there are no rows (search results)
};

class CompanyList {
 public:
  std::shared_ptr<eng::ScrollView> scrollView;  // a long list: rows built near the band only
  AlphabetIndexBar index;
  std::shared_ptr<eng::Group> indexGroup;  // the strip image and its touch area
  std::shared_ptr<eng::RectObj> indexArea;
  std::shared_ptr<const std::vector<directory::CompanyRow>> rows;
  double lineScale = 0.5;  // the scale both lines of every row end at
  std::shared_ptr<eng::Text> emptyText;
};

// Builds the list into the parent; the list stays alive with its scroll view.
std::shared_ptr<CompanyList> buildCompanyList(CompanyListOptions o);

// The scale a row's line of wrap width 230 ends at on a screen this wide: lowered
// from the text wrapper's 0.5 in steps of 0.01 until its box ends clear of the info button.
double companyLineScale(double screenWidth);

}  // namespace app
