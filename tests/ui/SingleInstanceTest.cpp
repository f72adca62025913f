// The window program started while another one runs ends at once, quietly and successfully.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QProcessEnvironment Environment(const QString& runtimeDir, const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", runtimeDir);
  // Keeps the program's own settings and recent files away from the user's.
  env.insert("HOME", home);
  return env;
}

TEST(SingleInstanceTest, ASecondInstanceEndsSilently) {
  QTemporaryDir runtime;
  QTemporaryDir home;
  ASSERT_TRUE(runtime.isValid());
  ASSERT_TRUE(home.isValid());
  // Qt ignores a runtime directory that others may enter.
  ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
  const QProcessEnvironment env = Environment(runtime.path(), home.path());

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(KOLVANE_GUI, {});
  ASSERT_TRUE(first.waitForStarted(5000));
  const QString lock = QDir(runtime.path()).filePath("kolvane.lock");
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(lock) && waited.elapsed() < 5000)
    QThread::msleep(20);
  ASSERT_TRUE(QFile::exists(lock));
  EXPECT_EQ(first.state(), QProcess::Running);

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(KOLVANE_GUI, {});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
  EXPECT_EQ(second.readAllStandardError().toStdString(), "");

  // The first one was still running all along: it owns the lock.
  EXPECT_EQ(first.state(), QProcess::Running);
  first.kill();
  first.waitForFinished(5000);
}

// A start with a file hands it over to the running window and ends as quietly; where the window
// holding the lock does not answer, the start says so instead of waiting for ever.
TEST(SingleInstanceTest, ASecondStartHandsItsFileOverOrSaysItCouldNot) {
  for (const bool windowRunning : {true, false}) {
    SCOPED_TRACE(windowRunning ? "a window running" : "the lock held by one that does not answer");
    QTemporaryDir runtime;
    QTemporaryDir home;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    const QProcessEnvironment env = Environment(runtime.path(), home.path());
    const QString lockPath = QDir(runtime.path()).filePath("kolvane.lock");

    QProcess first;
    QLockFile heldHere(lockPath);
    if (windowRunning) {
      first.setProcessEnvironment(env);
      first.start(KOLVANE_GUI, {});
      ASSERT_TRUE(first.waitForStarted(5000));
      // It listens only once it holds the lock; the second start tries again meanwhile.
      QElapsedTimer waited;
      waited.start();
      while (!QFile::exists(lockPath) && waited.elapsed() < 5000)
        QThread::msleep(20);
    } else {
      ASSERT_TRUE(heldHere.tryLock(0));
    }

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer took;
    took.start();
    second.start(KOLVANE_GUI, {QString(KOLVANE_EXAMPLES) + "/sieve-tray.try"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_LT(took.elapsed(), 8000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    const std::string err = second.readAllStandardError().toStdString();
    if (windowRunning) {
      EXPECT_EQ(second.exitCode(), 0);
      EXPECT_EQ(err, "");
      EXPECT_EQ(first.state(), QProcess::Running);
      first.kill();
      first.waitForFinished(5000);
    } else {
      EXPECT_NE(second.exitCode(), 0);
      EXPECT_NE(err.find("did not answer"), std::string::npos) << err;
      EXPECT_NE(err.find("sieve-tray.try"), std::string::npos) << err;
    }
  }
}

}  // namespace
