#include "project/ProjectCommands.h"

#include <exception>

#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/ProgramFolders.h"
#include "core/RelationSolver.h"
#include "core/Settling.h"
#include "project/MruUnit.h"
#include "project/SaveFormData.h"
#include "settings/UnitParams.h"

namespace kolvane {

namespace {

const std::vector<std::string> kNotSaved = {"RichEditReport", "MemoMessage"};

// Reading a file is no calculation: the passes wait until it is in, whatever happens.
class CalculationOff {
 public:
  explicit CalculationOff(CalcEnv& calc) : calc_(calc) { calc_.calcEnabled = false; }
  ~CalculationOff() { calc_.calcEnabled = true; }
  CalculationOff(const CalculationOff&) = delete;
  CalculationOff& operator=(const CalculationOff&) = delete;

 private:
  CalcEnv& calc_;
};

}  // namespace

ProjectCommands::ProjectCommands(KolvaneForm& form, CalcEnv& calc, const TFormParams& params,
                                 TMostRecentFiles& recent, Host& host,
                                 std::filesystem::path programDir)
    : form_(form),
      calc_(calc),
      params_(params),
      recent_(recent),
      host_(host),
      programDir_(std::move(programDir)) {}

std::filesystem::path ProjectCommands::DialogFolder() const {
  return DialogStartFolder(programDir_, projectFileName_, host_.DocumentsFolder());
}

FileDialogRequest ProjectCommands::DataOpenDialog() const {
  return {"打开项目文件",
          "数据文件(*.try)|*.try|模板文件(*.trt)|*.trt",
          "try",
          DialogFolder().string(),
          "",
          false};
}

FileDialogRequest ProjectCommands::DataSaveDialog() const {
  return {"保存项目文件", "数据文件(*.try)|*.try", "try", DialogFolder().string(), "", true};
}

FileDialogRequest ProjectCommands::TemplateOpenDialog() const {
  // New offers the shipped templates first.
  const auto folder =
      TemplateDialogStartFolder(programDir_, projectFileName_, host_.DocumentsFolder());
  return {"请选择模板", "模板文件(*.trt)|*.trt", "trt", folder.string(), "", false};
}

FileDialogRequest ProjectCommands::TemplateSaveDialog() const {
  return {"保存为模板", "模板文件(*.trt)|*.trt", "trt", DialogFolder().string(), "", true};
}

void WriteProjectFile(const KolvaneForm& form, const std::string& fileName, bool compress) {
  WriteFormFile(form, fileName, false, kNotSaved, compress);
}

namespace {

// Reads with the calculation off. A read that throws may have applied part of the file: the
// numbers on the form then follow from no inputs, so the status says they are out of date.
bool ReadKeepingMarks(CalcEnv& calc, const std::string& fileName) {
  try {
    CalculationOff off(calc);
    return ReadFormFile(calc.form, fileName);
  } catch (const std::exception& e) {
    calc.status = PassStatus{PassOutcome::Failed, e.what(), {}};
    calc.failedState.clear();
    if (calc.onStatusChanged) calc.onStatusChanged();
    throw;
  }
}

}  // namespace

bool ReadProjectFile(CalcEnv& calc, const std::string& fileName) {
  // A file that is no project leaves the form, and what the last pass said of it, as they were.
  if (!ReadKeepingMarks(calc, fileName)) return false;
  ForgetLastPass(calc);
  return true;
}

bool StartNewCase(CalcEnv& calc, const TFormParams& params, const std::string& templateFile) {
  ForgetLastPass(calc);
  for (const auto& c : calc.form.Components()) {
    if (c->ClassName() == "TEditD") ClearComputed(static_cast<TEditD&>(*c));
  }
  bool read = templateFile.empty() || ReadKeepingMarks(calc, templateFile);
  params.ApplyNewProjectDefaults(calc.form);
  return read;
}

void ProjectCommands::WriteProject(const std::string& fileName) const {
  WriteProjectFile(form_, fileName, compressProjectFiles);
}

void ProjectCommands::ReadProject(const std::string& fileName) {
  try {
    ReadProjectFile(calc_, fileName);
  } catch (...) {
    ForgetProjectName();
    throw;
  }
}

void ProjectCommands::ForgetProjectName() {
  projectFileName_.clear();
  SetCaption(kAppCaption);
  form_.SetModified(true);
}

void ProjectCommands::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (onCaptionChanged) onCaptionChanged(caption_);
}

bool ProjectCommands::AskSaveChanges() {
  if (!form_.Modified()) return true;
  MessageBoxRequest ask{"数据没有保存，保存吗？", "警告：", MsgIcon::Warning,
                        MsgButtons::YesNoCancel, MsgResult::Yes};
  const MsgResult answer = host_.MessageBox(ask);
  if (answer == MsgResult::Cancel) return false;
  // 否: the changes were asked about and let go; the next command does not ask again.
  form_.SetModified(false);
  if (answer != MsgResult::Yes) return true;
  if (projectFileName_.empty()) {
    FileDialogRequest dialog = DataSaveDialog();
    dialog.fileName = lastSavedName_;
    auto chosen = host_.SaveFileDialog(dialog);
    if (!chosen) {
      // 是 without a file to save to saved nothing: going on would lose the case.
      form_.SetModified(true);
      return false;
    }
    projectFileName_ = lastSavedName_ = *chosen;
  }
  try {
    WriteProject(projectFileName_);
  } catch (...) {
    // Not saved after all: the next command must ask again.
    form_.SetModified(true);
    throw;
  }
  ShowProjectTitle(true);
  return true;
}

void ProjectCommands::ShowProjectTitle(bool addToRecent) {
  if (addToRecent) recent_.AddFile(projectFileName_);
  SetCaption(std::string(kAppCaption) + "-[" + projectFileName_ + "]");
  form_.SetModified(false);
}

void ProjectCommands::MFNewClick() {
  if (!AskSaveChanges()) return;
  form_.SetRecalcPending(true);
  auto templateFile = host_.OpenFileDialog(TemplateOpenDialog());
  auto projectFile = host_.SaveFileDialog(DataSaveDialog());
  if (!projectFile) return;
  lastSavedName_ = *projectFile;
  try {
    StartNewCase(calc_, params_, templateFile.value_or(""));
  } catch (...) {
    ForgetProjectName();
    throw;
  }
  projectFileName_ = *projectFile;
  if (restartLoadDiagram) restartLoadDiagram();
  ShowProjectTitle(false);
}

void ProjectCommands::FinishOpen() {
  if (restartLoadDiagram) restartLoadDiagram();
  // A case that stops its pass (downcomer flooding, too many passes) has said so in its
  // message; the project is open all the same, so its name and title must follow, or a later
  // Save would write these fields over the project that was open before.
  std::exception_ptr passError;
  try {
    Settle(calc_, SettlingAfter(SettleAfter::WindowOpen));
  } catch (const EAbort&) {
  } catch (...) {
    passError = std::current_exception();
  }
  if (makeReport) makeReport();
  ShowProjectTitle(true);
  if (passError) std::rethrow_exception(passError);
}

void ProjectCommands::MFOpenClick(bool withSender) {
  if (!AskSaveChanges()) return;
  form_.SetRecalcPending(true);
  if (withSender) {
    auto chosen = host_.OpenFileDialog(DataOpenDialog());
    if (!chosen) return;
    projectFileName_ = *chosen;
  }
  ReadProject(projectFileName_);
  FinishOpen();
}

void ProjectCommands::MRFMenuClick(const std::string& fileName) {
  if (!AskSaveChanges()) return;
  form_.SetRecalcPending(true);
  projectFileName_ = fileName;
  ReadProject(fileName);
  FinishOpen();
}

void ProjectCommands::MFSaveClick() {
  if (projectFileName_.empty()) {
    MFAsClick();
    return;
  }
  WriteProject(projectFileName_);
  ShowProjectTitle(true);
}

void ProjectCommands::MFAsClick() {
  auto chosen = host_.SaveFileDialog(DataSaveDialog());
  if (!chosen) return;
  projectFileName_ = lastSavedName_ = *chosen;
  WriteProject(projectFileName_);
  ShowProjectTitle(true);
}

void ProjectCommands::MFTempClick() {
  auto chosen = host_.SaveFileDialog(TemplateSaveDialog());
  if (!chosen) return;
  WriteProject(*chosen);
}

}  // namespace kolvane
