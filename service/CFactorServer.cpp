#include "service/CFactorServer.h"

#include <httplib.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/HttpCapacityFactor.h"
#include "core/Numbers.h"
#include "core/SmithCorrelation.h"

namespace kolvane {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";

// The length of the well-formed UTF-8 sequence at text[i], 0 when there is none (stray
// continuation byte, overlong form, surrogate, past U+10FFFF or cut short).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > text.size() || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
  }
  return len;
}

// A request's text in a log line or a reply: one line of valid UTF-8, and not a page long.
// Control characters and bytes that are not UTF-8 become '?'.
std::string OneLine(std::string_view text) {
  constexpr std::size_t kMax = 200;
  const std::string_view shown = Utf8Prefix(text, kMax);
  std::string out;
  for (std::size_t i = 0; i < shown.size();) {
    const std::size_t len = Utf8SequenceAt(shown, i);
    if (len == 0 || static_cast<unsigned char>(shown[i]) < ' ') {
      out += '?';
      i += 1;
    } else {
      out.append(shown, i, len);
      i += len;
    }
  }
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

CFactorServer::CFactorServer(LogSink log, HttpFrontOptions options)
    : log_(log ? std::move(log) : LogSink(WriteToStderr)), options_(options) {}

CFactorServer::~CFactorServer() {
  Stop();
}

HttpReply CFactorServer::Handle(const HttpRequest& req) const {
  const std::size_t question = req.target.find('?');
  const std::string path = httplib::detail::decode_url(req.target.substr(0, question), false);
  httplib::Params query;
  if (question != std::string::npos) {
    httplib::detail::parse_query_text(req.target.substr(question + 1), query);
  }
  HttpReply reply;
  reply.contentType = kTextPlain;
  if (req.method != "GET" && req.method != "HEAD") {
    reply.status = 405;
    reply.headers.emplace_back("Allow", "GET, HEAD");
    reply.body = "只支持 GET";
  } else {
    std::vector<std::string> params;
    for (auto [it, end] = query.equal_range(kCapacityFactorQueryKey); it != end; ++it)
      params.push_back(it->second);
    Reply answer = Answer(params);
    reply.status = answer.status;
    reply.body = std::move(answer.body);
  }
  // Logged before the reply goes out, so the line is there by the time the client has it.
  std::string line = OneLine(req.method) + " " + OneLine(path);
  auto [it, end] = query.equal_range(kCapacityFactorQueryKey);
  if (it == end) line += " PARAMS=(none)";
  for (; it != end; ++it)
    line += " PARAMS=" + OneLine(it->second);
  line += " " + std::to_string(reply.status);
  log_(line);
  return reply;
}

int CFactorServer::Start(const std::string& host, int port) {
  if (front_) throw std::runtime_error("The capacity-factor service is already running");
  auto front =
      std::make_unique<HttpFront>([this](const HttpRequest& req) { return Handle(req); }, options_);
  const int bound = front->Start(host, port);
  front_ = std::move(front);
  return bound;
}

void CFactorServer::Stop() {
  if (!front_) return;
  front_->Stop();
  front_.reset();
}

bool CFactorServer::Running() const {
  return front_ && front_->Running();
}

}  // namespace kolvane
