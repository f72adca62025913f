#pragma once
// The capacity-factor source's notice of arguments it clamped, as the pass shows it: with the
// field that put the argument out of range (the liquid on the tray rather than the spacing it
// is subtracted from, a load or density behind the flow parameter), and after whatever ended a
// pass that did not succeed, since it follows from that.
#include <string>

#include "core/Calculation.h"

namespace kolvane {

// `notice` as the source gave it for HT − Hl = `h` and Flv = `flv`, followed by "，起因: " and
// the fields that made each clamped argument; `notice` itself when it is empty.
std::string NoticeWithCause(const CalcEnv& env, const std::string& notice, double h, double flv);

// After a pass that ended early or incomplete: the notice of the last capacity factor this pass
// asked for goes to the end of the message area (taken from where the loop wrote it).
void NoticeLast(CalcEnv& env);

// Inside a handler of the error that ended a pass: throws it again with the notice of the last
// capacity factor this pass asked for on a line after its text (an error of a type it does not
// know goes on unchanged, the notice then last in the message area). The window's box, the
// command line's message and the pass's reason so read the error first.
[[noreturn]] void RethrowWithNotice(CalcEnv& env);

}  // namespace kolvane
