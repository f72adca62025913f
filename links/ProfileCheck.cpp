// The checks every tray profile column passes, whichever format it came in.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Numbers.h"
#include "links/ProfileParse.h"

namespace kolvane::links::profile {
namespace {

struct PhaseQuantities {
  Quantity mass, molar, mw, density, viscosity, conductivity;
  const char* name;
};
constexpr PhaseQuantities kLiquid{Quantity::LiquidMassFlow,
                                  Quantity::LiquidMolarFlow,
                                  Quantity::LiquidMw,
                                  Quantity::LiquidDensity,
                                  Quantity::LiquidViscosity,
                                  Quantity::LiquidConductivity,
                                  "液相"};
constexpr PhaseQuantities kVapour{Quantity::VapourMassFlow,
                                  Quantity::VapourMolarFlow,
                                  Quantity::VapourMw,
                                  Quantity::VapourDensity,
                                  Quantity::VapourViscosity,
                                  Quantity::VapourConductivity,
                                  "气相"};

std::string Named(Quantity q) {
  return std::string(QuantityName(q));
}

class Checker {
 public:
  Checker(RawColumn& raw, const std::filesystem::path& file) : raw_(raw), file_(file) {}

  [[noreturn]] void FailAt(const RawRow& row, Quantity q, std::string_view what) const {
    Fail(file_, raw_.present[static_cast<int>(q)] ? raw_.cellWhere(row, q) : raw_.where, what);
  }

  std::optional<double> Value(const RawRow& row, Quantity q) const {
    return row.values[static_cast<int>(q)];
  }

  void CheckSigns(const RawRow& row) const {
    for (int i = 0; i < kQuantityCount; ++i) {
      auto q = static_cast<Quantity>(i);
      const std::optional<double>& v = row.values[i];
      if (!v || q == Quantity::Stage) continue;
      if (!std::isfinite(*v)) FailAt(row, q, Named(q) + " 超出数值范围");
      if (*v < 0) {
        const char* what = q == Quantity::Temperature ? " 低于绝对零度: " : " 不能为负: ";
        FailAt(row, q, Named(q) + what + FormatStored(*v));
      }
    }
  }

  PhaseLoad Phase(const RawRow& row, const PhaseQuantities& p, bool liquid) const {
    PhaseLoad load;
    load.molarFlow = Value(row, p.molar);
    load.molecularWeight = Value(row, p.mw);
    load.density = Value(row, p.density);
    load.viscosity = Value(row, p.viscosity);
    load.thermalCond = Value(row, p.conductivity);
    if (liquid) load.surfaceTension = Value(row, Quantity::SurfaceTension);
    if (auto mass = Value(row, p.mass)) {
      load.massFlow = *mass;
    } else if (load.molarFlow && *load.molarFlow == 0) {
      load.massFlow = 0;
    } else if (load.molarFlow && load.molecularWeight) {
      load.massFlow = *load.molarFlow * *load.molecularWeight;
      if (!std::isfinite(load.massFlow)) FailAt(row, p.molar, Named(p.molar) + " 超出数值范围");
    } else if (raw_.present[static_cast<int>(p.mass)]) {
      FailAt(row, p.mass, std::string("缺少") + p.name + "质量流量 " + Named(p.mass));
    } else if (load.molarFlow) {
      FailAt(row, p.mw, std::string("缺少") + p.name + "分子量 " + Named(p.mw));
    } else {
      FailAt(row, p.molar,
             std::string("缺少") + p.name + "流量 " + Named(p.mass) + " 或 " + Named(p.molar));
    }
    if (load.molarFlow && *load.molarFlow > 0 && load.molecularWeight &&
        *load.molecularWeight == 0) {
      FailAt(row, p.mw, std::string(p.name) + "分子量 " + Named(p.mw) + " 不能为 0");
    }
    if (load.massFlow > 0) {
      if (!load.density) {
        FailAt(row, p.density,
               std::string("缺少") + p.name + "密度 " + Named(p.density) + " (该级有" + p.name +
                   "流量)");
      }
      if (*load.density == 0) {
        FailAt(row, p.density, std::string(p.name) + "密度 " + Named(p.density) + " 不能为 0");
      }
      if (liquid && !load.surfaceTension) {
        FailAt(row, Quantity::SurfaceTension,
               "缺少液相表面张力 " + Named(Quantity::SurfaceTension) + " (该级有液相流量)");
      }
    }
    return load;
  }

  void CheckFlowColumns() const {
    for (const PhaseQuantities* p : {&kLiquid, &kVapour}) {
      auto has = [this](Quantity q) { return raw_.present[static_cast<int>(q)]; };
      if (!has(p->mass) && !(has(p->molar) && has(p->mw))) {
        Fail(file_, raw_.where,
             std::string("缺少") + p->name + "流量: 需要 " + Named(p->mass) + ", 或 " +
                 Named(p->molar) + " 与 " + Named(p->mw));
      }
    }
  }

 private:
  RawColumn& raw_;
  const std::filesystem::path& file_;
};

}  // namespace

ProfileColumn FinishColumn(RawColumn& raw, const std::filesystem::path& file) {
  if (raw.column.name.empty()) Fail(file, raw.where, "塔名为空");
  if (raw.rows.empty()) Fail(file, raw.where, "塔 " + Quote(raw.column.name) + " 没有任何级的数据");
  Checker check(raw, file);
  check.CheckFlowColumns();
  for (const RawRow& row : raw.rows)
    check.CheckSigns(row);

  // Sorted by stage number; of two rows with the same number the later one in the file is named.
  std::vector<std::size_t> order(raw.rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&raw](std::size_t a, std::size_t b) {
    return raw.rows[a].stage < raw.rows[b].stage;
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    const RawRow& row = raw.rows[order[i]];
    if (row.stage == raw.rows[order[i - 1]].stage) {
      Fail(file, row.where, "级号重复: " + std::to_string(row.stage));
    }
  }

  ProfileColumn column = std::move(raw.column);
  column.stages.reserve(order.size());
  for (std::size_t index : order) {
    const RawRow& row = raw.rows[index];
    ProfileStage stage;
    stage.number = row.stage;
    stage.temperature = row.values[static_cast<int>(Quantity::Temperature)];
    stage.pressure = row.values[static_cast<int>(Quantity::Pressure)];
    stage.liquid = check.Phase(row, kLiquid, true);
    stage.vapour = check.Phase(row, kVapour, false);
    column.stages.push_back(std::move(stage));
  }
  if (column.condenser && column.reboiler && column.stages.size() < 2) {
    Fail(file, raw.where, "只有一级的塔不能同时有冷凝器和再沸器");
  }
  for (std::size_t i = 0; i < column.feeds.size(); ++i) {
    const ProfileFeed& feed = column.feeds[i];
    if (!column.FindStage(feed.stage)) {
      Fail(file, raw.feedWhere[i],
           "进料 " + Quote(feed.name) + " 的级 " + std::to_string(feed.stage) + " 不在塔中");
    }
  }
  return column;
}

}  // namespace kolvane::links::profile
