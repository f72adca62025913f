#include "core/Form.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace kolvane {

std::string TForm::Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

void TForm::Adopt(std::unique_ptr<TComponent> component) {
  std::string key = Key(component->Name());
  if (byName_.count(key)) throw std::logic_error("Duplicate component name " + component->Name());
  component->owner_ = this;
  byName_.emplace(std::move(key), component.get());
  components_.push_back(std::move(component));
}

TComponent* TForm::FindComponent(std::string_view name) const {
  auto it = byName_.find(Key(name));
  return it == byName_.end() ? nullptr : it->second;
}

void TForm::RemoveComponent(std::string_view name) {
  TComponent* c = FindComponent(name);
  if (!c) return;
  byName_.erase(Key(name));
  components_.erase(std::find_if(components_.begin(), components_.end(),
                                 [c](const auto& p) { return p.get() == c; }));
}

void TForm::CopyStateFrom(const TForm& from) {
  if (from.components_.size() != components_.size()) {
    throw std::logic_error("the forms were not built alike");
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    TComponent& to = *components_[i];
    const TComponent& source = *from.components_[i];
    if (typeid(to) != typeid(source)) throw std::logic_error("the forms were not built alike");
    to.CopyState(source);
  }
}

}  // namespace kolvane
