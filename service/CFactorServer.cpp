#include "service/CFactorServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/HttpCapacityFactor.h"
#include "core/Numbers.h"
#include "core/SmithCorrelation.h"

namespace kolvane {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";

// A request's text in a log line or a reply: one line, and not a page long.
std::string OneLine(std::string_view text) {
  constexpr std::size_t kMax = 200;
  std::string out;
  for (char c : Utf8Prefix(text, kMax))
    out += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  if (text.size() > kMax) out += "...";
  return out;
}

struct Reply {
  int status;
  std::string body;
};

Reply Answer(const std::vector<std::string>& params) {
  if (params.empty()) return {400, "缺少 PARAMS 参数 (PARAMS=HT-Hl,Flv)"};
  if (params.size() > 1) return {400, "PARAMS 参数重复"};
  const std::optional<CapacityFactorParams> p = ParseCapacityFactorParams(params.front());
  if (!p) {
    return {400, "PARAMS 应为以逗号分隔的两个数 (HT-Hl,Flv): \"" + OneLine(params.front()) + "\""};
  }
  // The clamping notice stays here: the reply is the number alone.
  std::string notice;
  return {200, FormatStored(SmithCapacityFactor().C20(p->htMinusHl, p->flv, notice))};
}

void WriteToStderr(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

CFactorServer::CFactorServer(LogSink log) : log_(log ? std::move(log) : LogSink(WriteToStderr)) {}

CFactorServer::~CFactorServer() {
  Stop();
}

int CFactorServer::Start(const std::string& host, int port) {
  if (server_) throw std::runtime_error("The capacity-factor service is already running");
  auto server = std::make_unique<httplib::Server>();
  // Bounds how long Stop waits for an idle client that keeps its connection.
  server->set_keep_alive_timeout(1);
  // The library's default adds SO_REUSEPORT, which would let a second service share the port
  // unnoticed; SO_REUSEADDR alone still lets a restarted service take its port back at once.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.method == "GET" || req.method == "HEAD") {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    res.status = 405;
    res.set_header("Allow", "GET, HEAD");
    res.set_content("只支持 GET", kTextPlain);
    return httplib::Server::HandlerResponse::Handled;
  });
  server->Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    std::vector<std::string> params;
    for (auto [it, end] = req.params.equal_range(kCapacityFactorQueryKey); it != end; ++it)
      params.push_back(it->second);
    const Reply reply = Answer(params);
    res.status = reply.status;
    res.set_content(reply.body, kTextPlain);
  });
  server->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("服务内部错误", kTextPlain);
      });
  // Logged just before the reply goes out (the library's logger runs after), so the line is
  // there by the time the client has its answer.
  server->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    std::string line = req.method + " " + OneLine(req.path);
    auto [it, end] = req.params.equal_range(kCapacityFactorQueryKey);
    if (it == end) line += " PARAMS=(none)";
    for (; it != end; ++it)
      line += " PARAMS=" + OneLine(it->second);
    line += " " + std::to_string(res.status);
    log_(line);
  });

  const int bound =
      port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    throw std::runtime_error("Cannot listen on " + host + ":" + std::to_string(port));
  }
  finished_ = false;
  thread_ = std::thread([this, s = server.get()] {
    s->listen_after_bind();
    finished_ = true;
  });
  server_ = std::move(server);
  WaitUntilServing();
  if (finished_) {
    Stop();
    throw std::runtime_error("The capacity-factor service stopped at once on " + host + ":" +
                             std::to_string(bound));
  }
  return bound;
}

// The library's stop() only reaches an accept loop that has begun (and must not be called
// twice), so both Start and Stop wait for the loop first.
void CFactorServer::WaitUntilServing() const {
  while (!server_->is_running() && !finished_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CFactorServer::Stop() {
  if (!server_) return;
  WaitUntilServing();
  if (!finished_) server_->stop();
  thread_.join();
  server_.reset();
}

bool CFactorServer::Running() const {
  return server_ && server_->is_running();
}

}  // namespace kolvane
