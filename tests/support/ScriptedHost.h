#pragma once
// A host for tests: records every message box and answers from a script.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Host.h"

namespace kolvane::test {

class ScriptedHost : public Host {
 public:
  MsgResult MessageBox(const MessageBoxRequest& request) override;
  void ProcessMessages() override {
    ++processMessagesCalls;
    if (onProcessMessages) onProcessMessages();
  }
  void SetAppCursor(CursorShape shape) override { cursors.push_back(shape); }
  std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> PickFromList(const std::string& title, const std::string& prompt,
                                          const std::vector<std::string>& items,
                                          const std::string& start) override;
  void Beep() override { ++beeps; }
  void FocusControl(const TComponent& control) override { focused.push_back(&control); }

  // Answers given in order; when none is left, a box gets its default button.
  std::deque<MsgResult> answers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<std::optional<std::string>> pickAnswers;

  std::vector<MessageBoxRequest> boxes;
  std::vector<FileDialogRequest> fileDialogs;
  struct Pick {
    std::string title, prompt;
    std::vector<std::string> items;
    std::string start;
  };
  std::vector<Pick> picks;
  // Stands for the events a real window would handle meanwhile.
  std::function<void()> onProcessMessages;
  std::vector<CursorShape> cursors;
  std::vector<const TComponent*> focused;
  int processMessagesCalls = 0;
  int beeps = 0;
};

}  // namespace kolvane::test
