#include "tests/support/ScriptedHost.h"

namespace kolvane::test {

MsgResult ScriptedHost::MessageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (answers.empty()) return request.defaultButton;
  MsgResult r = answers.front();
  answers.pop_front();
  return r;
}

std::optional<std::string> ScriptedHost::OpenFileDialog(const FileDialogRequest& request) {
  fileDialogs.push_back(request);
  if (fileAnswers.empty()) return std::nullopt;
  auto r = fileAnswers.front();
  fileAnswers.pop_front();
  return r;
}

std::optional<std::string> ScriptedHost::SaveFileDialog(const FileDialogRequest& request) {
  return OpenFileDialog(request);
}

std::optional<std::string> ScriptedHost::PickFromList(const std::string& title,
                                                      const std::string& prompt,
                                                      const std::vector<std::string>& items,
                                                      const std::string& start) {
  picks.push_back({title, prompt, items, start});
  if (pickAnswers.empty()) return std::nullopt;
  auto r = pickAnswers.front();
  pickAnswers.pop_front();
  return r;
}

}  // namespace kolvane::test
