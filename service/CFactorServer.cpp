#include "service/CFactorServer.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/HttpCapacityFactor.h"
#include "core/Numbers.h"
#include "core/SmithCorrelation.h"

namespace kolvane {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";

// Percent-decoding of a target's path or query part ("%2C" is ","); with plusIsSpace, "+" is a
// blank as in a form's query. A "%" not followed by two hex digits stays as it is.
std::string DecodePercent(std::string_view text, bool plusIsSpace) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else if (plusIsSpace && text[i] == '+') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

// The decoded values of every `key` in a query ("a=1&PARAMS=0.3%2C0.03"); a key without "="
// has an empty value.
std::vector<std::string> QueryValues(std::string_view query, std::string_view key) {
  std::vector<std::string> values;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (DecodePercent(pair.substr(0, eq), true) == key) {
      values.push_back(eq == std::string_view::npos ? ""
                                                    : DecodePercent(pair.substr(eq + 1), true));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return values;
}

// A request's text in a log line or a reply: one line of valid UTF-8, and not a page long.
// Control characters and bytes that are not UTF-8 become '?'.
std::string OneLine(std::string_view text) {
  constexpr std::size_t kMax = 200;
  const std::string_view shown = Utf8Prefix(text, kMax);
  std::string out;
  for (std::size_t i = 0; i < shown.size();) {
    const std::size_t len = Utf8ValidLength(shown, i);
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
  const std::string_view target = req.target;
  const std::size_t question = target.find('?');
  const std::string path = DecodePercent(target.substr(0, question), false);
  const std::vector<std::string> params =
      question == std::string_view::npos
          ? std::vector<std::string>{}
          : QueryValues(target.substr(question + 1), kCapacityFactorQueryKey);
  HttpReply reply;
  reply.contentType = kTextPlain;
  if (req.method != "GET" && req.method != "HEAD") {
    reply.status = 405;
    reply.headers.emplace_back("Allow", "GET, HEAD");
    reply.body = "只支持 GET";
  } else {
    Reply answer = Answer(params);
    reply.status = answer.status;
    reply.body = std::move(answer.body);
  }
  // Logged before the reply goes out, so the line is there by the time the client has it.
  std::string line = OneLine(req.method) + " " + OneLine(path);
  if (params.empty()) line += " PARAMS=(none)";
  for (const std::string& p : params)
    line += " PARAMS=" + OneLine(p);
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
