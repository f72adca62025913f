#pragma once
// A small HTTP/1.1 front for the capacity-factor service: one thread watches every connection
// with epoll and reads each request head against a deadline for the whole head, so a client
// that trickles its bytes costs a socket, never a worker; only complete requests reach the
// workers. Idle keep-alive connections go back to the watching thread between requests.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kolvane {

struct HttpRequest {
  std::string method;
  std::string target;  // as sent: path and query, not decoded
};

struct HttpReply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // besides the ones the front adds
};

struct HttpFrontOptions {
  int backlog = 1024;
  int workers = DefaultWorkers();
  // From accept to the end of the request head; on a kept-alive connection, from the first byte
  // of its next request.
  std::chrono::milliseconds requestTimeout{2000};
  // For the whole reply.
  std::chrono::milliseconds writeTimeout{2000};
  // How long a keep-alive connection may wait for its next request.
  std::chrono::milliseconds keepAliveIdle{5000};
  std::size_t maxHeadBytes = 8192;
  int maxConnections = 4096;

  static int DefaultWorkers();
};

class HttpFront {
 public:
  // Called from the worker threads; an exception becomes a 500 reply.
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  HttpFront(Handler handler, HttpFrontOptions options);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds host:port (0: any free port), listens and serves; returns the bound port. Raises
  // std::runtime_error when it cannot.
  int Start(const std::string& host, int port);
  // Closes the listener and every waiting connection, answers the requests already read and
  // joins the threads; bounded by the write timeout at worst. Idempotent.
  void Stop();
  bool Running() const;

 private:
  struct Connection;

  void Poll();
  void Work();
  void Serve(Connection& c);
  void Dispatch(std::unique_ptr<Connection> c);
  void GiveBack(std::unique_ptr<Connection> c);
  bool WriteAll(int fd, const std::string& data);
  // Closes the queue and joins the workers.
  void EndWorkers();
  void CloseDescriptors();

  Handler handler_;
  HttpFrontOptions options_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> open_{0};
  std::thread poller_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<Connection>> queue_;      // complete requests for the workers
  std::vector<std::unique_ptr<Connection>> returned_;  // keep-alive connections for the poller
  bool closed_ = false;
};

}  // namespace kolvane
