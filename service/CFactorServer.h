#pragma once
// The capacity-factor service: answers GET ...?PARAMS=<HT-Hl>,<Flv> on any path with the
// built-in correlation's C20 as a plain number, so a client of the web edition's service gets
// what the desktop program computes itself.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "service/HttpFront.h"

namespace kolvane {

class CFactorServer {
 public:
  // Receives one line per request (method, path, PARAMS, status), from the serving threads.
  using LogSink = std::function<void(std::string_view line)>;

  // The default sink writes each line to stderr in one piece.
  explicit CFactorServer(LogSink log = {}, HttpFrontOptions options = {});
  ~CFactorServer();
  CFactorServer(const CFactorServer&) = delete;
  CFactorServer& operator=(const CFactorServer&) = delete;

  // Binds host:port (port 0: any free port) and serves from threads of its own; returns the
  // bound port once requests are being accepted. Raises std::runtime_error when the address
  // cannot be bound or the server is already running.
  int Start(const std::string& host, int port);
  // Stops accepting, drops idle and half-sent connections, answers the requests already read
  // and joins the threads. Idempotent.
  void Stop();
  bool Running() const;

 private:
  HttpReply Handle(const HttpRequest& req) const;

  LogSink log_;
  HttpFrontOptions options_;
  std::unique_ptr<HttpFront> front_;
};

}  // namespace kolvane
