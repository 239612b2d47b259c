#include "secret_service.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/qt/qt_keychain.hpp"

extern char** environ;

namespace keyring_testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyringPassword = "oskra-test-keyring";
constexpr auto kPatience = std::chrono::seconds(30);

std::string scratch, reason;
pid_t busPid = 0, daemonPid = 0;

// Runs a shell command; its standard output, or nothing when it failed.
std::optional<std::string> run(const std::string& cmd) {
  FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = ::pclose(p);
  if (status != 0) return std::nullopt;
  return out;
}

bool onPath(const char* program) { return run(std::string("command -v ") + program).has_value(); }

bool secretServiceOnBus() {
  auto out = run(
      "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
      "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets");
  return out && out->find("boolean true") != std::string::npos;
}

// Waits until the secret service's name is owned on the bus (or not); gives up
// early when the daemon that should own it has ended.
bool waitUntil(bool want) {
  auto end = std::chrono::steady_clock::now() + kPatience;
  while (secretServiceOnBus() != want) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (want && (daemonPid <= 0 || ::waitpid(daemonPid, nullptr, WNOHANG) == daemonPid)) {
      daemonPid = 0;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void stopProcess(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = 0;
}

}  // namespace

const std::string& skipReason() { return reason; }

void setUpSession() {
  char tmpl[] = "/tmp/oskra-keyring-tests-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    reason = "no scratch folder";
    return;
  }
  scratch = tmpl;
  for (const char* sub : {"home", "run", "cache", "config", "data"}) fs::create_directories(scratch + "/" + sub);
  fs::permissions(scratch + "/run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (scratch + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (scratch + "/run").c_str(), 1);
  setenv("XDG_CACHE_HOME", (scratch + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
  // Nothing of the tests may reach the user's own session bus, even when ours does not start.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + scratch + "/no-bus").c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  unsetenv("DESKTOP_SESSION");

  for (const char* program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon", "secret-tool"}) {
    if (!onPath(program)) {
      reason = std::string(program) + " is not installed (scripts/setup.sh installs it)";
      return;
    }
  }
  // A bus of our own that starts no service by itself: no prompter, no other keyring.
  std::ofstream(scratch + "/bus.conf") << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                          "<busconfig><type>session</type><listen>unix:dir="
                                       << scratch
                                       << "</listen><auth>EXTERNAL</auth>"
                                          "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                          "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
  auto out = run("dbus-daemon --config-file=" + scratch + "/bus.conf --fork --print-address=1 --print-pid=1");
  std::string address;
  long pid = 0;
  if (out) {
    size_t nl = out->find('\n');
    address = out->substr(0, nl);
    if (nl != std::string::npos) pid = std::atol(out->c_str() + nl + 1);
  }
  if (address.empty() || pid <= 0) {
    reason = "the private D-Bus session did not start";
    return;
  }
  busPid = static_cast<pid_t>(pid);
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

void tearDownSession() {
  stopDaemon();
  if (busPid > 0) ::kill(busPid, SIGTERM);  // forked by dbus-daemon itself: not our child
  busPid = 0;
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
}

bool startDaemon(bool freshKeyring) {
  if (!reason.empty()) return false;
  stopDaemon();
  if (freshKeyring) fs::remove_all(scratch + "/data/keyrings");
  int in[2];
  if (::pipe(in) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  if (rc == 0) {
    // The unlock password on its standard input, then end of input.
    (void)!::write(in[1], kKeyringPassword, std::char_traits<char>::length(kKeyringPassword));
  }
  ::close(in[1]);
  if (rc != 0) return false;
  daemonPid = pid;
  return waitUntil(true);
}

void stopDaemon() {
  if (daemonPid <= 0) return;
  stopProcess(daemonPid);
  waitUntil(false);
}

bool lockKeyring() {
  return run(
             "dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
             "org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login")
      .has_value();
}

std::optional<std::string> storedEntry(const std::string& key) {
  return run("secret-tool lookup server OSKRA user " + key);
}

}  // namespace keyring_testing
