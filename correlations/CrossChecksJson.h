#pragma once
// The cross checks as calc --json and the batch records give them, one object for both:
// fairFloodPercent, fairFloodVelocity (m/s), fairCsb (m/s, before the factors),
// kisterHaasFloodPercent, kisterHaasCsb (m/s), downcomerCapacityPercent, systemFactor (null
// where a correlation gives no number), outOfRange [{correlation, why}] and gaps
// [{correlation, notApplicable, why}]: each correlation that gives no number, and why.
#include <nlohmann/json.hpp>

#include "correlations/CrossChecks.h"

namespace kolvane::correlations {

nlohmann::json CrossChecksJson(const CrossChecks& checks);

}  // namespace kolvane::correlations
