#pragma once
// The help commands: the manual opened at a topic, which is a bookmark title of the manual.
#include <filesystem>
#include <string>
#include <vector>

#include "core/EditD.h"
#include "core/Host.h"
#include "help/ManualViewer.h"

namespace kolvane::help {

inline constexpr const char* kManualFileName = "Manual.pdf";
inline constexpr const char* kManualTitle = "Kolvane 帮助";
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

  // The help menu item: the first chapter.
  void MHPDFClick();
  // F1 in a numeric field.
  void FieldKeyF1(const TEditD& field);
  // What's-this: the focused control's topic when it is a numeric field (else nullptr: nothing).
  void SBHPDFClick(const TEditD* focusedField);
  // Opens the manual again and goes to the topic's bookmark; "Not Found" leaves it open.
  void ShowManual(const std::string& topic);

 private:
  ManualViewer& viewer_;
  Host& host_;
  std::vector<std::filesystem::path> candidates_;
  std::string helpTopic_;
};

}  // namespace kolvane::help
