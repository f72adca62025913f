#pragma once
// Where the programs' folder is an installation rather than a build or a copied folder, and the
// folder the file dialogs start in because of it.
#include <filesystem>
#include <string>

namespace kolvane {

// An installed program: its data folder (kDataDirFromPrograms) lies beside programDir, or the
// user cannot write into programDir. An empty programDir counts as installed.
bool ProgramIsInstalled(const std::filesystem::path& programDir);

// The folder a file dialog starts in. A build or copied folder keeps the dialogs in programDir;
// an installed program starts in the open project's folder, else in documentsDir (nobody can
// save into /usr/bin).
std::filesystem::path DialogStartFolder(const std::filesystem::path& programDir,
                                        const std::string& projectFileName,
                                        const std::filesystem::path& documentsDir);

}  // namespace kolvane
