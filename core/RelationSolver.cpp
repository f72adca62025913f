#include "core/RelationSolver.h"

#include <cmath>

#include "core/Errors.h"
#include "core/Numbers.h"

namespace kolvane {

namespace {

constexpr double kDivisorGuard = 1e-50;
constexpr int kIterationsPerStep = 20;  // the counter runs 0..20, so 21 iterations a step
constexpr double kStepReduction = 0.1;

double CheckedResidual(RelationResidual residual, const double* work) {
  double f = residual(work);
  if (std::isnan(f)) throw EMathError("Invalid floating point operation");
  if (std::isinf(f)) throw EMathError("Floating point division by zero");
  return f;
}

}  // namespace

bool AllFilled(std::initializer_list<const TEditD*> fields) {
  for (const TEditD* f : fields) {
    if (f->Text().empty()) return false;
  }
  return true;
}

TEditD* SetComputed(TEditD& field, TColor colour, double tolerance, double value) {
  if (!std::isfinite(value)) {
    throw EMathError("Invalid floating point operation");
  }
  if (!IsOpen(field)) {
    double old = field.ValueSI();
    double change = old == 0 ? std::fabs(value - old) : std::fabs((value - old) / old);
    if (change < tolerance) return nullptr;
  }
  field.SetValueSI(value);
  field.SetColor(colour);
  field.SetReadOnly(true);
  field.SetCursor(CursorShape::NotAllowed);
  return &field;
}

TEditD* ClearComputed(TEditD& field) {
  if (field.Text().empty() && field.Color() == clWindow) return nullptr;
  field.SetText("");
  field.SetColor(clWindow);
  field.SetReadOnly(false);
  field.SetCursor(CursorShape::Default);
  return &field;
}

double SecantSolve(WorkVector work, int index, RelationResidual residual, double step,
                   double start) {
  double& x = work[static_cast<size_t>(index)];
  x = start;
  int counter = 0;
  for (int iteration = 0;; ++iteration) {
    if (iteration >= kSolverMaxIterations) {
      throw EMathError("The iteration does not converge");
    }
    double d = x;
    double f0 = CheckedResidual(residual, work.data());
    x = d * (1 + step);
    double f1 = CheckedResidual(residual, work.data());
    double delta = std::fabs(f1 - f0) <= kDivisorGuard ? 0 : step * d * f0 / (f1 - f0);
    x = d - delta;
    if (!std::isfinite(x)) throw EMathError("Floating point overflow");
    if (++counter > kIterationsPerStep) {
      step *= kStepReduction;
      counter = 0;
    }
    if (std::fabs(delta) < kSolverConvergence) return x;
  }
}

TEditD* SolveRelation(std::span<TEditD* const> members, TColor colour, RelationResidual residual,
                      Host& host) {
  int openCount = 0;
  int open = -1;
  int owned = -1;
  for (int i = 0; i < static_cast<int>(members.size()); ++i) {
    const TEditD& m = *members[static_cast<size_t>(i)];
    if (IsOpen(m)) {
      ++openCount;
      open = i;
    }
    if (m.Color() == colour && m.MyResolved()) owned = i;
  }
  if (openCount > 1) return nullptr;

  try {
    WorkVector work{};
    for (size_t i = 0; i < members.size(); ++i) {
      if (!IsOpen(*members[i])) work[i] = members[i]->ValueSI();
    }
    if (openCount == 1) {
      if (owned >= 0) return ClearComputed(*members[static_cast<size_t>(owned)]);
      TEditD& target = *members[static_cast<size_t>(open)];
      if (!target.MyResolved()) return nullptr;
      double x = SecantSolve(work, open, residual, kSolverStep, kSolverStart);
      return SetComputed(target, colour, kSolverTolerance, x);
    }
    if (owned < 0) return nullptr;
    TEditD& target = *members[static_cast<size_t>(owned)];
    double x = SecantSolve(work, owned, residual, kSolverStep, work[static_cast<size_t>(owned)]);
    return SetComputed(target, colour, kSolverTolerance, x);
  } catch (...) {
    host.MessageBox({kRelationErrorMessage, "", MsgIcon::Warning, MsgButtons::Ok});
    throw;
  }
}

}  // namespace kolvane
