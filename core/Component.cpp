#include "core/Component.h"

#include <stdexcept>

namespace kolvane {

namespace {
// The message line keeps at most this many lines; the next line starts it afresh.
constexpr size_t kMaxMemoLines = 100;
}  // namespace

void TComponent::CopyState(const TComponent&) {
  throw std::logic_error("the state of " + name_ + " cannot be copied");
}

void TMemo::Clear() {
  lines_.clear();
  NotifyObserver();
}

void TMemo::Add(std::string line) {
  if (lines_.size() > kMaxMemoLines) lines_.clear();
  lines_.push_back(std::move(line));
  NotifyObserver();
}

void TMemo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  NotifyObserver();
}

}  // namespace kolvane
