// A secret service of the tests' own: a private D-Bus session and a keyring
// daemon in a scratch home, never the user's. The test main sets up the bus
// and the home before anything connects; tests start, stop and lock the
// daemon through this.
#pragma once

#include <optional>
#include <string>

namespace keyring_testing {

// Points HOME, the XDG folders and the session bus at a scratch folder and
// starts a private bus there. Leaves why not in skipReason() when it cannot.
void setUpSession();
void tearDownSession();
// Empty when the tests can run; else why they are skipped.
const std::string& skipReason();

// The keyring daemon on the private bus, its login collection unlocked with a
// password of the tests (or left as it was on disk, when a restart keeps it).
bool startDaemon(bool freshKeyring = true);
void stopDaemon();
// Locks the login collection through the secret service (no prompt follows:
// the private bus starts no prompter).
bool lockKeyring();

// What the keyring holds for the app under key, read by a separate client.
std::optional<std::string> storedEntry(const std::string& key);

}  // namespace keyring_testing
