#include "ui/FieldTips.h"

#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Colors.h"
#include "core/Relations.h"
#include "diagrams/FloodLine.h"

namespace kolvane::ui {

namespace {

constexpr RelationNote kNotes[] = {
    {1, "Wv = Vs × Denv", "红色"},
    {2, "Wl = Ls × Denl", "紫色"},
    {3, "Flv = (Ls / Vs) × √(Denl / Denv)", "青色"},
    {4, "kfa = DCN × 弓形面积(kwd)", "绿色"},
    {5, "Ur = kf / 100 × Uf", "亮绿色"},
    {6, "D = √(4 Vs / (π Ur (1 − kfa / 100)))", "橄榄色"},
    {7, "t = ktd × Do", "橄榄色"},
};

// The quantity in a sentence, indexed by Var.
constexpr const char* kSentences[kVarCount] = {
    "相邻两层塔板之间的距离。",                                      // HT
    "塔板上液体的流程数（1～4）。",                                  // DCN
    "溢流堰与开孔区之间不开孔的安定区宽度。",                        // Ws
    "塔壁与开孔区之间不开孔的边缘区宽度。",                          // Wc
    "设计空塔气速占泛点气速的百分数。",                              // kf
    "液泛时的空塔气速，由负荷因子和两相密度算出。",                  // Uf
    "气体通过塔截面（扣除降液管）的速度。",                          // Ur
    "液、气两相负荷与密度组成的流动参数。",                          // Flv
    "液体流过降液管及底隙的阻力，以液柱高度计。",                    // Hr
    "降液管内清液层的高度。",                                        // Hdf
    "塔的内径。",                                                    // D
    "液体在降液管内的平均停留时间。",                                // Tao
    "降液管停留时间允许的最大液相负荷。",                            // LMax
    "溢流堰长与塔径之比。",                                          // kwd
    "出口溢流堰的高度。",                                            // Hw
    "齿形堰的齿深；平堰为零。",                                      // Hn
    "降液管底边与塔板之间的间隙。",                                  // Ho
    "出口溢流堰的长度。",                                            // Lw
    "弓形（侧）降液管的宽度。",                                      // Wd
    "多流型塔板中心降液管的宽度。",                                  // Wdc
    "四流型塔板偏心侧降液管的宽度。",                                // Wd1
    "四流型塔板偏心侧降液管到塔中心的距离。",                        // l1
    "降液管面积占塔截面积的百分数。",                                // kfa
    "塔板上开孔（或装阀）区域的面积。",                              // Aa
    "溢流堰上方液层的高度。",                                        // How
    "塔板上的清液层高度，即堰高加堰上液头。",                        // Ha
    "气体通过板上液层的压降，以液柱高度计。",                        // Hl
    "堰上液头最小值允许的最小液相负荷。",                            // LMin
    "操作状态下气相的密度。",                                        // Denv
    "操作状态下通过塔截面的气相体积流量。",                          // Vs
    "气相的质量流量。",                                              // Wv
    "降液管内泡沫层平均密度与清液密度之比。",                        // kb
    "操作状态下液相的密度。",                                        // Denl
    "操作状态下液相的表面张力。",                                    // Sl
    "操作状态下的液相体积流量。",                                    // Ls
    "液相的质量流量。",                                              // Wl
    "圆整塔径或指定塔径所取的塔径。",                                // D0
    "孔速与气相密度平方根之积。",                                    // Fo
    "设计负荷下漏液量占液相负荷的百分数。",                          // Fall
    "降液管内泡沫层高度占板间距加堰高的百分数。",                    // FaF
    "操作线与负荷性能图上限线交点处的气相负荷占设计负荷的百分数。",  // OsU
    "操作线与负荷性能图下限线交点处的气相负荷占设计负荷的百分数。",  // OsD
    "塔板开孔（或阀孔）的直径。",                                    // Do
    "孔中心距与孔径之比。",                                          // ktd
    "塔板的厚度。",                                                  // TT
    "相邻两孔（或两阀）的中心距。",                                  // t
    "塔板上的孔（或阀）数。",                                        // n
    "开孔面积占开孔区面积的百分数。",                                // koa
    "导向孔面积占开孔面积的百分数。",                                // F1
    "气体通过孔（或阀孔）的速度。",                                  // Uo
    "气体通过干塔板的压降，以液柱高度计。",                          // Hd
    "气体通过一块塔板的总压降，以液柱高度计。",                      // hp
    "塔板分成的块数。",                                              // nb
};

// What a formula computes a field from (its silver state), and what the program's own estimate
// of an input follows.
const std::unordered_map<Var, std::vector<Var>>& FormulaSources() {
  using V = Var;
  static const std::unordered_map<Var, std::vector<Var>> sources = {
      {V::Uf, {V::HT, V::Hl, V::Flv, V::Sl, V::Denv, V::Denl}},
      {V::Lw, {V::kwd, V::D}},
      {V::Wd, {V::kwd, V::D}},
      {V::Wdc, {V::D, V::DCN, V::kwd}},
      {V::Wd1, {V::D, V::DCN, V::kwd}},
      {V::l1, {V::D, V::DCN, V::kwd}},
      {V::Aa, {V::D, V::Wd, V::Ws, V::Wc, V::DCN, V::kwd}},
      {V::How, {V::Ls, V::Lw, V::kwd, V::Hn}},
      {V::LMin, {V::Lw, V::kwd, V::Hn}},
      {V::Ha, {V::Hw, V::How}},
      {V::Hl, {V::Vs, V::D, V::kfa, V::Aa, V::Denv, V::Denl, V::Hw, V::How}},
      {V::LMax, {V::kfa, V::D, V::HT}},
      {V::Tao, {V::kfa, V::D, V::HT, V::Ls}},
      {V::Hr, {V::Ls, V::Lw, V::Ho, V::kfa, V::D}},
      {V::Hdf, {V::Hw, V::How, V::Hr, V::hp}},
      {V::n, {V::Aa, V::t, V::Do, V::ktd, V::nb, V::D, V::DCN}},
      {V::koa, {V::n, V::Do, V::Aa}},
      {V::Uo, {V::Vs, V::n, V::Do}},
      {V::Fo, {V::Uo, V::Denv}},
      {V::Hd, {V::Uo, V::Do, V::TT, V::n, V::kfa, V::D, V::Denv, V::Denl}},
      {V::hp, {V::Hd, V::Hl}},
      {V::FaF, {kFloodLineInputs.begin(), kFloodLineInputs.end()}},
      {V::Fall, {V::Vs, V::Ls, V::n, V::Do, V::Hw, V::Lw, V::D, V::Denv, V::Denl}},
      {V::OsU, {V::Vs, V::Ls, V::LMin, V::LMax}},
      {V::OsD, {V::Vs, V::Ls, V::LMin, V::LMax}},
      // The program's estimates, which stay inputs.
      {V::HT, {V::Vs}},
      {V::t, {V::Denv, V::Denl, V::Aa, V::Vs, V::Do}},
      {V::DCN, {V::Ls, V::Lw, V::D}},
  };
  return sources;
}

const VariableDef* FindVariable(const std::string& fieldName) {
  static const std::unordered_map<std::string, const VariableDef*> byName = [] {
    std::unordered_map<std::string, const VariableDef*> map;
    for (const VariableDef& def : Variables())
      map.emplace(std::string(def.stem) + "D", &def);
    return map;
  }();
  auto it = byName.find(fieldName);
  return it == byName.end() ? nullptr : it->second;
}

QString Captions(std::span<const Var> vars, Var except) {
  QStringList names;
  for (Var v : vars)
    if (v != except)
      names << QString::fromUtf8(Variable(v).caption.data(),
                                 static_cast<qsizetype>(Variable(v).caption.size()));
  return names.join(QStringLiteral("、"));
}

// The note of the relation whose result the field holds.
const RelationNote* NoteOf(const TEditD& field, Var v) {
  const Relation* r = RelationOf(field, v);
  return r ? &kNotes[r->number - 1] : nullptr;
}

QString Sources(Var v) {
  const auto& sources = FormulaSources();
  auto it = sources.find(v);
  if (it == sources.end()) return {};
  return QStringLiteral("依据：") + Captions(it->second, v) + QStringLiteral("。");
}

}  // namespace

std::span<const RelationNote> RelationNotes() {
  return kNotes;
}

QString FieldTip(const TEditD& field) {
  const VariableDef* def = FindVariable(field.Name());
  if (!def) return {};
  const Var v = def->var;
  QStringList lines;
  lines << QString::fromUtf8(def->caption.data(), static_cast<qsizetype>(def->caption.size())) +
               QStringLiteral(" ") +
               QString::fromUtf8(def->stem.data(), static_cast<qsizetype>(def->stem.size())) +
               QStringLiteral("：") + QString::fromUtf8(kSentences[static_cast<int>(v)]);
  if (!field.Enabled()) {
    lines << QStringLiteral("状态：不可用（当前的塔板类型、流型数或浮阀设置不用此项）。");
  } else if (const RelationNote* r = NoteOf(field, v)) {
    lines << QStringLiteral("状态：由关系%1求出（%2底色）：%3。")
                 .arg(r->number)
                 .arg(QString::fromUtf8(r->colourName), QString::fromUtf8(r->formula));
    lines << QStringLiteral("依据：") + Captions(RelationNumbered(r->number).members, v) +
                 QStringLiteral("。");
  } else if (v == Var::D && field.Color() == clFormula) {
    lines << QStringLiteral(
        "状态：校核，塔径就是指定塔径 D0D（银灰底色），泛点率由关系5求出。"
        "清空指定塔径或键入泛点率即回到设计（由泛点率定塔径）。");
  } else if (field.Color() == clFormula) {
    lines << QStringLiteral("状态：由公式算出（银灰底色），不能键入。");
    const QString from = Sources(v);
    if (!from.isEmpty()) lines << from;
  } else if (field.ReadOnly() && v == Var::DCN) {
    lines << QStringLiteral("状态：程序因液流强度过大而加大了流型数。");
    lines << Sources(v);
  } else if (field.ProgramValue()) {
    lines << QStringLiteral("状态：程序填入的缺省值或估计值，可以改写；改写后即为输入。");
    const QString from = Sources(v);
    if (!from.isEmpty()) lines << from;
  } else if (IsBlank(field.Text())) {
    lines << (def->must ? QStringLiteral("状态：必须输入，尚未输入。")
                        : QStringLiteral("状态：空着，等待输入或由程序求出。"));
  } else {
    lines << QStringLiteral("状态：输入（白色底色）。");
  }
  return lines.join('\n');
}

}  // namespace kolvane::ui
