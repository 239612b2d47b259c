// The login popup of the start-up module: opened over the current screen by
// a member-only or instructor-only entry whose gate fails.
#pragma once

#include <memory>

namespace eng {
class TextField;
}

namespace app {

// Member mode without an argument, instructor mode with true.
void loginPopup(bool instructor = false);

// Prefills a password field with the saved password; one that the keyring
// has yet to give (a late unlock) is filled when it comes, unless the user
// has typed by then.
void fillSavedPassword(const std::shared_ptr<eng::TextField>& field);

}  // namespace app
