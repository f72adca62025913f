#include "core/KolvaneForm.h"

#include <gtest/gtest.h>

#include <set>

#include "core/VariableCatalogue.h"
#include "tests/support/ScriptedHost.h"

namespace kolvane {
namespace {

// Records a project file would hold per saved class, with labels off.
int RecordsOf(std::string_view cls) {
  if (cls == "TEdit") return 4;
  if (cls == "TEditD") return 5;
  if (cls == "TComboBox" || cls == "TComboBoxU") return 1;
  return 0;
}

TEST(KolvaneForm, SavedControlsFollowTheOwnershipOrder) {
  KolvaneForm form;
  std::vector<std::string> saved;
  int records = 0;
  for (const auto& c : form.Components()) {
    if (int r = RecordsOf(c->ClassName())) {
      saved.push_back(c->Name());
      records += r;
    }
  }
  ASSERT_EQ(saved.size(), OwnershipOrder().size());
  for (size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(saved[i], OwnershipOrder()[i]);
  EXPECT_EQ(saved.size(), 114u);
  EXPECT_EQ(records, 341);
}

TEST(KolvaneForm, EveryVariableHasFieldLabelAndUnits) {
  KolvaneForm form;
  std::set<std::string> names;
  for (const VariableDef& def : Variables()) {
    std::string stem(def.stem);
    TEditD* f = form.Find<TEditD>(stem + "D");
    ASSERT_NE(f, nullptr) << stem;
    EXPECT_EQ(f, &form.Field(def.var));
    EXPECT_EQ(form.Find<TComboBoxU>(stem + "U")->Associated(), f);
    EXPECT_EQ(f->MyLabel()->Caption(), def.caption);
    names.insert(stem);
  }
  EXPECT_EQ(names.size(), 53u);
  // Look-up ignores letter case, as project files rely on.
  EXPECT_EQ(form.FindComponent("htd"), &form.Field(Var::HT));
  EXPECT_EQ(form.FindComponent("CBARRSW"), &form.Arrangement());
  EXPECT_EQ(form.FindComponent("nosuch"), nullptr);
}

TEST(KolvaneForm, StartStates) {
  KolvaneForm form;
  for (const VariableDef& def : Variables()) {
    const TEditD& f = form.Field(def.var);
    SCOPED_TRACE(f.Name());
    EXPECT_EQ(f.MyResolved(), !def.must);
    EXPECT_EQ(f.DrawShownText(), def.must ? "[Must input]" : def.startText);
    EXPECT_EQ(f.ReadOnly(), def.readOnly);
    EXPECT_EQ(f.Enabled(), !def.off);
    EXPECT_EQ(form.Label(def.var).Enabled(), !def.off);
    EXPECT_EQ(form.Unit(def.var).Enabled(), !def.off);
    EXPECT_EQ(f.Ctl3D(), !(def.must || def.var == Var::nb));
    EXPECT_EQ(f.Color(), clWindow);
    EXPECT_EQ(f.FontColor(), def.fontColor);
    EXPECT_EQ(form.Unit(def.var).ItemIndex(), 0);
    EXPECT_DOUBLE_EQ(f.Exchange(), 1);
  }
  EXPECT_EQ(form.Field(Var::nb).Text(), "1");
  for (Var off : {Var::Wdc, Var::Wd1, Var::l1, Var::F1})
    EXPECT_FALSE(form.Field(off).Enabled());
  EXPECT_EQ(form.TrayType().ItemIndex(), 0);
  EXPECT_EQ(form.TrayType().Items().size(), 8u);
  EXPECT_FALSE(form.ValveWeight().Enabled());
  EXPECT_TRUE(form.Find<TSpeedButton>("SBPt")->Enabled());
  EXPECT_FALSE(form.Find<TSpeedButton>("SBt")->Enabled());
  EXPECT_FALSE(form.Modified());
  EXPECT_FALSE(form.RecalcPending());
}

TEST(KolvaneForm, UnitItemsPutTheBarAtTheListColumn) {
  KolvaneForm form;
  const std::string& mm = form.Unit(Var::HT).Items()[3];
  EXPECT_EQ(mm.find('|'), 34u);
  EXPECT_EQ(mm.substr(34), "|0.001");
  EXPECT_EQ(form.Unit(Var::Sl).Items()[1].find('|'), 37u);
  EXPECT_EQ(form.Unit(Var::Fo).Items()[0].find('|'), 45u);
  EXPECT_DOUBLE_EQ(form.Unit(Var::Aa).Factor(2), 1.0e-4);
  EXPECT_DOUBLE_EQ(form.Unit(Var::Tao).Factor(2), 3600);
}

TEST(KolvaneForm, TabOrderCoversTheFieldsOnce) {
  KolvaneForm form;
  auto order = form.TabOrderControls();
  EXPECT_EQ(order.size(), 53u + 3u);
  std::set<TComponent*> unique(order.begin(), order.end());
  EXPECT_EQ(unique.size(), order.size());
  EXPECT_EQ(unique.count(nullptr), 0u);
  EXPECT_EQ(order.front(), &form.Field(Var::Denv));
  EXPECT_EQ(order.back(), &form.Field(Var::nb));
}

TEST(KolvaneForm, ChangesMarkTheCaseModified) {
  KolvaneForm form;
  std::vector<bool> seen;
  form.OnModifiedChanged = [&](bool m) { seen.push_back(m); };
  form.Find<TEdit>("OBJNameD")->SetText("示例项目");
  EXPECT_TRUE(form.Modified());
  form.SetModified(false);
  form.Field(Var::Denv).SetText("2.85");
  EXPECT_TRUE(form.Modified());
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(form.RecalcPending());
  form.TrayType().UserSelect(2);
  EXPECT_TRUE(form.RecalcPending());
}

TEST(KolvaneForm, ClearAtCursor) {
  struct Case {
    MsgResult answer;
    const char* textAfter;
  };
  for (Case c : {Case{MsgResult::Yes, ""}, Case{MsgResult::No, "1.2"}}) {
    KolvaneForm form;
    test::ScriptedHost host;
    host.answers.push_back(c.answer);
    TEditD& d = form.Field(Var::D);
    d.SetText("1.2");
    d.SetColor(clSilver);
    d.SetReadOnly(true);
    d.SetCursor(CursorShape::NotAllowed);
    SBClearClick(&d, host);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "你要清除数据:塔径?");
    EXPECT_EQ(host.boxes[0].caption, "清除数据");
    EXPECT_EQ(host.boxes[0].defaultButton, MsgResult::No);
    EXPECT_EQ(host.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(d.Text(), c.textAfter);
    EXPECT_EQ(d.Color(), clWindow);
    EXPECT_FALSE(d.ReadOnly());
    EXPECT_EQ(d.Cursor(), CursorShape::NotAllowed);  // left as it was
  }
  KolvaneForm form;
  test::ScriptedHost host;
  SBClearClick(form.Find<TEdit>("OBJNameD"), host);  // not a numeric field
  SBClearClick(nullptr, host);
  EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace kolvane
