// The login popup of the start-up module: opened over the current screen by
// a member-only or instructor-only entry whose gate fails.
#pragma once

namespace app {

// Member mode without an argument, instructor mode with true.
void loginPopup(bool instructor = false);

}  // namespace app
