// The channel a second start hands its file over on, and the window opening what comes in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "tests/ui/MainWindowFixture.h"
#include "ui/InstanceChannel.h"

namespace kolvane::ui {
namespace {

// Runs a blocking client on its own thread while this one serves, as two processes would.
template <class F>
auto WhileServing(F&& client) {
  auto result = std::async(std::launch::async, std::forward<F>(client));
  while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return result.get();
}

// A message as a client that ignores the rules would write it; the server's reply byte, or 0.
char RawExchange(const QString& name, quint32 announced, const QByteArray& payload) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(2000)) return 0;
  QByteArray message(4, '\0');
  qToBigEndian(announced, message.data());
  socket.write(message + payload);
  socket.waitForBytesWritten(2000);
  if (!socket.bytesAvailable() && !socket.waitForReadyRead(2000)) return 0;
  char reply = 0;
  socket.getChar(&reply);
  return reply;
}

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(server.Listen(name));
  }
  // Lets late deliveries show up before counting.
  void Settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  QTemporaryDir runtime;
  QString name = InstanceServerName(QDir(runtime.path()).filePath("kolvane.lock"));
  QStringList received;
  InstanceServer server{[this](const QString& path) { received << path; }};
};

TEST_F(InstanceChannelTest, ServerSitsBesideTheLockForItsUserOnly) {
  EXPECT_EQ(name, QDir(runtime.path()).filePath("kolvane.socket"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
}

TEST_F(InstanceChannelTest, APathArrivesOnceAndAsSent) {
  const QString cwd = QDir::currentPath();
  const struct {
    const char* what;
    QString sent;
    QString arrives;
  } cases[] = {
      {"an absolute path", QString::fromUtf8("/项目/塔 1.try"),
       QString::fromUtf8("/项目/塔 1.try")},
      {"a relative path, made absolute where it was given", "rel/a.try", cwd + "/rel/a.try"},
      {"nothing: activation only", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    received.clear();
    EXPECT_TRUE(WhileServing([&] { return HandOverToRunningInstance(name, c.sent); }));
    Settle();
    EXPECT_EQ(received, QStringList{c.arrives});
  }
}

TEST_F(InstanceChannelTest, WhatIsNoPathIsRefused) {
  const QByteArray tooLong = "/" + QByteArray(kMaxHandOverBytes, 'a');
  const struct {
    const char* what;
    quint32 announced;
    QByteArray payload;
  } cases[] = {
      {"not UTF-8", 7, QByteArray("/\xff\xfe.try", 7)},
      {"a NUL inside", 7, QByteArray("/a\0b.try", 7)},
      {"a relative path", 5, "a.try"},
      {"more than announced", 3, "/a.try"},
      {"longer than a path may be", static_cast<quint32>(tooLong.size()), tooLong},
      {"announcing more than a path may be", 0xFFFFFFFFu, "/a.try"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WhileServing([&] { return RawExchange(name, c.announced, c.payload); }), '0');
  }
  // The client does not even send what is too long.
  EXPECT_FALSE(WhileServing([&] { return HandOverBytes(name, tooLong, 2000); }));
  Settle();
  EXPECT_TRUE(received.isEmpty()) << received.join('|').toStdString();
}

TEST_F(InstanceChannelTest, NoAnswerIsAFailureWithinTheTimeout) {
  const QString nobody = QDir(runtime.path()).filePath("nobody.socket");
  // No server at all; then a server whose window does not get round to reading (this thread
  // is blocked in the client, as a hung window would be).
  for (const QString& target : {nobody, name}) {
    SCOPED_TRACE(target.toStdString());
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(HandOverToRunningInstance(target, "/a.try"));
    EXPECT_LT(t.elapsed(), kHandOverTimeoutMs + 1000);
  }
}

class HandedOverFileTest : public MainWindowTest {};

TEST_F(HandedOverFileTest, OpensAsFileOpenDoesAskingToSaveFirst) {
  const std::string file = TempFile("塔 1.try");
  std::filesystem::copy_file(std::filesystem::path(KOLVANE_EXAMPLES) / "sieve-tray.try", file);
  window->Form().SetModified(true);
  host.answers.push_back(MsgResult::No);  // the changed case is not saved
  window->OpenHandedOver(file);
  QTRY_COMPARE(window->Commands().ProjectFileName(), file);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "数据没有保存，保存吗？");
  EXPECT_FALSE(window->Form().Modified());
  EXPECT_TRUE(window->windowTitle().contains("塔 1.try")) << window->windowTitle().toStdString();
}

TEST_F(HandedOverFileTest, WaitsWhileADialogIsOpen) {
  const std::string file = TempFile("a.try");
  std::filesystem::copy_file(std::filesystem::path(KOLVANE_EXAMPLES) / "sieve-tray.try", file);
  QDialog dialog(window.get());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  window->OpenHandedOver(file);
  QTest::qWait(400);
  EXPECT_EQ(window->Commands().ProjectFileName(), "");
  dialog.close();
  QTRY_COMPARE(window->Commands().ProjectFileName(), file);
}

TEST_F(HandedOverFileTest, NothingHandedOverOnlyBringsTheWindowForward) {
  window->Commands().SetProjectFileName("");
  window->Form().SetModified(true);
  window->showMinimized();
  window->OpenHandedOver("");
  QTest::qWait(50);
  EXPECT_FALSE(window->isMinimized());
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(window->Form().Modified());
  EXPECT_EQ(window->Commands().ProjectFileName(), "");
}

}  // namespace
}  // namespace kolvane::ui
