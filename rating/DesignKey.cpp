#include "rating/DesignKey.h"

#include <algorithm>
#include <cmath>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "core/RelationSolver.h"
#include "settings/ReportSettings.h"
#include "settings/UnitParams.h"

namespace kolvane::rating {

namespace {

// Each stage writes its own loads; a specified diameter reaches the stages as the diameter.
constexpr Var kNotDesign[] = {Var::Wv, Var::Denv, Var::Wl, Var::Denl, Var::Sl, Var::D0};

bool Excluded(Var v, bool hasDiameter) {
  if (std::find(std::begin(kNotDesign), std::end(kNotDesign), v) != std::end(kNotDesign))
    return true;
  return hasDiameter && (v == Var::kf || v == Var::Ur);
}

std::string FieldCaption(Var v) {
  const VariableDef& def = Variable(v);
  return std::string(def.caption) + " " + std::string(def.stem);
}

bool SameNumber(double a, double b, double tolerance) {
  return a == b ||
         std::fabs(a - b) <= std::max(tolerance, 1e-12 * std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

DesignKey KeyOfDesign(const KolvaneForm& form, const TFormParams& settings) {
  DesignKey key;
  // The choices first: another tray type enables other fields, and it is the tray type that
  // changed.
  for (const ChoiceListDef& def : ChoiceLists()) {
    const auto* box = form.Find<TComboBox>(def.name);
    if (!box || !box->Enabled()) continue;
    key.items.push_back(
        {box->Name(), std::string(def.caption), true, static_cast<double>(box->ItemIndex()), ""});
  }
  const TEditD& D = form.Field(Var::D);
  const bool hasDiameter = D.Enabled() && D.HoldsNumber();
  for (int i = 0; i < kVarCount; ++i) {
    const Var v = static_cast<Var>(i);
    const TEditD& f = form.Field(v);
    if (!f.Enabled() || Excluded(v, hasDiameter)) continue;
    // A relation's or formula's result follows from the rest; the diameter is rated as it
    // stands, computed or not. A value the program filled in as an input (an estimate, a raised
    // number of passes) is an input of every stage.
    if (v != Var::D && f.ReadOnly() && f.Color() != clWindow) continue;
    const bool number = f.HoldsNumber();
    key.items.push_back({f.Name(), FieldCaption(v), number, number ? f.ValueSI() : 0,
                         number ? std::string() : f.Text()});
  }
  for (const TValueList* list : {&settings.DSVL(), &settings.DefHT(), &settings.BlockVL(),
                                 &settings.VTVL(), &settings.DefaultVL()}) {
    for (const TValueRow& row : list->Rows()) {
      // How the report reads changes no result.
      if (IsReportRow(list->Name(), row.key)) continue;
      key.items.push_back({list->Name() + "." + row.key, "设置 " + list->Caption() + " " + row.key,
                           false, 0, row.value});
    }
  }
  key.items.push_back(
      {"CapacityFactorURL", "设置 泛点负荷系数服务", false, 0, settings.CapacityFactorURL()});
  return key;
}

std::string DesignChange(const DesignKey& rated, const DesignKey& now, double diameterTolerance) {
  const std::string diameter = std::string(Variable(Var::D).stem) + "D";
  size_t i = 0;
  for (; i < rated.items.size() && i < now.items.size(); ++i) {
    const DesignKeyItem& a = rated.items[i];
    const DesignKeyItem& b = now.items[i];
    // A field filled or emptied, enabled or disabled, or another tray type.
    if (a.name != b.name) return a.caption;
    const double tolerance = a.name == diameter ? diameterTolerance : 0;
    if (a.number != b.number ||
        (a.number ? !SameNumber(a.value, b.value, tolerance) : a.text != b.text))
      return a.caption;
  }
  if (i < rated.items.size()) return rated.items[i].caption;
  if (i < now.items.size()) return now.items[i].caption;
  return {};
}

std::string RatingOutOfDate(const std::string& change) {
  return std::string(kResultsOutOfDate) + ": 全塔校核之后设计已改变 (" + change + "); 请重新校核";
}

}  // namespace kolvane::rating
