#include "cli/ConsoleHost.h"

namespace kolvane::cli {

MsgResult ConsoleHost::MessageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request.text);
  err_ << "kolvane-cli: " << request.text << '\n';
  return request.defaultButton;
}

}  // namespace kolvane::cli
