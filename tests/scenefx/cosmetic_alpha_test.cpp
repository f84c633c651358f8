// The makeup scenes' opacity group, made from its behaviour file: the first opacities below its node,
// strengths that never compound, and the editor scene handing it the makeup strength.
#include <gtest/gtest.h>

#include "beauty/cosmetic_alpha.h"
#include "core/behavior/behavior_loader.h"
#include "editor_fixture.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::scenefx {
namespace {

// Builds a small tree that is the same for each test: the lens with 0.63 sits directly under the
// holder, and the lashes with 0.8 sit one level deeper under "eyes", which has no opacity of its
// own. The search therefore has to go on below a node that has nothing to offer.
class OpacityGroup : public testing::EditorSceneTest {
 protected:
  OpacityGroup() {
    beauty::RegisterCosmeticAlphaFile(runtime::Current().Get<value::ClassTable>());
    group = std::dynamic_pointer_cast<beauty::CosmeticAlpha>(core::LoadBehavior(beauty::kCosmeticAlphaPath));
    holder = Node("group");
    // The group comes from LoadBehavior and not from a bundle, so its Node field and its place on
    // the holder's script component are filled in by hand.
    group->rawset("Node", value::Value(holder));
    std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT))
        ->AddInstance(beauty::kCosmeticAlphaPath, value::Value(group));
    lens = WithOpacity(Node("lens", holder), 0.63);
    lashes = WithOpacity(Node("lashes", Node("eyes", holder)), 0.8);
  }
  std::shared_ptr<testing::Counter> WithOpacity(const tamrixcore::NodePtr& node, double opacity) {
    auto behaviour = AddCounter(node);
    behaviour->rawset("Opacity", value::Num(opacity));
    return behaviour;
  }
  // The fallback of -1 lies outside the opacities used here, so a missing or non-numeric field
  // fails the comparison.
  static double Opacity(const std::shared_ptr<testing::Counter>& behaviour) {
    return behaviour->rawget("Opacity").asNumber().value_or(-1);
  }

  std::shared_ptr<beauty::CosmeticAlpha> group;
  tamrixcore::NodePtr holder;
  std::shared_ptr<testing::Counter> lens, lashes;
};

TEST_F(OpacityGroup, StrengthsScaleTheFirstOpacitiesAndNeverCompound) {
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->alphaTable(), nullptr) << "the group is known by its alphaTable";
  struct Step {
    double strength, lens, lashes;
  };
  // The first strength comes before any update: the search runs then.
  const Step steps[] = {{0.5, 0.315, 0.4}, {0.5, 0.315, 0.4}, {0.0, 0.0, 0.0}, {1.0, 0.63, 0.8}};
  for (const Step& step : steps) {
    group->RecursiveNode(holder, step.strength);
    EXPECT_DOUBLE_EQ(Opacity(lens), step.lens) << step.strength;
    EXPECT_DOUBLE_EQ(Opacity(lashes), step.lashes) << step.strength;
  }
  // Four calls leave two entries, one for the lens and one for the lashes, so repeated strengths
  // add none.
  EXPECT_EQ(group->alphaTable()->count(), 2u);
}

TEST_F(OpacityGroup, TheSearchRunsOnceAtTheFirstUpdate) {
  group->Update(0.1);
  EXPECT_TRUE(group->Searched());
  lens->rawset("Opacity", value::Num(0.1));  // changed after the search: the first value stays the base
  group->RecursiveNode(holder, 0.5);
  // Half of the 0.63 found by the search; half of the value written later would be 0.05.
  EXPECT_DOUBLE_EQ(Opacity(lens), 0.315);
  auto late = WithOpacity(Node("late", holder), 0.9);
  group->RecursiveNode(holder, 0.5);
  EXPECT_DOUBLE_EQ(Opacity(late), 0.9) << "a node the search did not see is left alone";
}

TEST_F(OpacityGroup, TheEditorSceneHandsTheMakeupStrengthToTheGroup) {
  EditorScenePtr scene = MakeScene("EditorMakeUp", 2);
  // The list names only the lens node and the holder. The lashes are not in it, so their change
  // below comes through the group on the holder.
  scene->LoadConfig(Objects({lens->rawget("Node").asHandleOf<tamrixcore::Node>(), holder}));
  EXPECT_TRUE(scene->SetMakeupStrength(0.5));
  EXPECT_DOUBLE_EQ(Opacity(lens), 0.315);
  EXPECT_DOUBLE_EQ(Opacity(lashes), 0.4);
}

}  // namespace
}  // namespace glimmora::scenefx
