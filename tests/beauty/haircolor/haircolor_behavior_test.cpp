// The hair colour behaviour without drawing: its members, what each frame shows and hides for the
// roll, the mode and the inputs the node has, the parameters the child renders get, the LUT choice,
// its texts and its destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "beauty/haircolor/haircolor_behavior.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "haircolor_fixture.h"
#include "platform/corelib/log.h"

namespace glimmora::beauty {
namespace {

using namespace testing;

// Runs a HairColorBehavior through Awake, LateUpdate and Destroy on a fixture node, then checks
// what it leaves behind: show flags, render parameters, texture pointers, sequences and texts.
// Settings go in through script members or setters, and a frame is run afterwards because the
// child renders take most of them only then. Inputs change between frames through `hair`, whose
// segmentation and recognition are the components on the behaviour's node. Tests that expect
// something to be hidden mostly draw one good frame first, so the hiding has to come from the
// changed input.
class HairColorBehaviorTest : public ::testing::Test {
 protected:
  // Sets `hair` to a fresh node in the same scene, so tests that call this in a loop start each
  // case with new components and children. LoadHairColor stores the node before Awake runs, since
  // Awake already writes parameters to the child renders.
  std::shared_ptr<HairColorBehavior> Awake(const HairNodeOptions& options = {}) {
    hair = MakeHairNode(scene, options);
    auto behavior = LoadHairColor(hair.node);
    behavior->Awake();
    return behavior;
  }
  // False also when the pass or its render does not exist, so a false result alone does not tell
  // hidden from missing.
  bool PassShown(const HairColorBehavior& b) const {
    return b.bbox_render && b.bbox_render->render && Shown(b.bbox_render->render);
  }

  // Declared before `hair` so that it is destroyed after it: members go in reverse order, and
  // `hair` holds handles to objects of this scene.
  tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("hair");
  HairNode hair;
  corelib::LogCapture log;
};

TEST_F(HairColorBehaviorTest, MembersInOrderWithTheirDefaults) {
  // No node and no Awake here: the defaults have to be in place from loading alone.
  auto behavior = LoadHairColor(nullptr);
  ASSERT_TRUE(behavior);
  // `self` and `behavior` are the same object seen as a script table and as a C++ class, so a
  // member set through one shows in the other.
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  std::vector<std::string> names;
  for (const core::MemberEntry& m : core::mpairs(self))
    if (const std::string* name = m.name.asString()) names.push_back(*name);
  const std::vector<std::string> expected = {"Default_mode",
                                             "offset",
                                             "ClearColor",
                                             "Strength",
                                             "Bright",
                                             "U",
                                             "V",
                                             "Scale",
                                             "Mask_ratio",
                                             "Texture_path",
                                             "Color_mode",
                                             "hairSegment",
                                             "Blend_opacity",
                                             "Overlay_mode"};
  // Guards the next check: with fewer than 14 names, names.end() - expected.size() would point
  // before the start of the vector.
  ASSERT_GE(names.size(), expected.size());
  // Compares only the tail, in order. Other members may come before these 14: with 16 names, the
  // first 2 are ignored.
  EXPECT_EQ(std::vector<std::string>(names.end() - expected.size(), names.end()), expected);

  struct Number {
    const char* name;
    double value;
  };
  for (const Number& n : {Number{"offset", 0}, Number{"Strength", 0.24}, Number{"Bright", 1.31},
                          Number{"U", 0}, Number{"V", 0}, Number{"Scale", 1}, Number{"Mask_ratio", 1},
                          Number{"Color_mode", 1}, Number{"Blend_opacity", 1}, Number{"Overlay_mode", 1}}) {
    SCOPED_TRACE(n.name);
    // A member that is missing or not a number reads as -99, which matches none of the defaults,
    // so it cannot pass for an expected 0.
    EXPECT_NEAR(core::GetScriptValue(self, n.name).asNumber().value_or(-99), n.value, 1e-9);
  }
  EXPECT_EQ(core::GetScriptValue(self, "Default_mode"), value::Bool(true));
  const value::Value clearColor = core::GetScriptValue(self, "ClearColor");
  const maths::Color* clear = clearColor.as<maths::Color>();
  ASSERT_TRUE(clear);
  EXPECT_EQ(*clear, maths::Color(1, 0, 0, 0));
  EXPECT_EQ(*core::GetScriptValue(self, "Texture_path").asString(),
            "comm:documents/texture/material/blank.jpg");
  // The value is nil, yet the name was listed above and its type can still be read, so an unset
  // reference remains a declared member.
  EXPECT_TRUE(core::GetScriptValue(self, "hairSegment").isNil());
  EXPECT_TRUE(core::isMemberTypeReference(self, "hairSegment"));
  EXPECT_TRUE(core::isMemberTypeFilePath(self, "Texture_path"));
  EXPECT_EQ(behavior->sequence, -500);
  EXPECT_EQ(behavior->lut_map, "comm:documents/make_up/lut/darken.png");
  EXPECT_FALSE(behavior->initialized);
  EXPECT_TRUE(behavior->mask_tex) << "the placeholder mask is loaded at construction";
}

TEST_F(HairColorBehaviorTest, MembersSetInAnyOrderWhileABundleIsRead) {
  // Each value differs from the member's default, so a set that had no effect would fail the
  // read-back.
  const std::vector<std::pair<std::string, value::Value>> members = {
      {"Overlay_mode", value::Num(25)},
      {"Texture_path", value::Value("comm:documents/texture/material/black.png")},
      {"Strength", value::Num(0.8)},
      {"Default_mode", value::Bool(false)},
      {"Bright", value::Num(0.5)},
      {"Color_mode", value::Num(2)},
      {"offset", value::Num(3)},
      {"Scale", value::Num(0.5)}};
  std::vector<std::size_t> order(members.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int round = 0; round < 4; ++round) {
    // The order carries over between rounds. Round 0 turns 0..7 into 3 4 5 6 7 0 1 2; round 1
    // rotates that to 6 7 0 1 2 3 4 5 and reverses it to 5 4 3 2 1 0 7 6.
    std::rotate(order.begin(), order.begin() + 3, order.end());
    if (round % 2) std::reverse(order.begin(), order.end());
    auto behavior = LoadHairColor(nullptr);  // members come before the node
    const value::Value self(std::static_pointer_cast<value::Table>(behavior));
    for (std::size_t i : order) EXPECT_TRUE(core::SetScriptValue(self, members[i].first, members[i].second));
    for (const auto& [name, v] : members) EXPECT_EQ(core::GetScriptValue(self, name), v) << name;
    // Overlay_mode 25 chooses its LUT in the setter itself, with no node, Awake or frame, and no
    // member set later may undo that.
    EXPECT_EQ(behavior->lut_map, "comm:documents/make_up/lut/lineardodge.png");
    EXPECT_TRUE(behavior->color_tex);
  }
}

TEST_F(HairColorBehaviorTest, LutModesLoadTheirImageAndOtherModesKeepIt) {
  auto behavior = Awake({.roll = 0});
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  // Makes render_base the child in use. A frame refreshes the parameters of the shown child only,
  // so the BLEND_MODE checks below depend on this.
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  const char* luts[] = {"darken.png", "dark.png", "lighten.png", "lineardodge.png", "light.png", "div.png"};
  for (int mode = 22; mode <= 27; ++mode) {
    behavior->SetOverlayMode(mode);
    // The list starts at mode 22: mode 25 gives index 3, lineardodge.png.
    EXPECT_EQ(behavior->lut_map, std::string("comm:documents/make_up/lut/") + luts[mode - 22]);
  }
  behavior->SetOverlayMode(25);
  const tamrixcore::TexturePtr lineardodge = behavior->lut_tex;
  EXPECT_EQ(behavior->lut_map, "comm:documents/make_up/lut/lineardodge.png");
  // 21 and 28 lie just outside the LUT range of 22 to 27 and catch a bound that is off by one at
  // either end.
  for (double mode : {3.0, 1.0, 21.0, 28.0}) {
    SCOPED_TRACE(mode);
    behavior->SetOverlayMode(mode);
    behavior->LateUpdate(0.03);
    EXPECT_EQ(behavior->lut_map, "comm:documents/make_up/lut/lineardodge.png");
    // Compares pointers, so loading the same image again into a new texture would fail too.
    EXPECT_EQ(behavior->lut_tex, lineardodge);
    // The render gets the mode number even when the LUT stays as it was; the two are updated
    // independently.
    EXPECT_EQ(Scalar(Parameter(hair.base, "BLEND_MODE")), mode);
    EXPECT_EQ(Parameter(hair.base, "_LutMap"), value::Value(lineardodge));
  }
}

TEST_F(HairColorBehaviorTest, TexturesLoadOnlyWhenTheirSourceChanges) {
  auto behavior = Awake();
  // Holding these pointers keeps the old textures alive, so a reloaded one cannot land at the same
  // address and look unchanged.
  const tamrixcore::TexturePtr colour = behavior->color_tex, lut = behavior->lut_tex;
  behavior->LateUpdate(0.03);
  behavior->LateUpdate(0.03);
  EXPECT_EQ(behavior->color_tex, colour);
  EXPECT_EQ(behavior->lut_tex, lut);
  behavior->SetTexturePath("comm:documents/texture/material/black.png");
  EXPECT_NE(behavior->color_tex, colour) << "setting the path reloads at once";
  EXPECT_EQ(behavior->GetTexturePath(), "comm:documents/texture/material/black.png");
  behavior->LateUpdate(0.03);
  EXPECT_EQ(behavior->bbox_render->render->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE")),
            value::Value(behavior->color_tex));
}

TEST_F(HairColorBehaviorTest, RollDecidesWhetherTheFrameDraws) {
  struct Case {
    double roll;
    bool drawn;
  };
  // Both ends of -90 to 90 are included. NaN compares false with everything, so a test written as
  // "hide when beyond 90" would wrongly draw it; it has to count as out of range.
  const Case cases[] = {
      {0, true},       {90, true},       {-90, true},  {45.5, true},
      {90.001, false}, {-90.001, false}, {180, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    auto behavior = Awake({.roll = 0});
    behavior->LateUpdate(0.03);  // a drawn frame first: the out-of-range one must hide it again
    ASSERT_TRUE(PassShown(*behavior));
    hair.recognition->SetResult(FaceWithRoll(c.roll));
    behavior->LateUpdate(0.03);
    EXPECT_EQ(PassShown(*behavior), c.drawn);
    EXPECT_EQ(Shown(hair.kuai), c.drawn);
    // Hidden in each case, drawn or not, because Default_mode is still true and selects
    // render_kuai.
    EXPECT_FALSE(Shown(hair.base));
    if (c.drawn) continue;
    // The next frame without a segmentation changes nothing: both stay hidden.
    behavior->SetSegment(nullptr);
    // The segmentation is taken away in both places, the behaviour's reference and the node's
    // component, so neither can supply it.
    hair.node->DeleteComponent(vision::CT_SEGMENT);
    behavior->LateUpdate(0.03);
    EXPECT_FALSE(Shown(hair.kuai));
    EXPECT_FALSE(Shown(hair.base));
    EXPECT_FALSE(PassShown(*behavior));
  }
}

// A missing segmentation ends the frame before any show flag is touched. Together with the hidden
// case above, this pins that such a frame neither hides nor shows.
TEST_F(HairColorBehaviorTest, WithoutASegmentationWhatWasShownStaysShown) {
  auto behavior = Awake();
  behavior->LateUpdate(0.03);
  ASSERT_TRUE(Shown(hair.kuai));
  behavior->SetSegment(nullptr);
  hair.node->DeleteComponent(vision::CT_SEGMENT);
  behavior->LateUpdate(0.03);
  EXPECT_TRUE(Shown(hair.kuai));
  EXPECT_TRUE(PassShown(*behavior));
}

// Unlike a missing segmentation, one that is present but has no mask or no box makes the frame
// hide what was drawn, and so does a missing recognition.
TEST_F(HairColorBehaviorTest, AFrameWithoutMaskBoxOrRecognitionKeepsEverythingHidden) {
  struct Case {
    const char* missing;
  };
  for (const Case c : {Case{"mask"}, Case{"box"}, Case{"recognition"}}) {
    SCOPED_TRACE(c.missing);
    auto behavior = Awake();
    behavior->LateUpdate(0.03);
    ASSERT_TRUE(Shown(hair.kuai));
    const std::string missing = c.missing;
    if (missing == "mask") hair.segment->SetMask(nullptr);
    // An empty Value stands for nil, so the segmentation stays in place but has no box to give.
    if (missing == "box") hair.segment->SetData("mlDataResult", value::Value());
    if (missing == "recognition") hair.node->DeleteComponent(vision::CT_CV_RECOGNITION);
    behavior->LateUpdate(0.03);
    EXPECT_FALSE(Shown(hair.kuai));
    EXPECT_FALSE(Shown(hair.base));
    EXPECT_FALSE(PassShown(*behavior));
  }
}

TEST_F(HairColorBehaviorTest, DefaultModeSwitchesTheChildShownNextFrame) {
  auto behavior = Awake();
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  EXPECT_FALSE(Shown(hair.kuai)) << "both children hidden until the first frame";
  EXPECT_FALSE(Shown(hair.base));
  behavior->LateUpdate(0.03);
  EXPECT_TRUE(Shown(hair.kuai));
  EXPECT_FALSE(Shown(hair.base));
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  EXPECT_TRUE(Shown(hair.kuai)) << "a member reaches the renders with the next frame";
  behavior->LateUpdate(0.03);
  EXPECT_FALSE(Shown(hair.kuai));
  EXPECT_TRUE(Shown(hair.base));
  core::SetScriptValue(self, "Default_mode", value::Bool(true));
  behavior->LateUpdate(0.03);
  EXPECT_TRUE(Shown(hair.kuai));
  EXPECT_FALSE(Shown(hair.base));
}

TEST_F(HairColorBehaviorTest, ChildParametersAtAwakeAndEveryFrame) {
  auto behavior = Awake();
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  // Awake: both children, without isEditor; the mask is the placeholder.
  EXPECT_EQ(Parameter(hair.kuai, "TEXTURE_MASK"), value::Value(behavior->mask_tex));
  // The parameter is 2 minus Bright: 2 - 1.31 = 0.69.
  EXPECT_NEAR(Scalar(Parameter(hair.kuai, "BIRGHTNESS")), 0.69, 1e-6);
  EXPECT_NEAR(Scalar(Parameter(hair.kuai, "STRENGTH")), 0.24, 1e-6);
  EXPECT_TRUE(Parameter(hair.kuai, "isEditor").isNil());
  // Brightness goes to render_kuai only; render_base gets the blend mode and the LUT.
  EXPECT_TRUE(Parameter(hair.base, "BIRGHTNESS").isNil());
  EXPECT_EQ(Scalar(Parameter(hair.base, "BLEND_MODE")), 1);
  EXPECT_EQ(Parameter(hair.base, "_LutMap"), value::Value(behavior->lut_tex));
  EXPECT_EQ(Parameter(hair.base, "TEXTURE_TO_COLOR"), value::Value(behavior->haircolor_tex));

  core::SetScriptValue(self, "Strength", value::Num(0.7));
  core::SetScriptValue(self, "Bright", value::Num(0.5));
  core::SetScriptValue(self, "Mask_ratio", value::Num(2.5));
  core::SetScriptValue(self, "Color_mode", value::Num(2));
  core::SetScriptValue(self, "ClearColor", value::Value(maths::Color(0.1f, 0.2f, 0.3f, 0.4f)));
  behavior->LateUpdate(0.03);
  struct Expect {
    const char* name;
    double value;
  };
  // With Bright at 0.5, BIRGHTNESS becomes 2 - 0.5 = 1.5. The other members arrive unchanged, and
  // isEditor, nil after Awake, is now 0.
  for (const Expect& e : {Expect{"isEditor", 0}, Expect{"BIRGHTNESS", 1.5}, Expect{"STRENGTH", 0.7},
                          Expect{"MASKRATIO", 2.5}, Expect{"ISPURECOLOR", 2}}) {
    SCOPED_TRACE(e.name);
    EXPECT_NEAR(Scalar(Parameter(hair.kuai, e.name)), e.value, 1e-6);
  }
  EXPECT_EQ(Parameter(hair.kuai, "PURECOLOR"), value::Value(maths::Color(0.1f, 0.2f, 0.3f, 0.4f)));
  EXPECT_EQ(Parameter(hair.kuai, "TEXTURE_MASK"), value::Value(hair.mask))
      << "the segmentation's mask from now on";
  EXPECT_EQ(Parameter(hair.kuai, "TEXTURE_TO_COLOR"), value::Value(behavior->bbox_render->GetResultImage()));
  // Mask_ratio is 2.5 by now, so a 1 here proves that the frame passed over the child not in use.
  EXPECT_NEAR(Scalar(Parameter(hair.base, "MASKRATIO")), 1, 1e-6)
      << "the hidden child keeps its awake values";
}

TEST_F(HairColorBehaviorTest, TheColourImageIsDrawnInEitherColourMode) {
  for (double mode : {1.0, 2.0}) {
    SCOPED_TRACE(mode);
    auto behavior = Awake();
    // Color_mode reaches the child as ISPURECOLOR; it must not stop the pass from running or from
    // getting its colour texture.
    behavior->SetColorMode(mode);
    behavior->LateUpdate(0.03);
    EXPECT_TRUE(PassShown(*behavior));
    EXPECT_EQ(behavior->bbox_render->render->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE")),
              value::Value(behavior->color_tex));
  }
}

TEST_F(HairColorBehaviorTest, ThePassRunsAtItsSequenceAndTheChildrenAtTheOffset) {
  auto behavior = Awake();
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  EXPECT_EQ(behavior->bbox_render->camera->GetSequence(), -500);
  core::SetScriptValue(self, "offset", value::Num(7));
  behavior->LateUpdate(0.03);
  // The offset is subtracted from the sequence: -500 - 7 = -507. The children take the offset
  // itself as their render order, so a larger one moves the pass and the children in opposite
  // directions.
  EXPECT_EQ(behavior->bbox_render->camera->GetSequence(), -507);
  EXPECT_EQ(behavior->bbox_render->render->GetSequence(), -507);
  EXPECT_EQ(hair.kuai->GetRenderOrder(), 7);
  EXPECT_EQ(hair.base->GetRenderOrder(), 7);
}

TEST_F(HairColorBehaviorTest, AMissingChildLeavesItsWrapperUninitialised) {
  auto behavior = Awake({.base = false});
  ASSERT_TRUE(behavior->initialized);
  EXPECT_FALSE(behavior->renderbasenode->initialized);
  const value::Value self(std::static_pointer_cast<value::Table>(behavior));
  core::SetScriptValue(self, "Default_mode", value::Bool(false));
  behavior->LateUpdate(0.03);
  // Default_mode false selects the child that does not exist. The other one is still hidden and
  // does not step in for it.
  EXPECT_FALSE(Shown(hair.kuai));
  core::SetScriptValue(self, "Default_mode", value::Bool(true));
  behavior->LateUpdate(0.03);
  EXPECT_TRUE(Shown(hair.kuai));
  // The call must pass over the uninitialised wrapper and still reach the child that exists.
  behavior->SetResourceType(12);
  EXPECT_EQ(behavior->GetResourceType(), 12);
  EXPECT_EQ(hair.kuai->GetResourceType(), 12);
}

TEST_F(HairColorBehaviorTest, Texts) {
  {
    ::testing::internal::CaptureStdout();
    auto early = LoadHairColor(nullptr);
    early->LateUpdate(0.03);
    // Reading the captured output also ends the capture; gtest allows one stdout capture at a
    // time, so this must come before the next CaptureStdout.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("[hairSegment] not initialized"),
              std::string::npos);
  }
  ::testing::internal::CaptureStdout();
  hair = MakeHairNode(scene);
  auto behavior = LoadHairColor(hair.node);
  // Handed over before Awake, unlike in the Awake helper, for the "[hairSegment] exists!" text
  // checked below.
  behavior->SetSegment(hair.segment);
  behavior->Awake();
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("[Hair seg Render] create success \n"),
            std::string::npos);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "[hairSegment] exists!"));
  // The material path is logged at Error level even though creation succeeds, so an error entry
  // with this text is no sign of failure.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "material path: "));
  EXPECT_TRUE(log.Contains("haircolor_boundingbox_rotate.material"));

  // Nil is given as nullopt here and as an empty Value to the child's wrapper below. Each logs the
  // parameter under its own class name.
  behavior->bbox_render->SetParameter("TEXTURE_DIFFUSE", std::nullopt);
  EXPECT_TRUE(log.Contains("[HairColorBboxRender] SetParameter nil TEXTURE_DIFFUSE"));
  behavior->rendernode->SetParameter("STRENGTH", value::Value());
  EXPECT_TRUE(log.Contains("[HairColorRender] SetParameter nil STRENGTH"));
}

TEST_F(HairColorBehaviorTest, DestroyReleasesEverythingAndStopsTheFrames) {
  auto behavior = Awake();
  behavior->LateUpdate(0.03);
  // Destroy clears bbox_render, so the node is kept here to ask afterwards whether it was
  // released.
  const tamrixcore::NodePtr pass = behavior->bbox_render->node;
  behavior->Destroy();
  EXPECT_FALSE(behavior->initialized);
  EXPECT_TRUE(hair.kuai->isReleased());
  EXPECT_TRUE(hair.base->isReleased());
  EXPECT_TRUE(pass->isReleased());
  EXPECT_FALSE(behavior->bbox_render);
  // The || makes this fail if even one of the four textures is still held.
  EXPECT_FALSE(behavior->mask_tex || behavior->color_tex || behavior->lut_tex || behavior->haircolor_tex);
  EXPECT_FALSE(behavior->hairSegment || behavior->recognition);
  ::testing::internal::CaptureStdout();
  // After Destroy a frame takes the same early exit, with the same text, as one before Awake.
  behavior->LateUpdate(0.03);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("[hairSegment] not initialized"),
            std::string::npos);
  behavior->Destroy();  // a second destroy finds everything gone
}

TEST_F(HairColorBehaviorTest, DestroyAfterTheParentWasDeleted) {
  auto behavior = Awake();
  // Deleting the parent releases the child renders too, while the behaviour still holds its
  // wrappers around them.
  ASSERT_TRUE(scene->DeleteNode(hair.node));
  ASSERT_TRUE(hair.kuai->isReleased());
  // Destroys one wrapper by itself first, so the behaviour's Destroy then meets both a wrapper
  // already destroyed and children already released.
  behavior->rendernode->Destroy();
  behavior->Destroy();
  EXPECT_FALSE(behavior->initialized);
}

}  // namespace
}  // namespace glimmora::beauty
