// kolvane-cli: the calculation without a window.

#include <CLI/CLI.hpp>
#include <QGuiApplication>
#include <filesystem>
#include <iostream>

#include "chart/CanvasBitmap.h"
#include "cli/CaseReport.h"
#include "cli/CaseSetup.h"
#include "cli/ConsoleHost.h"
#include "cli/FieldListing.h"
#include "core/CommonPass.h"
#include "core/Errors.h"
#include "core/HttpCapacityFactor.h"
#include "core/TrayTypePass.h"
#include "diagrams/LoadDiagramPainter.h"
#include "diagrams/ReportPictures.h"
#include "project/ProjectCommands.h"
#include "report/Report.h"
#include "report/ReportFiles.h"
#include "report/RtfWriter.h"
#include "settings/UnitParams.h"

namespace {

using namespace kolvane;

// The directory of this program, where Params.ini lives beside it.
std::filesystem::path ProgramDir(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0);
  return self.parent_path();
}

std::vector<std::string> FieldTexts(const KolvaneForm& form) {
  std::vector<std::string> texts;
  for (const VariableDef& def : Variables())
    texts.push_back(form.Field(def.var).Text());
  return texts;
}

struct CalcOptions {
  std::string project;          // a .try to open first
  std::string templateFile;     // a .trt to start from, as New does
  std::string saveAs;           // where to write the project after the run
  std::string diagramFile;      // the load performance diagram's picture
  std::string planFile;         // the tray plan's picture
  std::string reportFile;       // the calculation report (RTF, named .doc)
  bool reportPictures = false;  // the diagram and plan beside the report
  cli::CaseInput input;
  bool json = false;
  int passes = 0;  // 0: until the case settles
  std::string paramsFile;
  std::string cfactorUrl;
  bool cfactorUrlGiven = false;
};

constexpr int kMaxSettlingPasses = 10;

// Reads a project or template as Open does; a file that is none is an error here.
void ReadProjectOrFail(CalcEnv& env, const std::string& file) {
  if (!ReadProjectFile(env, file)) throw std::invalid_argument("'" + file + "' is no project file");
}
int RunCalc(const CalcOptions& o, const std::filesystem::path& programDir) {
  TFormParams params(o.paramsFile.empty() ? SettingsFilePath(programDir)
                                          : std::filesystem::path(o.paramsFile));
  if (!params.LoadError().empty()) std::cerr << "kolvane-cli: " << params.LoadError() << '\n';
  auto cfactor =
      MakeCapacityFactorSource(o.cfactorUrlGiven ? o.cfactorUrl : params.CapacityFactorURL());
  KolvaneForm form;
  cli::ConsoleHost host(std::cerr);
  CalcEnv env(form, params, host, *cfactor);
  LoadDiagramPainter painter(env);
  env.loadDiagramPaint = [&painter] { painter.LoadDiagramPaint(); };
  UpdateTrayControls(env);  // as the window does when it opens
  if (!o.templateFile.empty() && !StartNewCase(env, params, o.templateFile)) {
    throw std::invalid_argument("'" + o.templateFile + "' is no project file");
  }
  if (!o.project.empty()) ReadProjectOrFail(env, o.project);

  cli::ApplyUnits(form, o.input.units);
  cli::ApplySets(form, o.input.sets);
  if (!o.input.trayType.empty()) {
    form.TrayType().SetItemIndex(cli::ChoiceIndex(form.TrayType(), o.input.trayType));
  }
  if (!o.input.arrangement.empty()) {
    form.Arrangement().SetItemIndex(cli::ChoiceIndex(form.Arrangement(), o.input.arrangement));
  }
  if (!o.input.valveWeight.empty()) {
    form.ValveWeight().SetItemIndex(cli::ChoiceIndex(form.ValveWeight(), o.input.valveWeight));
  }

  // Each pass is what leaving a field does; the first passes of a new case fill what later
  // steps need, so by default they run until nothing changes.
  bool stopped = false;
  // An opened project gets the two passes Open gives it.
  int limit = o.passes > 0 ? o.passes : !o.project.empty() ? 2 : kMaxSettlingPasses;
  for (int pass = 0; pass < limit; ++pass) {
    std::vector<std::string> before = FieldTexts(form);
    form.SetRecalcPending(true);
    try {
      DenvDExit(env, nullptr);
    } catch (const EAbort&) {
      stopped = true;
      break;
    }
    if (o.passes == 0 && o.project.empty() && FieldTexts(form) == before) break;
  }
  if (!o.saveAs.empty()) WriteProjectFile(form, o.saveAs, true);
  for (const auto& [file, surface] :
       {std::pair{o.diagramFile, &painter.Diagram()}, std::pair{o.planFile, &painter.Plan()}}) {
    if (file.empty()) continue;
    if (!painter.Drawn()) throw std::runtime_error("the case is not complete: no picture to write");
    chart::SavePicture(surface->Image(), file);
  }
  if (!o.reportFile.empty()) {
    report::WriteRtf(report::BuildReport(form), o.reportFile);
    if (o.reportPictures) {
      if (!painter.Drawn())
        throw std::runtime_error("the case is not complete: no picture to write");
      SaveReportPictures(painter, report::PictureBase(o.reportFile));
    }
  }
  if (o.json) {
    nlohmann::json result = cli::CaseJson(form, host.Boxes());
    if (painter.Drawn()) {
      result["diagram"] = {{"values", painter.Data().values},
                           {"weepPointIndex", painter.Data().weepPointIndex}};
    }
    std::cout << result.dump(2) << '\n';
  } else {
    cli::PrintCase(form, host.Boxes(), std::cout);
  }
  return stopped ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"kolvane-cli: tray hydraulics of one column section, without a window"};
  app.require_subcommand(1);

  bool fieldsJson = false;
  auto* fields = app.add_subcommand(
      "fields", "List every numeric field with its label, units, start state and tab position");
  fields->add_flag("--json", fieldsJson, "Print JSON instead of a table");

  CalcOptions calc;
  auto* calcCmd = app.add_subcommand("calc", "Rate a case: set fields, run the passes, print");
  std::string caseFile;
  calcCmd->add_option("--case", caseFile,
                      "Case file of KEY = VALUE [UNIT] lines, applied before --unit and --set");
  calcCmd->add_option("project", calc.project, "Project file (.try) to open first")
      ->check(CLI::ExistingFile);
  calcCmd->add_option("--template", calc.templateFile, "Start from a template (.trt) as New does")
      ->check(CLI::ExistingFile);
  calcCmd->add_option("--save", calc.saveAs, "Write the project to this file after the run");
  calcCmd->add_option("--set", calc.input.sets, "FIELD=VALUE in the field's shown unit")
      ->allow_extra_args(false);
  calcCmd->add_option("--unit", calc.input.units, "FIELD=UNIT, the unit a field is shown in")
      ->allow_extra_args(false);
  calcCmd->add_option("--tray", calc.input.trayType, "Tray type: index 0-7 or its name (筛板...)");
  calcCmd->add_option("--arrangement", calc.input.arrangement,
                      "Hole arrangement: 0 正三角 or 1 正方形");
  calcCmd->add_option("--valve", calc.input.valveWeight, "Valve weight: 0 重阀 or 1 轻阀");
  calcCmd
      ->add_option("--passes", calc.passes, "Run exactly this many passes (default: until settled)")
      ->check(CLI::Range(1, 100));
  calcCmd->add_option("--params", calc.paramsFile, "Settings file (default: Params.ini)");
  calcCmd->add_option("--cfactor-url", calc.cfactorUrl,
                      "Capacity-factor service; empty for the built-in correlation");
  calcCmd->add_flag("--json", calc.json, "Print JSON instead of a table");
  calcCmd->add_option("--diagram", calc.diagramFile,
                      "Write the load performance diagram to this picture (.bmp or .png)");
  calcCmd->add_option("--plan", calc.planFile, "Write the tray plan to this picture");
  calcCmd->add_option("--report", calc.reportFile,
                      "Write the calculation report (RTF) to FILE.doc");
  calcCmd
      ->add_flag("--pictures", calc.reportPictures,
                 "With --report: also write <base>_L.bmp and <base>_S.bmp beside it")
      ->needs("--report");

  CLI11_PARSE(app, argc, argv);
  if (*fields) {
    KolvaneForm form;
    if (fieldsJson) {
      std::cout << cli::FieldListJson(form).dump(2) << '\n';
    } else {
      cli::PrintFieldTable(form, std::cout);
    }
    return 0;
  }
  // The pictures are drawn with fonts, which need a GUI application but no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication gui(argc, argv);
  chart::RegisterChartFonts();
  calc.cfactorUrlGiven = calcCmd->count("--cfactor-url") > 0;

  try {
    if (!caseFile.empty()) {
      cli::CaseInput fromFile;
      cli::ReadCaseFile(caseFile, fromFile);
      // The command line's own assignments come after the file's, so they win.
      fromFile.units.insert(fromFile.units.end(), calc.input.units.begin(), calc.input.units.end());
      fromFile.sets.insert(fromFile.sets.end(), calc.input.sets.begin(), calc.input.sets.end());
      for (auto [file, line] : {std::pair{&fromFile.trayType, &calc.input.trayType},
                                {&fromFile.arrangement, &calc.input.arrangement},
                                {&fromFile.valveWeight, &calc.input.valveWeight}}) {
        if (!line->empty()) *file = *line;
      }
      calc.input = std::move(fromFile);
    }
    return RunCalc(calc, ProgramDir(argv[0]));
  } catch (const std::exception& e) {
    std::cerr << "kolvane-cli: " << e.what() << '\n';
    return 1;
  }
}
