#include "core/CapacityFactorNotice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/CalcErrors.h"
#include "core/Errors.h"
#include "core/PlausibleRanges.h"
#include "core/RelationSolver.h"
#include "core/SmithCorrelation.h"

namespace kolvane {

namespace {

// HT − Hl out of range: above it, a liquid height below zero or else the spacing; below it, the
// spacing and the liquid that fills it.
std::string SpacingCause(const CalcEnv& env, RangeSide side) {
  const TEditD& HT = env.F(Var::HT);
  const TEditD& Hl = env.F(Var::Hl);
  if (side == RangeSide::Above) return DescribeValue(Hl.ValueSI() < 0 ? Hl : HT);
  return DescribeValue(HT) + "，" + DescribeValue(Hl);
}

// Flv out of range: an impossible load or density, the implausible ones among them, the flow
// parameter itself where it was typed, or else the four it was computed from.
std::string FlowParameterCause(const CalcEnv& env) {
  const std::array<const TEditD*, 4> from = {&env.F(Var::Ls), &env.F(Var::Vs), &env.F(Var::Denl),
                                             &env.F(Var::Denv)};
  std::string why = ImpossibleInput(from);
  if (!why.empty()) return why;
  const TEditD& flv = env.F(Var::Flv);
  if (flv.Color() != RelationColor(3)) return DescribeValue(flv);
  std::vector<const TEditD*> named;
  for (const TEditD* f : from)
    if (OutsidePlausibleRange(env, *f)) named.push_back(f);
  if (named.empty()) named.assign(from.begin(), from.end());
  for (const TEditD* f : named)
    why += (why.empty() ? "" : "，") + DescribeValue(*f);
  return why;
}

// The notice of the capacity factor asked for in this pass, or empty.
const std::string& PassNotice(const CalcEnv& env) {
  return env.lastCapacityFactor.notice;
}

// Takes the notice out of the message area, where the loop may have written it.
void TakeOut(CalcEnv& env, const std::string& notice) {
  std::vector<std::string> lines = env.form.MemoMessage().Lines();
  const auto end = std::remove(lines.begin(), lines.end(), notice);
  if (end == lines.end()) return;
  lines.erase(end, lines.end());
  env.form.MemoMessage().SetLines(std::move(lines));
}

}  // namespace

std::string NoticeWithCause(const CalcEnv& env, const std::string& notice, double h, double flv) {
  if (notice.empty() || std::isnan(h) || std::isnan(flv)) return notice;
  const SmithInputs used = ClampSmithInputs(h, flv);
  std::string cause;
  if (used.hSide != RangeSide::Inside) cause = SpacingCause(env, used.hSide);
  if (used.xSide != RangeSide::Inside)
    cause += (cause.empty() ? "" : "；") + FlowParameterCause(env);
  return cause.empty() ? notice : notice + "，起因: " + cause;
}

void NoticeLast(CalcEnv& env) {
  const std::string notice = PassNotice(env);
  if (notice.empty()) return;
  TakeOut(env, notice);
  env.Message(notice);
}

void RethrowWithNotice(CalcEnv& env) {
  const std::string notice = PassNotice(env);
  if (notice.empty()) throw;
  TakeOut(env, notice);
  try {
    throw;
  } catch (const EMathError& e) {
    throw EMathError(std::string(e.what()) + "\n" + notice);
  } catch (const EConvertError& e) {
    throw EConvertError(std::string(e.what()) + "\n" + notice);
  } catch (...) {
    env.Message(notice);
    throw;
  }
}

}  // namespace kolvane
