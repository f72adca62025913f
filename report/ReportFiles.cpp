#include "report/ReportFiles.h"

namespace kolvane::report {

std::string DefaultReportName(const std::string& projectFileName) {
  if (projectFileName.empty()) return "_R.doc";
  std::filesystem::path base = projectFileName;
  base.replace_extension();
  return base.string() + "_R.doc";
}

FileDialogRequest ReportSaveDialog(const std::string& projectFileName,
                                   const std::filesystem::path& programDir) {
  return {"保存报表文件",
          "报表文件(*.doc)|*.doc",
          "doc",
          programDir.string(),
          DefaultReportName(projectFileName),
          true};
}

std::filesystem::path PictureBase(const std::filesystem::path& reportFile) {
  std::filesystem::path base = reportFile;
  base.replace_extension();
  std::string name = base.filename().string();
  if (name.size() >= 2 && name[name.size() - 2] == '_' &&
      (name.back() == 'R' || name.back() == 'r')) {
    name.resize(name.size() - 2);
    base.replace_filename(name);
  }
  return base;
}

}  // namespace kolvane::report
