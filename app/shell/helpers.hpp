// Global helpers that screens of every section call.
#pragma once

#include <string>

namespace app {

// Cleans a typed text to a decimal number's characters: every "," becomes
// ".", every character other than an ASCII digit or "." goes (signs,
// letters, spaces, every byte of a non-ASCII character), and only the first
// "." stays. "1,5" -> "1.5", "1.2.3" -> "1.23", "-3 kg" -> "3", "..5" -> ".5".
std::string processDecimalInput(const std::string& text);

}  // namespace app
