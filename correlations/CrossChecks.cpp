#include "correlations/CrossChecks.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/CalcErrors.h"
#include "core/Calculation.h"
#include "core/CheckedMath.h"
#include "core/DesignChecks.h"
#include "core/Numbers.h"
#include "core/TrayTypePass.h"
#include "correlations/DowncomerCapacity.h"
#include "correlations/FairFlooding.h"
#include "correlations/KisterHaasFlooding.h"
#include "correlations/TrayCoverage.h"

namespace kolvane::correlations {

namespace {

// As the design checks print their numbers.
std::string Num(double v) {
  return FormatGeneral(v, 4, 0);
}

// The inputs of one correlation, read from the form; the first reason it cannot run is kept.
class Inputs {
 public:
  // Every field must hold a number greater than zero; the weir height may be zero (no weir).
  Inputs(const KolvaneForm& form, std::initializer_list<Var> vars) : form_(form) {
    std::vector<const TEditD*> positive;
    for (Var v : vars) {
      const TEditD& f = form.Field(v);
      if (!f.HoldsNumber()) {
        if (why_.empty()) why_ = "缺少 " + FieldName(f);
      } else if (v != Var::Hw) {
        positive.push_back(&f);
      } else if (f.ValueSI() < 0) {
        Refuse("无法计算: " + DescribeField(f) + "，不能小于零");
      }
    }
    if (why_.empty()) {
      const std::string impossible = ImpossibleInput(positive);
      if (!impossible.empty()) why_ = "无法计算: " + impossible;
    }
  }
  bool Ok() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  double SI(Var v) const { return form_.Field(v).ValueSI(); }
  void Refuse(std::string why) {
    if (why_.empty()) why_ = std::move(why);
  }

 private:
  const KolvaneForm& form_;
  std::string why_;
};

double ColumnArea(const Inputs& in) {
  const double D = in.SI(Var::D);
  return kPi * D * D / 4;
}

// The downcomer share must leave a net area, and the holes must fit the active area.
void RefuseImpossibleShares(Inputs& in, bool holes) {
  if (!in.Ok()) return;
  if (!(in.SI(Var::kfa) < 100)) in.Refuse("无法计算: 降液管面积占满了塔截面");
  if (holes && !(in.SI(Var::koa) <= 100)) in.Refuse("无法计算: 开孔率超过 100%");
}

// The number of passes as the calculation rounds it; a case of less than one has no tray.
int Passes(Inputs& in) {
  const int passes = in.Ok() ? RoundedPasses(in.SI(Var::DCN)) : 1;
  if (passes < 1) in.Refuse("无法计算: 流型数不足 1");
  return passes;
}

double NetAreaVelocity(const Inputs& in) {
  return in.SI(Var::Vs) / ((1 - in.SI(Var::kfa) / 100) * ColumnArea(in));
}

void Append(std::vector<RangeNote>& to, const std::vector<RangeNote>& notes) {
  to.insert(to.end(), notes.begin(), notes.end());
}

// Inputs far outside every range can still overflow.
bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

constexpr const char* kOverflow = "无法计算: 数值溢出";

void RateFairOn(const KolvaneForm& form, CrossChecks& out) {
  Inputs in(form, {Var::Flv, Var::DCN, Var::HT, Var::Sl, Var::Denl, Var::Denv, Var::koa, Var::Vs,
                   Var::D, Var::kfa, Var::Hw, Var::Do});
  RefuseImpossibleShares(in, true);
  const int passes = Passes(in);
  if (!in.Ok()) {
    out.gaps.push_back({Correlation::Fair, false, in.Why()});
    return;
  }
  const int type = form.TrayType().ItemIndex();
  const FairResult r =
      RateFair({in.SI(Var::Flv), passes, in.SI(Var::HT), in.SI(Var::Sl), in.SI(Var::Denl),
                in.SI(Var::Denv), in.SI(Var::koa) / 100, out.systemFactor, NetAreaVelocity(in),
                in.SI(Var::Hw), in.SI(Var::Do), type == kSieve || type == kGuidedSieve});
  if (!AllFinite({r.csb, r.floodVelocity, r.floodPercent})) {
    out.gaps.push_back({Correlation::Fair, false, kOverflow});
    return;
  }
  out.fairCsb = r.csb;
  out.fairFloodVelocity = r.floodVelocity;
  out.fairFloodPercent = r.floodPercent;
  Append(out.outOfRange, r.outOfRange);
}

void RateKisterHaasOn(const KolvaneForm& form, CrossChecks& out) {
  Inputs in(form, {Var::Do, Var::koa, Var::Ls, Var::Lw, Var::DCN, Var::Sl, Var::Denl, Var::Denv,
                   Var::HT, Var::Hw, Var::Vs, Var::D, Var::kfa});
  RefuseImpossibleShares(in, true);
  const int passes = Passes(in);
  if (!in.Ok()) {
    out.gaps.push_back({Correlation::KisterHaas, false, in.Why()});
    return;
  }
  const KisterHaasResult r =
      RateKisterHaas({in.SI(Var::Do), in.SI(Var::koa) / 100, in.SI(Var::Ls), in.SI(Var::Lw), passes,
                      in.SI(Var::Sl), in.SI(Var::Denl), in.SI(Var::Denv), in.SI(Var::HT),
                      in.SI(Var::Hw), out.systemFactor, NetAreaVelocity(in)});
  if (!AllFinite({r.csb, r.floodVelocity, r.floodPercent})) {
    out.gaps.push_back({Correlation::KisterHaas, false, kOverflow});
    return;
  }
  out.kisterHaasCsb = r.csb;
  out.kisterHaasFloodPercent = r.floodPercent;
  Append(out.outOfRange, r.outOfRange);
}

void RateDowncomerOn(const KolvaneForm& form, CrossChecks& out) {
  Inputs in(form, {Var::Ls, Var::D, Var::kfa, Var::Denl, Var::Denv, Var::HT});
  RefuseImpossibleShares(in, false);
  if (!in.Ok()) {
    out.gaps.push_back({Correlation::DowncomerCapacity, false, in.Why()});
    return;
  }
  const DowncomerResult r =
      RateDowncomer({in.SI(Var::Ls), in.SI(Var::kfa) / 100 * ColumnArea(in), in.SI(Var::Denl),
                     in.SI(Var::Denv), in.SI(Var::HT), out.systemFactor});
  if (!AllFinite({r.designVelocity, r.loadPercent})) {
    out.gaps.push_back({Correlation::DowncomerCapacity, false, kOverflow});
    return;
  }
  out.downcomerCapacityPercent = r.loadPercent;
}

}  // namespace

std::optional<double> CrossChecks::Percent(Correlation c) const {
  switch (c) {
    case Correlation::Fair:
      return fairFloodPercent;
    case Correlation::KisterHaas:
      return kisterHaasFloodPercent;
    case Correlation::DowncomerCapacity:
      break;
  }
  return downcomerCapacityPercent;
}

const CorrelationGap* CrossChecks::GapOf(Correlation c) const {
  for (const CorrelationGap& gap : gaps) {
    if (gap.correlation == c) return &gap;
  }
  return nullptr;
}

CrossChecks RateCrossChecks(const KolvaneForm& form, double systemFactor) {
  CrossChecks out;
  out.systemFactor = systemFactor;
  const int type = form.TrayType().ItemIndex();
  using Rate = void (*)(const KolvaneForm&, CrossChecks&);
  const std::pair<Correlation, Rate> steps[] = {{Correlation::Fair, RateFairOn},
                                                {Correlation::KisterHaas, RateKisterHaasOn},
                                                {Correlation::DowncomerCapacity, RateDowncomerOn}};
  for (const auto& [c, rate] : steps) {
    std::string why = NotCoveredWhy(c, type);
    if (!why.empty()) {
      out.gaps.push_back({c, true, std::move(why)});
      continue;
    }
    rate(form, out);
  }
  return out;
}

std::string CrossCheckLine(const CrossChecks& checks) {
  std::string line = "关联式对比: ";
  for (Correlation c : kCorrelations) {
    if (c != Correlation::Fair) line += ", ";
    line += CorrelationTitle(c);
    if (c == Correlation::Fair) line += " 液泛率";
    line += ' ';
    if (const std::optional<double> percent = checks.Percent(c)) {
      line += Num(*percent) + "%";
    } else {
      const CorrelationGap* gap = checks.GapOf(c);
      line += gap && gap->notApplicable ? "不适用" : "无法计算";
    }
  }
  return line;
}

std::vector<std::string> SecondOpinionChecks(const CrossChecks& checks) {
  std::vector<std::string> lines;
  for (Correlation c : kCorrelations) {
    const std::optional<double> percent = checks.Percent(c);
    const bool downcomer = c == Correlation::DowncomerCapacity;
    const double limit = downcomer ? kMaxDowncomerLoad : kMaxPercentFlood;
    if (!percent || !(*percent > limit)) continue;
    lines.push_back("设计校核: 第二意见 " + std::string(CorrelationTitle(c)) +
                    (downcomer ? " " : " 液泛率 ") + Num(*percent) + "% 高于 " + Num(limit) + "%");
  }
  return lines;
}

std::vector<std::string> ReportLines(const CrossChecks& checks) {
  std::vector<std::string> lines;
  for (Correlation c : kCorrelations) {
    std::string line(CorrelationTitle(c));
    line += c == Correlation::DowncomerCapacity ? ": " : " 液泛率: ";
    if (const std::optional<double> percent = checks.Percent(c)) {
      line += Num(*percent) + "%";
    } else if (const CorrelationGap* gap = checks.GapOf(c)) {
      line += (gap->notApplicable ? "不适用 (" : "无法计算 (") + gap->why + ")";
    }
    lines.push_back(std::move(line));
    lines.push_back("    来源: " + std::string(CorrelationSource(c)));
  }
  lines.push_back("系统因子: " + Num(checks.systemFactor));
  for (const RangeNote& note : checks.outOfRange)
    lines.push_back("超出适用范围 (" + std::string(CorrelationTitle(note.correlation)) +
                    "): " + note.why);
  lines.push_back("以上为关联式的第二意见，不改变本方法的计算结果。");
  return lines;
}

}  // namespace kolvane::correlations
