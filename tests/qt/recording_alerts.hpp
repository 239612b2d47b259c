// Records the message of every alert the app shows and passes it on to the
// backend's own alerts.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/services.hpp"

namespace qt_testing {

struct RecordingAlerts : eng::Alerts {
  explicit RecordingAlerts(eng::Services& s) : real(s.alerts) { s.alerts = this; }
  eng::AlertId show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    std::function<void(int)> onButton, int safeButton) override {
    messages.push_back(message);
    return real->show(title, message, buttons, std::move(onButton), safeButton);
  }
  void dismiss(eng::AlertId id) override { real->dismiss(id); }
  int count(const std::string& message) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
  }
  eng::Alerts* real;
  std::vector<std::string> messages;
};

}  // namespace qt_testing
