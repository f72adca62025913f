#include "core/PassStops.h"

#include "core/Errors.h"

namespace kolvane {

void StopWithBox(CalcEnv& env, const std::string& text) {
  env.host.ShowMessage(text);
  env.status.reason = text;
  throw EAbort();
}

void StopWithLine(CalcEnv& env, const std::string& text) {
  env.Message(text);
  env.status.reason = text;
  throw EAbort();
}

void StopImpossibleTray(CalcEnv& env, const std::string& text) {
  // The texts only: these fields are the calculation's own and keep their state.
  for (Var v : {Var::n, Var::koa, Var::Uo, Var::Fo, Var::Hd, Var::hp, Var::Hdf})
    env.F(v).SetText("");
  StopWithLine(env, text);
}

}  // namespace kolvane
