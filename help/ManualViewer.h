#pragma once
// What the help commands need of a window that shows the manual. The Qt program shows it with
// QtPdf; tests record the calls.
#include <optional>
#include <string>

namespace kolvane::help {

class ManualViewer {
 public:
  virtual ~ManualViewer() = default;
  // Reads the file afresh and shows it under the title once shown. False when it cannot be read;
  // the viewer then stays as it was.
  virtual bool Open(const std::string& path, const std::string& title) = 0;
  // Brings the window up with the bookmark panel beside the pages.
  virtual void Show() = 0;
  // The page index (from 0) of the first bookmark whose title is exactly this text.
  virtual std::optional<int> FindBookmark(const std::string& title) const = 0;
  virtual void GoToPage(int page) = 0;
};

}  // namespace kolvane::help
