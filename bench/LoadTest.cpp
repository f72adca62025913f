// kolvane-loadtest: drives the capacity-factor service on 127.0.0.1 with many clients, with and
// without keep-alive, and with trickling clients connected, for a bounded time per phase.
// Reports requests/s, latency percentiles and failures. Loopback only by design.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/CFactorServer.h"
#include "tests/support/LoopbackClients.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Reads one reply (headers and a Content-Length body) within 5 s; true for a 200.
bool ReadReply(int fd, std::string& buf) {
  const Clock::time_point end = Clock::now() + milliseconds(5000);
  for (;;) {
    const std::size_t head = buf.find("\r\n\r\n");
    if (head != std::string::npos) {
      const std::size_t cl = buf.find("Content-Length: ");
      const std::size_t length = cl < head ? std::stoul(buf.substr(cl + 16)) : 0;
      if (buf.size() >= head + 4 + length) {
        const bool ok = buf.compare(0, 12, "HTTP/1.1 200") == 0;
        buf.erase(0, head + 4 + length);
        return ok;
      }
    }
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buf.append(chunk, static_cast<std::size_t>(n));
  }
}

struct Results {
  std::mutex mutex;
  std::vector<double> latenciesMs;
  long failures = 0;
  void Add(const std::vector<double>& lat, long failed) {
    std::lock_guard lock(mutex);
    latenciesMs.insert(latenciesMs.end(), lat.begin(), lat.end());
    failures += failed;
  }
};

// One client's loop for `seconds`: a new connection per request, or one kept for all.
void Client(int port, bool keepAlive, Clock::time_point end, Results& results) {
  const std::string request =
      std::string("GET /cfactor?PARAMS=0.3,0.03 HTTP/1.1\r\nHost: 127.0.0.1\r\n") +
      (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
  std::vector<double> lat;
  long failed = 0;
  int fd = -1;
  std::string buf;
  while (Clock::now() < end) {
    const Clock::time_point start = Clock::now();
    if (fd < 0) {
      fd = kolvane::test::ConnectLoopback(port);
      buf.clear();
    }
    bool ok = fd >= 0 &&
              ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                  static_cast<ssize_t>(request.size()) &&
              ReadReply(fd, buf);
    lat.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!ok) ++failed;
    if (!ok || !keepAlive) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) ::close(fd);
  results.Add(lat, failed);
}

void Phase(const char* name, int port, int clients, bool keepAlive, int tricklers, double seconds) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Results results;
  {
    // Slow clients hold their sockets before the others start; a dropped one connects again.
    kolvane::test::Tricklers slow(port, tricklers, milliseconds(100), true);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
      threads.emplace_back(Client, port, keepAlive, end, std::ref(results));
    for (std::thread& t : threads)
      t.join();
    if (tricklers > 0) std::printf("  (tricklers dropped by the service: %ld)\n", slow.Dropped());
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double>& lat = results.latenciesMs;
  std::sort(lat.begin(), lat.end());
  const auto at = [&](double q) {
    return lat.empty() ? 0.0
                       : lat[std::min(lat.size() - 1, static_cast<std::size_t>(q * lat.size()))];
  };
  std::printf(
      "%-34s %8zu requests %9.0f req/s  p50 %7.3f ms  p99 %7.3f ms  max %8.3f ms  "
      "failures %ld\n",
      name, lat.size(), lat.size() / elapsed, at(0.50), at(0.99), lat.empty() ? 0 : lat.back(),
      results.failures);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"kolvane-loadtest: load on the capacity-factor service, 127.0.0.1 only"};
  int port = 0;
  int clients = 50;
  int tricklers = 64;
  double seconds = 3;
  app.add_option("--port", port,
                 "Port of a running service on 127.0.0.1; 0 starts one in this process")
      ->check(CLI::Range(0, 65535));
  app.add_option("--clients", clients, "Concurrent clients")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000));
  app.add_option("--tricklers", tricklers, "Slow clients in the last phase")
      ->capture_default_str()
      ->check(CLI::Range(0, 1000));
  app.add_option("--seconds", seconds, "Length of each phase")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 60.0));
  CLI11_PARSE(app, argc, argv);

  std::unique_ptr<kolvane::CFactorServer> server;
  if (port == 0) {
    server = std::make_unique<kolvane::CFactorServer>([](std::string_view) {});
    port = server->Start("127.0.0.1", 0);
  }
  std::printf("127.0.0.1:%d, %d clients, %.1f s per phase\n", port, clients, seconds);
  Phase("new connection per request", port, clients, false, 0, seconds);
  Phase("keep-alive", port, clients, true, 0, seconds);
  const std::string slow = "new connection, " + std::to_string(tricklers) + " tricklers";
  Phase(slow.c_str(), port, clients, false, tricklers, seconds);
  const std::string slowKeep = "keep-alive, " + std::to_string(tricklers) + " tricklers";
  Phase(slowKeep.c_str(), port, clients, true, tricklers, seconds);
  return 0;
}
