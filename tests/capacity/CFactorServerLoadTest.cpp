// The service under many clients, slow clients and stop signals: raw sockets on 127.0.0.1, so
// the tests control every byte and its timing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Numbers.h"
#include "service/CFactorServer.h"
#include "service/HttpFront.h"
#include "tests/support/LoopbackClients.h"

namespace kolvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const char* const kRequest = "GET /cfactor?PARAMS=0.3,0.03 HTTP/1.1\r\nHost: t\r\n\r\n";

using test::ConnectLoopback;
using test::kTrickledHead;
using test::Tricklers;

// Generous against a loaded machine: these tests are about who gets served at all; how fast is
// what kolvane-loadtest measures.
constexpr milliseconds kAnswerLimit{5000};
constexpr milliseconds kStopLimit{10000};

class Socket {
 public:
  explicit Socket(int port) : fd_(ConnectLoopback(port)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Send(std::string_view data) {
    return ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
  }
  // Reads until `count` whole replies are in, the peer closes or the time is up.
  std::string ReadReplies(int count, milliseconds limit, bool* closed = nullptr) {
    const Clock::time_point end = Clock::now() + limit;
    while (Replies() < count) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        break;
      }
      in_.append(buf, static_cast<std::size_t>(n));
    }
    return in_;
  }
  // Whether the peer has closed by `limit` (reading and dropping whatever comes first).
  bool ClosedWithin(milliseconds limit) {
    bool closed = false;
    ReadReplies(1000, limit, &closed);
    return closed;
  }
  int Replies() const {
    int n = 0;
    for (std::size_t at = in_.find("HTTP/1.1 "); at != std::string::npos;
         at = in_.find("HTTP/1.1 ", at + 1))
      ++n;
    return n;
  }
  void ShutWrite() { ::shutdown(fd_, SHUT_WR); }
  void Forget() { in_.clear(); }

 private:
  int fd_;
  std::string in_;
};

std::string Status(const std::string& reply) {
  return reply.size() >= 12 ? reply.substr(9, 3) : "";
}

class Served : public ::testing::Test {
 protected:
  explicit Served(HttpFrontOptions options = {}) : server_([](std::string_view) {}, options) {}
  void SetUp() override { port_ = server_.Start("127.0.0.1", 0); }
  // Milliseconds until one fresh client has its answer; -1 when none came within kAnswerLimit.
  long long FreshRequestMs() {
    const Clock::time_point start = Clock::now();
    Socket s(port_);
    if (!s.Connected() || !s.Send(kRequest)) return -1;
    const std::string reply = s.ReadReplies(1, kAnswerLimit);
    if (Status(reply) != "200") return -1;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  }

  CFactorServer server_;
  int port_ = 0;
};

// Slow and idle clients are kept far longer than any answer may take, so one that held a worker
// would leave a fresh client unanswered.
HttpFrontOptions HoldingLong() {
  HttpFrontOptions options;
  options.requestTimeout = milliseconds(30000);
  options.keepAliveIdle = milliseconds(30000);
  return options;
}

class Loaded : public Served {
 protected:
  Loaded() : Served(HoldingLong()) {}
};

TEST_F(Loaded, TricklingClientsDoNotBlockOthers) {
  for (int tricklers : {8, 64}) {
    SCOPED_TRACE(tricklers);
    Tricklers slow(port_, tricklers, milliseconds(50));
    for (int i = 0; i < 3; ++i)
      EXPECT_GE(FreshRequestMs(), 0) << "no answer";
  }
}

// Sends kTrickledHead on `s` a byte every 100 ms, from `delay` on, until destroyed.
class Pacer {
 public:
  Pacer(Socket& s, milliseconds delay)
      : thread_([this, &s, delay] {
          std::unique_lock lock(mutex_);
          if (stopped_.wait_for(lock, delay, [this] { return stop_; })) return;
          for (std::size_t i = 0;; ++i) {
            s.Send(kTrickledHead.substr(i % kTrickledHead.size(), 1));
            if (stopped_.wait_for(lock, milliseconds(100), [this] { return stop_; })) return;
          }
        }) {}
  ~Pacer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread thread_;
};

TEST_F(Served, TricklingClientIsDroppedWithinTheRequestDeadline) {
  Socket slow(port_);
  ASSERT_TRUE(slow.Connected());
  const Clock::time_point start = Clock::now();
  Pacer pacer(slow, milliseconds(0));
  // The whole head is due within 2 s, however steadily its bytes come.
  const bool closed = slow.ClosedWithin(milliseconds(10000));
  const auto ms = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  EXPECT_TRUE(closed);
  EXPECT_LT(ms, 10000);
  EXPECT_GT(ms, 1500) << "dropped before its deadline";
}

// A fresh connection's 2 s run from its accept: a first byte sent late buys no more time. Were
// it to, the connection below would stay until at least 1.9 s + 2 s.
TEST_F(Served, LateFirstByteOfAFreshConnectionGetsNoMoreTime) {
  const Clock::time_point start = Clock::now();
  Socket slow(port_);
  ASSERT_TRUE(slow.Connected());
  Pacer pacer(slow, milliseconds(1900));
  const bool closed = slow.ClosedWithin(milliseconds(10000));
  const auto ms = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  EXPECT_TRUE(closed);
  EXPECT_LT(ms, 3800) << "its deadline ran from its first byte";
  EXPECT_GT(ms, 1500) << "dropped before its deadline";
}

TEST_F(Loaded, KeepAliveClientsDoNotStarveOthers) {
  // Many more busy keep-alive connections than any worker count: each keeps asking.
  constexpr int kClients = 48;
  constexpr int kRounds = 5;
  std::vector<int> answered(kClients, 0);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      Socket s(port_);
      for (int r = 0; r < kRounds; ++r) {
        if (!s.Send(kRequest)) return;
        s.ReadReplies(r + 1, kAnswerLimit);
        answered[i] = s.Replies();
        std::this_thread::sleep_for(milliseconds(150));
      }
    });
  }
  std::this_thread::sleep_for(milliseconds(100));
  const long long ms = FreshRequestMs();
  for (std::thread& t : clients)
    t.join();
  EXPECT_GE(ms, 0) << "no answer";
  for (int i = 0; i < kClients; ++i)
    EXPECT_EQ(answered[i], kRounds) << "client " << i;
}

// Idle keep-alive connections and slow clients are the poller's: one worker serves all others.
TEST(CFactorServerWorkers, OneWorkerIsEnoughForIdleAndSlowClients) {
  HttpFrontOptions options = HoldingLong();
  options.workers = 1;
  options.backlog = 16;
  CFactorServer server([](std::string_view) {}, options);
  const int port = server.Start("127.0.0.1", 0);
  std::vector<std::unique_ptr<Socket>> idle;
  for (int i = 0; i < 16; ++i) {
    idle.push_back(std::make_unique<Socket>(port));
    idle.back()->Send(kRequest);
    ASSERT_EQ(Status(idle.back()->ReadReplies(1, kAnswerLimit)), "200") << i;
  }
  Tricklers slow(port, 8, milliseconds(50));
  for (int round = 0; round < 2; ++round) {
    for (auto& s : idle) {
      s->Forget();
      s->Send(kRequest);
      EXPECT_EQ(Status(s->ReadReplies(1, kAnswerLimit)), "200");
    }
  }
}

// A front stopped and started again counts its connections afresh: with room for two, two
// keep-alive clients are served after every restart, though the last two were still connected
// when it stopped.
TEST(HttpFrontRestart, CountsConnectionsAfresh) {
  HttpFrontOptions options;
  options.workers = 2;
  options.maxConnections = 2;
  HttpFront front(
      [](const HttpRequest&) {
        return HttpReply{200, "text/plain", "1", {}};
      },
      options);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const int port = front.Start("127.0.0.1", 0);
    Socket a(port), b(port);
    ASSERT_TRUE(a.Send(kRequest));
    ASSERT_TRUE(b.Send(kRequest));
    EXPECT_EQ(Status(a.ReadReplies(1, kAnswerLimit)), "200");
    EXPECT_EQ(Status(b.ReadReplies(1, kAnswerLimit)), "200");
    front.Stop();
  }
}

// Exchanges on one connection: the bytes sent, the statuses expected back in order, and
// whether the service closes the connection afterwards.
TEST_F(Loaded, ConnectionHandling) {
  struct Case {
    const char* name;
    std::string sent;
    std::vector<std::string> statuses;
    bool closes;
    bool shutWrite = false;  // the client closes its side after sending
  };
  const std::string get11 = kRequest;
  const Case cases[] = {
      {"keep-alive by default", get11, {"200"}, false},
      {"pipelined", get11 + get11 + get11, {"200", "200", "200"}, false},
      {"Connection: close",
       "GET /?PARAMS=0.3,0.03 HTTP/1.1\r\nConnection: close\r\n\r\n",
       {"200"},
       true},
      {"HTTP/1.0", "GET /?PARAMS=0.3,0.03 HTTP/1.0\r\n\r\n", {"200"}, true},
      {"HTTP/1.0 keep-alive",
       "GET /?PARAMS=0.3,0.03 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
       {"200"},
       false},
      {"a body is not taken for a request",
       "POST /?PARAMS=0.3,0.03 HTTP/1.1\r\nContent-Length: 36\r\n\r\nGET /?PARAMS=0.3,0.03 "
       "HTTP/1.1\r\n\r\n",
       {"405"},
       true},
      {"sent, then the client's side shut", get11, {"200"}, true, true},
      {"not HTTP", "HELLO\r\n\r\n", {"400"}, true},
      {"head too long",
       "GET /?PARAMS=0.3,0.03 HTTP/1.1\r\nX: " + std::string(20000, 'a'),
       {"431"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Socket s(port_);
    ASSERT_TRUE(s.Send(c.sent));
    if (c.shutWrite) s.ShutWrite();
    const std::string in = s.ReadReplies(static_cast<int>(c.statuses.size()), kAnswerLimit);
    std::vector<std::string> statuses;
    for (std::size_t at = in.find("HTTP/1.1 "); at != std::string::npos;
         at = in.find("HTTP/1.1 ", at + 1))
      statuses.push_back(in.substr(at + 9, 3));
    EXPECT_EQ(statuses, c.statuses) << in;
    EXPECT_EQ(s.ClosedWithin(c.closes ? kAnswerLimit : milliseconds(200)), c.closes);
  }
}

TEST(CFactorServerText, RefusalsQuoteOnlyValidUtf8) {
  struct Case {
    const char* params;
    const char* kept;  // what the reply must still quote
  };
  const Case cases[] = {
      {"%FF,1", ",1"},           // never a UTF-8 byte
      {"%80%80,1", ",1"},        // stray continuation bytes
      {"%C0%AF,1", ",1"},        // overlong "/"
      {"%ED%A0%80,1", ",1"},     // a surrogate
      {"%F4%90%80%80,1", ",1"},  // past U+10FFFF
      {"a%E4%B8,1", ",1"},       // cut short
      {"%E4%B8%AD%FF,1", "中"},  // the valid part stays
      {"%F0%9F%98%80x,1", "\xF0\x9F\x98\x80x,1"},
  };
  std::mutex mutex;
  std::vector<std::string> log;
  CFactorServer server([&](std::string_view line) {
    std::lock_guard lock(mutex);
    log.emplace_back(line);
  });
  const int port = server.Start("127.0.0.1", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    Socket s(port);
    s.Send(std::string("GET /cfactor?PARAMS=") + c.params + " HTTP/1.1\r\nHost: t\r\n\r\n");
    const std::string reply = s.ReadReplies(1, kAnswerLimit);
    ASSERT_EQ(Status(reply), "400") << reply;
    EXPECT_NE(reply.find("charset=utf-8"), std::string::npos);
    const std::string body = reply.substr(reply.find("\r\n\r\n") + 4);
    EXPECT_TRUE(IsValidUtf8(body)) << body;
    EXPECT_NE(body.find(c.kept), std::string::npos) << body;
    std::lock_guard lock(mutex);
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(IsValidUtf8(log.back())) << log.back();
  }
}

// The real program, started with `args` on a free port; killed if a test leaves it running.
class ServiceProcess {
 public:
  explicit ServiceProcess(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv{const_cast<char*>(KOLVANE_CFACTOR_SERVICE)};
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line tells the port, or nothing comes when the options are refused; a program
    // that hangs before writing it must not hang the test.
    const Clock::time_point end = Clock::now() + milliseconds(10000);
    while (firstLine_.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      pollfd p{out[0], POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[256];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      firstLine_.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const std::size_t at = firstLine_.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(firstLine_.c_str() + at + 10);
  }
  ~ServiceProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int Port() const { return port_; }
  const std::string& FirstLine() const { return firstLine_; }
  // The exit status once it has ended within `limit`; nothing while it still runs.
  std::optional<int> WaitFor(milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    do {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(milliseconds(10));
    } while (Clock::now() < end);
    return std::nullopt;
  }
  void Signal(int sig) { ::kill(pid_, sig); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool exited_ = false;
  std::string firstLine_;
};

TEST(CFactorServiceProgram, StopSignalEndsItWhileSlowClientsStay) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    ServiceProcess service({"--host", "127.0.0.1", "--port", "0"});
    ASSERT_GT(service.Port(), 0) << service.FirstLine();
    Socket idle(service.Port());  // a keep-alive client between requests
    idle.Send(kRequest);
    ASSERT_EQ(Status(idle.ReadReplies(1, kAnswerLimit)), "200");
    Tricklers slow(service.Port(), 8, milliseconds(50));
    service.Signal(sig);
    EXPECT_EQ(service.WaitFor(kStopLimit), std::optional<int>(0)) << "not ended within 10 s";
  }
}

// The listen queue's length as the kernel reports it (ss's Send-Q for a listener).
std::optional<int> ListenBacklog(int port) {
  const std::string command = "ss -Hltn 'sport = :" + std::to_string(port) + "' 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return std::nullopt;
  char state[32] = {};
  int recvQ = 0, sendQ = 0;
  const int read = std::fscanf(p, "%31s %d %d", state, &recvQ, &sendQ);
  ::pclose(p);
  if (read != 3) return std::nullopt;
  return sendQ;
}

// The kernel shortens a listen queue to net.core.somaxconn.
int KernelBacklog(int requested) {
  FILE* f = std::fopen("/proc/sys/net/core/somaxconn", "r");
  if (!f) return requested;
  int cap = 0;
  const bool read = std::fscanf(f, "%d", &cap) == 1;
  std::fclose(f);
  return read && cap > 0 ? std::min(requested, cap) : requested;
}

TEST(CFactorServiceProgram, BacklogAndWorkersOptions) {
  struct Case {
    std::vector<std::string> options;
    int workers, backlog;  // 0, 0: refused
  };
  const int defaultWorkers = HttpFrontOptions::DefaultWorkers();
  const Case cases[] = {
      {{}, defaultWorkers, 1024},
      {{"--workers", "3", "--backlog", "2048"}, 3, 2048},
      {{"--backlog", "64"}, defaultWorkers, 64},
      {{"--workers", "0"}, 0, 0},
      {{"--backlog", "0"}, 0, 0},
      {{"--workers", "many"}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--host", "127.0.0.1", "--port", "0"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(::testing::PrintToString(c.options));
    ServiceProcess service(args);
    if (c.workers == 0) {
      EXPECT_EQ(service.Port(), 0);
      const std::optional<int> status = service.WaitFor(kStopLimit);
      ASSERT_TRUE(status);
      EXPECT_NE(*status, 0);
      continue;
    }
    ASSERT_GT(service.Port(), 0) << service.FirstLine();
    EXPECT_NE(service.FirstLine().find("(workers " + std::to_string(c.workers) + ", backlog " +
                                       std::to_string(c.backlog) + ")"),
              std::string::npos)
        << service.FirstLine();
    if (const std::optional<int> backlog = ListenBacklog(service.Port())) {
      EXPECT_EQ(*backlog, KernelBacklog(c.backlog));
    }
    Socket s(service.Port());
    s.Send(kRequest);
    EXPECT_EQ(Status(s.ReadReplies(1, kAnswerLimit)), "200");
    service.Signal(SIGTERM);
    EXPECT_EQ(service.WaitFor(kStopLimit), std::optional<int>(0));
  }
}

}  // namespace
}  // namespace kolvane
