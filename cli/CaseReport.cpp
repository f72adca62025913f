#include "cli/CaseReport.h"

#include <iomanip>

#include "cli/CaseRun.h"
#include "core/RelationSolver.h"

namespace kolvane::cli {

namespace {

// Relations 6 and 7 share their colour; 7 is the one of the hole pitch.
bool InRelation7(const KolvaneForm& form, const TEditD& f) {
  return &f == &form.Field(Var::ktd) || &f == &form.Field(Var::Do) || &f == &form.Field(Var::t);
}

// Pads to a column width counted in characters, not UTF-8 bytes.
std::string Pad(const std::string& s, size_t width) {
  size_t chars = 0;
  for (unsigned char c : s)
    chars += (c & 0xC0) != 0x80;
  return chars >= width ? s + " " : s + std::string(width - chars, ' ');
}

// A value a pass wrote, while the last pass did not bring it up to date.
std::string RowState(const KolvaneForm& form, const TEditD& f, const PassStatus& status) {
  std::string state = FieldState(form, f);
  if (status.OutOfDate() && f.Enabled() && IsCalculated(f)) state += ", out of date";
  return state;
}

}  // namespace

std::string FieldState(const KolvaneForm& form, const TEditD& f) {
  if (!f.Enabled()) return "disabled";
  if (f.Color() == clWindow) {
    if (f.ReadOnly() && &f == &form.Field(Var::DCN)) return "raised";
    return f.Text().empty() ? "empty" : "input";
  }
  if (f.Color() == clFormula) return "computed";
  for (int r = 1; r <= 6; ++r) {
    if (f.Color() == RelationColor(r)) {
      return "relation " + std::to_string(r == 6 && InRelation7(form, f) ? 7 : r);
    }
  }
  return "input";
}

nlohmann::json CaseJson(const KolvaneForm& form, const std::vector<std::string>& boxes,
                        const PassStatus& status) {
  nlohmann::json fields = nlohmann::json::array();
  for (const VariableDef& def : Variables()) {
    const TEditD& f = form.Field(def.var);
    fields.push_back({{"name", f.Name()},
                      {"label", form.Label(def.var).Caption()},
                      {"value", f.DrawShownText()},
                      {"text", f.Text()},
                      {"unit", form.Unit(def.var).GetUnit()},
                      {"state", RowState(form, f, status)}});
  }
  return {{"trayType", form.TrayType().Text()},     {"fields", fields},
          {"messages", form.MemoMessage().Lines()}, {"notices", boxes},
          {"status", OutcomeName(status.outcome)},  {"reason", status.reason},
          {"checks", status.designChecks},          {"outOfDate", status.OutOfDate()}};
}

void PrintCase(const KolvaneForm& form, const std::vector<std::string>& boxes,
               const PassStatus& status, std::ostream& out) {
  // Read first, so nobody takes the numbers below for those of the inputs.
  if (status.OutOfDate()) out << kResultsOutOfDate << ": " << status.Why() << "\n\n";
  out << Pad("field", 8) << Pad("label", 16) << Pad("value", 16) << Pad("unit", 14) << "state\n";
  for (const VariableDef& def : Variables()) {
    const TEditD& f = form.Field(def.var);
    out << Pad(f.Name(), 8) << Pad(form.Label(def.var).Caption(), 16) << Pad(f.DrawShownText(), 16)
        << Pad(form.Unit(def.var).GetUnit(), 14) << RowState(form, f, status) << '\n';
  }
  out << "\nmessages:\n";
  for (const std::string& line : form.MemoMessage().Lines())
    out << "  " << line << '\n';
  for (const std::string& box : boxes)
    out << "  [notice] " << box << '\n';
  out << "\nstatus: " << OutcomeName(status.outcome);
  if (!status.reason.empty()) out << " (" << status.reason << ")";
  out << '\n';
  for (const std::string& check : status.designChecks)
    out << "  " << check << '\n';
}

}  // namespace kolvane::cli
