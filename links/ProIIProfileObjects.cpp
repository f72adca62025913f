// PRO/II's database interface over a tray profile: the database, the simulation, and the column,
// column-input, stream and bulk-property objects the simulation activates.
#include <algorithm>
#include <limits>

#include "core/Numbers.h"
#include "links/ProfileObjects.h"
#include "links/ProfileSession.h"

namespace kolvane::links::provider {
namespace {

using Profile = std::shared_ptr<const TrayProfileCase>;

constexpr int kPhaseVapour = 1;
constexpr int kPhaseLiquid = 2;
// A link makes two temporary streams at a time; far more means a script gone wrong.
constexpr std::size_t kMaxStreams = 256;

// Molar rate and molecular weight whose product is the mass flow exactly: the file's own when
// they give it, else the mass flow itself over a molecular weight of 1.
std::pair<double, double> MolarRateAndMw(const PhaseLoad& load) {
  if (load.molarFlow && load.molecularWeight &&
      *load.molarFlow * *load.molecularWeight == load.massFlow) {
    return {*load.molarFlow, *load.molecularWeight};
  }
  return {load.massFlow, 1.0};
}

struct TrayCopy {
  ProfileStage stage;
  int phase = 0;
  const PhaseLoad& Load() const { return phase == kPhaseLiquid ? stage.liquid : stage.vapour; }
};

// GetAttribute(name) or GetAttribute(name, index) over a table of attributes.
using Attribute = std::function<Variant(Args)>;
struct AttributeDef {
  std::string_view name;
  Attribute get;
};

ObjectRef AttributeObject(std::string what, std::vector<AttributeDef> table) {
  auto object = std::make_shared<Members>();
  object->Method("GetAttribute", [what = std::move(what), table = std::move(table)](Args args) {
    std::string name = TextArg(args, 0, "GetAttribute");
    for (const AttributeDef& def : table) {
      if (SameText(def.name, name)) return def.get(args.subspan(1));
    }
    throw AutomationError("GetAttribute: " + what + "没有属性 '" + name + "'");
  });
  return object;
}

Attribute Number(std::function<double()> fn) {
  return [fn = std::move(fn)](Args rest) {
    ExpectArgs(rest, 0, "GetAttribute");
    return Variant(fn());
  };
}

// The column objects share the profile's ownership, so they outlive a profile opened after them.
ObjectRef ColumnObject(const Profile& profile, const ProfileColumn& column) {
  std::shared_ptr<const ProfileColumn> c(profile, &column);
  return AttributeObject(
      "塔器模块",
      {
          // The highest stage number: every stage of the profile is then a tray number.
          {"NumberOfTrays",
           [c](Args rest) {
             ExpectArgs(rest, 0, "GetAttribute");
             return Variant(static_cast<long long>(c->stages.back().number));
           }},
          {"RefluxRatio", Number([c] { return c->refluxRatio.value_or(0); })},
          {"NumberOfHeaters",
           [c](Args rest) {
             ExpectArgs(rest, 0, "GetAttribute");
             return Variant(static_cast<long long>(c->heaters.size()));
           }},
          {"HeaterNames",
           [c](Args rest) {
             ExpectArgs(rest, 1, "GetAttribute");
             return Variant(c->heaters[IndexArg(rest, 0, c->heaters.size(), "HeaterNames")].name);
           }},
          {"HeaterDuties",
           [c](Args rest) {
             ExpectArgs(rest, 1, "GetAttribute");
             return Variant(c->heaters[IndexArg(rest, 0, c->heaters.size(), "HeaterDuties")].duty);
           }},
      });
}

ObjectRef ColumnInObject(const Profile& profile, const ProfileColumn& column) {
  std::shared_ptr<const ProfileColumn> c(profile, &column);
  return AttributeObject("塔器输入",
                         {
                             {"CurrentFeeds",
                              [c](Args rest) {
                                ExpectArgs(rest, 0, "GetAttribute");
                                return Variant(static_cast<long long>(c->feeds.size()));
                              }},
                             {"FeedTrays",
                              [c](Args rest) {
                                ExpectArgs(rest, 1, "GetAttribute");
                                std::size_t i = IndexArg(rest, 0, c->feeds.size(), "FeedTrays");
                                return Variant(static_cast<long long>(c->feeds[i].stage));
                              }},
                         });
}

ObjectRef StreamObject(const TrayCopy& copy) {
  auto [molar, mw] = MolarRateAndMw(copy.Load());
  double t = copy.stage.temperature.value_or(0), p = copy.stage.pressure.value_or(0);
  double rate = molar;
  return AttributeObject("流股", {
                                     {"Temperature", Number([t] { return t; })},
                                     {"Pressure", Number([p] { return p; })},
                                     {"TotalMolarRate", Number([rate] { return rate; })},
                                 });
}

ObjectRef BulkObject(const TrayCopy& copy) {
  const bool liquid = copy.phase == kPhaseLiquid;
  const PhaseLoad& load = copy.Load();
  double mw = MolarRateAndMw(load).second;
  auto value = [](bool own, const std::optional<double>& v) {
    double x = own ? v.value_or(0) : 0;
    return Number([x] { return x; });
  };
  return AttributeObject("物性", {
                                     {"LiqDensityAct", value(liquid, load.density)},
                                     {"VapDensityAct", value(!liquid, load.density)},
                                     {"LiqViscosity", value(liquid, load.viscosity)},
                                     {"VapViscosity", value(!liquid, load.viscosity)},
                                     {"LiqSurfTension", value(liquid, load.surfaceTension)},
                                     {"VapSurfTension", Number([] { return 0.0; })},
                                     {"LiqThermalCond", value(liquid, load.thermalCond)},
                                     {"VapThermalCond", value(!liquid, load.thermalCond)},
                                     {"LiqMwOfPhase", value(liquid, std::optional(mw))},
                                     {"VapMwOfPhase", value(!liquid, std::optional(mw))},
                                 });
}

class Simulation {
 public:
  explicit Simulation(Profile profile) : profile_(std::move(profile)) {}

  ObjectRef Object(const std::shared_ptr<Simulation>& self) {
    auto object = std::make_shared<Members>();
    object->Property("Status", [] { return Variant(0); })
        .Method("GetObjectCount",
                [self](Args args) {
                  ExpectArgs(args, 1, "GetObjectCount");
                  std::string kind = TextArg(args, 0, "GetObjectCount");
                  if (SameText(kind, "Column"))
                    return Variant(static_cast<long long>(self->profile_->columns.size()));
                  if (SameText(kind, "Stream"))
                    return Variant(static_cast<long long>(self->streams_.size()));
                  return Variant(0);
                })
        .Method(
            "GetObjectNames",
            [self](Args args) {
              ExpectArgs(args, 2, "GetObjectNames");
              std::string kind = TextArg(args, 0, "GetObjectNames");
              if (SameText(kind, "Column")) {
                const auto& columns = self->profile_->columns;
                return Variant(columns[IndexArg(args, 1, columns.size(), "GetObjectNames")].name);
              }
              if (SameText(kind, "Stream")) {
                const auto& streams = self->streams_;
                return Variant(streams[IndexArg(args, 1, streams.size(), "GetObjectNames")].name);
              }
              throw AutomationError("GetObjectNames: 没有 '" + kind + "' 类的对象");
            })
        .Method("CalculateUnitProps",
                [self](Args args) {
                  ExpectArgs(args, 1, "CalculateUnitProps");
                  self->Column(TextArg(args, 0, "CalculateUnitProps"));
                  return Variant();
                })
        .Method("ActivateObject", [self](Args args) { return self->Activate(args); })
        .Method("CreateObject",
                [self](Args args) {
                  ExpectArgs(args, 2, "CreateObject");
                  self->StreamKind(TextArg(args, 0, "CreateObject"), "CreateObject");
                  self->Create(TextArg(args, 1, "CreateObject"));
                  return Variant();
                })
        .Method("CopyTrayToStream", [self](Args args) { return self->CopyTray(args); })
        .Method("CalculateStreamProps",
                [self](Args args) {
                  ExpectArgs(args, 1, "CalculateStreamProps");
                  self->Stream(TextArg(args, 0, "CalculateStreamProps"));
                  return Variant();
                })
        .Method("DeleteObject", [self](Args args) {
          ExpectArgs(args, 2, "DeleteObject");
          self->StreamKind(TextArg(args, 0, "DeleteObject"), "DeleteObject");
          std::string name = TextArg(args, 1, "DeleteObject");
          self->Stream(name);
          std::erase_if(self->streams_, [&name](const Entry& e) { return SameText(e.name, name); });
          return Variant();
        });
    return object;
  }

 private:
  struct Entry {
    std::string name;
    std::optional<TrayCopy> copy;
  };

  const ProfileColumn& Column(const std::string& name) const {
    const ProfileColumn* column = profile_->FindColumn(name);
    if (!column) throw AutomationError("没有塔器模块 '" + name + "'");
    return *column;
  }

  Entry& Stream(const std::string& name) {
    for (Entry& e : streams_) {
      if (SameText(e.name, name)) return e;
    }
    throw AutomationError("没有流股 '" + name + "'");
  }

  void StreamKind(const std::string& kind, std::string_view member) const {
    if (!SameText(kind, "Stream")) {
      throw AutomationError(std::string(member) + ": 不能处理 '" + kind + "' 类的对象");
    }
  }

  void Create(const std::string& name) {
    for (Entry& e : streams_) {
      if (SameText(e.name, name)) {
        e.copy.reset();
        return;
      }
    }
    if (streams_.size() >= kMaxStreams) throw AutomationError("CreateObject: 流股过多");
    streams_.push_back({name, std::nullopt});
  }

  Variant CopyTray(Args args) {
    ExpectArgs(args, 6, "CopyTrayToStream");
    const ProfileColumn& column = Column(TextArg(args, 0, "CopyTrayToStream"));
    long long tray = IntegerArg(args, 1, "CopyTrayToStream");
    long long phase = IntegerArg(args, 2, "CopyTrayToStream");
    IntegerArg(args, 3, "CopyTrayToStream");
    IntegerArg(args, 4, "CopyTrayToStream");
    Entry& stream = Stream(TextArg(args, 5, "CopyTrayToStream"));
    if (phase != kPhaseVapour && phase != kPhaseLiquid) throw BadArguments("CopyTrayToStream");
    const ProfileStage* stage = tray >= 1 && tray <= std::numeric_limits<int>::max()
                                    ? column.FindStage(static_cast<int>(tray))
                                    : nullptr;
    if (!stage) {
      throw AutomationError("塔器模块 '" + column.name + "' 没有第 " + std::to_string(tray) +
                            " 块塔板");
    }
    stream.copy = TrayCopy{*stage, static_cast<int>(phase)};
    return Variant();
  }

  Variant Activate(Args args) {
    ExpectArgs(args, 2, "ActivateObject");
    std::string kind = TextArg(args, 0, "ActivateObject");
    std::string name = TextArg(args, 1, "ActivateObject");
    if (SameText(kind, "Column")) return ColumnObject(profile_, Column(name));
    if (SameText(kind, "ColumnIn")) return ColumnInObject(profile_, Column(name));
    bool stream = SameText(kind, "Stream");
    if (stream || SameText(kind, "SrBulkProp")) {
      const Entry& e = Stream(name);
      if (!e.copy) throw AutomationError("流股 '" + name + "' 还没有数据");
      return stream ? StreamObject(*e.copy) : BulkObject(*e.copy);
    }
    throw AutomationError("ActivateObject: 不能处理 '" + kind + "' 类的对象");
  }

  Profile profile_;
  std::vector<Entry> streams_;
};

bool IsProIIFile(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  return SameText(extension, ".prz") || SameText(extension, ".pr1");
}

}  // namespace

ObjectRef MakeProIIDatabase(std::weak_ptr<ProfileSession*> session) {
  auto object = std::make_shared<Members>();
  object->Method("Initialize", [](Args) { return Variant(); })
      .Method("SetOption",
              [](Args args) {
                ExpectArgs(args, 2, "SetOption");
                TextArg(args, 0, "SetOption");
                return Variant();
              })
      .Method("GetSecuritySeat",
              [](Args args) {
                ExpectArgs(args, 1, "GetSecuritySeat");
                IntegerArg(args, 0, "GetSecuritySeat");
                return Variant(1);
              })
      .Method("OpenDatabase", [session](Args args) {
        ExpectArgs(args, 1, "OpenDatabase");
        std::string file = TextArg(args, 0, "OpenDatabase");
        if (IsProIIFile(file)) {
          throw AutomationError("打开 PRO/II 模拟文件 " + file +
                                " 需要 PRO/II 自己的数据库服务; 这里只能打开塔板剖面文件 "
                                "(.csv, .json)");
        }
        std::shared_ptr<ProfileSession*> live = session.lock();
        if (!live) throw AutomationError("OpenDatabase: 塔板剖面服务已经关闭");
        Profile profile;
        try {
          profile = (*live)->Open(file);
        } catch (const ProfileError& e) {
          throw AutomationError(e.what());
        }
        auto simulation = std::make_shared<Simulation>(std::move(profile));
        return Variant(simulation->Object(simulation));
      });
  return object;
}

}  // namespace kolvane::links::provider
