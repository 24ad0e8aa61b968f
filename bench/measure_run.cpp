// Runs one command and prints one JSON line about it: exit status, wall time
// from just before the spawn to its end, user and system CPU time and peak
// resident memory (from wait4, so waited-for children count too) and, with
// --marker, the time until the command printed that line on its output (and
// the time of every line it printed before, as "lines"). With
// --cpu-at MS (repeatable) it also reads the command's CPU clock (all its
// threads, in nanoseconds) that many milliseconds after the spawn, so the CPU
// spent in one stretch of a run can be told from that of its start and end.
//
//   measure_run [--label NAME] [--marker LINE] [--cpu-at MS]... -- COMMAND [ARGS...]
// The command's output goes to /dev/null (or is read for the marker); its
// error output is passed through.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

int usage(const char* me) {
  std::fprintf(stderr,
               "usage: %s [--label NAME] [--marker LINE] [--cpu-at MS]... -- COMMAND [ARGS...]\n",
               me);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string label = "run";
  const char* marker = nullptr;
  std::vector<double> cpuAt;  // milliseconds after the spawn
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (std::strcmp(argv[i], "--label") == 0 && i + 1 < argc) {
      label = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--marker") == 0 && i + 1 < argc) {
      marker = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--cpu-at") == 0 && i + 1 < argc) {
      cpuAt.push_back(std::atof(argv[++i]));
      continue;
    }
    return usage(argv[0]);
  }
  if (i >= argc) return usage(argv[0]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (marker) {
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return 1;
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }

  const double start = nowMs();
  pid_t child = 0;
  if (const int error = posix_spawnp(&child, argv[i], &actions, nullptr, argv + i, environ);
      error != 0) {
    std::fprintf(stderr, "%s: cannot start %s: %s\n", argv[0], argv[i], std::strerror(error));
    return 1;
  }
  // Samples of the child's CPU clock; -1 where it had ended by then.
  std::vector<double> cpuMs(cpuAt.size(), -1);
  std::thread sampler;
  std::mutex lock;
  std::condition_variable reaped;
  bool done = false;
  if (!cpuAt.empty()) {
    const auto spawned = std::chrono::steady_clock::now();
    sampler = std::thread([&, spawned] {
      clockid_t clock{};
      if (clock_getcpuclockid(child, &clock) != 0) return;
      std::unique_lock<std::mutex> held(lock);
      for (std::size_t k = 0; k < cpuAt.size(); ++k) {
        const auto due =
            spawned + std::chrono::microseconds(static_cast<long long>(cpuAt[k] * 1e3));
        if (reaped.wait_until(held, due, [&] { return done; })) return;
        timespec used{};
        if (clock_gettime(clock, &used) != 0) return;
        cpuMs[k] = static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
      }
    });
  }
  double markerMs = -1;
  std::string lines;  // JSON pairs [text, ms] of the lines up to the marker
  if (marker) {
    close(pipeFds[1]);
    std::string line;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
      for (ssize_t k = 0; k < n; ++k) {
        if (buffer[k] != '\n') {
          line += buffer[k];
          continue;
        }
        if (markerMs < 0) {
          const double at = nowMs() - start;
          std::string text;
          for (char c : line) {
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) continue;
            text += c;
          }
          char when[32];
          std::snprintf(when, sizeof when, "%.3f", at);
          lines += (lines.empty() ? "[\"" : ",[\"") + text + "\"," + when + "]";
          if (line == marker) markerMs = at;
        }
        line.clear();
      }
    }
    close(pipeFds[0]);
  }
  int status = 0;
  rusage resources{};
  while (wait4(child, &status, 0, &resources) < 0) {
    if (errno != EINTR) return 1;
  }
  const double wall = nowMs() - start;
  {
    std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  reaped.notify_all();
  if (sampler.joinable()) sampler.join();
  std::string samples;
  for (std::size_t k = 0; k < cpuAt.size(); ++k) {
    char pair[64];
    std::snprintf(pair, sizeof pair, "%s[%.0f,%.3f]", k ? "," : "", cpuAt[k], cpuMs[k]);
    samples += pair;
  }
  const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf(
      "{\"label\":\"%s\",\"status\":%d,\"wall_ms\":%.3f,\"user_ms\":%.3f,\"sys_ms\":%.3f,\"maxrss_"
      "kib\":%ld,"
      "\"marker_ms\":%.3f,\"lines\":[%s],\"cpu_at\":[%s]}\n",
      label.c_str(), exitStatus, wall, ms(resources.ru_utime), ms(resources.ru_stime),
      resources.ru_maxrss, markerMs, lines.c_str(), samples.c_str());
  return 0;
}
