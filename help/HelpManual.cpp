/*
 * Turns the help menu, F1 and the toolbar's question button into a topic, then shows the manual at
 * the bookmark with that title. Field topics go through BookmarkTitle, which the generator also
 * uses to title its outline, so a label's caption finds its heading. ShowManual tries the
 * candidate paths in order. It remembers the path, write time and size of the file the viewer
 * holds, and reopens only a different or rewritten file.
 */
#include "help/HelpManual.h"

#include <system_error>
#include <utility>

#include "core/BuildInfo.h"
#include "help/BookmarkTitle.h"

namespace kolvane::help {

std::vector<std::filesystem::path> ManualCandidates(const std::filesystem::path& programDir) {
  return {programDir / kManualFileName,
          (programDir / kDataDirFromPrograms / kManualFileName).lexically_normal()};
}

std::string FieldTopic(const TEditD& field) {
  const TLabel* label = field.MyLabel();
  // A field without a label gives the title of an empty heading, a single blank.
  return BookmarkTitle(label ? label->Caption() : std::string());
}

HelpManual::HelpManual(ManualViewer& viewer, Host& host,
                       std::vector<std::filesystem::path> candidates)
    : viewer_(viewer), host_(host), candidates_(std::move(candidates)) {}

void HelpManual::MHPDFClick() {
  ShowManual(kFirstChapterTopic);
}

void HelpManual::FieldKeyF1(const TEditD& field) {
  ShowManual(FieldTopic(field));
}

void HelpManual::SBHPDFClick(const TEditD* focusedField) {
  if (focusedField) ShowManual(FieldTopic(*focusedField));
}

void HelpManual::ShowManual(const std::string& topic) {
  std::string tried;
  bool opened = false;
  for (const std::filesystem::path& path : candidates_) {
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    if (!exists) {
      tried += "\n" + path.string() + "（文件不存在）";
      continue;
    }
    FileStamp stamp{path, std::filesystem::last_write_time(path, ec),
                    std::filesystem::file_size(path, ec)};
    // Reading the manual again rebuilds the viewer's bookmarks and search; only a changed file
    // is worth that.
    if (shown_ == stamp || viewer_.Open(path.string(), kViewerTitle)) {
      shown_ = std::move(stamp);
      opened = true;
      break;
    }
    tried += "\n" + path.string() + "（无法读取）";
  }
  if (!opened) {
    // The viewer refused every file, so nothing was shown and the topic stays as it was.
    host_.MessageBox({"找不到帮助文档：" + tried, "", MsgIcon::Error});
    return;
  }
  // The topic changes only once a file is shown, and it stays set even when the bookmark is
  // missing.
  helpTopic_ = topic;
  viewer_.Show();
  if (!viewer_.GoToBookmark(helpTopic_)) host_.ShowMessage(kTopicNotFound);
}

}  // namespace kolvane::help
