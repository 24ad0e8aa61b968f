// The hostile router as a process, for the unattended runs:
//   hostile_router SCENARIO [--address A] [--port P] [--lines FILE] [--flood-bytes N]
// Prints "listening PORT" once it listens; writes every line it receives to
// FILE, one a line, as it comes; stops on SIGTERM or SIGINT.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostile_router.h"

int main(int argc, char** argv) {
  if (argc < 2 || !faults::scenarioNamed(argv[1])) {
    std::fprintf(
        stderr,
        "usage: hostile_router SCENARIO [--address A] [--port P] [--lines FILE] [--flood-bytes N]\n"
        "scenarios:");
    for (const std::string& name : faults::scenarioNames())
      std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const char* address = "127.0.0.1";
  int port = 0;
  const char* linesFile = nullptr;
  std::size_t floodBytes = faults::HostileRouter::kFloodBytes;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--address") {
      address = argv[i + 1];
    } else if (option == "--port") {
      port = std::atoi(argv[i + 1]);
    } else if (option == "--lines") {
      linesFile = argv[i + 1];
    } else if (option == "--flood-bytes") {
      floodBytes = std::strtoull(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "hostile_router: unknown option %s\n", option.c_str());
      return 2;
    }
  }

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the router's thread starts

  std::unique_ptr<faults::HostileRouter> made;
  try {
    made = std::make_unique<faults::HostileRouter>(*faults::scenarioNamed(argv[1]), address,
                                                   static_cast<std::uint16_t>(port));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostile_router: %s\n", e.what());
    return 1;
  }
  faults::HostileRouter& router = *made;
  router.setFloodBytes(floodBytes);
  std::printf("listening %u\n", router.port());
  std::fflush(stdout);
  // Lines go to the file as they come, so a caller can look while it runs.
  std::ofstream out;
  if (linesFile) out.open(linesFile, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  const timespec tick{0, 50'000'000};
  for (;;) {
    const bool stopping = sigtimedwait(&stopSignals, nullptr, &tick) > 0;
    const std::vector<std::string> lines = router.lines();
    for (; written < lines.size(); ++written) out << lines[written] << '\n';
    out.flush();
    if (stopping) break;
  }
  return 0;
}
