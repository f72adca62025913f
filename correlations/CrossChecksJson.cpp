#include "correlations/CrossChecksJson.h"

namespace kolvane::correlations {

namespace {

nlohmann::json Number(const std::optional<double>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json CrossChecksJson(const CrossChecks& checks) {
  nlohmann::json outOfRange = nlohmann::json::array();
  for (const RangeNote& note : checks.outOfRange)
    outOfRange.push_back({{"correlation", CorrelationKey(note.correlation)}, {"why", note.why}});
  nlohmann::json gaps = nlohmann::json::array();
  for (const CorrelationGap& gap : checks.gaps) {
    gaps.push_back({{"correlation", CorrelationKey(gap.correlation)},
                    {"notApplicable", gap.notApplicable},
                    {"why", gap.why}});
  }
  return {{"fairFloodPercent", Number(checks.fairFloodPercent)},
          {"fairFloodVelocity", Number(checks.fairFloodVelocity)},
          {"fairCsb", Number(checks.fairCsb)},
          {"kisterHaasFloodPercent", Number(checks.kisterHaasFloodPercent)},
          {"kisterHaasCsb", Number(checks.kisterHaasCsb)},
          {"downcomerCapacityPercent", Number(checks.downcomerCapacityPercent)},
          {"systemFactor", checks.systemFactor},
          {"outOfRange", outOfRange},
          {"gaps", gaps}};
}

}  // namespace kolvane::correlations
