#include "core/DesignChecks.h"

#include "core/Numbers.h"
#include "core/PlausibleRanges.h"
#include "core/RelationSolver.h"
#include "core/TrayTypePass.h"

namespace kolvane {

namespace {

// Four digits are enough to compare; the point stays a point under any C locale.
std::string Num(double v) {
  return FormatGeneral(v, 4, 0);
}

class Checker {
 public:
  explicit Checker(const CalcEnv& env) : env_(env) {}

  bool Has(std::initializer_list<Var> vars) const {
    for (Var v : vars) {
      if (!env_.F(v).HoldsNumber()) return false;
    }
    return true;
  }
  double SI(Var v) const { return env_.SI(v); }
  void Fail(std::string line) { lines.push_back("设计校核: " + std::move(line)); }

  std::vector<std::string> lines;

 private:
  const CalcEnv& env_;
};

// The correlation behind a head that came out negative.
std::string CorrelationOf(Var v, int trayType) {
  bool trapezoid = trayType == kTrapezoidGuidedValve || trayType == kSlantHoleTrapezoidValve;
  switch (v) {
    case Var::Hl:
      return trapezoid ? "梯形浮阀板压降关联式" : "充气系数β与动能因子Fn的关联式";
    case Var::Hd:
      return "干板孔流系数关联式";
    case Var::hp:
      return trapezoid ? "梯形浮阀板压降关联式" : "板压降(液层压降+干板压降)";
    default:
      return "堰上液头关联式";
  }
}

}  // namespace

std::vector<std::string> DesignChecks(const CalcEnv& env) {
  Checker c(env);
  if (c.Has({Var::Ls, Var::LMin}) && c.SI(Var::Ls) < c.SI(Var::LMin)) {
    c.Fail("液相负荷 " + Num(3600 * c.SI(Var::Ls)) + " m3/h 低于液相下限 " +
           Num(3600 * c.SI(Var::LMin)) + " m3/h");
  }
  if (c.Has({Var::Ls, Var::LMax}) && c.SI(Var::Ls) > c.SI(Var::LMax)) {
    c.Fail("液相负荷 " + Num(3600 * c.SI(Var::Ls)) + " m3/h 高于液相上限 " +
           Num(3600 * c.SI(Var::LMax)) + " m3/h");
  }
  if (c.Has({Var::OsU, Var::OsD}) && c.SI(Var::OsD) >= c.SI(Var::OsU)) {
    c.Fail("没有操作区: 操作下限 " + Num(c.SI(Var::OsD)) + "% 高于操作上限 " + Num(c.SI(Var::OsU)) +
           "%");
  }
  if (c.Has({Var::OsU}) && c.SI(Var::OsU) < 100) {
    c.Fail("操作点超出操作上限(雾沫夹带线、液泛线或液相上限): 操作上限 " + Num(c.SI(Var::OsU)) +
           "% 低于 100%");
  }
  if (c.Has({Var::OsD}) && c.SI(Var::OsD) > 100) {
    c.Fail("操作点低于操作下限(漏液线或液相下限): 操作下限 " + Num(c.SI(Var::OsD)) + "% 高于 100%");
  }
  if (c.Has({Var::Fall}) && c.SI(Var::Fall) > kWeepingOnLine) {
    c.Fail("操作点在漏液线以下: 漏液率 " + Num(c.SI(Var::Fall)) + "% 高于 " + Num(kWeepingOnLine) +
           "%");
  }
  if (c.Has({Var::kf}) && c.SI(Var::kf) > kMaxPercentFlood) {
    c.Fail("泛点率 " + Num(c.SI(Var::kf)) + "% 高于 " + Num(kMaxPercentFlood) + "%");
  }
  for (Var v : {Var::How, Var::Hl, Var::Hd, Var::hp}) {
    if (c.Has({v}) && c.SI(v) < 0) {
      c.Fail(std::string(Variable(v).caption) + " " + Num(1000 * c.SI(v)) +
             " mm 为负: " + CorrelationOf(v, env.TrayType()) + "超出适用范围");
    }
  }
  if (c.Has({Var::Tao})) {
    double tauMin = env.settings.DefaultNumber("降液管停留时间");
    if (c.SI(Var::Tao) < tauMin) {
      c.Fail("降液管停留时间 " + Num(c.SI(Var::Tao)) + " s 短于 " + Num(tauMin) + " s");
    }
  }
  for (std::string& line : ImplausibleValues(env))
    c.lines.push_back(std::move(line));
  if (c.lines.empty()) c.lines.push_back(kChecksPassed);
  return c.lines;
}

void AddDesignChecks(std::vector<std::string>& checks, std::vector<std::string> more) {
  if (more.empty()) return;
  std::erase(checks, std::string(kChecksPassed));
  for (std::string& line : more)
    checks.push_back(std::move(line));
}

}  // namespace kolvane
