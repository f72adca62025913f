#pragma once
// Raw clients of a service on 127.0.0.1, shared by the tests and kolvane-loadtest: connecting,
// and slow clients that never finish their request head.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace kolvane::test {

// A socket connected to 127.0.0.1:port, or -1. Nagle is off so each small send goes at once.
inline int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return fd;
}

// What a trickling client sends, one byte at a time and over again: a head with no end.
inline constexpr std::string_view kTrickledHead =
    "GET /cfactor?PARAMS=0.3,0.03 HTTP/1.1\r\nX-Slow: ";

// `count` clients that connect at once and then, from a thread of their own, each send one more
// byte of kTrickledHead every `pace` until destroyed. The constructor returns once every client
// has sent its first byte. With `reconnect`, a client the service drops connects again.
class Tricklers {
 public:
  Tricklers(int port, int count, std::chrono::milliseconds pace, bool reconnect = false)
      : fds_(static_cast<std::size_t>(count), -1) {
    if (count == 0) return;
    for (int& fd : fds_)
      fd = ConnectLoopback(port);
    thread_ = std::thread([this, port, pace, reconnect] {
      for (std::size_t i = 0;; ++i) {
        for (int& fd : fds_) {
          if (fd < 0 && reconnect) fd = ConnectLoopback(port);
          if (fd >= 0 &&
              ::send(fd, &kTrickledHead[i % kTrickledHead.size()], 1, MSG_NOSIGNAL) != 1) {
            ::close(fd);
            fd = -1;
            ++dropped_;
          }
        }
        std::unique_lock lock(mutex_);
        if (i == 0) {
          started_ = true;
          changed_.notify_all();
        }
        if (changed_.wait_for(lock, pace, [this] { return stop_; })) break;
      }
      for (int fd : fds_)
        if (fd >= 0) ::close(fd);
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
  }
  ~Tricklers() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Tricklers(const Tricklers&) = delete;
  Tricklers& operator=(const Tricklers&) = delete;

  // Sends that failed because the service had closed the connection.
  long Dropped() const { return dropped_; }

 private:
  std::vector<int> fds_;
  std::atomic<long> dropped_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace kolvane::test
