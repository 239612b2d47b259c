// Runs a probe program in a process of its own and reads the lines it
// prints, so what it measures is that process's alone; min and median of a
// series.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A started probe; lines() reads until it closes its output, then waits for it.
class Probe {
 public:
  explicit Probe(const std::vector<std::string>& args) : t0_(std::chrono::steady_clock::now()) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = 0;
      return;
    }
    fd_ = fds[0];
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() { finish(); }

  // The next line into out; false at the end of the output. firstLineMs:
  // the wall time until the first came.
  bool readLine(std::string& out) {
    out.clear();
    char c;
    bool any = false;
    while (fd_ >= 0 && read(fd_, &c, 1) == 1) {
      any = true;
      if (c == '\n') break;
      out += c;
    }
    if (firstLineMs < 0)
      firstLineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_).count();
    return any;
  }
  std::string line() {
    std::string out;
    readLine(out);
    return out;
  }
  // Asks it to end (a server that runs until then).
  void stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  // Whether it ran and exited with 0.
  bool finish() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      ok_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      pid_ = 0;
    }
    return ok_;
  }
  double firstLineMs = -1;

 private:
  std::chrono::steady_clock::time_point t0_;
  pid_t pid_ = 0;
  int fd_ = -1;
  bool ok_ = false;
};

inline double minOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
inline double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace bench
