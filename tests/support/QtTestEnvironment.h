#pragma once
// Text and widgets need a running Qt application for the whole test program; the offscreen
// platform keeps the tests headless. App is QGuiApplication or QApplication.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <memory>
#include <string>
#include <utility>

namespace kolvane::test {

template <class App>
class QtTestEnvironment : public ::testing::Environment {
 public:
  explicit QtTestEnvironment(std::string programName) : name_(std::move(programName)) {}

  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<App>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // The application keeps argc and argv for its lifetime.
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {name_.data(), nullptr};
  std::unique_ptr<App> app_;
};

}  // namespace kolvane::test
