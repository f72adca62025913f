#pragma once
// What the calculation passes share: the form they read and write, the settings, the host that
// shows their messages, the capacity-factor source, and the few program-wide flags.
#include <functional>
#include <string>
#include <vector>

#include "core/CapacityFactor.h"
#include "core/Host.h"
#include "core/KolvaneForm.h"
#include "core/Numbers.h"
#include "core/SettingsSource.h"

namespace kolvane {

// The tray's layout in millimetres, written by the downcomer geometry and drawn by the tray
// plan. Entries the current case does not compute keep their last values.
struct TrayLayoutMM {
  double R = 0;    // column radius
  double r = 0;    // radius of the perforated region
  double x = 0;    // column centre to the edge of the side calming zone
  double Wc = 0;   // edge zone
  double Ws = 0;   // calming zone
  double Wd = 0;   // side downcomer
  double Wd1 = 0;  // off-centre downcomer, whole millimetres
  double Wdc = 0;  // central downcomer
  double o = 0;    // centre line of the off-centre downcomer from the wall
  double l1 = 0;   // off-centre downcomer from the column centre, whole millimetres
};

// The number of passes as the calculation uses it: the nearest whole number, ties to even. Far
// out-of-range values stay out of range without overflowing the integer.
inline int RoundedPasses(double dcn) {
  double n = RoundHalfEven(dcn);
  return !(n <= 99) ? 99 : n < -1 ? -1 : static_cast<int>(n);
}

// A reply of the capacity-factor source and the arguments it was for.
struct CapacityFactorReply {
  bool valid = false;
  double htMinusHl = 0;
  double flv = 0;
  double c20 = 0;
  std::string notice;  // the source's line for the message area, or empty
};

// Where the common pass's loop settled a diameter that relation 6 computes: `taken` in metres,
// whole millimetres; the unrounded diameter the liquid on the tray was computed for, and what
// relation 6 gave from there. `notice` says so where the diameter sat on a rounding step.
struct DiameterSettling {
  bool valid = false;
  double taken = 0;
  double unrounded = 0;
  double next = 0;
  std::string notice;
};

// How the last common pass ended. Only a pass that succeeded leaves results that follow from the
// inputs on the form; after any other end the results are out of date until a pass succeeds.
enum class PassOutcome {
  NotRun,      // no pass since the case was started or opened
  Succeeded,   // "计算成功!": every result follows from the inputs
  Incomplete,  // "计算未完成!": a required field is empty or the tray-type pass could not run
  Stopped,     // an expected stop (flooding, too many passes, an impossible tray ...)
  Failed,      // an error (a number that is none, an arithmetic fault)
};

struct PassStatus {
  PassOutcome outcome = PassOutcome::NotRun;
  // Why the pass did not succeed: the stop's message or the error's text; empty otherwise.
  std::string reason;
  // After a pass that succeeded: one line for each design check that failed, or a single line
  // saying that every check passed. Empty after any other end.
  std::vector<std::string> designChecks;
  bool OutOfDate() const {
    return outcome == PassOutcome::Incomplete || outcome == PassOutcome::Stopped ||
           outcome == PassOutcome::Failed;
  }
  // Why the results are out of date, in the user's words: the reason, or what the outcome says.
  std::string Why() const {
    if (!reason.empty()) return reason;
    switch (outcome) {
      case PassOutcome::Incomplete:
        return "计算未完成!";
      case PassOutcome::Stopped:
        return "计算中止";
      case PassOutcome::Failed:
        return "计算出错";
      case PassOutcome::NotRun:
      case PassOutcome::Succeeded:
        break;
    }
    return {};
  }
};

// What the window, the report and kolvane-cli say of results a pass did not bring up to date.
inline constexpr const char* kResultsOutOfDate = "结果已过期";

struct CalcEnv {
  CalcEnv(KolvaneForm& f, const SettingsSource& s, Host& h, CapacityFactorSource& c)
      : form(f), settings(s), host(h), cfactor(c) {}

  KolvaneForm& form;
  const SettingsSource& settings;
  Host& host;
  CapacityFactorSource& cfactor;

  bool calcEnabled = true;         // off while a project file is being read
  bool resultsValid = false;       // the last pass found every required field filled
  bool diameterIterating = false;  // the diagrams wait while the diameter is being specified
  bool passRunning = false;        // a pass is letting window messages through
  // The last capacity factor the source gave, with its notice.
  CapacityFactorReply lastCapacityFactor;
  // As before the first request.
  void ForgetCapacityFactor() { lastCapacityFactor = CapacityFactorReply{}; }
  // Where the loop last settled the diameter relation 6 computes; the loop's later rounds in the
  // pass start from it, and the next pass while nothing has changed since this one ended.
  DiameterSettling diameterSettled;
  // The form's texts and choices when the last pass ended normally; empty after any other end.
  std::vector<std::string> passEndTexts;
  // The number of passes the user gave, while DCND holds one the passes rule raised from it.
  std::string passesBase;
  // The form's texts and choices after the last pass that did not complete; a pass on the same
  // form would only say the same again. Empty after a pass that completed.
  std::vector<std::string> failedState;
  TrayLayoutMM layout;
  // How the last pass ended; the window marks the results out of date from it.
  PassStatus status;
  std::function<void()> onStatusChanged;
  // Redraws the load performance diagram and the tray plan after a pass.
  std::function<void()> loadDiagramPaint;

  TEditD& F(Var v) const { return form.Field(v); }
  double SI(Var v) const { return form.Field(v).ValueSI(); }
  int TrayType() const { return form.TrayType().ItemIndex(); }
  void Message(std::string line) const { form.MemoMessage().Add(std::move(line)); }
};

// Every member of the calculation's state (not the links, not the hooks) as `from` holds it: a
// study puts each case back to its base. A member added to CalcEnv belongs here.
inline void CopyCalcState(CalcEnv& to, const CalcEnv& from) {
  to.calcEnabled = from.calcEnabled;
  to.resultsValid = from.resultsValid;
  to.diameterIterating = from.diameterIterating;
  to.passRunning = from.passRunning;
  to.lastCapacityFactor = from.lastCapacityFactor;
  to.diameterSettled = from.diameterSettled;
  to.passEndTexts = from.passEndTexts;
  to.passesBase = from.passesBase;
  to.failedState = from.failedState;
  to.layout = from.layout;
  to.status = from.status;
}

}  // namespace kolvane
