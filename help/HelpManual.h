#pragma once
// The help commands: the manual opened at a topic, which is a bookmark title of the manual.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/EditD.h"
#include "core/Host.h"
#include "help/ManualViewer.h"

namespace kolvane::help {

inline constexpr const char* kManualFileName = "Manual.pdf";
// The manual window's title.
inline constexpr const char* kViewerTitle = "Kolvane 帮助";
inline constexpr const char* kFirstChapterTopic = "第一章 绪论 ";
inline constexpr const char* kTopicNotFound = "Not Found";

// Where the manual may be, in the order tried: beside the program, then in the data directory
// of an installed program.
std::vector<std::filesystem::path> ManualCandidates(const std::filesystem::path& programDir);

// A field's topic: its label's caption and one blank, as the manual's bookmarks are titled.
std::string FieldTopic(const TEditD& field);

class HelpManual {
 public:
  HelpManual(ManualViewer& viewer, Host& host, std::vector<std::filesystem::path> candidates);

  // The topic last shown; empty until the manual has been shown once.
  const std::string& HelpTopic() const { return helpTopic_; }

  // The help menu's "帮助文档": shows the first chapter.
  void MHPDFClick();
  // F1 in a numeric field.
  void FieldKeyF1(const TEditD& field);
  // The toolbar's "这是什么？": shows the focused numeric field's topic; nullptr does nothing.
  void SBHPDFClick(const TEditD* focusedField);
  // Shows the manual at the topic's bookmark; "Not Found" leaves it open. The file is read again
  // only when it is another one or was rewritten since, so a rebuilt manual is the one shown.
  void ShowManual(const std::string& topic);

 private:
  ManualViewer& viewer_;
  Host& host_;
  std::vector<std::filesystem::path> candidates_;
  std::string helpTopic_;
  // The file the viewer holds, as it was when read.
  struct FileStamp {
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
  };
  std::optional<FileStamp> shown_;
};

}  // namespace kolvane::help
