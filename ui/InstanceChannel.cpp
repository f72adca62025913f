#include "ui/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <memory>
#include <optional>

namespace kolvane::ui {

namespace {

constexpr qsizetype kHeaderBytes = 4;
constexpr char kReceived = '1';
constexpr char kRefused = '0';
// A client that has not sent its message by then is dropped, so none can hold a socket open.
constexpr int kServerReadTimeoutMs = 5000;

// The message's text, or nothing: well-formed UTF-8 with no NUL, absolute or empty.
std::optional<QString> DecodeMessage(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError() || text.contains(QChar(0))) return std::nullopt;
  if (!text.isEmpty() && !QDir::isAbsolutePath(text)) return std::nullopt;
  return text;
}

}  // namespace

QString InstanceServerName(const QString& lockFile) {
  QString name = lockFile;
  if (name.endsWith(".lock")) name.chop(5);
  return name + ".socket";
}

InstanceServer::InstanceServer(std::function<void(const QString&)> onHandOver, QObject* parent)
    : QObject(parent), onHandOver_(std::move(onHandOver)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

bool InstanceServer::Listen(const QString& name) {
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void InstanceServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kServerReadTimeoutMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->size() < kHeaderBytes) return;
      const quint32 length = qFromBigEndian<quint32>(buffer->constData());
      const auto finish = [socket](char reply) {
        // One message per connection: whatever comes after the reply is not read.
        QObject::disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
        socket->write(&reply, 1);
        socket->flush();
        socket->disconnectFromServer();
      };
      if (length > static_cast<quint32>(kMaxHandOverBytes) ||
          buffer->size() > kHeaderBytes + static_cast<qsizetype>(length)) {
        finish(kRefused);
        return;
      }
      if (buffer->size() < kHeaderBytes + static_cast<qsizetype>(length)) return;
      const std::optional<QString> text = DecodeMessage(buffer->mid(kHeaderBytes));
      finish(text ? kReceived : kRefused);
      if (text) onHandOver_(*text);
    });
  }
}

bool HandOverBytes(const QString& serverName, const QByteArray& utf8, int timeoutMs) {
  if (utf8.size() > kMaxHandOverBytes) return false;
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  // A window just starting holds the lock a moment before it listens: try again till the end.
  for (;;) {
    socket.connectToServer(serverName);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  QByteArray message(kHeaderBytes, '\0');
  qToBigEndian(static_cast<quint32>(utf8.size()), message.data());
  message += utf8;
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
  }
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
  }
  char reply = kRefused;
  socket.getChar(&reply);
  return reply == kReceived;
}

bool HandOverToRunningInstance(const QString& serverName, const QString& path, int timeoutMs) {
  // The running window has its own working folder: a relative name means this start's.
  const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  return HandOverBytes(serverName, absolute.toUtf8(), timeoutMs);
}

}  // namespace kolvane::ui
