// HYSYS's application object over a tray profile: application → document → flowsheet →
// operations → column → its stages → stage → vapour and liquid streams → their phases.
#include "core/Numbers.h"
#include "links/ProfileObjects.h"

namespace kolvane::links::provider {
namespace {

using Profile = std::shared_ptr<const TrayProfileCase>;
using Column = std::shared_ptr<const ProfileColumn>;

// The placeholder at either end of a column without a condenser or a reboiler: no flow.
const ProfileStage kNoStage{};

// HYSYS gives viscosity in cP and surface tension in mN/m.
ObjectRef PhaseObject(const PhaseLoad& load) {
  double viscosity = load.viscosity.value_or(0) * 1000;
  double tension = load.surfaceTension.value_or(0) * 1000;
  auto object = std::make_shared<Members>();
  object->Property("Viscosity", [viscosity] { return Variant(viscosity); })
      .Property("SurfaceTension", [tension] { return Variant(tension); });
  return object;
}

ObjectRef StreamObject(const PhaseLoad& load, bool vapour) {
  static const PhaseLoad kNone{};
  double flow = load.massFlow, density = load.density.value_or(0);
  ObjectRef own = PhaseObject(load), none = PhaseObject(kNone);
  auto object = std::make_shared<Members>();
  object->Property("MassFlow", [flow] { return Variant(flow); })
      .Property("MassDensity", [density] { return Variant(density); })
      .Property("VapourPhase", [vapour, own, none] { return Variant(vapour ? own : none); })
      .Property("LightLiquidPhase", [vapour, own, none] { return Variant(vapour ? none : own); });
  return object;
}

ObjectRef MemberObject(const ProfileStage& stage) {
  auto separation = std::make_shared<Members>();
  ObjectRef vapour = StreamObject(stage.vapour, true), liquid = StreamObject(stage.liquid, false);
  separation->Property("Vapour", [vapour] { return Variant(vapour); }).Property("Liquid", [liquid] {
    return Variant(liquid);
  });
  auto member = std::make_shared<Members>();
  member->Property("SeparationStage", [separation] { return Variant(ObjectRef(separation)); });
  return member;
}

// Member 0 the condenser (or a placeholder), then the trays from the top, then the reboiler (or
// a placeholder): the count less 2 is the number of trays, and members 1 to count − 2 are they.
const ProfileStage& StageOfMember(const ProfileColumn& column, std::size_t member,
                                  std::size_t count) {
  if (member == 0) return column.condenser ? column.stages.front() : kNoStage;
  if (member == count - 1) return column.reboiler ? column.stages.back() : kNoStage;
  return column.stages[member - 1 + (column.condenser ? 1 : 0)];
}

std::size_t MemberCount(const ProfileColumn& column) {
  std::size_t trays = column.stages.size() - (column.condenser ? 1 : 0) - (column.reboiler ? 1 : 0);
  return trays + 2;
}

ObjectRef StagesObject(const Column& column) {
  auto object = std::make_shared<Members>();
  object
      ->Property("Count",
                 [column] { return Variant(static_cast<long long>(MemberCount(*column))); })
      .Method("Item", [column](Args args) {
        ExpectArgs(args, 1, "Item");
        std::size_t count = MemberCount(*column);
        return Variant(
            MemberObject(StageOfMember(*column, IndexArg(args, 0, count, "Item"), count)));
      });
  return object;
}

ObjectRef OperationObject(const Column& column) {
  auto flowsheet = std::make_shared<Members>();
  flowsheet->Property("ColumnStages", [column] { return Variant(StagesObject(column)); });
  auto object = std::make_shared<Members>();
  object->Property("Name", [column] { return Variant(column->name); })
      .Property("ColumnFlowsheet", [flowsheet] { return Variant(ObjectRef(flowsheet)); });
  return object;
}

// Every operation of the profile is a column; a collection of another type is empty.
ObjectRef OperationsObject(const Profile& profile, bool columns) {
  std::size_t count = columns ? profile->columns.size() : 0;
  auto object = std::make_shared<Members>();
  object->Property("Count", [count] { return Variant(static_cast<long long>(count)); })
      .Method("Item", [profile, count](Args args) {
        ExpectArgs(args, 1, "Item");
        if (args[0].IsText()) {
          std::string name = args[0].AsText();
          const ProfileColumn* column = count ? profile->FindColumn(name) : nullptr;
          if (!column) throw AutomationError("Item: 没有名为 '" + name + "' 的操作");
          return Variant(OperationObject(Column(profile, column)));
        }
        std::size_t i = IndexArg(args, 0, count, "Item");
        return Variant(OperationObject(Column(profile, &profile->columns[i])));
      });
  return object;
}

}  // namespace

ObjectRef MakeHysysApplication(std::shared_ptr<const TrayProfileCase> profile) {
  auto flowsheet = std::make_shared<Members>();
  flowsheet->Method("Operations", [profile](Args args) {
    if (args.size() > 1) throw BadArguments("Operations");
    bool columns = args.empty() || SameText(TextArg(args, 0, "Operations"), "ColumnOp");
    return Variant(OperationsObject(profile, columns));
  });
  auto document = std::make_shared<Members>();
  document->Property("Flowsheet", [flowsheet] { return Variant(ObjectRef(flowsheet)); });
  auto application = std::make_shared<Members>();
  application->Property("ActiveDocument", [document] { return Variant(ObjectRef(document)); });
  return application;
}

}  // namespace kolvane::links::provider
