#include "report/ReportFiles.h"

namespace kolvane::report {

namespace {

std::string NameAfterProject(const std::string& projectFileName, const char* ending) {
  if (projectFileName.empty()) return ending;
  std::filesystem::path base = projectFileName;
  base.replace_extension();
  return base.string() + ending;
}

FileDialogRequest PdfDialog(const char* title, const std::string& fileName,
                            const std::filesystem::path& initialDir) {
  return {title, "PDF文件(*.pdf)|*.pdf", "pdf", initialDir.string(), fileName, true};
}

}  // namespace

std::string DefaultReportName(const std::string& projectFileName) {
  return NameAfterProject(projectFileName, "_R.doc");
}

FileDialogRequest ReportSaveDialog(const std::string& projectFileName,
                                   const std::filesystem::path& initialDir) {
  return {"保存报表文件",
          "报表文件(*.doc)|*.doc",
          "doc",
          initialDir.string(),
          DefaultReportName(projectFileName),
          true};
}

FileDialogRequest ReportPdfDialog(const std::string& projectFileName,
                                  const std::filesystem::path& initialDir) {
  return PdfDialog("导出报表PDF文件", NameAfterProject(projectFileName, "_R.pdf"), initialDir);
}

FileDialogRequest DiagramPdfDialog(const std::string& projectFileName,
                                   const std::filesystem::path& initialDir) {
  return PdfDialog("导出负荷性能图PDF文件", NameAfterProject(projectFileName, "_L.pdf"),
                   initialDir);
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
