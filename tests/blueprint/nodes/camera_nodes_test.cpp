// The camera nodes: the render target a camera draws into, its past frames, switching it and its
// post effects, and the typed post-effect parameter nodes (their name lists, compile checks and runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blueprint/templates/value_templates.h"
#include "blueprint_nodes/tamrixengine/camera/post_effect_nodes.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render_resource_fixture.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;
namespace tx = tamrixcore;

std::string CameraPath(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.componet.camera." + file;
}
std::string GetterPath(const std::string& file) {
  return CameraPath("get_post_effect_parameter." + file);
}
std::string SetterPath(const std::string& file) {
  return CameraPath("set_post_effect_parameter." + file);
}

// The camera sits on `host`, so a node can be given either the host node or the component, and
// tests use both. `effect` is the first post effect of the camera.
class CameraNodeTest : public testing::RenderResourceNodesTest {
 protected:
  void SetUp() override {
    RenderResourceNodesTest::SetUp();
    camera = std::dynamic_pointer_cast<tx::CameraComponent>(host->CreateComponent(tx::CT_CAMERA));
    effect = camera->CreatePostEffect();
  }
  // A post-effect reference to the camera's first effect, in the graph.
  BlueNodePtr EffectRef() {
    // Effects are counted from 1 here, so 1 stands for the one created in SetUp.
    return bp->CreateCameraPostEffectRefNode(Value(camera), value::Int(1), Value("effect"), 0, 0);
  }
  // Joins the first output of `from` to the first input of `to` through the pins' uids, with 0 in
  // place of a uid that is missing. The ASSERT leaves only this helper: the calling test goes on
  // after a failed link.
  void Link(const BlueNodePtr& from, const BlueNodePtr& to) {
    auto uid = [](const value::TablePtr& pins) {
      return pins->rawget(1).asTable()->rawget("uid").asInteger().value_or(0);
    };
    ASSERT_TRUE(bp->LinkPinToPin(uid(from->outputs), uid(to->inputs)));
  }
  // Writes the literal of input 2, which on the typed nodes holds the parameter name, just as
  // picking a name from the list would.
  void Choose(const BlueNodePtr& node, const std::string& name) {
    bp->SetInputPinLiteral(node->inputs->rawget(2).asTable()->rawget("uid").asInteger().value_or(0),
                           Value(name));
  }

  std::shared_ptr<tx::CameraComponent> camera;
  tx::PostEffectPtr effect;
};

TEST_F(CameraNodeTest, TheAttachedFboIsTheTargetAndItsColourTextureOrNilForBoth) {
  BlueNodePtr node = Place(CameraPath("get_attached_fbo"));
  ASSERT_TRUE(node);
  // Without a render target the node still gives two outputs, both nil, rather than an empty list.
  EXPECT_EQ(RunWith(*node, {Value(camera)}), (value::Values{Value(), Value()}));
  auto target = std::dynamic_pointer_cast<tx::RenderTargetEntity>(
      BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), FboFile(), "fbo"));
  ASSERT_TRUE(target && target->isReady());
  camera->AttachRenderTarget(target);
  // The host node and the component must lead to the same target.
  for (const Value& given : {Value(camera), Value(host)}) {
    const value::Values out = RunWith(*node, {given});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], Value(target));
    EXPECT_EQ(out[1], Value(target->GetAttachment(tx::TA_COLOR_0)));
  }
}

TEST_F(CameraNodeTest, PastFramesAreKeptWhileSwitchedOnNewestFirst) {
  // start -> SetReserveFBOActive with its status left true; then the frames are read.
  GraphDescription d;
  d.nodes = {{"keep", CameraPath("set_reserve_fbo")}, {"frames", CameraPath("get_reserved_fbo")}};
  testing::BuiltNodes nodes = RunOnce(d, "keep");
  ASSERT_TRUE(camera->IsReserveFrames());
  const std::vector<tx::RenderTargetPtr> frames = camera->GetReserveFrames();
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(tx::CameraComponent::kReservedFrames));
  const value::Values out = RunWith(*nodes.at("frames"), {Value(host)});
  ASSERT_EQ(out.size(), 2u);
  value::TablePtr targets = out[0].asTable(), textures = out[1].asTable();
  ASSERT_TRUE(targets && textures);
  ASSERT_EQ(targets->length(), 3);
  for (std::int64_t i = 1; i <= 3; ++i) {
    // The script tables count from 1 and the vector from 0, so entry 1 is matched with frames[0],
    // the newest.
    EXPECT_EQ(targets->at(i), Value(frames[static_cast<std::size_t>(i - 1)]));
    EXPECT_EQ(textures->at(i), Value(frames[static_cast<std::size_t>(i - 1)]->GetAttachment(tx::TA_COLOR_0)));
  }
  // The drawer takes the oldest, which becomes the newest.
  EXPECT_EQ(camera->NextReserveFrame(), frames[2]);
  // From the order 0, 1, 2 the last frame moves to the front, giving 2, 0, 1. The targets are
  // reused in turn and none is created for a new frame.
  EXPECT_EQ(camera->GetReserveFrames(), (std::vector<tx::RenderTargetPtr>{frames[2], frames[0], frames[1]}));
  EXPECT_EQ(camera->GetReserveTextures().front(), frames[2]->GetAttachment(tx::TA_COLOR_0));

  // Switching off releases the targets. `frames` still holds handles to them, which is why their
  // released state can be asked for below.
  RunWith(*nodes.at("keep"), {Value(camera), value::Bool(false)});
  EXPECT_FALSE(camera->IsReserveFrames());
  EXPECT_TRUE(camera->GetReserveFrames().empty());
  EXPECT_TRUE(frames[0]->isReleased());
  EXPECT_EQ(camera->NextReserveFrame(), nullptr);
  // With nothing kept the node gives an empty table, not nil, so a graph can still take its
  // length.
  EXPECT_EQ(RunWith(*nodes.at("frames"), {Value(camera)})[0].asTable()->length(), 0);
}

TEST_F(CameraNodeTest, TheCameraIsActivatedOnlyByTrue) {
  BlueNodePtr node = Place(CameraPath("setactivate"));
  struct Case {
    const char* what;
    Value status;
    bool active;
  };
  // Any value other than the boolean true switches the camera off, even the number 1 and the
  // string "true"; a missing status does so as well.
  const Case cases[] = {{"true", value::Bool(true), true},
                        {"false", value::Bool(false), false},
                        {"a number", value::Num(1), false},
                        {"a string", Value("true"), false},
                        {"nothing", Value(), false}};
  for (const Case& c : cases) {
    // Each case starts from the state opposite to the expected one, so a node that did nothing
    // would fail every row.
    c.active ? camera->Deactivate() : camera->Activate();
    RunWith(*node, {Value(host), c.status});
    EXPECT_EQ(camera->isActivated(), c.active) << c.what;
  }
}

TEST_F(CameraNodeTest, TheActiveFlagIsSetTrueAtItsDefaultAndReadBack) {
  // Disabled beforehand, since otherwise a set node that did nothing would leave the flag true and
  // pass.
  effect->Disable();
  GraphDescription d;
  d.nodes = {{"set", SetterPath("set_posteffect_active")},
             {"get", GetterPath("get_posteffect_active")},
             {"seen", testing::kTracePath, {{1, Value("active")}}}};
  // One reference feeds both nodes. The exec chain puts "get" after "set" and before the trace, so
  // the logged value is the one just written.
  d.links = {Data("ref", 1, "set", 1), Data("ref", 1, "get", 1), Exec("set", 1, "get"),
             Exec("get", 1, "seen"), Data("get", 1, "seen", 2)};
  // The reference node is created through the blueprint and not described in the graph, so it is
  // handed over under the key the data links use.
  RunOnce(d, "set", {{"ref", EffectRef()}});
  EXPECT_TRUE(effect->isEnabled());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, testing::TraceLine("active", "true")));
  BlueNodePtr set = Place(SetterPath("set_posteffect_active"));
  RunWith(*set, {Value(effect), value::Bool(false)});
  EXPECT_FALSE(effect->isEnabled());
}

TEST_F(CameraNodeTest, TypedNodesCheckTheLinkTheComponentTheEffectAndTheNameInThatOrder) {
  struct Row {
    const char* what;
    int reference;  // 0 none; 1 the effect; 2 a released camera; 3 an effect deleted from its camera
    bool named;
    std::string_view hint;
  };
  // The rows with two faults prove the order. A released camera without a chosen name reports
  // COMP_LOST, not ERROR_PARA, and an unlinked node reports its empty pin whether or not a name is
  // chosen.
  const Row rows[] = {{"unlinked, no name", 0, false, blueprint_defined::EHINT::PIN_1_EMPTY},
                      {"unlinked", 0, true, blueprint_defined::EHINT::PIN_1_EMPTY},
                      {"camera released", 2, false, blueprint_defined::EHINT::COMP_LOST},
                      {"effect deleted", 3, false, blueprint_defined::EHINT::POSTEFFECT_NOT_EXIST},
                      {"no name", 1, false, blueprint_defined::EHINT::ERROR_PARA},
                      {"named", 1, true, {}}};
  for (const char* path : {"get_post_effect_parameter.get_posteffect_scalar",
                           "set_post_effect_parameter.set_posteffect_texture2d"})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(path) + ": " + row.what);
      // Some rows release the camera or delete its effect, so the whole fixture is rebuilt for
      // each one. The pair leaves a set-up fixture behind, which the framework's own TearDown then
      // takes down.
      TearDown();
      SetUp();
      BlueNodePtr node = Place(CameraPath(path));
      ASSERT_TRUE(node);
      if (row.reference != 0) Link(EffectRef(), node);
      if (row.named) Choose(node, "amount");
      // The damage comes after linking: the reference is made to a live camera and effect, and the
      // compile has to notice that they have gone since.
      if (row.reference == 2) camera->Release();
      if (row.reference == 3) camera->DeletePostEffect(effect);
      EXPECT_EQ(node->_OnCompile(), row.hint.empty());
      // A compile that passes leaves no message, which value_or turns into the empty hint of the
      // last row.
      EXPECT_EQ(node->compileResult.value_or(""), std::string(row.hint));
    }
}

TEST_F(CameraNodeTest, EachTypedNodeOffersOnlyTheParametersOfItsKind) {
  const tx::TexturePtr picture = Sized(2, 2);
  auto target = BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), FboFile(), "fbo");
  effect->SetParameter("on", value::Bool(true));
  effect->SetParameter("amount", value::Num(0.5));
  // An integer and a fraction are both scalars, so the scalar nodes must offer "count" next to
  // "amount".
  effect->SetParameter("count", value::Int(3));
  effect->SetParameter("label", Value("a.png"));
  effect->SetParameter("picture", Value(picture));
  // No row lists "frame": the texture nodes do not offer a parameter that holds a render target,
  // although the setter accepts one as a value.
  effect->SetParameter("frame", Value(target));
  effect->SetParameter("one", Value(maths::vector1{0.5f}));
  effect->SetParameter("two", Value(maths::vector2(0.5f)));
  effect->SetParameter("three", Value(maths::vector3(0.5f)));
  effect->SetParameter("four", Value(maths::vector4(0.5f)));
  struct Row {
    std::string path;
    std::vector<std::string> names;
  };
  const Row rows[] = {{GetterPath("get_posteffect_bool"), {"on"}},
                      {GetterPath("get_posteffect_scalar"), {"amount", "count"}},
                      {GetterPath("get_posteffect_texture2d"), {"picture"}},
                      {GetterPath("get_posteffect_vector1"), {"one"}},
                      {GetterPath("get_posteffect_vector2"), {"two"}},
                      {GetterPath("get_posteffect_vector3"), {"three"}},
                      {GetterPath("get_posteffect_vector4"), {"four"}},
                      {SetterPath("set_posteffect_bool"), {"on"}},
                      {SetterPath("set_posteffect_scalar"), {"amount", "count"}},
                      {SetterPath("set_posteffect_string"), {"label"}},
                      {SetterPath("set_posteffect_texture2d"), {"picture"}},
                      {SetterPath("set_posteffect_vector1"), {"one"}},
                      {SetterPath("set_posteffect_vector2"), {"two"}},
                      {SetterPath("set_posteffect_vector3"), {"three"}},
                      {SetterPath("set_posteffect_vector4"), {"four"}}};
  // The lists are expected right after linking, with no compile in between, so the editor mode has
  // to be on before the first link is made.
  SetEditor(true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    auto node = std::dynamic_pointer_cast<PostEffectValueTemplate>(Place(row.path));
    ASSERT_TRUE(node);
    Link(EffectRef(), node);
    std::vector<std::string> offered = node->OfferedNames();
    // Both sides are sorted, so the test says nothing about the order in which the names are
    // offered.
    std::sort(offered.begin(), offered.end());
    std::vector<std::string> expected = row.names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);
  }
  // Unlinking the reference empties the list and the choice.
  auto node = Place<PostEffectValueTemplate>(GetterPath("get_posteffect_scalar"));
  Link(EffectRef(), node);
  Choose(node, "amount");
  // Deleting a link needs its own uid, which is read from the first entry in the list of links of
  // input 1.
  value::TablePtr link = node->inputs->rawget(1).asTable()->rawget("links").asTable()->rawget(1).asTable();
  bp->DeleteBlueLink(link->rawget("linkUid").asInteger().value_or(0));
  EXPECT_TRUE(node->OfferedNames().empty());
  // The chosen "amount" does not outlast the link: the literal goes back to the empty-string
  // constant and not to nil.
  EXPECT_EQ(node->inputs->rawget(2).asTable()->rawget("literal"), Value(blueprint_defined::EMPTY_STRING));
  SetEditor(false);
}

TEST_F(CameraNodeTest, TypedNodesReadAndWriteWithoutTestingTheValue) {
  effect->SetParameter("amount", value::Num(0.25));
  // The getter of booleans gives a number as it is; a name the effect lacks gives nil.
  BlueNodePtr boolean = Place(GetterPath("get_posteffect_bool"));
  // The effect is passed in directly, so neither the compile check nor the list of names gets to
  // filter out a number read through the boolean getter.
  EXPECT_EQ(RunWith(*boolean, {Value(effect), Value("amount")}), (value::Values{value::Num(0.25)}));
  EXPECT_EQ(RunWith(*boolean, {Value(effect), Value("missing")}), (value::Values{Value()}));
  BlueNodePtr vector = Place(SetterPath("set_posteffect_vector3"));
  // The vector replaces the number, so a write can change the type that a parameter had before.
  RunWith(*vector, {Value(effect), Value("amount"), Value(maths::vector3(1, 2, 3))});
  EXPECT_EQ(effect->GetParameter("amount"), Value(maths::vector3(1, 2, 3)));
  BlueNodePtr text = Place(SetterPath("set_posteffect_string"));
  // The effect had no "lut" until now: the write adds the parameter, and the path is stored as the
  // plain string it was given.
  RunWith(*text, {Value(effect), Value("lut"), Value("/abs/lut.png")});
  EXPECT_EQ(effect->GetParameter("lut"), Value("/abs/lut.png"));
}

TEST_F(CameraNodeTest, TheTextureSetterTakesTwoDimensionalTexturesAndRenderTargetsOnly) {
  auto node = Place(SetterPath("set_posteffect_texture2d"));
  ASSERT_TRUE(node);
  const std::string fbo = FboFile();
  // Written with an upper-case suffix and without a meta file, so loading it checks that the
  // suffix is matched in either case and that default settings are used, which the log confirms at
  // the end.
  Picture("UPPER.PNG", {1, 2, 3, 255});
  auto target = BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), fbo, "fbo");
  // A released render target counts as no texture.
  auto bare = BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(),
                                        dir.Write("bare.fbo", R"({"size": [4, 2]})"), "fbo");
  // The handle stays in `bare` after the release, so the last step can pass a target that exists
  // but is already released.
  bare->Release();
  // Gives the "DEVICE_CAPTURE" case a camera frame to refer to, so it has to come before the cases
  // run.
  PushCameraFrame();
  const tx::TexturePtr cube = CubeTexture();
  ASSERT_TRUE(cube && cube->GetTextureType() == tx::TT_TEXTURECUBE);
  struct Case {
    const char* what;
    Value texture;
    const char* warning;  // null: set
  };
  const Case cases[] = {{"nothing", Value(), "nil input texture"},
                        {"a cube", Value(cube), "input texture isnt TEXTURE 2D(tex)"},
                        {"a material", Value(MaterialOf("")), "input texture isnt TEXTURE 2D(tex)"},
                        {"a render target", Value(target), nullptr},
                        {"a render-target path", Value(fbo), nullptr},
                        {"the camera frame", Value("DEVICE_CAPTURE"), nullptr},
                        {"an upper-case suffix", Value(dir / "UPPER.PNG"), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker that no case writes: if it is still there after the run, the setter refused the
    // value and left the parameter alone.
    effect->SetParameter("tex", Value("before"));
    // The node is shared by all cases, so a warning left by the one before would otherwise be read
    // as this one's.
    node->errorWarning.reset();
    RunWith(*node, {Value(effect), Value("tex"), c.texture});
    EXPECT_EQ(node->errorWarning.value_or(""), c.warning ? c.warning : "");
    if (c.warning) {
      EXPECT_EQ(effect->GetParameter("tex"), Value("before"));
    }
  }
  RunWith(*node, {Value(effect), Value("tex"), Value(target)});
  EXPECT_EQ(effect->GetParameter("tex"), Value(target)) << "the render target, not its attachment";
  RunWith(*node, {Value(effect), Value("tex"), Value(fbo)});
  // A path ending in the render-target suffix is loaded, and the parameter holds the resulting
  // target rather than the string. This differs from the string setter, which keeps a path as
  // text.
  EXPECT_TRUE(effect->GetParameter("tex").asHandleOf<tx::RenderTargetEntity>());
  RunWith(*node, {Value(effect), Value("tex"), Value("DEVICE_CAPTURE")});
  // The name is not resolved to a picture here. The parameter gets a texture entity that refers to
  // the camera frame by name.
  auto reference = effect->GetParameter("tex").asHandleOf<tx::TextureEntity>();
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->GetReferenceName(), "DEVICE_CAPTURE");
  RunWith(*node, {Value(effect), Value("tex"), Value(dir / "UPPER.PNG")});
  auto file = effect->GetParameter("tex").asHandleOf<tx::TextureEntity>();
  ASSERT_TRUE(file && file->isReady());
  EXPECT_EQ(file->GetSize(), maths::vector2(2, 2));
  EXPECT_TRUE(log.Contains("missing meta file for " + (dir / "UPPER.PNG") + ", using default"));
  ASSERT_TRUE(bare);
  RunWith(*node, {Value(effect), Value("tex"), Value(bare)});
  // A released target gives the same warning as a missing texture, not the one about the wrong
  // texture type.
  EXPECT_EQ(node->errorWarning.value_or(""), "nil input texture");
}

}  // namespace
}  // namespace glimmora::blueprint
