#include "study/BatchRecord.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "core/Csv.h"
#include "core/Numbers.h"
#include "core/RelationSolver.h"
#include "core/StaleValue.h"
#include "correlations/CrossChecksJson.h"
#include "study/CaseRun.h"

namespace kolvane::study {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kLineJoin = " | ";

// The shortest text that reads back as the same double; none for an infinity or a NaN, where
// JSON gives null.
void AppendShortest(double x, std::string& out) {
  if (!std::isfinite(x)) return;
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  if (ec == std::errc()) out.append(buffer, end);
}

void AppendJoined(const std::vector<std::string>& lines, std::string& out) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += kLineJoin;
    text += line;
  }
  AppendCsvCell(text, out);
}

// The unit a field is shown in, as its selector names it: the names are the same for every form,
// so they are made once rather than for each field of each record.
const std::string& UnitShown(const KolvaneForm& form, Var v) {
  static const auto names = [] {
    KolvaneForm any;
    std::array<std::vector<std::string>, kVarCount> all;
    for (const VariableDef& def : Variables()) {
      const TComboBoxU& unit = any.Unit(def.var);
      for (int i = 0; i < static_cast<int>(unit.Items().size()); ++i)
        all[static_cast<size_t>(def.var)].push_back(unit.UnitName(i));
    }
    return all;
  }();
  static const std::string kNone;
  const int index = form.Unit(v).ItemIndex();
  return index < 0 ? kNone : names[static_cast<size_t>(v)][static_cast<size_t>(index)];
}

// A field's value in SI, when its text is a number that follows from the case's inputs: a result
// the last pass did not bring up to date is not given.
std::optional<double> SiValue(const TEditD& field, const PassStatus& status) {
  if (!field.HoldsNumber()) return std::nullopt;
  if (ValueOutOfDate(field, status)) return std::nullopt;
  return field.ValueSI();
}

// Writes JSON as nlohmann's dump(-1) writes it (no blanks, invalid UTF-8 replaced), without
// building a document first: a batch writes a record of some hundred values for every case.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void String(std::string_view s) {
    if (IsPlain(s)) {
      out_ += '"';
      out_ += s;
      out_ += '"';
    } else {
      out_ += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }
  void Key(std::string_view key) {
    String(key);
    out_ += ':';
  }
  // A number's text as NumberTexts gives it.
  void Number(std::string_view text) { out_ += text; }
  // An array of numbers as dump writes it: the same texts as NumberTexts gives.
  void Numbers(std::span<const double> values) { out_ += Json(values).dump(); }
  void Integer(long long n) {
    char buffer[24];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
  }
  void Bool(bool b) { out_ += b ? "true" : "false"; }
  void Null() { out_ += "null"; }
  void Strings(const std::vector<std::string>& lines) {
    out_ += '[';
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out_ += ',';
      String(lines[i]);
    }
    out_ += ']';
  }
  void Raw(char c) { out_ += c; }
  void Dumped(const nlohmann::json& value) { out_ += value.dump(); }

 private:
  // Needs no escape: no quote, backslash or control character, and well-formed UTF-8.
  static bool IsPlain(std::string_view s) {
    bool ascii = true;
    for (char c : s) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || c == '"' || c == '\\') return false;
      ascii = ascii && byte < 0x80;
    }
    return ascii || IsValidUtf8(s);
  }

  std::string& out_;
};

// The texts of numbers as dump writes them (null for an infinity or a NaN), so that calc --json,
// which dumps its document, gives the same digits. Every dump sets up a serializer of its own, so
// the numbers of a record take one dump of an array and are then taken from it in order.
class NumberTexts {
 public:
  explicit NumberTexts(const Json& numbers) : text_(numbers.dump()) {}
  std::string_view Next() {
    size_t end = text_.find(',', pos_);
    if (end == std::string::npos) end = text_.size() - 1;  // the last, before "]"
    const std::string_view number(text_.data() + pos_, end - pos_);
    pos_ = end + 1;
    return number;
  }

 private:
  std::string text_;
  size_t pos_ = 1;  // after the array's "["
};

// Every record starts so, an error's too.
void AppendJsonHead(JsonWriter& json, const std::string& id, long long line, const char* outcome,
                    const std::string& reason) {
  json.Raw('{');
  json.Key("id");
  json.String(id);
  json.Raw(',');
  json.Key("line");
  json.Integer(line);
  json.Raw(',');
  json.Key("status");
  json.String(outcome);
  json.Raw(',');
  json.Key("reason");
  json.String(reason);
}

void AppendJsonRecord(const std::string& id, long long line, const KolvaneForm& form,
                      const std::vector<std::string>& boxes, const PassStatus& status,
                      const DiagramData* diagram, const correlations::CrossChecks* crossChecks,
                      std::string& out) {
  JsonWriter json(out);
  AppendJsonHead(json, id, line, OutcomeName(status.outcome), status.reason);
  json.Raw(',');
  json.Key("trayType");
  json.String(form.TrayType().Text());
  json.Raw(',');
  json.Key("fields");
  json.Raw('{');
  // Every field's keys first, so that their SI values take one dump.
  std::vector<FieldKeys> fields;
  fields.reserve(Variables().size());
  Json numbers = Json::array();
  numbers.get_ref<Json::array_t&>().reserve(Variables().size());
  for (const VariableDef& def : Variables()) {
    fields.push_back(RecordedField(form, def.var, status));
    if (fields.back().si) numbers.push_back(*fields.back().si);
  }
  NumberTexts texts(numbers);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldKeys& keys = fields[i];
    const VariableDef& def = Variables()[i];
    if (i > 0) json.Raw(',');
    json.Key(form.Field(def.var).Name());
    json.Raw('{');
    json.Key("value");
    json.String(keys.value);
    json.Raw(',');
    json.Key("unit");
    json.String(keys.unit);
    json.Raw(',');
    json.Key("si");
    if (keys.si) {
      json.Number(texts.Next());
    } else {
      json.Null();
    }
    json.Raw(',');
    json.Key("state");
    json.String(keys.state);
    json.Raw('}');
  }
  json.Raw('}');
  json.Raw(',');
  json.Key("messages");
  json.Strings(form.MemoMessage().Lines());
  json.Raw(',');
  json.Key("notices");
  json.Strings(boxes);
  json.Raw(',');
  json.Key("checks");
  json.Strings(status.designChecks);
  json.Raw(',');
  json.Key("outOfDate");
  json.Bool(status.OutOfDate());
  if (crossChecks) {
    json.Raw(',');
    json.Key("crossChecks");
    json.Dumped(correlations::CrossChecksJson(*crossChecks));
  }
  if (diagram) {
    json.Raw(',');
    json.Key("diagram");
    json.Raw('{');
    json.Key("values");
    json.Numbers(diagram->values);
    json.Raw(',');
    json.Key("weepPointIndex");
    json.Integer(diagram->weepPointIndex);
    json.Raw('}');
  }
  json.Raw('}');
  out += '\n';
}

}  // namespace

FieldKeys RecordedField(const KolvaneForm& form, Var v, const PassStatus& status) {
  const TEditD& f = form.Field(v);
  return {f.DrawShownText(), UnitShown(form, v), SiValue(f, status), ResultState(form, f, status)};
}

std::string CsvHeader() {
  std::string header = "id,line,status,reason,trayType";
  KolvaneForm form;
  for (const VariableDef& def : Variables()) {
    const std::string& name = form.Field(def.var).Name();
    header += "," + name + "," + name + ".unit," + name + ".si," + name + ".state";
  }
  return header + ",messages,notices,checks,outOfDate\n";
}

void AppendRecord(RecordFormat format, const std::string& id, long long line,
                  const KolvaneForm& form, const std::vector<std::string>& boxes,
                  const PassStatus& status, std::string& out) {
  AppendRecord(format, id, line, form, boxes, status, nullptr, nullptr, out);
}

void AppendRecord(RecordFormat format, const std::string& id, long long line,
                  const KolvaneForm& form, const std::vector<std::string>& boxes,
                  const PassStatus& status, const DiagramData* diagram,
                  const correlations::CrossChecks* crossChecks, std::string& out) {
  if (format == RecordFormat::JsonLines) {
    AppendJsonRecord(id, line, form, boxes, status, diagram, crossChecks, out);
    return;
  }
  AppendCsvCell(id, out);
  out += ',' + std::to_string(line) + ',' + OutcomeName(status.outcome) + ',';
  AppendCsvCell(status.reason, out);
  out += ',';
  AppendCsvCell(form.TrayType().Text(), out);
  for (const VariableDef& def : Variables()) {
    const FieldKeys keys = RecordedField(form, def.var, status);
    out += ',';
    AppendCsvCell(keys.value, out);
    out += ',';
    AppendCsvCell(keys.unit, out);
    out += ',';
    if (keys.si) AppendShortest(*keys.si, out);
    out += ',';
    AppendCsvCell(keys.state, out);
  }
  for (const std::vector<std::string>* lines :
       {&form.MemoMessage().Lines(), &boxes, &status.designChecks}) {
    out += ',';
    AppendJoined(*lines, out);
  }
  out += status.OutOfDate() ? ",true\n" : ",false\n";
}

void AppendErrorRecord(RecordFormat format, const std::string& id, long long line,
                       const std::string& reason, std::string& out) {
  if (format == RecordFormat::JsonLines) {
    JsonWriter json(out);
    AppendJsonHead(json, id, line, "error", reason);
    json.Raw('}');
    out += '\n';
    return;
  }
  AppendCsvCell(id, out);
  out += ',' + std::to_string(line) + ",error,";
  AppendCsvCell(reason, out);
  // trayType, four cells a field, messages, notices, checks, outOfDate: all empty.
  out += std::string(1 + 4 * Variables().size() + 4, ',');
  out += '\n';
}

}  // namespace kolvane::study
