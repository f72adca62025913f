#pragma once
// Everything the calculation asks of the user interface goes through this interface: the Qt
// program answers with real dialogs, tests with a script, the command line without asking.
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"

namespace kolvane {

class TComponent;

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string text;
  std::string caption;  // empty: the application's title
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  MsgResult defaultButton = MsgResult::Ok;
};

struct FileDialogRequest {
  std::string title;
  std::string filter;  // "描述(*.try)|*.try", as the dialogs are described
  std::string defaultExt;
  std::string initialDir;
  std::string fileName;
  bool overwritePrompt = false;
};

enum class CursorShape { Default, NotAllowed, HourGlass };

class Host {
 public:
  virtual ~Host() = default;
  virtual MsgResult MessageBox(const MessageBoxRequest& request) = 0;
  // Lets pending window messages be processed (repaints, the progress bar) inside long work.
  virtual void ProcessMessages() = 0;
  // The application-wide cursor (the hourglass during a pass).
  virtual void SetAppCursor(CursorShape shape) = 0;
  virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
  // Modal list with an input line; nothing when cancelled.
  virtual std::optional<std::string> PickFromList(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::vector<std::string>& items,
                                                  const std::string& start) = 0;
  virtual void Beep() = 0;
  // Moves the keyboard focus to a control (a field whose value the user must correct).
  virtual void FocusControl(const TComponent& control) = 0;
  // The user's documents folder, where an installed program's file dialogs start; the home
  // folder where a host knows no better.
  virtual std::string DocumentsFolder() const {
    const char* home = std::getenv("HOME");
    return home ? home : "";
  }

  // Plain notice with the application's title and an OK button.
  void ShowMessage(const std::string& text) { MessageBox({text, "", MsgIcon::None}); }

  // The default error handling of a command: an error's text in a box, and a silent abort
  // passed over (the pass has said what stopped it).
  template <class F>
  void ShowingErrors(F&& command);
};

template <class F>
void Host::ShowingErrors(F&& command) {
  try {
    command();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    MessageBox({e.what(), "", MsgIcon::Error});
  }
}

}  // namespace kolvane
