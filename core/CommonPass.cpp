#include "core/CommonPass.h"

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/CalcErrors.h"
#include "core/CheckedMath.h"
#include "core/DesignChecks.h"
#include "core/DowncomerGeometry.h"
#include "core/Numbers.h"
#include "core/PassStops.h"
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

// Tray spacing from the diameter at 1.35 m/s, when the user gave none. It follows the vapour
// load until the user types a spacing.
void GuessTraySpacing(CalcEnv& env) {
  TEditD& HT = env.F(Var::HT);
  if (!(IsOpen(HT) || HT.ProgramValue()) || !AllFilled({&env.F(Var::Vs)})) return;
  // No spacing follows from a flow that is no flow. Stopping here, ahead of the relations, would
  // keep a flow a relation computed from a typo for good; the steps after name what is wrong.
  if (!(env.SI(Var::Vs) > 0)) return;
  GuardedStep(env, Var::HT, "板间距估算", {Var::Vs}, [&] {
    double dest = Sqrt(4 * env.SI(Var::Vs) / (kPi * 1.35)) * 1000;
    HT.SetProgramValueSI(env.settings.LookupAtLeast("DefHT", dest) / 1000);
  });
}

// A number of passes the passes rule raised goes back to the user's own before each pass, so
// that it follows the liquid load down as well as up. The user's own number takes typing again:
// the rule locks the field only while it holds a raised number.
void RestoreUsersPasses(CalcEnv& env) {
  TEditD& dcn = env.F(Var::DCN);
  if (dcn.ProgramValue() && !env.passesBase.empty()) dcn.SetText(env.passesBase);
  if (dcn.ReadOnly() && !dcn.ProgramValue() && dcn.Color() == clWindow) {
    dcn.SetReadOnly(false);
    dcn.SetCursor(CursorShape::Default);
  }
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

void RequestCapacityFactor(CalcEnv& env) {
  double h = env.SI(Var::HT) - env.SI(Var::Hl);
  double Flv = env.SI(Var::Flv);
  // The request is the slow step: only a real move of its inputs sends it again.
  if (std::fabs(h - env.lastHTmHl) + std::fabs(Flv - env.lastFlv) <= 1e-5) return;
  double C20;
  std::string notice;
  try {
    C20 = env.cfactor.C20(h, Flv, notice);
  } catch (const ECapacityFactorError& e) {
    StopWithBox(env, e.what());
  }
  if (!notice.empty()) env.Message(std::move(notice));
  env.lastHTmHl = h;
  env.lastFlv = Flv;
  env.lastC20 = C20;
}

// Flooding velocity from the capacity factor at the present surface tension and densities.
void FloodingVelocity(CalcEnv& env) {
  if (!AllFilled({&env.F(Var::Flv), &env.F(Var::HT), &env.F(Var::Hl), &env.F(Var::Sl),
                  &env.F(Var::Denv), &env.F(Var::Denl)})) {
    return;
  }
  GuardedStep(env, Var::Uf, "泛点气速", {Var::HT, Var::Hl, Var::Flv, Var::Sl, Var::Denv, Var::Denl},
              [&] { RequestCapacityFactor(env); });
  // The request is made only when its own inputs move; the rest of the formula always follows.
  if (std::isnan(env.lastC20)) return;
  GuardedStep(env, Var::Uf, "泛点气速", {Var::Sl, Var::Denv, Var::Denl}, [&] {
    double Denv = env.SI(Var::Denv);
    double C = env.lastC20 * Pow(env.SI(Var::Sl) / 0.02, 0.2);
    SetFormula(env.F(Var::Uf), C * Sqrt((env.SI(Var::Denl) - Denv) / Denv));
  });
}

// A column of no diameter has no weir, downcomer or tray: every step that divides by it would
// stop the passes, and one computed so would keep the case from being corrected.
void RefuseNoDiameter(CalcEnv& env, double rounded) {
  TEditD& D = env.F(Var::D);
  if (rounded > 0) return;
  std::string why =
      "塔径 " + FormatShown(D.ValueSI()) +
      " m 不足 1 mm: 请检查气相负荷 VsD、气相密度 DenvD、液相密度 DenlD 和泛点率 kfD。";
  if (D.Color() == RelationColor(6)) ClearComputed(D);
  StopWithLine(env, why);
}

double WholeMillimetres(double metres) {
  return RoundHalfEven(metres * 1000) / 1000;
}

void DiameterToWholeMillimetres(CalcEnv& env) {
  TEditD& D = env.F(Var::D);
  if (D.Text().empty()) return;
  double rounded = WholeMillimetres(D.ValueSI());
  RefuseNoDiameter(env, rounded);
  D.SetValueSI(rounded);
}

// Raises the passes when the liquid load per metre of flow width is too high. True when the
// pass must start over.
bool PassesRule(CalcEnv& env, int& n) {
  if (!AllFilled({&env.F(Var::Ls), &env.F(Var::Lw), &env.F(Var::D)})) return false;
  double LI = 7200 * env.SI(Var::Ls) / (env.SI(Var::Lw) + env.SI(Var::D));
  if (!(LI > env.settings.DefaultNumber("最大液流强度"))) return false;
  int raised = n == 1 ? 2 : n + 2;
  // Writing a number the pass then refuses would leave the case stuck: it stays as it was.
  if (raised > 4) StopWithBox(env, kTooManyPasses);
  n = raised;
  TEditD& dcn = env.F(Var::DCN);
  if (!dcn.ProgramValue()) env.passesBase = dcn.Text();
  if (!SetComputed(dcn, clWindow, 1e-4, n)) return false;
  dcn.SetProgramValueSI(n);
  return true;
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
  auto field = [&](Var v) { return &f.Field(v); };
  // The field the last start over came from: after so many, one of those that do not settle,
  // and what the message must name.
  const TEditD* changed = nullptr;
  for (int restarts = 0;; ++restarts) {
    if (restarts > kPassMaxRestarts) {
      std::string name = changed ? FieldName(*changed) : "计算步骤";
      throw EMathError("计算不收敛: " + name + " 反复改变，请检查输入数据");
    }
    if (TEditD* written =
            SolveRelation({field(Var::Vs), field(Var::Denv), field(Var::Wv)}, RelationColor(1),
                          ResidualProduct, "关系1: Wv = Vs × Denv")) {
      changed = written;
      continue;
    }
    if (TEditD* written =
            SolveRelation({field(Var::Ls), field(Var::Denl), field(Var::Wl)}, RelationColor(2),
                          ResidualProduct, "关系2: Wl = Ls × Denl")) {
      changed = written;
      continue;
    }
    if (TEditD* written = SolveRelation(
            {field(Var::Ls), field(Var::Vs), field(Var::Denl), field(Var::Denv), field(Var::Flv)},
            RelationColor(3), ResidualFlowParameter, "关系3: Flv = (Ls / Vs) × √(Denl / Denv)")) {
      changed = written;
      continue;
    }
    // Until the diameter is known the weir length is this estimate, and it follows the vapour
    // flow. One left from a typo (a flow of 0, a negative weir ratio) would stop every pass
    // ahead of the steps that compute it anew: no length is estimated again too. A flow that is
    // no flow, as a relation computes from a typo, gives none: the relations put it right.
    const TEditD& Lw = f.Field(Var::Lw);
    if (AllFilled({field(Var::Vs)}) && env.SI(Var::Vs) > 0 &&
        (Lw.Text().empty() || !AllFilled({field(Var::D)}) || !(Lw.ValueSI() > 0))) {
      GuardedStep(env, Var::Lw, "堰长估算", {Var::Vs}, [&] {
        SetFormula(f.Field(Var::Lw), 0.7 * Sqrt(4 * env.SI(Var::Vs) / (kPi * 1.2)));
      });
    }
    GuardedStep(env, Var::How, "堰上液头", {Var::Ls, Var::Lw, Var::kwd},
                [&] { WeirCrestAndLowerLimit(env); });
    if (GuardedStep(env, Var::Hl, "板上液层",
                    {Var::Vs, Var::Ls, Var::Lw, Var::D, Var::Aa, Var::Denv, Var::Denl, Var::DCN},
                    [&] { return LiquidOnTray(env); })) {
      changed = field(Var::Hl);
      continue;
    }
    if (f.Field(Var::Hl).Text().empty()) SetFormula(f.Field(Var::Hl), 0.036);
    FloodingVelocity(env);
    if (TEditD* written =
            SolveRelation({field(Var::DCN), field(Var::kwd), field(Var::kfa)}, RelationColor(4),
                          ResidualDowncomerArea, "关系4: 降液管面积与堰径比")) {
      changed = written;
      continue;
    }
    if (TEditD* written =
            SolveRelation({field(Var::kf), field(Var::Uf), field(Var::Ur)}, RelationColor(5),
                          ResidualPercentFlood, "关系5: Ur = kf / 100 × Uf")) {
      changed = written;
      continue;
    }
    if (TEditD* written = SolveRelation(
            {field(Var::Vs), field(Var::Ur), field(Var::kfa), field(Var::D)}, RelationColor(6),
            ResidualDiameter, "关系6: D = √(4 Vs / (π Ur (1 − kfa / 100)))")) {
      changed = written;
      // Refused at once: the steps ahead of this relation, where the loop starts over, would
      // stop on it, pass after pass, even once what gave it is put right.
      if (written == field(Var::D) && AllFilled({written})) {
        RefuseNoDiameter(env, WholeMillimetres(written->ValueSI()));
      }
      continue;
    }
    DiameterToWholeMillimetres(env);
    if (GuardedStep(env, Var::DCN, "液流强度与流型数", {Var::Ls, Var::Lw, Var::D},
                    [&] { return PassesRule(env, n); })) {
      changed = field(Var::DCN);
      continue;
    }
    if (GuardedStep(env, Var::Lw, "堰长与降液管宽度", {Var::kwd, Var::D},
                    [&] { return WeirAndSideDowncomer(env); })) {
      changed = field(Var::Lw);
      continue;
    }
    ActiveAreaResult area = GuardedStep(env, Var::Aa, "开孔区面积",
                                        {Var::D, Var::Wd, Var::Ws, Var::Wc, Var::DCN, Var::kwd},
                                        [&] { return ActiveAreaAndDowncomers(env); });
    if (area.passes != 0) n = area.passes;
    if (area.restart) {
      changed = field(Var::Wdc);
      continue;
    }
    if (AllFilled({field(Var::Aa)}) && !(env.SI(Var::Aa) > 0)) {
      std::string why = "开孔区面积 " + FormatShown(env.SI(Var::Aa)) +
                        " m2 不大于零: 安定区、边缘区和降液管占满了塔板。请减小安定区 WsD、"
                        "边缘区 WcD、堰径比 kwdD 或流型数 DCND，或增大塔径。";
      f.Field(Var::Aa).SetText("");
      StopImpossibleTray(env, why);
    }
    GuardedStep(env, Var::Hr, "降液管停留时间与压降",
                {Var::Ls, Var::kfa, Var::D, Var::Lw, Var::Ho, Var::HT},
                [&] { ResidenceAndHeadLoss(env); });
    if (!GuardedStep(env, Var::Hdf, "降液管液层高度", {Var::Hw, Var::How, Var::Hr, Var::hp},
                     [&] { return DowncomerBackup(env); })) {
      return;
    }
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

// The first empty field only the user can fill: what to give for an incomplete case.
const TEditD* FirstMissingInput(const KolvaneForm& form) {
  for (const TEditD* field : form.FieldsInCreationOrder()) {
    if (field->Enabled() && !field->MyResolved() && IsOpen(*field)) return field;
  }
  return nullptr;
}

bool Flooding(CalcEnv& env) {
  return AllFilled({&env.F(Var::Hdf), &env.F(Var::HT), &env.F(Var::Hw), &env.F(Var::kb)}) &&
         (env.SI(Var::HT) + env.SI(Var::Hw)) - env.SI(Var::Hdf) / env.SI(Var::kb) < 1e-4;
}

// The tray-type pass at the end of the common pass. Its errors end in "计算未完成!" with their
// text on the line before, not in the window's error report; its stops (an impossible tray) stop
// the pass. Tells whether it ran and whether it changed hp. Only the first round of a pass points
// out a small pitch ratio: one exit of a field, one box.
bool TrayPassMovingHp(CalcEnv& env, bool& movedHp, bool firstRound) {
  std::string before = env.F(Var::hp).Text();
  movedHp = false;
  try {
    doDExit(env, nullptr, firstRound);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    env.Message(e.what());
    env.status.reason = e.what();
    return false;
  }
  movedHp = env.F(Var::hp).Text() != before;
  return true;
}

// Downcomer flooding ends the pass, but only when the backup is that of the present tray: a
// pressure drop left from other inputs (a hole size since typed) is brought up to date first,
// so that a case can always be corrected. Otherwise the pass is done unless a required field
// is empty.
void CheckAfterLoop(CalcEnv& env, int& n) {
  KolvaneForm& form = env.form;
  for (int round = 0; Flooding(env); ++round) {
    bool movedHp = false;
    if (round > kBackupRounds || !TrayPassMovingHp(env, movedHp, false) || !movedHp) {
      StopWithLine(env, kDowncomerFlooding);
    }
    RunLoop(env, n);
  }
  if (form.MemoMessage().Lines().size() > 100) form.MemoMessage().Clear();
  env.resultsValid = FirstMissingField(form) == nullptr;
}

void RunPass(CalcEnv& env) {
  KolvaneForm& form = env.form;
  RequireNumbers(form.FieldsInCreationOrder());
  RestoreUsersPasses(env);
  GuessTraySpacing(env);
  int n = RoundedPasses(env.SI(Var::DCN));
  if (n > 4) StopWithBox(env, kTooManyPasses);
  // The weir table has no row below one pass.
  if (n < 1) StopWithBox(env, kTooFewPasses);
  ClampWeirRatio(env, n);
  form.MemoMessage().Clear();
  env.Message(kCalcStarted);
  env.host.ProcessMessages();

  RunLoop(env, n);
  CheckAfterLoop(env, n);
  env.host.ProcessMessages();
  // The downcomer backup reads hp, which only the tray-type pass writes: while that pass moves
  // hp, the loop runs again, so that the pass ends with a backup of the present hp.
  bool movedHp = false;
  bool trayPassOk = TrayPassMovingHp(env, movedHp, true);
  for (int round = 0; trayPassOk && movedHp && round < kBackupRounds; ++round) {
    RunLoop(env, n);
    CheckAfterLoop(env, n);
    trayPassOk = TrayPassMovingHp(env, movedHp, false);
  }
  // An incomplete case or a tray-type pass that could not run is no success.
  // The scan of the last round tells whether the case is complete, and so due again.
  if (!env.resultsValid) form.SetRecalcPending(true);
  if (!env.resultsValid || !trayPassOk) {
    if (!env.resultsValid && env.status.reason.empty()) {
      const TEditD* missing = FirstMissingInput(form);
      if (!missing) missing = FirstMissingField(form);
      if (missing) env.status.reason = "缺少 " + FieldName(*missing);
    }
    env.Message(kCalcIncomplete);
    env.status.outcome = PassOutcome::Incomplete;
    return;
  }
  try {
    if (env.loadDiagramPaint) env.loadDiagramPaint();
  } catch (const std::exception& e) {
    env.Message(e.what());
    env.Message(kCalcIncomplete);
    env.status.reason = e.what();
    env.status.outcome = PassOutcome::Incomplete;
    return;
  }
  env.Message(kCalcSucceeded);
  env.status.outcome = PassOutcome::Succeeded;
  env.status.designChecks = DesignChecks(env);
  for (const std::string& line : env.status.designChecks)
    env.Message(line);
}

void StatusChanged(CalcEnv& env) {
  if (env.onStatusChanged) env.onStatusChanged();
}

}  // namespace

void ForgetLastPass(CalcEnv& env) {
  env.status = PassStatus{};
  env.failedState.clear();
  env.passesBase.clear();
  // The capacity factor of the case before is asked again, as in a new window: otherwise the
  // request's tolerance would leave the last digits of a case just read to what was open before.
  env.ForgetCapacityFactor();
  StatusChanged(env);
}

void DenvDExit(CalcEnv& env, const TComponent* /*sender*/) {
  KolvaneForm& form = env.form;
  if (!form.RecalcPending() || !env.calcEnabled || env.passRunning) return;
  // Nothing changed since a pass that did not complete: it would only say the same again.
  if (!env.failedState.empty() && env.failedState == FormTexts(form)) return;
  ScopedFlag running(env.passRunning);
  // The last outcome stands until this pass ends, so that fields redrawn while it lets window
  // messages through keep their marks; only what this pass has to say is gathered anew.
  env.status.reason.clear();
  env.status.designChecks.clear();
  // A key typed while the pass lets window messages through makes the next pass due; this pass
  // may only say that it is due again, never that it is not.
  form.SetRecalcPending(false);
  auto endedEarly = [&](PassOutcome outcome) {
    env.status.outcome = outcome;
    env.failedState = FormTexts(form);
    form.SetRecalcPending(true);
    StatusChanged(env);
  };
  try {
    RunPass(env);
  } catch (const EAbort&) {
    endedEarly(PassOutcome::Stopped);
    throw;
  } catch (const std::exception& e) {
    env.status.reason = e.what();
    endedEarly(PassOutcome::Failed);
    throw;
  }
  // An incomplete case may complete at the next pass (the tray-type pass fills defaults after
  // the scan), so only errors and stops are remembered.
  env.failedState.clear();
  StatusChanged(env);
}

}  // namespace kolvane
