// The date and time column sets, as the course form opens them.
#pragma once

#include <memory>
#include <string>

#include "shell/pickerWheel.hpp"

namespace testing_app {

// Month names, days 1 to 31 and the years 2017 to 2026.
inline std::shared_ptr<app::PickerColumnSet> dateColumns() {
  auto set = std::make_shared<app::PickerColumnSet>();
  set->id = "dates";
  app::PickerColumn months, days, years;
  months.labels = {"January", "February", "March",     "April",   "May",      "June",
                   "July",    "August",   "September", "October", "November", "December"};
  for (int d = 1; d <= 31; ++d) days.labels.push_back(std::to_string(d));
  for (int y = 2017; y <= 2026; ++y) years.labels.push_back(std::to_string(y));
  months.width = 120;
  days.width = 50;
  years.width = 80;
  set->columns = {months, days, years};
  return set;
}

// Hours "00" to "23" and minutes "00" to "59".
inline std::shared_ptr<app::PickerColumnSet> timeColumns() {
  auto set = std::make_shared<app::PickerColumnSet>();
  set->id = "time";
  app::PickerColumn hours, minutes;
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  for (int h = 0; h < 24; ++h) hours.labels.push_back(two(h));
  for (int m = 0; m < 60; ++m) minutes.labels.push_back(two(m));
  hours.width = minutes.width = 60;
  set->columns = {hours, minutes};
  return set;
}

}  // namespace testing_app
