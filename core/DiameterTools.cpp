#include "core/DiameterTools.h"

#include <string>
#include <vector>

#include "core/CheckedMath.h"
#include "core/CommonPass.h"
#include "core/PassStops.h"
#include "core/RelationSolver.h"
#include "core/TrayTypePass.h"

namespace kolvane {

namespace {

std::string Pick(CalcEnv& env, const char* prompt, const std::vector<std::string>& items,
                 const std::string& current) {
  return env.host.PickFromList(kPickTitle, prompt, items, current).value_or(current);
}

double PickedNumber(const std::string& text) {
  return ParseNumber(Trim(text));
}

struct HoleSizes {
  int type;
  const char* prompt;
  std::vector<std::string> items;
  const char* start;
};

const HoleSizes* HoleSizesOf(int type) {
  static const HoleSizes kTable[] = {
      {kSieve, "选择筛孔尺寸(mm)：", {"3", "4", "5", "6", "7", "8", "10", "12", "14", "16"}, "3"},
      {kFloatValve, "选择F1浮阀孔尺寸(mm)：", {"39"}, "39"},
      {kFixedValve, "选择固阀孔尺寸(mm)：", {"20", "30", "50"}, "20"},
      {kTrapezoidGuidedValve, "选择梯形导向浮阀孔尺寸(mm)：", {"39"}, "39"},
      {kSlantHoleTrapezoidValve, "选择斜孔梯形浮阀孔尺寸(mm)：", {"39"}, "39"},
      {kAdv, "选择ADV浮阀孔尺寸(mm)：", {"39"}, "39"},
  };
  for (const HoleSizes& h : kTable) {
    if (h.type == type) return &h;
  }
  return nullptr;
}

}  // namespace

void MUD0Click(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  if (IsOpen(env.F(Var::D0))) {
    env.host.ShowMessage(kNoDiameterSpecified);
    return;
  }
  // The pass rates the column at the diameter given: no iteration, and the diameter exactly.
  DenvDExit(env, nullptr);
}

void MURD0Click(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  double D = env.SI(Var::D);
  double step = env.settings.LookupAtLeast("DSVL", 1000 * D);
  env.F(Var::D0).SetValueSI(step * RoundHalfEven(1000 * D / step) / 1000);
  MUD0Click(env);
}

void SBPtClick(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  TEditD& dcn = env.F(Var::DCN);
  dcn.SetText(Pick(env, "选择流型：", {"1", "2", "4"}, dcn.Text()));
  DenvDExit(env, env.form.FindComponent("SBPt"));
}

void SBtClick(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  if (!HasPitchPicker(env.TrayType())) return;
  std::string current = FormatStored(1000 * env.SI(Var::t));
  double mm =
      PickedNumber(Pick(env, "选择孔（浮阀）间距(mm)：", {"75", "100", "125", "150"}, current));
  env.F(Var::t).SetValueSI(mm / 1000);
  doDExit(env, env.form.FindComponent("SBt"));
}

void SBF1Click(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  if (env.TrayType() != kGuidedSieve) return;
  std::vector<std::string> items;
  for (int percent = 5; percent <= 20; ++percent)
    items.push_back(std::to_string(percent));
  std::string current = FormatStored(env.SI(Var::F1));
  env.F(Var::F1).SetValueSI(PickedNumber(Pick(env, "选择导向孔开孔率(%)：", items, current)));
  doDExit(env, env.form.FindComponent("SBF1"));
}

void SBDClick(CalcEnv& env) {
  env.form.SetRecalcPending(true);
  const HoleSizes* sizes = HoleSizesOf(env.TrayType());
  if (!sizes) return;
  TEditD& doField = env.F(Var::Do);
  std::string current =
      doField.Text().empty() ? sizes->start : FormatStored(1000 * env.SI(Var::Do));
  doField.SetValueSI(PickedNumber(Pick(env, sizes->prompt, sizes->items, current)) / 1000);
  doDExit(env, env.form.FindComponent("SBD"));
}

}  // namespace kolvane
