#include "rating/RatingOutput.h"

#include <algorithm>
#include <cmath>

#include "core/Csv.h"
#include "core/DesignChecks.h"
#include "core/DisplayWidth.h"
#include "core/Numbers.h"

namespace kolvane::rating {

namespace {

constexpr QuantityDef kQuantities[] = {
    {Quantity::Vapour, "vapourKgH", "气相质量流量", "kg/h", 0},
    {Quantity::Liquid, "liquidKgH", "液相质量流量", "kg/h", 0},
    {Quantity::PercentFlood, "percentFlood", "泛点率", "%", 1},
    {Quantity::DowncomerFlood, "downcomerFlood", "降液管液泛率", "%", 1},
    {Quantity::Weeping, "weeping", "漏液率", "%", 2},
    {Quantity::TrayDropMm, "trayDropMm", "板压降", "mm液柱", 1},
    {Quantity::TrayDropKPa, "trayDropKPa", "板压降", "kPa", 3},
    {Quantity::Backup, "backupMm", "降液管清液高", "mm", 1},
    {Quantity::Residence, "residenceS", "降液管停留", "s", 1},
    {Quantity::UpperLimit, "upperLimit", "操作上限", "%", 1},
    {Quantity::LowerLimit, "lowerLimit", "操作下限", "%", 1},
};

std::string Cell(double v, int decimals) {
  return std::isnan(v) ? "-" : FormatFixed(v, decimals);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "; ") + line;
  return text;
}

const StageResult* FindStage(const ColumnRating& rating, int stage) {
  for (const StageResult& r : rating.stages) {
    if (r.stage == stage) return &r;
  }
  return nullptr;
}

}  // namespace

std::span<const QuantityDef> Quantities() {
  return kQuantities;
}

double QuantityValue(const StageResult& r, Quantity q) {
  switch (q) {
    case Quantity::Vapour:
      return 3600 * r.loads.WvD;
    case Quantity::Liquid:
      return 3600 * r.loads.WlD;
    case Quantity::PercentFlood:
      return r.percentFlood;
    case Quantity::DowncomerFlood:
      return r.downcomerFlood;
    case Quantity::Weeping:
      return r.weeping;
    case Quantity::TrayDropMm:
      return 1000 * r.trayDrop;
    case Quantity::TrayDropKPa:
      return r.trayDropKPa;
    case Quantity::Backup:
      return 1000 * r.backup;
    case Quantity::Residence:
      return r.residence;
    case Quantity::UpperLimit:
      return r.upperLimit;
    case Quantity::LowerLimit:
      return r.lowerLimit;
  }
  return kNoValue;
}

bool QuantityFails(const StageResult& r, Quantity q, double residenceMin) {
  const double v = QuantityValue(r, q);
  if (std::isnan(v)) return false;
  switch (q) {
    case Quantity::PercentFlood:
      return v > kMaxPercentFlood;
    case Quantity::DowncomerFlood:
      return v >= 100;
    case Quantity::Backup:
      return r.downcomerFlood >= 100;
    case Quantity::Weeping:
      return v > kWeepingOnLine;
    case Quantity::TrayDropMm:
    case Quantity::TrayDropKPa:
      return v < 0;
    case Quantity::Residence:
      return v < residenceMin;
    case Quantity::UpperLimit:
      return v < 100;
    case Quantity::LowerLimit:
      return v > 100;
    case Quantity::Vapour:
    case Quantity::Liquid:
      return false;
  }
  return false;
}

int GoverningStage(const Governing& g, Quantity q) {
  switch (q) {
    case Quantity::PercentFlood:
      return g.percentFlood;
    case Quantity::DowncomerFlood:
      return g.downcomerFlood;
    case Quantity::Weeping:
      return g.weeping;
    case Quantity::Backup:
      return g.backup;
    default:
      return 0;
  }
}

std::string StatusText(const StageResult& r) {
  switch (r.state) {
    case StageState::Done:
      return r.checks.empty() ? "完成"
                              : "完成, " + std::to_string(r.checks.size()) + " 项校核未通过";
    case StageState::Stopped:
      return "中止: " + r.reason;
    case StageState::Incomplete:
      return "未完成: " + r.reason;
    case StageState::Failed:
      return "出错: " + r.reason;
    case StageState::NotRated:
      return "未校核: " + r.reason;
  }
  return r.reason;
}

std::vector<std::string> SectionLines(const ColumnRating& rating) {
  return SectionLines(rating, Cell);
}

std::vector<std::string> SectionLines(const ColumnRating& rating, const CellText& number) {
  const SectionResult& s = rating.section;
  std::vector<std::string> lines;
  auto governing = [&](const char* what, int stage, Quantity q) {
    const StageResult* r = FindStage(rating, stage);
    if (!r) {
      lines.push_back(std::string(what) + ": 无");
      return;
    }
    const QuantityDef& def = kQuantities[static_cast<int>(q)];
    lines.push_back(std::string(what) + ": 第 " + std::to_string(stage) + " 级, " +
                    number(QuantityValue(*r, q), def.decimals) + " " + def.unit);
  };
  governing("泛点率最高", s.governing.percentFlood, Quantity::PercentFlood);
  governing("降液管液泛率最高", s.governing.downcomerFlood, Quantity::DowncomerFlood);
  governing("漏液率最高(最接近漏液)", s.governing.weeping, Quantity::Weeping);
  governing("降液管清液高最高", s.governing.backup, Quantity::Backup);
  lines.push_back("数值相同时取级号小者");
  lines.push_back("校核未通过或未完成的级: " + std::to_string(s.failing) + " / " +
                  std::to_string(s.rated) + " 级 (未校核 " + std::to_string(s.notRated) + " 级)");
  std::string drop = "全段压降: " + number(s.pressureDropKPa, 2) + " kPa, " +
                     number(s.pressureDropMm, 0) + " mm液柱 (" + std::to_string(s.done) +
                     " 块塔板之和";
  drop += s.pressureDropComplete ? ")" : ", 不含中止或未完成的级)";
  lines.push_back(drop);
  return lines;
}

void PrintRatingTable(const ColumnRating& rating, std::ostream& out) {
  const RatingDesign& d = rating.design;
  out << "全塔校核: " << rating.column << " (" << rating.file << "), " << d.trayType << ", 塔径 "
      << Cell(1000 * d.diameter, 0) << " mm\n\n";
  // Each column as wide as its caption or unit, and at least as a number with its mark.
  std::vector<size_t> widths;
  for (const QuantityDef& def : kQuantities)
    widths.push_back(std::max({DisplayWidth(def.caption), DisplayWidth(def.unit), size_t{8}}) + 2);
  out << PadToWidth("级", 5);
  for (size_t q = 0; q < widths.size(); ++q)
    out << PadToWidth(kQuantities[q].caption, widths[q]);
  out << "状态\n" << PadToWidth("", 5);
  for (size_t q = 0; q < widths.size(); ++q)
    out << PadToWidth(kQuantities[q].unit, widths[q]);
  out << '\n';
  const double residenceMin = rating.residenceMin;
  for (const StageResult& r : rating.stages) {
    out << PadToWidth(std::to_string(r.stage), 5);
    for (size_t q = 0; q < widths.size(); ++q) {
      const QuantityDef& def = kQuantities[q];
      std::string cell =
          r.Rated() || def.quantity == Quantity::Vapour || def.quantity == Quantity::Liquid
              ? Cell(QuantityValue(r, def.quantity), def.decimals)
              : "-";
      // A failing value is starred, as the window marks its cell.
      if (QuantityFails(r, def.quantity, residenceMin)) cell += " *";
      out << PadToWidth(cell, widths[q]);
    }
    out << StatusText(r) << '\n';
  }
  out << "\n* 超出设计限值\n\n";
  for (const std::string& line : SectionLines(rating))
    out << line << '\n';
  bool checksTitle = false;
  for (const StageResult& r : rating.stages) {
    for (const std::string& check : r.checks) {
      if (!checksTitle) out << "\n未通过的校核:\n";
      checksTitle = true;
      out << "  第 " << r.stage << " 级: " << check << '\n';
    }
  }
}

std::string RatingCsv(const ColumnRating& rating) {
  std::string text = "stage,state";
  for (const QuantityDef& def : kQuantities)
    text += std::string(",") + def.key + "[" + def.unit + "]";
  text += ",reason,checks\n";
  for (const StageResult& r : rating.stages) {
    text += std::to_string(r.stage) + "," + StateName(r.state);
    for (const QuantityDef& def : kQuantities) {
      const double v = QuantityValue(r, def.quantity);
      text += "," + (std::isnan(v) ? std::string() : FormatStored(v));
    }
    text += "," + CsvCell(r.reason) + "," + CsvCell(Joined(r.checks)) + "\n";
  }
  return text;
}

nlohmann::json RatingJson(const ColumnRating& rating) {
  using nlohmann::json;
  auto number = [](double v) { return std::isnan(v) ? json(nullptr) : json(v); };
  const RatingDesign& d = rating.design;
  json stages = json::array();
  for (const StageResult& r : rating.stages) {
    json row = {{"stage", r.stage}, {"state", StateName(r.state)}, {"reason", r.reason}};
    for (const QuantityDef& def : kQuantities)
      row[def.key] = number(QuantityValue(r, def.quantity));
    row["checks"] = r.checks;
    row["notices"] = r.notices;
    stages.push_back(std::move(row));
  }
  const SectionResult& s = rating.section;
  return {{"file", rating.file},
          {"column", rating.column},
          {"design",
           {{"trayType", d.trayType},
            // As the table writes it: 1632, not 1632.0000000000002.
            {"diameterMm", std::isfinite(d.diameter)
                               ? number(ParseNumber(FormatStored(1000 * d.diameter)))
                               : number(kNoValue)},
            {"designFlood", number(d.designFlood)},
            {"diameterFixed", d.diameterFixed},
            {"passes", number(d.passes)}}},
          {"notices", d.notices},
          {"stages", stages},
          {"section",
           {{"governing",
             {{"percentFlood", s.governing.percentFlood},
              {"downcomerFlood", s.governing.downcomerFlood},
              {"weeping", s.governing.weeping},
              {"backup", s.governing.backup}}},
            {"rated", s.rated},
            {"done", s.done},
            {"failing", s.failing},
            {"notRated", s.notRated},
            {"pressureDropKPa", s.pressureDropKPa},
            {"pressureDropMm", s.pressureDropMm},
            {"pressureDropComplete", s.pressureDropComplete}}},
          {"exitStatus", rating.ExitStatus()}};
}

}  // namespace kolvane::rating
