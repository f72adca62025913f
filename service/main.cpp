// kolvane-cfactor-service: the capacity-factor HTTP service of the web edition, serving the
// correlation the desktop program has built in. Runs until SIGINT or SIGTERM.
#include <pthread.h>
#include <sys/resource.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "core/BuildInfo.h"
#include "service/CFactorServer.h"

int main(int argc, char** argv) {
  CLI::App app{"kolvane-cfactor-service: capacity factor C20 over HTTP (GET ?PARAMS=HT-Hl,Flv)"};
  app.set_version_flag("--version", std::string("kolvane-cfactor-service ") + kolvane::kVersion);
  std::string host = "127.0.0.1";
  int port = 8080;
  app.add_option("--host", host, "Address to listen on")->capture_default_str();
  app.add_option("--port", port, "Port to listen on; 0 takes any free port")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  kolvane::HttpFrontOptions options;
  app.add_option("--backlog", options.backlog, "Connections the kernel queues before accepting")
      ->capture_default_str()
      ->check(CLI::Range(1, 65535));
  // The default follows the machine it runs on, so the help (and the manual page made from it
  // at build time) states the rule rather than the build machine's number.
  app.add_option("--workers", options.workers,
                 "Threads answering complete requests (default: 4 per processor core, at least 8)")
      ->check(CLI::Range(1, 1024));
  CLI11_PARSE(app, argc, argv);

  // Every client holds a descriptor while it is connected, idle or slow: the usual soft limit
  // of 1024 would refuse clients long before the machine has to.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
  }

  // Blocked before any thread starts, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    kolvane::CFactorServer server({}, options);
    const int bound = server.Start(host, port);
    std::cout << "kolvane-cfactor-service: listening on " << host << ":" << bound << " (workers "
              << options.workers << ", backlog " << options.backlog << ")" << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "kolvane-cfactor-service: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
