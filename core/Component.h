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

  // Takes over the state of `from`, a component of the same class, but not its name, owner or
  // hooks, and runs no hook: a study puts its form back to the base state for every case. A
  // class that holds state overrides it; the rest cannot be restored.
  virtual void CopyState(const TComponent& from);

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
  void CopyState(const TComponent& from) override {
    enabled_ = static_cast<const TControl&>(from).enabled_;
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
  void CopyState(const TComponent& from) override {
    TControl::CopyState(from);
    caption_ = static_cast<const TLabel&>(from).caption_;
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
  void CopyState(const TComponent& from) override {
    TControl::CopyState(from);
    lines_ = static_cast<const TMemo&>(from).lines_;
  }

 private:
  std::vector<std::string> lines_;
};

// Rich text: the report. Its lines are kept like a memo's; only the class name differs.
class TRichEdit : public TMemo {
 public:
  using TMemo::TMemo;
  std::string_view ClassName() const override { return "TRichEdit"; }
};

// A control with a caption and a check mark: the common part of check boxes and radio buttons.
class TButtonControl : public TControl {
 public:
  explicit TButtonControl(std::string name, std::string caption = {})
      : TControl(std::move(name)), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) {
    caption_ = std::move(c);
    NotifyObserver();
  }
  bool Checked() const { return checked_; }
  void SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    NotifyObserver();
  }
  void CopyState(const TComponent& from) override {
    TControl::CopyState(from);
    const auto& other = static_cast<const TButtonControl&>(from);
    caption_ = other.caption_;
    checked_ = other.checked_;
  }

 private:
  std::string caption_;
  bool checked_ = false;
};

class TCheckBox : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;
  std::string_view ClassName() const override { return "TCheckBox"; }
};

class TRadioButton : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;
  std::string_view ClassName() const override { return "TRadioButton"; }
};

// A captioned group of choices, one of them selected (-1: none).
class TRadioGroup : public TControl {
 public:
  TRadioGroup(std::string name, std::vector<std::string> items, std::string caption = {})
      : TControl(std::move(name)), caption_(std::move(caption)), items_(std::move(items)) {}
  std::string_view ClassName() const override { return "TRadioGroup"; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) {
    caption_ = std::move(c);
    NotifyObserver();
  }
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  // An index outside the items selects nothing.
  void SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    NotifyObserver();
  }
  // The items are fixed when the group is made.
  void CopyState(const TComponent& from) override {
    TControl::CopyState(from);
    const auto& other = static_cast<const TRadioGroup&>(from);
    caption_ = other.caption_;
    itemIndex_ = other.itemIndex_;
  }

 private:
  std::string caption_;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

// A list whose items each carry a check mark.
class TCheckListBox : public TControl {
 public:
  struct Item {
    std::string text;
    bool checked = false;
  };
  TCheckListBox(std::string name, std::vector<Item> items)
      : TControl(std::move(name)), items_(std::move(items)) {}
  std::string_view ClassName() const override { return "TCheckListBox"; }
  const std::vector<Item>& Items() const { return items_; }
  // Both raise std::out_of_range for an item the list does not have.
  void SetItemText(size_t index, std::string text) {
    items_.at(index).text = std::move(text);
    NotifyObserver();
  }
  void SetItemChecked(size_t index, bool checked) {
    items_.at(index).checked = checked;
    NotifyObserver();
  }
  void CopyState(const TComponent& from) override {
    TControl::CopyState(from);
    items_ = static_cast<const TCheckListBox&>(from).items_;
  }

 private:
  std::vector<Item> items_;
};

}  // namespace kolvane
