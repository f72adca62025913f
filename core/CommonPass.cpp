#include "core/CommonPass.h"

#include <cmath>

#include "core/CheckedMath.h"
#include "core/DowncomerGeometry.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "core/Relations.h"
#include "core/TrayTypePass.h"

namespace kolvane {

namespace {

// Row by pass group: 1 pass, 2 or 3 passes, 4 passes.
struct WeirClamp {
  double limit;
  double reset;
};
constexpr WeirClamp kWeirClampTable[] = {{100, 85}, {91, 71}, {77, 57}};

// Fields the completeness scan does not require.
constexpr Var kOptionalResults[] = {Var::OsU, Var::OsD, Var::D0, Var::Fall, Var::FaF};

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

[[noreturn]] void StopWithMessage(CalcEnv& env, const char* text) {
  env.host.ShowMessage(text);
  throw EAbort();
}

// Tray spacing from the diameter at 1.35 m/s, when the user gave none.
void GuessTraySpacing(CalcEnv& env) {
  if (!IsOpen(env.F(Var::HT)) || !AllFilled({&env.F(Var::Vs)})) return;
  double dest = Sqrt(4 * env.SI(Var::Vs) / (kPi * 1.35)) * 1000;
  env.F(Var::HT).SetValueSI(env.settings.LookupAtLeast("DefHT", dest) / 1000);
}

void ClampWeirRatio(CalcEnv& env, int n) {
  const WeirClamp& row = kWeirClampTable[(n <= 2 ? n : n / 2 + 1) - 1];
  TEditD& kwd = env.F(Var::kwd);
  if (AllFilled({&kwd}) && kwd.ValueSI() >= row.limit) kwd.SetValueSI(row.reset);
}

void WeirCrestAndLowerLimit(CalcEnv& env) {
  if (!AllFilled(
          {&env.F(Var::Hn), &env.F(Var::Ls), &env.F(Var::Lw), &env.F(Var::kwd), &env.F(Var::Hw)})) {
    return;
  }
  double Hn = env.SI(Var::Hn);
  double Ls = env.SI(Var::Ls);
  double Lw = env.SI(Var::Lw);
  double kwd = env.SI(Var::kwd);
  double Lh = 3600 * Ls;
  double E = 0.948157 * Pow(Lh / Pow(Lw, 2.5), 0.0229343) * Pow(kwd / 100, -0.123192);
  double How, LMin;
  if (Hn < 1e-5) {
    How = 0.6671 * E * Pow(Ls / Lw, 2.0 / 3.0);
    double hmin = env.settings.DefaultNumber("堰上液头最小");
    LMin = Lw * Pow(1000 * hmin / (2.84 * E), 1.5) / 3600;
  } else {
    How = 1.17 * Pow(Ls * Hn / Lw, 0.4);
    LMin = 1.883e-6 * Lw / Hn;
  }
  SetFormula(env.F(Var::How), How);
  SetFormula(env.F(Var::LMin), LMin);
}

// Clear liquid and liquid-layer head on the tray. True when the pass must start over.
bool LiquidOnTray(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::Hw), &env.F(Var::How), &env.F(Var::Vs), &env.F(Var::kfa),
                  &env.F(Var::Denv), &env.F(Var::Denl), &env.F(Var::D), &env.F(Var::Ls),
                  &env.F(Var::Lw), &env.F(Var::Aa)})) {
    return false;
  }
  double Vs = env.SI(Var::Vs);
  double D = env.SI(Var::D);
  double Denv = env.SI(Var::Denv);
  double Denl = env.SI(Var::Denl);
  double AT = kPi * D * D / 4;
  double Un = Vs / ((1 - 0.01 * env.SI(Var::kfa)) * AT);
  double Ua = Vs / env.SI(Var::Aa);
  double Fn = Un * Sqrt(Denv);
  double Hw = env.SI(Var::Hw);
  double How = env.SI(Var::How);
  double Ha = Hw + How;
  double Hl;
  if (env.TrayType() == kTrapezoidGuidedValve) {
    double LI5 = 7200 * env.SI(Var::Ls) / (env.SI(Var::Lw) + D) / env.SI(Var::DCN);
    double beta = std::exp(-1.959 * Pow(Ua * Sqrt(Denv / (Denl - Denv)), 1.668) * Pow(LI5, -0.52));
    Hl = beta * Hw + How;
  } else {
    double beta = -0.0377778 * Fn * Fn * Fn + 0.256667 * Fn * Fn - 0.574603 * Fn + 1.00095;
    Hl = beta * Ha;
  }
  if (SetFormula(env.F(Var::Ha), Ha)) return true;
  return SetFormula(env.F(Var::Hl), Hl) != nullptr;
}

void FloodingVelocity(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::Flv), &env.F(Var::HT), &env.F(Var::Hl), &env.F(Var::Sl),
                  &env.F(Var::Denv), &env.F(Var::Denl)})) {
    return;
  }
  double h = env.SI(Var::HT) - env.SI(Var::Hl);
  double Flv = env.SI(Var::Flv);
  // The request is the slow step: only a real move of its inputs sends it again.
  if (std::fabs(h - env.lastHTmHl) + std::fabs(Flv - env.lastFlv) <= 1e-5) return;
  double C20;
  std::string notice;
  try {
    C20 = env.cfactor.C20(h, Flv, notice);
  } catch (const ECapacityFactorError& e) {
    StopWithMessage(env, e.what());
  }
  if (!notice.empty()) env.Message(std::move(notice));
  double Denv = env.SI(Var::Denv);
  double C = C20 * Pow(env.SI(Var::Sl) / 0.02, 0.2);
  SetFormula(env.F(Var::Uf), C * Sqrt((env.SI(Var::Denl) - Denv) / Denv));
  env.lastHTmHl = h;
  env.lastFlv = Flv;
}

void DiameterToWholeMillimetres(CalcEnv& env) {
  TEditD& D = env.F(Var::D);
  if (D.Text().empty()) return;
  D.SetValueSI(RoundHalfEven(D.ValueSI() * 1000) / 1000);
}

// Raises the passes when the liquid load per metre of flow width is too high. True when the
// pass must start over.
bool PassesRule(CalcEnv& env, int& n) {
  if (!AllFilled({&env.F(Var::Ls), &env.F(Var::Lw), &env.F(Var::D)})) return false;
  double LI = 7200 * env.SI(Var::Ls) / (env.SI(Var::Lw) + env.SI(Var::D));
  if (!(LI > env.settings.DefaultNumber("最大液流强度"))) return false;
  int raised = n == 1 ? 2 : n + 2;
  // Writing a number the pass then refuses would leave the case stuck: it stays as it was.
  if (raised > 4) StopWithMessage(env, kTooManyPasses);
  n = raised;
  return SetComputed(env.F(Var::DCN), clWindow, 1e-4, n) != nullptr;
}

void ResidenceAndHeadLoss(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::Ls), &env.F(Var::kfa), &env.F(Var::D), &env.F(Var::Lw),
                  &env.F(Var::Ho), &env.F(Var::HT)})) {
    return;
  }
  double tauMin = env.settings.DefaultNumber("降液管停留时间");
  double D = env.SI(Var::D);
  double Ls = env.SI(Var::Ls);
  double HT = env.SI(Var::HT);
  double Af = 0.01 * env.SI(Var::kfa) * kPi * D * D / 4;
  SetFormula(env.F(Var::LMax), Af * HT / tauMin);
  double flowUnder = Ls / (env.SI(Var::Lw) * env.SI(Var::Ho));
  double flowDown = Ls / Af;
  double Hr = 0.153 * flowUnder * flowUnder + 0.1 * flowDown * flowDown;
  double tau = Af * HT / Ls;
  if (tau - tauMin < 1e-4) env.Message(kResidenceTooShort);
  SetFormula(env.F(Var::Tao), tau, 1e-4);
  SetFormula(env.F(Var::Hr), Hr, 1e-4);
}

// Downcomer backup. True when the pass must start over; false leaves the loop.
bool DowncomerBackup(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::Hw), &env.F(Var::How), &env.F(Var::Hr), &env.F(Var::hp)})) {
    return false;
  }
  double Hdf = env.SI(Var::Hw) + env.SI(Var::How) + env.SI(Var::Hr) + env.SI(Var::hp);
  return SetFormula(env.F(Var::Hdf), Hdf, 1e-4) != nullptr;
}

void RunLoop(CalcEnv& env, int& n) {
  KolvaneForm& f = env.form;
  Host& host = env.host;
  auto field = [&](Var v) { return &f.Field(v); };
  for (int restarts = 0;; ++restarts) {
    if (restarts > kPassMaxRestarts) {
      throw EMathError("计算不收敛: 计算步骤反复改变数据");
    }
    if (SolveRelation({field(Var::Vs), field(Var::Denv), field(Var::Wv)}, RelationColor(1),
                      ResidualProduct, host)) {
      continue;
    }
    if (SolveRelation({field(Var::Ls), field(Var::Denl), field(Var::Wl)}, RelationColor(2),
                      ResidualProduct, host)) {
      continue;
    }
    if (SolveRelation(
            {field(Var::Ls), field(Var::Vs), field(Var::Denl), field(Var::Denv), field(Var::Flv)},
            RelationColor(3), ResidualFlowParameter, host)) {
      continue;
    }
    if (AllFilled({field(Var::Vs)}) && f.Field(Var::Lw).Text().empty()) {
      SetFormula(f.Field(Var::Lw), 0.7 * Sqrt(4 * env.SI(Var::Vs) / (kPi * 1.2)));
    }
    WeirCrestAndLowerLimit(env);
    if (LiquidOnTray(env)) continue;
    if (f.Field(Var::Hl).Text().empty()) SetFormula(f.Field(Var::Hl), 0.036);
    FloodingVelocity(env);
    if (SolveRelation({field(Var::DCN), field(Var::kwd), field(Var::kfa)}, RelationColor(4),
                      ResidualDowncomerArea, host)) {
      continue;
    }
    if (SolveRelation({field(Var::kf), field(Var::Uf), field(Var::Ur)}, RelationColor(5),
                      ResidualPercentFlood, host)) {
      continue;
    }
    if (SolveRelation({field(Var::Vs), field(Var::Ur), field(Var::kfa), field(Var::D)},
                      RelationColor(6), ResidualDiameter, host)) {
      continue;
    }
    DiameterToWholeMillimetres(env);
    if (PassesRule(env, n)) continue;
    if (WeirAndSideDowncomer(env)) continue;
    ActiveAreaResult area = ActiveAreaAndDowncomers(env);
    if (area.passes != 0) n = area.passes;
    if (area.restart) continue;
    ResidenceAndHeadLoss(env);
    if (!DowncomerBackup(env)) return;
  }
}

// The first enabled required field that is still empty, in the window's creation order.
const TEditD* FirstMissingField(const KolvaneForm& form) {
  for (const TEditD* field : form.FieldsInCreationOrder()) {
    if (!field->Enabled() || !IsOpen(*field)) continue;
    bool optional = false;
    for (Var v : kOptionalResults)
      optional = optional || field == &form.Field(v);
    if (!optional) return field;
  }
  return nullptr;
}

// Downcomer flooding ends the pass; otherwise the pass is done unless a required field is empty.
void CheckAfterLoop(CalcEnv& env) {
  KolvaneForm& form = env.form;
  if (AllFilled({&env.F(Var::Hdf), &env.F(Var::HT), &env.F(Var::Hw), &env.F(Var::kb)}) &&
      (env.SI(Var::HT) + env.SI(Var::Hw)) - env.SI(Var::Hdf) / env.SI(Var::kb) < 1e-4) {
    env.Message(kDowncomerFlooding);
    throw EAbort();
  }
  if (form.MemoMessage().Lines().size() > 100) form.MemoMessage().Clear();
  bool complete = FirstMissingField(form) == nullptr;
  env.resultsValid = complete;
  form.SetRecalcPending(!complete);
}

// The tray-type pass at the end of the common pass; its errors end in "计算未完成!", not in
// the window's error report. Tells whether it ran and whether it changed hp. Only the first
// round of a pass points out a small pitch ratio: one exit of a field, one box.
bool TrayPassMovingHp(CalcEnv& env, bool& movedHp, bool firstRound) {
  std::string before = env.F(Var::hp).Text();
  try {
    doDExit(env, nullptr, firstRound);
  } catch (const std::exception&) {
    movedHp = false;
    return false;
  }
  movedHp = env.F(Var::hp).Text() != before;
  return true;
}

}  // namespace

void DenvDExit(CalcEnv& env, const TComponent* /*sender*/) {
  KolvaneForm& form = env.form;
  if (!form.RecalcPending() || !env.calcEnabled || env.passRunning) return;
  ScopedFlag running(env.passRunning);

  GuessTraySpacing(env);
  int n = RoundedPasses(env.SI(Var::DCN));
  if (n > 4) StopWithMessage(env, kTooManyPasses);
  // The weir table has no row below one pass.
  if (n < 1) StopWithMessage(env, kTooFewPasses);
  ClampWeirRatio(env, n);
  form.MemoMessage().Clear();
  env.Message(kCalcStarted);
  env.host.ProcessMessages();

  RunLoop(env, n);
  CheckAfterLoop(env);
  env.host.ProcessMessages();
  // The downcomer backup reads hp, which only the tray-type pass writes: while that pass moves
  // hp, the loop runs again, so that the pass ends with a backup of the present hp.
  bool movedHp = false;
  bool trayPassOk = TrayPassMovingHp(env, movedHp, true);
  for (int round = 0; trayPassOk && movedHp && round < kBackupRounds; ++round) {
    RunLoop(env, n);
    CheckAfterLoop(env);
    trayPassOk = TrayPassMovingHp(env, movedHp, false);
  }
  // The scan of the last round tells whether the case is complete.
  if (!env.resultsValid) env.Message(kCalcIncomplete);
  try {
    if (!trayPassOk) throw EAbort();
    if (env.loadDiagramPaint) env.loadDiagramPaint();
    env.Message(kCalcSucceeded);
  } catch (const std::exception&) {
    env.Message(kCalcIncomplete);
  }
}

}  // namespace kolvane
