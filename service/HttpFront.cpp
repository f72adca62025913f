#include "service/HttpFront.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "core/Numbers.h"

namespace kolvane {

using Clock = std::chrono::steady_clock;

struct HttpFront::Connection {
  int fd = -1;
  std::string in;  // bytes read and not yet answered
  Clock::time_point deadline;
  // Has answered a request: while `in` is empty, the deadline is the idle wait for the next one.
  bool keptAlive = false;
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// How often the poller looks for connections past their deadline.
constexpr int kSweepMs = 50;

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 405:
      return "Method Not Allowed";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    default:
      return "Unknown";
  }
}

bool HasToken(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (SameText(Trim(list.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

struct Head {
  HttpRequest request;
  bool valid = false;
  bool keepAlive = false;
  bool hasBody = false;
};

// The request line and the headers the front itself needs.
Head ParseHead(std::string_view head) {
  Head h;
  std::size_t eol = head.find("\r\n");
  const std::string_view line = head.substr(0, eol);
  const std::size_t sp1 = line.find(' ');
  const std::size_t sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1 || sp1 == 0) return h;
  const std::string_view version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return h;
  h.request.method = std::string(line.substr(0, sp1));
  h.request.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  if (h.request.target.empty() || h.request.target.find(' ') != std::string::npos) return h;
  bool close = false, keepAlive = false;
  std::string_view rest = eol == std::string_view::npos ? "" : head.substr(eol + 2);
  while (!rest.empty()) {
    eol = rest.find("\r\n");
    const std::string_view field = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? "" : rest.substr(eol + 2);
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos || colon == 0) return h;
    const std::string_view name = field.substr(0, colon);
    const std::string_view value = field.substr(colon + 1);
    if (SameText(name, "Connection")) {
      close = close || HasToken(value, "close");
      keepAlive = keepAlive || HasToken(value, "keep-alive");
    } else if (SameText(name, "Transfer-Encoding")) {
      h.hasBody = true;
    } else if (SameText(name, "Content-Length")) {
      h.hasBody = h.hasBody || value.find_first_not_of(" \t0") != std::string_view::npos;
    }
  }
  h.keepAlive = version == "HTTP/1.1" ? !close : keepAlive && !close;
  h.valid = true;
  return h;
}

std::string Render(const HttpReply& reply, bool withBody, bool keepAlive) {
  std::string out =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (!reply.contentType.empty()) out += "Content-Type: " + reply.contentType + "\r\n";
  for (const auto& [name, value] : reply.headers)
    out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (withBody) out += reply.body;
  return out;
}

bool Watch(int epollFd, int fd, std::uint32_t events, int op = EPOLL_CTL_ADD) {
  epoll_event ev{};
  ev.events = events;
  ev.data.fd = fd;
  return ::epoll_ctl(epollFd, op, fd, &ev) == 0;
}

}  // namespace

int HttpFrontOptions::DefaultWorkers() {
  return std::max(8, 4 * static_cast<int>(std::thread::hardware_concurrency()));
}

HttpFront::HttpFront(Handler handler, HttpFrontOptions options)
    : handler_(std::move(handler)), options_(options) {
  if (options_.backlog < 1 || options_.workers < 1) {
    throw std::invalid_argument("backlog and workers must be at least 1");
  }
}

HttpFront::~HttpFront() {
  Stop();
}

int HttpFront::Start(const std::string& host, int port) {
  if (poller_.joinable()) throw std::runtime_error("already running");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    throw std::runtime_error("Cannot resolve " + host);
  }
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restarted service take its port back at once; no SO_REUSEPORT, so a
    // second service on the same port fails instead of sharing it.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, options_.backlog) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) throw std::runtime_error("Cannot listen on " + host + ":" + service);
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int bound =
      ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                       : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);

  listenFd_ = fd;
  const auto fail = [this](const char* what) {
    const int error = errno;  // before close() can change it
    CloseDescriptors();
    throw std::runtime_error(std::string(what) + ": " + std::strerror(error));
  };
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  if (epollFd_ < 0) fail("Cannot create an epoll set");
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) fail("Cannot create an eventfd");
  if (!Watch(epollFd_, listenFd_, EPOLLIN) || !Watch(epollFd_, wakeFd_, EPOLLIN)) {
    fail("Cannot watch the listener");
  }
  stopping_ = false;
  closed_ = false;
  open_ = 0;
  try {
    for (int i = 0; i < options_.workers; ++i)
      workers_.emplace_back([this] { Work(); });
    poller_ = std::thread([this] { Poll(); });
  } catch (...) {
    // The workers that did start wait on an empty queue: closing it ends them.
    EndWorkers();
    CloseDescriptors();
    throw;
  }
  return bound;
}

void HttpFront::EndWorkers() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_)
    t.join();
  workers_.clear();
}

void HttpFront::Stop() {
  if (!poller_.joinable()) return;
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  poller_.join();
  EndWorkers();
  // Given back by a worker after the poller had ended.
  open_ -= static_cast<int>(returned_.size());
  returned_.clear();
  CloseDescriptors();
}

void HttpFront::CloseDescriptors() {
  for (int* fd : {&listenFd_, &epollFd_, &wakeFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

bool HttpFront::Running() const {
  return poller_.joinable() && !stopping_;
}

void HttpFront::Dispatch(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(c));
  }
  ready_.notify_one();
}

void HttpFront::GiveBack(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(mutex_);
    returned_.push_back(std::move(c));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void HttpFront::Poll() {
  std::unordered_map<int, std::unique_ptr<Connection>> watched;
  bool accepting = true;
  Clock::time_point nextSweep = Clock::now();
  std::vector<epoll_event> events(256);

  // Reading is done: to a worker with a complete head, or refused when the head is too long.
  // A connection handed to a worker leaves the epoll set until it comes back.
  auto takeIfComplete = [&](std::unique_ptr<Connection>& c, bool isWatched) {
    if (c->in.find("\r\n\r\n") != std::string::npos) {
      if (isWatched) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, c->fd, nullptr);
      Dispatch(std::move(c));
      return true;
    }
    if (c->in.size() > options_.maxHeadBytes) {
      const std::string reply =
          Render({431, "text/plain; charset=utf-8", "请求头过长", {}}, true, false);
      [[maybe_unused]] ssize_t n =
          ::send(c->fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      c.reset();
      --open_;
      return true;
    }
    return false;
  };
  // Closing a descriptor also takes it out of the epoll set.
  auto watch = [&](std::unique_ptr<Connection> c) {
    const int cfd = c->fd;
    if (Watch(epollFd_, cfd, EPOLLIN | EPOLLRDHUP)) {
      watched.emplace(cfd, std::move(c));
    } else {
      --open_;
    }
  };

  while (!stopping_) {
    const int n = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), kSweepMs);
    const Clock::time_point now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wakeFd_) {
        std::uint64_t count;
        [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
        std::vector<std::unique_ptr<Connection>> back;
        {
          std::lock_guard lock(mutex_);
          back.swap(returned_);
        }
        for (auto& c : back) {
          c->keptAlive = true;
          // A pipelined request may already be here in part, or in full.
          c->deadline = now + (c->in.empty() ? options_.keepAliveIdle : options_.requestTimeout);
          if (!takeIfComplete(c, false)) watch(std::move(c));
        }
      } else if (fd == listenFd_) {
        while (open_ < options_.maxConnections) {
          const int cfd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (cfd < 0) {
            // Out of descriptors: stop accepting until the next sweep instead of spinning.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
              Watch(epollFd_, listenFd_, 0, EPOLL_CTL_MOD);
              accepting = false;
            }
            break;
          }
          int yes = 1;
          ::setsockopt(cfd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
          auto c = std::make_unique<Connection>();
          c->fd = cfd;
          c->deadline = now + options_.requestTimeout;
          ++open_;
          watch(std::move(c));
        }
        if (open_ >= options_.maxConnections && accepting) {
          Watch(epollFd_, listenFd_, 0, EPOLL_CTL_MOD);
          accepting = false;
        }
      } else {
        auto it = watched.find(fd);
        if (it == watched.end()) continue;
        std::unique_ptr<Connection>& c = it->second;
        char buf[4096];
        bool gone = false;
        for (;;) {
          const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
          if (got > 0) {
            // The next request on a kept-alive connection gets the whole time from its first
            // byte; a fresh connection's time runs from its accept.
            if (c->keptAlive && c->in.empty()) c->deadline = now + options_.requestTimeout;
            c->in.append(buf, static_cast<std::size_t>(got));
            if (c->in.size() > options_.maxHeadBytes) break;
            continue;
          }
          if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
          if (got < 0 && errno == EINTR) continue;
          gone = true;  // closed by the client, or failed
          break;
        }
        // A client that sends its request and then shuts its side still gets the answer.
        if (takeIfComplete(c, true)) {
          watched.erase(it);
        } else if (gone) {
          watched.erase(it);
          --open_;
        }
      }
    }
    if (now >= nextSweep) {
      nextSweep = now + std::chrono::milliseconds(kSweepMs);
      // Whoever has not sent a whole request in time, or idled too long, is dropped.
      for (auto it = watched.begin(); it != watched.end();) {
        if (now >= it->second->deadline) {
          it = watched.erase(it);
          --open_;
        } else {
          ++it;
        }
      }
      if (!accepting && open_ < options_.maxConnections) {
        Watch(epollFd_, listenFd_, EPOLLIN, EPOLL_CTL_MOD);
        accepting = true;
      }
    }
  }
  ::close(listenFd_);
  listenFd_ = -1;
  open_ -= static_cast<int>(watched.size());
}

void HttpFront::Work() {
  for (;;) {
    std::unique_ptr<Connection> c;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return closed_ || !queue_.empty(); });
      if (queue_.empty()) return;
      c = std::move(queue_.front());
      queue_.pop_front();
    }
    Serve(*c);
    if (c->fd >= 0 && !stopping_) {
      GiveBack(std::move(c));
    } else {
      --open_;
    }
  }
}

// Answers the first request in c.in; leaves c.fd at -1 (closed) when the connection ends.
void HttpFront::Serve(Connection& c) {
  const std::size_t end = c.in.find("\r\n\r\n");
  const Head head = ParseHead(std::string_view(c.in).substr(0, end));
  c.in.erase(0, end + 4);
  HttpReply reply;
  if (!head.valid) {
    reply = {400, "text/plain; charset=utf-8", "请求无效", {}};
  } else {
    try {
      reply = handler_(head.request);
    } catch (...) {
      reply = {500, "text/plain; charset=utf-8", "服务内部错误", {}};
    }
  }
  // A body is never read, so what follows it cannot be taken for the next request.
  const bool keepAlive = head.valid && head.keepAlive && !head.hasBody && !stopping_;
  const bool ok = WriteAll(c.fd, Render(reply, head.request.method != "HEAD", keepAlive));
  if (!ok || !keepAlive) {
    ::close(c.fd);
    c.fd = -1;
  }
}

bool HttpFront::WriteAll(int fd, const std::string& data) {
  const Clock::time_point deadline = Clock::now() + options_.writeTimeout;
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // A client that does not read: waited for in short steps so Stop is not held up.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || stopping_) return false;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
  }
  return true;
}

}  // namespace kolvane
