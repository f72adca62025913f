#pragma once
// A window's components in the order the window owns them, found by name ignoring case.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Component.h"

namespace kolvane {

class TForm {
 public:
  TForm() = default;
  virtual ~TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Adopt(std::move(owned));
    return ref;
  }

  // Components in ownership order.
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  TComponent* FindComponent(std::string_view name) const;
  template <class T>
  T* Find(std::string_view name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }
  // Destroys a component; references by name to it then find nothing.
  void RemoveComponent(std::string_view name);

  // Every component takes over the state of its counterpart in `from`, a form built the same way
  // (the same classes in the same order; std::logic_error otherwise). No change hook runs.
  virtual void CopyStateFrom(const TForm& from);

 private:
  void Adopt(std::unique_ptr<TComponent> component);
  static std::string Key(std::string_view name);

  std::vector<std::unique_ptr<TComponent>> components_;
  std::unordered_map<std::string, TComponent*> byName_;
};

}  // namespace kolvane
