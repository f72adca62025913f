#include "study/BatchRecord.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "cli/CaseRun.h"

namespace kolvane::study {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kLineJoin = " | ";

void AppendCsvCell(std::string_view cell, std::string& out) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The shortest text that reads back as the same double.
std::string ShortestText(double x) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += kLineJoin;
    text += line;
  }
  return text;
}

// A field's value in SI, when its text is a number.
bool SiValue(const TEditD& field, double& si) {
  if (!field.HoldsNumber()) return false;
  si = field.ValueSI();
  return true;
}

}  // namespace

std::string CsvHeader() {
  std::string header = "id,line,status,reason,trayType";
  KolvaneForm form;
  for (const VariableDef& def : Variables()) {
    const std::string& name = form.Field(def.var).Name();
    header += "," + name + "," + name + ".unit," + name + ".si";
  }
  return header + ",messages,notices,checks\n";
}

void AppendRecord(RecordFormat format, const std::string& id, long long line,
                  const KolvaneForm& form, const std::vector<std::string>& boxes,
                  const PassStatus& status, std::string& out) {
  const char* outcome = cli::OutcomeName(status.outcome);
  if (format == RecordFormat::JsonLines) {
    Json fields = Json::object();
    for (const VariableDef& def : Variables()) {
      const TEditD& f = form.Field(def.var);
      double si = 0;
      fields[f.Name()] = {{"value", f.DrawShownText()},
                          {"unit", form.Unit(def.var).GetUnit()},
                          {"si", SiValue(f, si) ? Json(si) : Json(nullptr)}};
    }
    Json record = {{"id", id},
                   {"line", line},
                   {"status", outcome},
                   {"reason", status.reason},
                   {"trayType", form.TrayType().Text()},
                   {"fields", std::move(fields)},
                   {"messages", form.MemoMessage().Lines()},
                   {"notices", boxes},
                   {"checks", status.designChecks},
                   {"outOfDate", status.OutOfDate()}};
    out += record.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += '\n';
    return;
  }
  AppendCsvCell(id, out);
  out += ',' + std::to_string(line) + ',' + outcome + ',';
  AppendCsvCell(status.reason, out);
  out += ',';
  AppendCsvCell(form.TrayType().Text(), out);
  for (const VariableDef& def : Variables()) {
    const TEditD& f = form.Field(def.var);
    out += ',';
    AppendCsvCell(f.DrawShownText(), out);
    out += ',';
    AppendCsvCell(form.Unit(def.var).GetUnit(), out);
    out += ',';
    if (double si = 0; SiValue(f, si)) out += ShortestText(si);
  }
  for (const std::vector<std::string>* lines :
       {&form.MemoMessage().Lines(), &boxes, &status.designChecks}) {
    out += ',';
    AppendCsvCell(Joined(*lines), out);
  }
  out += '\n';
}

void AppendErrorRecord(RecordFormat format, const std::string& id, long long line,
                       const std::string& reason, std::string& out) {
  if (format == RecordFormat::JsonLines) {
    Json record = {{"id", id}, {"line", line}, {"status", "error"}, {"reason", reason}};
    out += record.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += '\n';
    return;
  }
  AppendCsvCell(id, out);
  out += ',' + std::to_string(line) + ",error,";
  AppendCsvCell(reason, out);
  // trayType, three cells a field, messages, notices, checks: all empty.
  out += std::string(1 + 3 * Variables().size() + 3, ',');
  out += '\n';
}

}  // namespace kolvane::study
