#pragma once
// The plain components the main window owns. Views observe them; they hold all the state.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

class TForm;

class TComponent {
 public:
  explicit TComponent(std::string name) : name_(std::move(name)) {}
  virtual ~TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // The class name as the project files compare it (exactly; a derived class is not its base).
  virtual std::string_view ClassName() const = 0;
  const std::string& Name() const { return name_; }
  TForm* Owner() const { return owner_; }

  // A view's hook, called after any state of the component changed.
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 protected:
  void NotifyObserver() const {
    if (observer_) observer_();
  }

 private:
  friend class TForm;
  std::string name_;
  TForm* owner_ = nullptr;
  std::function<void()> observer_;
};

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    NotifyObserver();
  }

 private:
  bool enabled_ = true;
};

class TLabel : public TControl {
 public:
  TLabel(std::string name, std::string caption)
      : TControl(std::move(name)), caption_(std::move(caption)) {}
  std::string_view ClassName() const override { return "TLabel"; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) {
    caption_ = std::move(c);
    NotifyObserver();
  }

 private:
  std::string caption_;
};

// The small picker buttons beside some fields; only their enabled state matters here.
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  std::string_view ClassName() const override { return "TSpeedButton"; }
};

// Multi-line read-only text: the message line of the passes.
class TMemo : public TControl {
 public:
  using TControl::TControl;
  std::string_view ClassName() const override { return "TMemo"; }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear();
  void Add(std::string line);
  void SetLines(std::vector<std::string> lines);

 private:
  std::vector<std::string> lines_;
};

}  // namespace kolvane
