#pragma once
// A second opinion on a rated tray: the jet flood of Fair and of Kister and Haas and the
// downcomer load of the design-velocity rule, set beside the method's own percent of flood and
// downcomer backup. They read a case a pass has settled and change nothing of it.
//
// The tray as the correlations read it, from the form's fields (SI values):
//   column area    A_T = π D² / 4                         D    塔径 DD
//   downcomer area A_d = kfa / 100 · A_T                  kfa  降液管面积 kfaD (the downcomers
//                                                             that take one tray's liquid)
//   net area       A_N = A_T − A_d;  U_N = V_s / A_N      V_s  气相体积流量 VsD
//   hole ratio     A_h / A_a = koa / 100                  koa  开孔率 koaD
//   passes         DCN rounded                            DCN  流型数 DCND
//   and Flv 流动因素, HT 塔板间距, Hw 堰高, Lw 堰长, Do 孔径, Ls 液相体积流量, Denl, Denv,
//   Sl 液相表面张力.
#include <optional>
#include <string>
#include <vector>

#include "core/KolvaneForm.h"
#include "correlations/RangeNote.h"
#include "correlations/SystemFactor.h"

namespace kolvane::correlations {

// A correlation that gives no number, and why: "不适用" for a tray type it does not cover, or
// an input it lacks ("缺少 孔径 DoD").
struct CorrelationGap {
  Correlation correlation;
  bool notApplicable;
  std::string why;
  bool operator==(const CorrelationGap&) const = default;
};

struct CrossChecks {
  std::optional<double> fairFloodPercent;
  std::optional<double> fairFloodVelocity;  // U_nf, m/s
  std::optional<double> fairCsb;            // C_SBf before the factors, m/s
  std::optional<double> kisterHaasFloodPercent;
  std::optional<double> kisterHaasCsb;  // m/s
  std::optional<double> downcomerCapacityPercent;
  double systemFactor = kDefaultSystemFactor;
  std::vector<RangeNote> outOfRange;
  std::vector<CorrelationGap> gaps;

  // The correlation's percent: of jet flood, or of the downcomer design velocity.
  std::optional<double> Percent(Correlation c) const;
  // Why it gives no number; nullptr when it gives one.
  const CorrelationGap* GapOf(Correlation c) const;
};

// The three correlations on the case on `form`, as the last pass left it. Call it after a pass
// that succeeded: earlier results would be rated as they stand.
CrossChecks RateCrossChecks(const KolvaneForm& form, double systemFactor);

// The line after the design checks:
// "关联式对比: Fair 液泛率 72.34%, Kister-Haas 不适用, 降液管负荷 41.2%".
// A correlation without a number shows "不适用" or "无法计算".
std::string CrossCheckLine(const CrossChecks& checks);

// One design-check line for each correlation above its limit, named as a second opinion:
// "设计校核: 第二意见 Fair 液泛率 91.2% 高于 85%". The flood percents are held to the
// percent-of-flood limit of the design checks (kMaxPercentFlood); the downcomer load to 100 %,
// as its design velocity is already a design limit. Empty when none is above.
std::vector<std::string> SecondOpinionChecks(const CrossChecks& checks);

// The report's section: each correlation's number (or why it gives none) with its source, the
// system factor, the notes of inputs outside a range, and that these are a second opinion.
std::vector<std::string> ReportLines(const CrossChecks& checks);

// The downcomer load's limit, percent of the design velocity.
inline constexpr double kMaxDowncomerLoad = 100;

}  // namespace kolvane::correlations
