#pragma once
// The running window's channel for later starts: a second start hands over the file it was
// given (or nothing, to bring the window forward) and ends. The server lives in the user's
// private runtime folder, beside the single-instance lock, and lets only the same user in.
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace kolvane::ui {

// The most a hand-over may carry, in bytes of UTF-8: a path and no more.
inline constexpr qsizetype kMaxHandOverBytes = 4096;
// How long a second start waits for the running window before giving up.
inline constexpr int kHandOverTimeoutMs = 2000;

// The server's name for a lock file: the same path with ".socket" for ".lock".
QString InstanceServerName(const QString& lockFile);

class InstanceServer : public QObject {
 public:
  // onHandOver gets each accepted message once: an absolute path, or "" to be activated only.
  explicit InstanceServer(std::function<void(const QString&)> onHandOver,
                          QObject* parent = nullptr);
  // Listens under name, taking the place of a server left by a program that died (the caller
  // holds the lock, so no live one can own it).
  bool Listen(const QString& name);
  QString ErrorString() const { return server_.errorString(); }

 private:
  void Accept();

  std::function<void(const QString&)> onHandOver_;
  QLocalServer server_;
};

// Sends one message and waits for the server's receipt; false when no server answered within
// timeoutMs, or the message was refused or is too long to send.
bool HandOverBytes(const QString& serverName, const QByteArray& utf8, int timeoutMs);
// The same for a path (made absolute first) or "" for activation only.
bool HandOverToRunningInstance(const QString& serverName, const QString& path,
                               int timeoutMs = kHandOverTimeoutMs);

}  // namespace kolvane::ui
