#include "secret_service.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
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

// Starts a program as a child that ends with this process, however it ends,
// with stdinText on its standard input and its other output gone; with
// outFd >= 0, that descriptor is passed on as the child's descriptor 3.
pid_t spawn(std::vector<std::string> args, const std::string& stdinText, int outFd = -1) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(in[0], 0);
    ::close(in[1]);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (outFd >= 0) ::dup2(outFd, 3);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  if (pid > 0) (void)!::write(in[1], stdinText.data(), stdinText.size());
  ::close(in[1]);
  return pid;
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
  int addr[2];
  if (::pipe(addr) != 0) {
    reason = "no pipe for the private D-Bus session";
    return;
  }
  busPid = spawn({"dbus-daemon", "--config-file=" + scratch + "/bus.conf", "--nofork", "--print-address=3"}, "", addr[1]);
  ::close(addr[1]);
  std::string address;
  char c = 0;
  while (busPid > 0 && ::read(addr[0], &c, 1) == 1 && c != '\n') address += c;
  ::close(addr[0]);
  if (address.empty()) {
    reason = "the private D-Bus session did not start";
    stopProcess(busPid);
    return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

void tearDownSession() {
  stopDaemon();
  stopProcess(busPid);
  if (!scratch.empty()) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
}

bool startDaemon(bool freshKeyring) {
  if (!reason.empty()) return false;
  stopDaemon();
  if (freshKeyring) fs::remove_all(scratch + "/data/keyrings");
  pid_t pid = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, kKeyringPassword);
  if (pid <= 0) return false;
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
