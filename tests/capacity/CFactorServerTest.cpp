#include "service/CFactorServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Numbers.h"
#include "core/SmithCorrelation.h"

namespace kolvane {
namespace {

class Service : public ::testing::Test {
 protected:
  void SetUp() override { port_ = server_.Start("127.0.0.1", 0); }

  httplib::Result Get(const std::string& target) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    return client.Get(target);
  }
  std::string LastLogLine() {
    std::lock_guard lock(mutex_);
    return log_.empty() ? "" : log_.back();
  }

  std::mutex mutex_;
  std::vector<std::string> log_;
  CFactorServer server_{[this](std::string_view line) {
    std::lock_guard lock(mutex_);
    log_.emplace_back(line);
  }};
  int port_ = 0;
};

TEST_F(Service, AnswersTheNumberAlone) {
  struct Case {
    const char* target;
    double h, x;  // what the correlation is evaluated at
  };
  const Case cases[] = {
      {"/cfactor?PARAMS=0.3%2C0.03", 0.3, 0.03},
      {"/cfactor?PARAMS=0.3,0.03", 0.3, 0.03},
      {"/?PARAMS=0.3,0.03", 0.3, 0.03},
      {"/any/path?other=1&PARAMS=%200.3%20,0.03%20", 0.3, 0.03},
      {"/cfactor?PARAMS=3E-1,3e-2", 0.3, 0.03},
      {"/cfactor?PARAMS=0.8,0.005", 0.6, 0.01},
      {"/cfactor?PARAMS=0.3,-1", 0.3, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    httplib::Result res = Get(c.target);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, FormatStored(SmithC20(c.h, c.x)));
    EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
  }
}

TEST_F(Service, RefusesWhatIsNotTwoNumbers) {
  const char* targets[] = {
      "/cfactor",
      "/cfactor?PARAMS=",
      "/cfactor?PARAMS",
      "/cfactor?PARAMS=1",
      "/cfactor?PARAMS=1,2,3",
      "/cfactor?PARAMS=a,b",
      "/cfactor?PARAMS=nan,1",
      "/cfactor?PARAMS=inf,1",
      "/cfactor?PARAMS=1,",
      "/cfactor?PARAMS=,1",
      "/cfactor?PARAMS=1e999,1",
      "/cfactor?PARAMS=1;2",
      "/cfactor?PARAMS=0x1,2",
      "/cfactor?params=0.3,0.03",
      "/cfactor?PARAMS=0.3,0.03&PARAMS=0.4,0.03",
  };
  for (const char* target : targets) {
    SCOPED_TRACE(target);
    httplib::Result res = Get(target);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 400);
    EXPECT_NE(res->body, "");
    EXPECT_EQ(res->body.find_first_of("\r\n"), std::string::npos) << res->body;
    EXPECT_EQ(LastLogLine().substr(LastLogLine().size() - 4), " 400");
  }
  // Still serving.
  httplib::Result res = Get("/cfactor?PARAMS=0.3,0.03");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(Service, LogsOneLinePerRequest) {
  struct Case {
    const char* target;
    const char* line;
  };
  const Case cases[] = {
      {"/cfactor?PARAMS=0.3%2C0.03", "GET /cfactor PARAMS=0.3,0.03 200"},
      {"/cfactor", "GET /cfactor PARAMS=(none) 400"},
      {"/cfactor?PARAMS=1%0D%0AGET%20/forged,2", "GET /cfactor PARAMS=1??GET /forged,2 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::size_t before = [&] {
      std::lock_guard lock(mutex_);
      return log_.size();
    }();
    ASSERT_TRUE(Get(c.target));
    std::lock_guard lock(mutex_);
    ASSERT_EQ(log_.size(), before + 1);
    EXPECT_EQ(log_.back(), c.line);
  }
}

// The target as the client wrote it, not re-encoded on the way: how its query is split and
// decoded shows in the log line.
TEST_F(Service, DecodesTheTargetAsSent) {
  struct Case {
    const char* target;
    const char* line;
  };
  const Case cases[] = {
      {"/cfactor?PARAMS=0.3,0.03+", "GET /cfactor PARAMS=0.3,0.03  200"},
      {"/cfactor?PARAMS=0.3%2c0.03", "GET /cfactor PARAMS=0.3,0.03 200"},
      {"/cfactor?PAR%41MS=0.3,0.03", "GET /cfactor PARAMS=0.3,0.03 200"},
      {"/cfactor?&x=1&&PARAMS=0.3,0.03&", "GET /cfactor PARAMS=0.3,0.03 200"},
      {"/c%66actor+x?PARAMS=0.3,0.03", "GET /cfactor+x PARAMS=0.3,0.03 200"},
      {"/cfactor?PARAMS", "GET /cfactor PARAMS= 400"},
      {"/cfactor?PARAMS=0.3%2,0.03", "GET /cfactor PARAMS=0.3%2,0.03 400"},
      {"/cfactor?PARAMS=0.3,0.03%", "GET /cfactor PARAMS=0.3,0.03% 400"},
      {"/cfactor?PARAMS=0.3,0.03&PARAMS=0.3,0.03",
       "GET /cfactor PARAMS=0.3,0.03 PARAMS=0.3,0.03 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    httplib::Client client("127.0.0.1", port_);
    client.set_url_encode(false);
    client.set_read_timeout(5);
    ASSERT_TRUE(client.Get(c.target));
    EXPECT_EQ(LastLogLine(), c.line);
  }
}

TEST_F(Service, OnlyGet) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(5);
  httplib::Result res = client.Post("/cfactor?PARAMS=0.3,0.03", "", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 405);
}

// A second service on the same port would share it unnoticed; it must fail instead.
TEST_F(Service, PortInUseIsAnError) {
  CFactorServer second([](std::string_view) {});
  EXPECT_THROW(second.Start("127.0.0.1", port_), std::runtime_error);
  EXPECT_THROW(server_.Start("127.0.0.1", 0), std::runtime_error) << "already running";
}

TEST_F(Service, StopsAndRestartsOnTheSamePort) {
  ASSERT_TRUE(Get("/cfactor?PARAMS=0.3,0.03"));
  EXPECT_TRUE(server_.Running());
  server_.Stop();
  EXPECT_FALSE(server_.Running());
  httplib::Result refused = Get("/cfactor?PARAMS=0.3,0.03");
  EXPECT_FALSE(refused);
  server_.Stop();
  // A connection just closed leaves the port in TIME_WAIT; the restart must still get it.
  EXPECT_EQ(server_.Start("127.0.0.1", port_), port_);
  httplib::Result res = Get("/cfactor?PARAMS=0.3,0.03");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST(CFactorServer, StopRightAfterStart) {
  for (int i = 0; i < 20; ++i) {
    CFactorServer server([](std::string_view) {});
    server.Start("127.0.0.1", 0);
    server.Stop();
  }
}

}  // namespace
}  // namespace kolvane
