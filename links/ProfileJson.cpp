// Tray profiles as JSON: {"columns":[{ "name", "condenser", "reboiler", "refluxRatio", "feeds",
// "heaters", "units", "stages" }]}.
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/Numbers.h"
#include "links/ProfileParse.h"

namespace kolvane::links::profile {
namespace {

using nlohmann::json;

// Deeper than any profile needs; refused before parsing so that nesting cannot exhaust anything.
constexpr int kMaxDepth = 32;

void CheckDepth(std::string_view text, const std::filesystem::path& file) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) Fail(file, Utf8Where(text, i), "JSON 嵌套过深");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

// The reason part of nlohmann's message, after its own position.
std::string ParseReason(const json::parse_error& e) {
  std::string_view what = e.what();
  std::size_t at = what.find("column ");
  if (at != std::string_view::npos) at = what.find(": ", at);
  if (at == std::string_view::npos) return std::string(what);
  return std::string(what.substr(at + 2));
}

class JsonReader {
 public:
  JsonReader(std::string_view text, const std::filesystem::path& file) : text_(text), file_(file) {}

  TrayProfileCase Read() {
    if (Trim(text_).empty()) Fail(file_, {1, 1, {}}, "文件是空的");
    CheckDepth(text_, file_);
    json doc;
    try {
      doc = json::parse(text_.begin(), text_.end());
    } catch (const json::parse_error& e) {
      std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
      Fail(file_, Utf8Where(text_, offset), "JSON 语法错误: " + ParseReason(e));
    } catch (const json::out_of_range& e) {
      // A number beyond double's range ("number overflow parsing '1e999'"): found by its text.
      std::string_view what = e.what();
      std::size_t open = what.find('\''), close = what.rfind('\'');
      std::string_view literal =
          open < close ? what.substr(open + 1, close - open - 1) : std::string_view();
      std::size_t at = literal.empty() ? std::string_view::npos : text_.find(literal);
      Fail(file_, Utf8Where(text_, at == std::string_view::npos ? 0 : at),
           "数值超出范围: " + Quote(literal));
    } catch (const json::exception& e) {
      Fail(file_, {1, 1, {}}, std::string("JSON 不能读取: ") + e.what());
    }
    if (!doc.is_object()) Fail(file_, {0, 0, "(顶层)"}, "应为 JSON 对象 {\"columns\": [...]}");
    auto columns = doc.find("columns");
    if (columns == doc.end() || !columns->is_array()) {
      Fail(file_, {0, 0, "columns"}, "缺少塔的数组 \"columns\"");
    }
    if (columns->empty()) Fail(file_, {0, 0, "columns"}, "没有任何塔");
    TrayProfileCase result;
    result.file = file_;
    std::size_t stages = 0;
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < columns->size(); ++i) {
      result.columns.push_back(Column((*columns)[i], "columns[" + std::to_string(i) + "]"));
      stages += result.columns.back().stages.size();
      if (stages > kMaxStages) {
        Fail(file_, {0, 0, "columns[" + std::to_string(i) + "]"},
             "级数超过 " + std::to_string(kMaxStages));
      }
      // The links find a column by its name, compared without regard to case.
      std::string key = result.columns[i].name;
      for (char& ch : key) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      }
      if (!names.insert(std::move(key)).second) {
        Fail(file_, {0, 0, "columns[" + std::to_string(i) + "].name"},
             "塔名重复: " + Quote(result.columns[i].name));
      }
    }
    return result;
  }

 private:
  [[noreturn]] void FailAt(const std::string& path, std::string_view what) const {
    Fail(file_, {0, 0, path}, what);
  }

  double Number(const json& v, const std::string& path) const {
    if (!v.is_number()) FailAt(path, "不是数值: " + Quote(v.dump()));
    return v.get<double>();
  }

  int StageNumber(const json& v, const std::string& path) const {
    if (!v.is_number_integer()) FailAt(path, "级号不是整数: " + Quote(v.dump()));
    bool inRange = v.is_number_unsigned()
                       ? v.get<unsigned long long>() <= kMaxStageNumber
                       : v.get<long long>() >= 1 && v.get<long long>() <= kMaxStageNumber;
    if (!inRange) {
      FailAt(path, "级号应在 1 到 " + std::to_string(kMaxStageNumber) + " 之间: " + v.dump());
    }
    int n = static_cast<int>(v.get<long long>());
    if (n < 1)
      FailAt(path, "级号应在 1 到 " + std::to_string(kMaxStageNumber) + " 之间: " + v.dump());
    return n;
  }

  std::string Text(const json& v, const std::string& path) const {
    if (!v.is_string()) FailAt(path, "应为文字: " + Quote(v.dump()));
    std::string s(Trim(v.get_ref<const std::string&>()));
    if (s.empty()) FailAt(path, "名称为空");
    return s;
  }

  ProfileColumn Column(const json& c, const std::string& path) {
    if (!c.is_object()) FailAt(path, "应为 JSON 对象");
    RawColumn raw;
    raw.where = {0, 0, path};
    static constexpr std::string_view kKeys[] = {"name",        "condenser", "reboiler",
                                                 "refluxRatio", "feeds",     "heaters",
                                                 "units",       "stages",    "comment"};
    for (const auto& [key, value] : c.items()) {
      bool known = false;
      for (std::string_view k : kKeys)
        known = known || key == k;
      if (!known) FailAt(path + "." + key, "未知的键 " + Quote(key));
    }
    auto member = [&c](const char* key) -> const json* {
      auto it = c.find(key);
      return it == c.end() || it->is_null() ? nullptr : &*it;
    };
    const json* name = member("name");
    if (!name) FailAt(path, "缺少塔名 \"name\"");
    raw.column.name = Text(*name, path + ".name");
    std::string where = path + " (塔 " + Quote(raw.column.name) + ")";
    raw.where.path = where;
    for (const char* key : {"condenser", "reboiler"}) {
      if (const json* b = member(key)) {
        if (!b->is_boolean()) FailAt(where + "." + key, "应为 true 或 false");
        (std::string_view(key) == "condenser" ? raw.column.condenser : raw.column.reboiler) =
            b->get<bool>();
      }
    }
    if (const json* r = member("refluxRatio")) {
      double v = Number(*r, where + ".refluxRatio");
      if (v < 0) FailAt(where + ".refluxRatio", "回流比不能为负: " + r->dump());
      raw.column.refluxRatio = v;
    }
    conversions_.fill(std::nullopt);
    duty_.reset();
    // Molecular weights may go without a unit: kg/kmol.
    for (Quantity q : {Quantity::LiquidMw, Quantity::VapourMw}) {
      conversions_[static_cast<int>(q)] = UnitConversion{};
    }
    if (const json* units = member("units")) Units(*units, where + ".units", raw);
    if (const json* feeds = member("feeds")) {
      if (!feeds->is_array()) FailAt(where + ".feeds", "应为数组");
      for (std::size_t i = 0; i < feeds->size(); ++i) {
        std::string at = where + ".feeds[" + std::to_string(i) + "]";
        const json& f = (*feeds)[i];
        if (!f.is_object() || !f.contains("name") || !f.contains("stage")) {
          FailAt(at, "进料应为 {\"name\": ..., \"stage\": 级号}");
        }
        raw.column.feeds.push_back(
            {Text(f["name"], at + ".name"), StageNumber(f["stage"], at + ".stage")});
        raw.feedWhere.push_back({0, 0, at + ".stage"});
      }
    }
    if (const json* heaters = member("heaters")) {
      if (!heaters->is_array()) FailAt(where + ".heaters", "应为数组");
      for (std::size_t i = 0; i < heaters->size(); ++i) {
        std::string at = where + ".heaters[" + std::to_string(i) + "]";
        const json& h = (*heaters)[i];
        if (!h.is_object() || !h.contains("name") || !h.contains("duty")) {
          FailAt(at, "加热器应为 {\"name\": ..., \"duty\": 热负荷}");
        }
        if (!duty_) {
          FailAt(where + ".units",
                 "加热器的热负荷需要单位 \"duty\" (可用: " + UnitNameList(Quantity::Duty) + ")");
        }
        double duty = (*duty_)(Number(h["duty"], at + ".duty"));
        if (!std::isfinite(duty)) FailAt(at + ".duty", "超出数值范围");
        raw.column.heaters.push_back({Text(h["name"], at + ".name"), duty});
      }
    }
    const json* stages = member("stages");
    if (!stages || !stages->is_array()) FailAt(where, "缺少级的数组 \"stages\"");
    if (stages->size() > kMaxStages)
      FailAt(where + ".stages", "级数超过 " + std::to_string(kMaxStages));
    raw.present[static_cast<int>(Quantity::Stage)] = true;
    for (std::size_t i = 0; i < stages->size(); ++i) {
      raw.rows.push_back(Stage((*stages)[i], where + ".stages[" + std::to_string(i) + "]"));
      for (int q = 0; q < kQuantityCount; ++q) {
        if (raw.rows.back().values[q]) raw.present[q] = true;
      }
    }
    raw.cellWhere = [](const RawRow& row, Quantity q) {
      return Where{0, 0, row.where.path + "." + std::string(QuantityName(q))};
    };
    return FinishColumn(raw, file_);
  }

  void Units(const json& units, const std::string& path, RawColumn& raw) {
    if (!units.is_object()) FailAt(path, "应为 JSON 对象 {量: 单位}");
    for (const auto& [key, value] : units.items()) {
      std::string at = path + "." + key;
      if (!value.is_string()) FailAt(at, "单位应为文字");
      const std::string& unit = value.get_ref<const std::string&>();
      std::optional<Quantity> q =
          SameText(Trim(key), "duty") ? std::optional(Quantity::Duty) : FindQuantity(key);
      if (!q) FailAt(at, "未知的量 " + Quote(key) + " (可用: " + QuantityNameList() + ", duty)");
      if (*q == Quantity::Stage) continue;
      auto conversion = FindUnit(*q, unit);
      if (!conversion) {
        FailAt(at, "未知的单位 " + Quote(unit) + " (" + std::string(QuantityName(*q)) +
                       " 可用: " + UnitNameList(*q) + ")");
      }
      if (*q == Quantity::Duty) {
        duty_ = *conversion;
      } else {
        conversions_[static_cast<int>(*q)] = *conversion;
        raw.present[static_cast<int>(*q)] = true;
      }
    }
  }

  RawRow Stage(const json& s, const std::string& path) {
    if (!s.is_object()) FailAt(path, "应为 JSON 对象");
    RawRow row;
    auto number = s.find("stage");
    if (number == s.end()) FailAt(path, "缺少级号 \"stage\"");
    row.stage = StageNumber(*number, path + ".stage");
    row.where = {0, 0, path + " (第 " + std::to_string(row.stage) + " 级)"};
    for (const auto& [key, value] : s.items()) {
      auto q = FindQuantity(key);
      std::string at = row.where.path + "." + key;
      if (!q) FailAt(at, "未知的量 " + Quote(key) + " (可用: " + QuantityNameList() + ")");
      if (*q == Quantity::Stage || value.is_null()) continue;
      const std::optional<UnitConversion>& conversion = conversions_[static_cast<int>(*q)];
      if (!conversion) {
        FailAt(at, std::string(QuantityName(*q)) +
                       " 缺少单位: 在 \"units\" 中给出 (可用: " + UnitNameList(*q) + ")");
      }
      double si = (*conversion)(Number(value, at));
      if (!std::isfinite(si)) FailAt(at, "超出数值范围");
      std::optional<double>& slot = row.values[static_cast<int>(*q)];
      if (slot) FailAt(at, "量 " + std::string(QuantityName(*q)) + " 出现两次");
      slot = si;
    }
    return row;
  }

  std::string_view text_;
  const std::filesystem::path& file_;
  std::array<std::optional<UnitConversion>, kQuantityCount> conversions_;
  std::optional<UnitConversion> duty_;
};

}  // namespace

TrayProfileCase ParseJson(std::string_view text, const std::filesystem::path& file) {
  return JsonReader(text, file).Read();
}

}  // namespace kolvane::links::profile
