// The saved-data store of the UI library: one JSON table in "savedData.json"
// in the documents folder, read at most once a run, and the two secrets (the
// password and the login token), which live in the platform's credential
// store and never in the file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pindleLib {

using Json = nlohmann::json;

// The value stored under key, or null when nothing is.
Json getSaveValue(const std::string& key);
// Stores value under key (null removes the key) and returns what is stored
// now. With write the whole table is written to the file at once.
Json setSaveValue(const std::string& key, const Json& value, bool write = false);

// The credential store's entries the app uses (a desktop store reads them early).
// Each secret is stored with the saved user of the time and read back only
// while that user is the saved one. Once a run, an alert says when the
// keyring has not taken them.
std::vector<std::string> secretEntries();
std::optional<std::string> getSavedPassword();
void setSavedPassword(const std::optional<std::string>& password);  // nullopt removes it
std::optional<std::string> getSavedToken();
void setSavedToken(const std::optional<std::string>& token);
// True while the saved password may still arrive from the keyring.
bool savedPasswordReading();

// The user name of the saved "userDetails", or the empty text.
std::string savedUserName();

// The access gates over the saved user record.
bool hasMemberAccess();
bool hasInstructorAccess();

// A server value read as a number: numbers as they are, texts that hold a
// decimal number by their value, anything else 0.
double numericValue(const Json& v);

// Decodes the content of the saved-data file: an object, or an empty table
// for anything else. Never throws. A file that does not decode to a table is
// renamed "savedData.json.unreadable.1" by the first read of a run (earlier
// ones move up to ".3", the oldest dropped), and an alert says so.
Json decodeSaveTable(const std::string& content);

// Removes the temporary files of saves that a killed process left in the
// documents folder (only the save's own name pattern). For start-up, before
// the first save.
void removeStaleSaveFiles();

namespace testing {
// Replaces the low-level write of the saved-data file (fd, bytes, count),
// so a test can make a write fail part-way. An empty function restores it.
void setWriteHook(std::function<long(int, const char*, std::size_t)> hook);
}  // namespace testing

}  // namespace pindleLib
