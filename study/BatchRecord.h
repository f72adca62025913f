#pragma once
// One record of a batch: the case's id and line, how it ended, every field's shown value, unit,
// SI value and state, the messages, the notices, the design checks and, after a pass that
// succeeded, the load diagram's values. As a JSON object on one line, or as a CSV row under a
// fixed header.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Calculation.h"
#include "core/KolvaneForm.h"
#include "correlations/CrossChecks.h"
#include "diagrams/DiagramData.h"

namespace kolvane::study {

enum class RecordFormat { JsonLines, Csv };

// What a record says of one field, and calc --json with it: the value as the window shows it,
// the unit it is shown in, its value in SI units (none when the field holds no number or holds a
// result the last pass did not bring up to date) and its state as calc shows it.
struct FieldKeys {
  std::string value;
  std::string_view unit;  // the selector's unit name, kept for the program's life
  std::optional<double> si;
  std::string state;
};
FieldKeys RecordedField(const KolvaneForm& form, Var v, const PassStatus& status);

// The CSV columns: id, line, status, reason, trayType, then for each field F (in the order of
// `kolvane-cli fields`) "F" (its shown value), "F.unit" (the unit shown), "F.si" (the value in SI
// units) and "F.state" (as calc shows it), then messages, notices and checks (the lines of each
// joined by " | ") and outOfDate. The SI value is empty when the field holds no number or holds a
// result the last pass did not bring up to date, and when it is infinite or not a number (where
// JSON Lines gives null).
std::string CsvHeader();

// A case that ran: `boxes` are the notices its passes showed; `diagram` the load diagram's
// values and `crossChecks` the correlations beside the method, given only when the last pass
// succeeded (JSON Lines only).
void AppendRecord(RecordFormat format, const std::string& id, long long line,
                  const KolvaneForm& form, const std::vector<std::string>& boxes,
                  const PassStatus& status, const DiagramData* diagram,
                  const correlations::CrossChecks* crossChecks, std::string& out);
void AppendRecord(RecordFormat format, const std::string& id, long long line,
                  const KolvaneForm& form, const std::vector<std::string>& boxes,
                  const PassStatus& status, std::string& out);
// A case that could not run: status "error" with its reason, no fields.
void AppendErrorRecord(RecordFormat format, const std::string& id, long long line,
                       const std::string& reason, std::string& out);

}  // namespace kolvane::study
