// The credential store on the desktop: the platform's keyring through
// QtKeychain, with the values kept in memory beside it. When no keyring
// answers (no secret service, a locked or refusing one, a time-out) the store
// goes on in memory only for the rest of the run; nothing is ever written to
// a clear-text file. OSKRA_CREDENTIALS=memory keeps it in memory from the
// start (tests).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/services/services.hpp"

namespace eng::qt {

class KeychainCredentials : public CredentialStore {
 public:
  explicit KeychainCredentials(std::string service = "OSKRA");
  std::optional<std::string> get(const std::string& key) override;
  void set(const std::string& key, const std::optional<std::string>& value) override;
  // False once the store keeps its values in memory only.
  bool usesKeyring() const { return keyring_; }

 private:
  struct Answer {
    bool answered = false;  // the keyring gave a definite answer
    std::optional<std::string> value;
  };
  // Runs one keyring job on a worker thread and waits for it (bounded).
  Answer run(const std::string& key, const std::optional<std::string>* write);
  void giveUp(const std::string& why);

  std::string service_;
  bool keyring_ = true;
  std::map<std::string, std::optional<std::string>> cache_;
};

}  // namespace eng::qt
