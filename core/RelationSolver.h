#pragma once
// Relations of three to five fields: whichever member is left empty is solved for; a member the
// relation computed earlier is kept up to date, or withdrawn when another member is emptied.
// The field's colour is the memory of which relation computed it.
#include <array>
#include <initializer_list>
#include <span>

#include "core/Colors.h"
#include "core/EditD.h"
#include "core/FunctionRef.h"
#include "core/Host.h"
#include "core/Numbers.h"

namespace kolvane {

// The members' SI values in member order; zero when the relation holds.
using RelationResidual = FunctionRef<double(const double*)>;
using WorkVector = std::array<double, 201>;

// Secant iteration parameters; fixed so that results are the same on every machine.
inline constexpr double kSolverStep = 0.0001;     // relative trial step
inline constexpr double kSolverStart = 1.2345;    // start for a fresh open member
inline constexpr double kSolverTolerance = 2e-6;  // relative change below which nothing is written
inline constexpr double kSolverConvergence = 1e-8;  // absolute, in SI units of the open member
// Far beyond any iteration that settles: each step size serves 21 iterations and shrinks tenfold.
inline constexpr int kSolverMaxIterations = 20000;

inline constexpr const char* kRelationErrorMessage = "发现错误，可能是输入数据错误！";

// True when no listed field has an exactly empty text (blanks count as filled).
bool AllFilled(std::initializer_list<const TEditD*> fields);

// True when the field's text is empty or blanks only: a member still to be found.
inline bool IsOpen(const TEditD& f) {
  return IsBlank(f.Text());
}

// Writes an SI value as computed (colour, read-only, "not allowed" cursor) unless it is within
// the relative tolerance of the present value. Returns the field when it wrote, else nullptr.
// A value that is not finite raises EMathError: it would put "INF" or "NAN" in the field.
TEditD* SetComputed(TEditD& field, TColor colour, double tolerance, double value);

// A value the formulas computed (silver), written unless within 1e-6 of the present one.
inline TEditD* SetFormula(TEditD& field, double value, double tolerance = 1e-6) {
  return SetComputed(field, clFormula, tolerance, value);
}

// Empties a field and makes it an editable input; nullptr when it already was an empty input.
TEditD* ClearComputed(TEditD& field);

// The value of work[index] that zeroes the residual, by the damped secant iteration. Raises
// EMathError when the residual is not finite or the iteration does not stop.
double SecantSolve(WorkVector work, int index, RelationResidual residual, double step,
                   double start);

// Solves, updates or withdraws the one member the relation may write. Returns the field written
// or cleared (the caller then restarts its pass), or nullptr. On an error the warning box is
// shown, no field is changed and the error goes on to the caller.
TEditD* SolveRelation(std::span<TEditD* const> members, TColor colour, RelationResidual residual,
                      Host& host);
inline TEditD* SolveRelation(std::initializer_list<TEditD*> members, TColor colour,
                             RelationResidual residual, Host& host) {
  return SolveRelation(std::span<TEditD* const>(members.begin(), members.size()), colour, residual,
                       host);
}

}  // namespace kolvane
