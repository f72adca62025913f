#pragma once
// What the help commands need of a window that shows the manual. The Qt program shows it with
// QtPdf; tests record the calls.
#include <string>

namespace kolvane::help {

class ManualViewer {
 public:
  virtual ~ManualViewer() = default;
  // Reads the file afresh and shows it under the title once shown. False when it cannot be read;
  // the viewer then stays as it was.
  virtual bool Open(const std::string& path, const std::string& title) = 0;
  // Brings the window up.
  virtual void Show() = 0;
  // Goes to the first bookmark, in outline order, titled exactly so and marks it in the
  // bookmark panel; false when there is none.
  virtual bool GoToBookmark(const std::string& title) = 0;
};

}  // namespace kolvane::help
