#pragma once
// The names of a saved report and of the pictures beside it, and the dialog that asks for them.
#include <filesystem>
#include <string>

#include "core/Host.h"

namespace kolvane::report {

// The report proposed for a project: its path without the extension, then "_R.doc"; only
// "_R.doc" when the project has no file yet.
std::string DefaultReportName(const std::string& projectFileName);

// The save dialog of the report, opening in initialDir with the proposed name.
FileDialogRequest ReportSaveDialog(const std::string& projectFileName,
                                   const std::filesystem::path& initialDir);

// The save dialogs of the report's PDF ("_R.pdf") and of the load diagram's ("_L.pdf"), named
// after the project as the report is.
FileDialogRequest ReportPdfDialog(const std::string& projectFileName,
                                  const std::filesystem::path& initialDir);
FileDialogRequest DiagramPdfDialog(const std::string& projectFileName,
                                   const std::filesystem::path& initialDir);

// Where the pictures beside a saved report go: the report path without its extension and
// without a trailing "_R" (either case). Append "_L.bmp", "_S.bmp", "_A.bmp".
std::filesystem::path PictureBase(const std::filesystem::path& reportFile);

}  // namespace kolvane::report
