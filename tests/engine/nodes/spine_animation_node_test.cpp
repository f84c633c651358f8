// SpineAnimationNode: construction, visibility, forwarding, and its bundle hooks over the test
// skeleton written by testing::WriteSpineFiles.
#include <gtest/gtest.h>

#include "core/bundle/bundle_system.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/spine_animation_node.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/spine_component.h"
#include "runtime/runtime.h"
#include "testing/spine_files.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "value/table.h"

namespace glimmora::engine {
namespace {

using value::Value;
using value::Values;

// Drives a spine actor through its script methods and checks the effect on the SpineNode and
// components behind it. Make asks the scene for the actor, Call forwards by name, and NativeOf
// gives the node to compare with. The last two tests skip the script methods for loading and run
// the bundle fillers on a native node and on an actor, with the state a reader would have left on
// them set by hand.
class SpineActor : public ::testing::Test {
 protected:
  // The skeleton files are written into folder, a member, so they stay in place for as long as the
  // test may load them.
  void SetUp() override {
    tamrixengine(runtime::Current());
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("spine");
    files = testing::WriteSpineFiles(folder.path().string());
  }
  Value Make() { return First(CallOperation(Value(scene), "CreateSpineNode")); }
  static Value First(const Values& v) { return v.empty() ? Value() : v.front(); }
  static Value Call(const Value& actor, const char* name, Values args = {}) {
    return First(core::CallMethod(actor, name, std::move(args)));
  }
  static std::shared_ptr<SpineNode> NativeOf(const Value& actor) {
    return Call(actor, "GetNativeNode").asHandleOf<SpineNode>();
  }
  ScenePtr scene;
  testing::TempDir folder;
  testing::SpineFiles files;
};

TEST_F(SpineActor, TheSceneMakesAnActorOverANamedSpineNodeWithATransform) {
  const Value actor = Make();
  ASSERT_TRUE(actor.isTable());
  EXPECT_TRUE(core::Is(*actor.asTable(), SpineAnimationNode::Class(glimmora::testing::Classes())));
  auto node = NativeOf(actor);
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetName(), "SpineNode");
  EXPECT_TRUE(node->GetComponent(CT_TRANSFORM));
  EXPECT_EQ(node->GetHostScene(), scene);
  EXPECT_TRUE(Call(actor, "GetDefaultAnimation").isNil()) << "nothing loaded: no animation";
  // With no scene among the arguments the actor still makes its node; the node just has no host
  // scene.
  const Value standalone = core::Construct(SpineAnimationNode::Class(glimmora::testing::Classes()), {});
  ASSERT_TRUE(NativeOf(standalone));
  EXPECT_FALSE(NativeOf(standalone)->GetHostScene());
}

TEST_F(SpineActor, TheFirstSetShowAppliesEvenWhenItHides) {
  const Value actor = Make();
  auto render = NativeOf(actor)->GetRenderComponent();
  // Erasing and setting the property by hand gives a known start: it is on, so a cleared flag can
  // only come from SetShow.
  render->EraseRenderProperty(RP_SHOW);
  render->SetRenderProperty(RP_SHOW);
  Call(actor, "SetShow", {value::Bool(false)});
  EXPECT_FALSE(render->IsRenderProperty(RP_SHOW));
  // Turns the flag on without the actor knowing. Its remembered value is still false, so the
  // second SetShow(false) is dropped and the flag stays on; an actor applying each call would
  // clear it.
  render->SetRenderProperty(RP_SHOW);
  Call(actor, "SetShow", {value::Bool(false)});
  EXPECT_TRUE(render->IsRenderProperty(RP_SHOW)) << "the same value again does nothing";
  Call(actor, "SetShow", {value::Bool(true)});
  EXPECT_TRUE(render->IsRenderProperty(RP_SHOW));
}

// CreateResource comes first because the default animation, the bones and the skins all come from
// the files it loads.
TEST_F(SpineActor, ResourcesAnimationsSkinsAndBonesGoThroughTheNativeNode) {
  const Value actor = Make();
  EXPECT_TRUE(
      Call(actor, "CreateResource",
           {Value(files.atlas), Value(files.skeleton), Value("comm:documents/material/spine.material")})
          .truthy());
  EXPECT_EQ(Call(actor, "GetDefaultAnimation"), Value("move"));
  Call(actor, "PushAnimation", {Value("move"), value::Bool(true), value::Num(0)});
  EXPECT_TRUE(Call(actor, "UpdateAnimation", {value::Num(0.5)}).truthy());
  EXPECT_TRUE(Call(actor, "Update", {value::Num(0.1)}).isNil()) << "Update answers nothing";
  // The two updates add up to 0.5 + 0.1 = 0.6 s. The tests below find the arm at 10 after 0.5 s,
  // which is 20 a second, so 20 x 0.6 = 12 shows that Update moved the animation on as well.
  auto bone = Call(actor, "FindBone", {Value("arm")}).asHandleOf<tamrixcore::SpineBone>();
  ASSERT_TRUE(bone);
  EXPECT_NEAR(bone->GetWorldPosition().x, 12.0f, 1e-4f);
  EXPECT_TRUE(Call(actor, "SetSkin", {Value("alt")}).truthy());
  EXPECT_FALSE(Call(actor, "SetSkin", {Value("none")}).truthy());
  Call(actor, "SetLocalPosition", {Value(maths::vector3(1, 2, 3))});
  EXPECT_EQ(NativeOf(actor)->GetComponentAs<TransformComponent>(CT_TRANSFORM)->GetLocalPosition(),
            maths::vector3(1, 2, 3));
}

TEST_F(SpineActor, AStoredNativeSpineNodeIsMadeAndStartsItsFirstAnimationLooping) {
  auto node = std::static_pointer_cast<SpineNode>(scene->CreateNode(CT_SPINE_NODE));
  // The paths are left as metadata: the material on the render component, the atlas and then the
  // skeleton on the spine component. No resource is created here by hand, so a playing animation
  // afterwards is the filler's work.
  node->GetRenderComponent()->PushMetadata(
      std::make_shared<PathMetadata>("comm:documents/material/spine.material"));
  node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(files.atlas));
  node->GetSpineComponent()->PushMetadata(std::make_shared<PathMetadata>(files.skeleton));
  const auto* filler = runtime::Current().Get<core::bundle::BundleSystem>().FindMemberFiller("SpineNode");
  ASSERT_TRUE(filler);
  auto attributes = value::Table::Make();
  attributes->rawset("Name", Value("hero"));
  // The layer is given as text and must arrive on the node as the number 4.
  attributes->rawset("Layer", Value("4"));
  (*filler)(Value(node), Value(attributes), Value(value::Table::Make()));
  EXPECT_EQ(node->GetName(), "hero");
  EXPECT_EQ(node->Layer(), 4u);
  auto spine = node->GetSpineComponent();
  EXPECT_EQ(spine->AnimationName, "move");
  EXPECT_TRUE(spine->AnimationLoop);
  EXPECT_EQ(spine->AnimationDelay, 0.0);
  // 1.5 s runs past the end of a 1 s animation. Looped, 1.5 - 1 = 0.5 s, which puts the arm at 10,
  // half-way through its run.
  ASSERT_TRUE(node->UpdateAnimation(1.5));
  EXPECT_NEAR(spine->FindBone("arm")->GetWorldPosition().x, 10.0f, 1e-4f)
      << "looping: 0.5 s into the second run";
}

TEST_F(SpineActor, AStoredActorReappliesItsSkinAndAnimation) {
  const Value actor = Make();
  ASSERT_TRUE(
      Call(actor, "CreateResource",
           {Value(files.atlas), Value(files.skeleton), Value("comm:documents/material/spine.material")})
          .truthy());
  auto spine = NativeOf(actor)->GetSpineComponent();
  // These fields are written straight to the component, with no call that would apply them. The
  // skin and the movement checked below therefore come from the filler reading them back.
  spine->SkinName = "alt";
  spine->AnimationName = "move";
  spine->AnimationDelay = 0;
  const auto* filler =
      runtime::Current().Get<core::bundle::BundleSystem>().FindMemberFiller("SpineAnimationNode");
  ASSERT_TRUE(filler);
  // The attributes passed along are empty, so the filler has only the component's own fields to go
  // by. nodes starts empty too, and a length of 1 means the actor was added once.
  auto nodes = value::Table::Make();
  (*filler)(actor, Value(value::Table::Make()), Value(nodes));
  EXPECT_EQ(nodes->length(), 1) << "listed among the read nodes";
  NativeOf(actor)->UpdateAnimation(0.5);
  EXPECT_NEAR(spine->FindBone("arm")->GetWorldPosition().x, 10.0f, 1e-4f);
  auto render = NativeOf(actor)->GetRenderComponent();
  // The skin shows in the vertex stream: data[0] is the u coordinate of the first vertex.
  EXPECT_FLOAT_EQ(render->GetVertexStream()->Find(ATTRIBUTE_COORDNATE0)->data[0], 0.5f) << "the alt skin";
}

}  // namespace
}  // namespace glimmora::engine
