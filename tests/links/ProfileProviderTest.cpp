// The provider answers PRO/II's and HYSYS's calls from the open profile.
#include <gtest/gtest.h>

#include <algorithm>

#include "links/ProfileLoads.h"
#include "links/ProfileSession.h"

namespace kolvane::links {
namespace {

std::string Example(const std::string& name) {
  return (std::filesystem::path(KOLVANE_TEST_DATA).parent_path().parent_path() / "examples" / name)
      .string();
}

const std::string kProgId = "SimSciDbs.Database.TPF1";

class ProfileProviderTest : public ::testing::Test {
 protected:
  ObjectRef OpenSimulation(const std::string& file) {
    ObjectRef db = automation.Create(kProgId);
    Call(db, "Initialize");
    Call(db, "SetOption", "DoublePrecision", "1");
    ObjectRef simulation = Call(db, "OpenDatabase", file).AsObject();
    EXPECT_EQ(Call(simulation, "Status").AsInteger(), 0);
    EXPECT_EQ(Call(db, "GetSecuritySeat", 2).AsInteger(), 1);
    return simulation;
  }

  // One phase of a tray as the PRO/II link reads it: stream and bulk properties.
  struct Tray {
    double temperature, pressure, molarRate, mw, density, tension;
  };
  Tray ReadTray(const ObjectRef& sim, const std::string& column, int tray, int phase) {
    Call(sim, "CalculateUnitProps", column);
    Call(sim, "CreateObject", "Stream", "TmpStream");
    Call(sim, "CopyTrayToStream", column, tray, phase, 0, 2, "TmpStream");
    Call(sim, "CalculateStreamProps", "TmpStream");
    ObjectRef stream = Call(sim, "ActivateObject", "Stream", "TmpStream").AsObject();
    ObjectRef bulk = Call(sim, "ActivateObject", "SrBulkProp", "TmpStream").AsObject();
    const char* p = phase == 2 ? "Liq" : "Vap";
    Tray t{Call(stream, "GetAttribute", "Temperature").AsNumber(),
           Call(stream, "GetAttribute", "Pressure").AsNumber(),
           Call(stream, "GetAttribute", "TotalMolarRate").AsNumber(),
           Call(bulk, "GetAttribute", std::string(p) + "MwOfPhase").AsNumber(),
           Call(bulk, "GetAttribute", std::string(p) + "DensityAct").AsNumber(),
           Call(bulk, "GetAttribute", std::string(p) + "SurfTension").AsNumber()};
    Call(sim, "DeleteObject", "Stream", "TmpStream");
    return t;
  }

  Automation automation;
  ProfileSession session{automation};
};

TEST_F(ProfileProviderTest, AnswersThePROIIColumnCalls) {
  ObjectRef sim = OpenSimulation(Example("depropanizer.csv"));
  ASSERT_NE(session.Current(), nullptr);
  EXPECT_EQ(Call(sim, "GetObjectCount", "Column").AsInteger(), 1);
  EXPECT_EQ(Call(sim, "GetObjectNames", "Column", 0).AsText(), "T-301");
  ObjectRef column = Call(sim, "ActivateObject", "Column", "t-301").AsObject();
  EXPECT_EQ(Call(column, "GetAttribute", "NumberOfTrays").AsInteger(), 30);
  EXPECT_EQ(Call(column, "getattribute", "refluxratio").AsNumber(), 2.54);
  EXPECT_EQ(Call(column, "GetAttribute", "NumberOfHeaters").AsInteger(), 2);
  EXPECT_EQ(Call(column, "GetAttribute", "HeaterNames", 1).AsText(), "Reboiler");
  EXPECT_DOUBLE_EQ(Call(column, "GetAttribute", "HeaterDuties", 0).AsNumber(), -6.95e6);
  ObjectRef input = Call(sim, "ActivateObject", "ColumnIn", "T-301").AsObject();
  EXPECT_EQ(Call(input, "GetAttribute", "CurrentFeeds").AsInteger(), 1);
  EXPECT_EQ(Call(input, "GetAttribute", "FeedTrays", 0).AsInteger(), 15);
}

TEST_F(ProfileProviderTest, TrayStreamsGiveTheMassFlowExactly) {
  struct Row {
    const char* file;
    const char* column;
    int tray;
  };
  const Row rows[] = {
      {"depropanizer.csv", "T-301", 14},                 // mass flows: molar rate = mass, MW = 1
      {"columns.json", "T-501 sour water stripper", 7},  // molar flows with their MW
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    ObjectRef sim = OpenSimulation(Example(r.file));
    const ProfileStage& stage = *session.Current()->FindColumn(r.column)->FindStage(r.tray);
    Tray liquid = ReadTray(sim, r.column, r.tray, 2);
    EXPECT_EQ(liquid.molarRate * liquid.mw, stage.liquid.massFlow);
    EXPECT_EQ(liquid.temperature, *stage.temperature);
    EXPECT_EQ(liquid.pressure, *stage.pressure);
    EXPECT_EQ(liquid.density, *stage.liquid.density);
    EXPECT_EQ(liquid.tension, *stage.liquid.surfaceTension);
    Tray vapour = ReadTray(sim, r.column, r.tray, 1);
    EXPECT_EQ(vapour.molarRate * vapour.mw, stage.vapour.massFlow);
    EXPECT_EQ(vapour.density, *stage.vapour.density);
    EXPECT_EQ(vapour.tension, 0);
    if (stage.liquid.molarFlow) {
      EXPECT_EQ(liquid.molarRate, *stage.liquid.molarFlow);
    }
  }
}

TEST_F(ProfileProviderTest, RefusesWhatTheProfileDoesNotHold) {
  ObjectRef sim = OpenSimulation(Example("depropanizer.csv"));
  Call(sim, "CreateObject", "Stream", "S");
  const std::function<void()> calls[] = {
      [&] { Call(sim, "CopyTrayToStream", "T-301", 31, 2, 0, 2, "S"); },
      [&] { Call(sim, "CopyTrayToStream", "T-301", 0, 2, 0, 2, "S"); },
      [&] { Call(sim, "CopyTrayToStream", "T-999", 3, 2, 0, 2, "S"); },
      [&] { Call(sim, "CopyTrayToStream", "T-301", 3, 3, 0, 2, "S"); },
      [&] { Call(sim, "CopyTrayToStream", "T-301", 3, 2, 0, 2, "nope"); },
      [&] { Call(sim, "ActivateObject", "Stream", "S"); },  // created, never filled
      [&] { Call(sim, "ActivateObject", "Column", "T-999"); },
      [&] { Call(sim, "ActivateObject", "Flash", "T-301"); },
      [&] { Call(sim, "CalculateUnitProps", "T-999"); },
      [&] { Call(sim, "DeleteObject", "Stream", "nope"); },
      [&] { Call(sim, "GetObjectNames", "Column", 1); },
      [&] { Call(sim, "NoSuchMethod"); },
      [&] {
        Call(Call(sim, "ActivateObject", "Column", "T-301").AsObject(), "GetAttribute", "Diameter");
      },
      [&] {
        Call(Call(sim, "ActivateObject", "ColumnIn", "T-301").AsObject(), "GetAttribute",
             "FeedTrays", 1);
      },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(calls[i](), AutomationError);
  }
}

TEST_F(ProfileProviderTest, AFileThatCannotBeOpenedChangesNothing) {
  OpenSimulation(Example("depropanizer.csv"));
  auto before = session.Current();
  ObjectRef db = automation.Create(kProgId);
  try {
    Call(db, "OpenDatabase", "/plant/T301.prz");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_NE(std::string(e.what()).find("PRO/II"), std::string::npos);
  }
  try {
    Call(db, "OpenDatabase", "/no/such/profile.csv");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/profile.csv"), std::string::npos);
  }
  EXPECT_EQ(session.Current(), before);
}

// The HYSYS link's automatic scan over members 1 to N − 2, as it walks the objects.
StageLoads ScanLikeHysys(const ObjectRef& app, const std::string& column) {
  ObjectRef ops =
      Call(Call(Call(app, "ActiveDocument").AsObject(), "Flowsheet").AsObject(), "Operations")
          .AsObject();
  ObjectRef stages =
      Call(Call(Call(ops, "Item", column).AsObject(), "ColumnFlowsheet").AsObject(), "ColumnStages")
          .AsObject();
  long long n = Call(stages, "Count").AsInteger();
  StageLoads loads;
  for (long long i = 1; i <= n - 2; ++i) {
    ObjectRef stage = Call(Call(stages, "item", i).AsObject(), "SeparationStage").AsObject();
    ObjectRef vapour = Call(stage, "Vapour").AsObject();
    double fv = Call(vapour, "MassFlow").AsNumber();
    if (fv > loads.WvD) {
      loads.WvD = fv;
      loads.vapourStage = static_cast<int>(i);
      loads.DenvD = Call(vapour, "MassDensity").AsNumber();
    }
    ObjectRef liquid = Call(stage, "Liquid").AsObject();
    double fl = Call(liquid, "MassFlow").AsNumber();
    if (fl > loads.WlD) {
      loads.WlD = fl;
      loads.liquidStage = static_cast<int>(i);
      loads.DenlD = Call(liquid, "MassDensity").AsNumber();
      loads.SlD =
          Call(Call(liquid, "LightLiquidPhase").AsObject(), "SurfaceTension").AsNumber() / 1000;
    }
  }
  return loads;
}

TEST_F(ProfileProviderTest, RunsAsHYSYSOverTheOpenProfile) {
  EXPECT_FALSE(automation.IsRunning(kHysysApplication));
  session.Open(Example("columns.json"));
  ObjectRef app = automation.GetRunning(kHysysApplication);
  ObjectRef columnOps = Call(Call(Call(app, "ActiveDocument").AsObject(), "Flowsheet").AsObject(),
                             "Operations", "ColumnOp")
                            .AsObject();
  ASSERT_EQ(Call(columnOps, "Count").AsInteger(), 2);
  EXPECT_EQ(Call(Call(columnOps, "Item", 1).AsObject(), "Name").AsText(),
            "T-501 sour water stripper");

  struct Row {
    const char* column;
    long long members;  // trays + 2
  };
  // The debutanizer has a condenser and a reboiler (24 stages, 22 trays); the stripper only a
  // reboiler (20 stages, 19 trays).
  for (const Row& r : {Row{"T-401 debutanizer", 24}, Row{"t-501 SOUR water stripper", 21}}) {
    SCOPED_TRACE(r.column);
    const ProfileColumn& column = *session.Current()->FindColumn(r.column);
    ObjectRef stages =
        Call(Call(Call(Call(Call(Call(app, "ActiveDocument").AsObject(), "Flowsheet").AsObject(),
                            "Operations")
                           .AsObject(),
                       "Item", r.column)
                      .AsObject(),
                  "ColumnFlowsheet")
                 .AsObject(),
             "ColumnStages")
            .AsObject();
    EXPECT_EQ(Call(stages, "Count").AsInteger(), r.members);
    // Member 1 is the first tray: stage 2 below a condenser, stage 1 without one.
    ObjectRef first = Call(Call(stages, "Item", 1).AsObject(), "SeparationStage").AsObject();
    const ProfileStage& tray1 = column.stages[column.condenser ? 1 : 0];
    ObjectRef liquid = Call(first, "Liquid").AsObject();
    EXPECT_EQ(Call(liquid, "MassFlow").AsNumber(), tray1.liquid.massFlow);
    EXPECT_DOUBLE_EQ(Call(Call(liquid, "LightLiquidPhase").AsObject(), "Viscosity").AsNumber(),
                     *tray1.liquid.viscosity * 1000);
    EXPECT_DOUBLE_EQ(
        Call(Call(Call(first, "Vapour").AsObject(), "VapourPhase").AsObject(), "Viscosity")
            .AsNumber(),
        *tray1.vapour.viscosity * 1000);
    // Member 0 without a condenser is a placeholder with no flow.
    ObjectRef top = Call(Call(stages, "Item", 0).AsObject(), "SeparationStage").AsObject();
    EXPECT_EQ(Call(Call(top, "Vapour").AsObject(), "MassFlow").AsNumber(),
              column.condenser ? column.stages[0].vapour.massFlow : 0);
    EXPECT_THROW(Call(stages, "Item", r.members), AutomationError);

    // The scan finds the stages LoadsFromProfile finds: member i is the i-th tray.
    StageLoads scan = ScanLikeHysys(app, r.column);
    StageLoads direct = LoadsFromProfile(column, std::nullopt);
    int offset = column.stages[0].number - 1 + (column.condenser ? 1 : 0);
    EXPECT_EQ(scan.vapourStage + offset, direct.vapourStage);
    EXPECT_EQ(scan.liquidStage + offset, direct.liquidStage);
    EXPECT_EQ(scan.WvD, direct.WvD);
    EXPECT_EQ(scan.DenvD, direct.DenvD);
    EXPECT_EQ(scan.WlD, direct.WlD);
    EXPECT_DOUBLE_EQ(scan.SlD, direct.SlD);
  }
}

TEST(ProfileSessionTest, RegistersWhileItLives) {
  Automation automation;
  ObjectRef db;
  {
    ProfileSession session(automation);
    auto ids = automation.ProgIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), kProgId), ids.end());
    db = automation.Create(kProgId);
    session.Open(Example("depropanizer.csv"));
    EXPECT_TRUE(automation.IsRunning(kHysysApplication));
    session.Open(Example("columns.json"));
    ObjectRef app = automation.GetRunning(kHysysApplication);
    ObjectRef ops = Call(Call(Call(app, "ActiveDocument").AsObject(), "Flowsheet").AsObject(),
                         "Operations", "ColumnOp")
                        .AsObject();
    EXPECT_EQ(Call(ops, "Count").AsInteger(), 2);  // the profile opened last
  }
  EXPECT_TRUE(automation.ProgIds().empty());
  EXPECT_FALSE(automation.IsRunning(kHysysApplication));
  EXPECT_THROW(Call(db, "OpenDatabase", Example("depropanizer.csv")), AutomationError);
}

}  // namespace
}  // namespace kolvane::links
