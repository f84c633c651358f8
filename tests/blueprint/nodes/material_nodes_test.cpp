// The material nodes: render targets, materials and textures made while a graph runs, the materials
// of a render component read and replaced, and declared material parameters set by name.
#include <gtest/gtest.h>

#include <string>

#include "blueprint_nodes/material/material_nodes.h"
#include "blueprint_nodes/material/material_parameter_nodes.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render_resource_fixture.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;
namespace tx = tamrixcore;

// A material loaded under this path gets the aspect of its texture as an extra parameter. Another
// material with the same text does not, so the path is what counts.
constexpr const char* kStickerQuad = "comm:documents/editor_shaders/2d/sticker_quad.material";
// One parameter of each declared type. _Alpha and _Range are both scalars but only _Range has
// bounds, 0 to 1, and the nodes treat the two as different types. _Tint has three components and
// _Color four. The numbers are defaults, which do not count as set parameters.
constexpr const char* kDeclared =
    "#MATERIAL_DEFINE First\n"
    "PARAMETERS = { _Alpha = 0.5, _Range = RANGE 0 1 0.5, _Tint = 1 1 1, _Color = 1 1 1 1,\n"
    "  _MainTex = TEXTURE2D, _Sky = TEXTURECUBE }\n"
    "#END_DEFINE\n";

std::string MaterialPath(const std::string& file) {
  return "bluecore.bluenodes.material." + file;
}

// Most tests place one node and pulse it by hand with RunWith, which takes the inputs in pin order
// and returns the outputs. The tests about pulses and stopping build a whole graph instead.
class MaterialNodeTest : public testing::RenderResourceNodesTest {
 protected:
  // Materials keep their parameters by slot number and not by name, so each look at a material
  // goes through the engine's table of names.
  int Slot(const char* name) { return rt->Get<tx::Engine>().GetMaterialSystem().GetParameterSlot(name); }
  // A scene node with a render component holding `count` materials of the declared text.
  std::shared_ptr<tx::RenderComponent> Render(const tx::NodePtr& on, int count) {
    auto render = std::dynamic_pointer_cast<tx::RenderComponent>(on->CreateComponent(tx::CT_RENDER));
    // ChangeMaterial counts from one, and each call here adds the material one past the end. A
    // count of 0 leaves a component with an empty material list.
    for (int i = 1; i <= count; ++i) render->ChangeMaterial(MaterialOf(kDeclared), i);
    return render;
  }
  std::string MaterialFile() { return dir.Write("declared.mat", kDeclared); }
  template <class T>
  static std::shared_ptr<T> As(const value::Values& outputs, std::size_t index = 0) {
    // A node that failed leaves no outputs. That reads as null here, so a test can assert on the
    // handle without checking the size first.
    return index < outputs.size() ? outputs[index].asHandleOf<T>() : nullptr;
  }
};

// The second output is the target's own colour attachment, the same object and not a copy of it.
// The 4 by 2 size comes from the target's file.
TEST_F(MaterialNodeTest, ARenderTargetComesWithItsColourTexture) {
  BlueNodePtr node = Place(MaterialPath("createfbo"));
  const value::Values out = RunWith(*node, {Value(FboFile())});
  auto target = As<tx::RenderTargetEntity>(out);
  ASSERT_TRUE(target && target->isReady());
  EXPECT_EQ(target->GetSize(), maths::vector2(4, 2));
  EXPECT_EQ(out[1], Value(target->GetAttachment(tx::TA_COLOR_0)));
  // The same node succeeded just before, so the empty result also shows that outputs of an earlier
  // run do not linger after a failure.
  EXPECT_TRUE(RunWith(*node, {Value(dir / "missing.fbo")}).empty()) << "a failed target leaves no outputs";
}

// Both runs read the same file, but a material handed out is never shared. Otherwise setting a
// parameter through one pulse's result would change what an earlier pulse had returned.
TEST_F(MaterialNodeTest, EveryPulseMakesANewMaterial) {
  BlueNodePtr node = Place(MaterialPath("createmat"));
  const Value path(MaterialFile());
  auto first = As<tx::MaterialEntity>(RunWith(*node, {path})),
       second = As<tx::MaterialEntity>(RunWith(*node, {path}));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->HasDefProperty(Slot("_Tint")));
  first->SetParameter("_Alpha", value::Num(0.25));
  // GetParameter knows only values that were set. _Alpha is declared with 0.5, yet it is absent on
  // the second material, which also shows that the 0.25 stayed on the first.
  EXPECT_TRUE(second->GetParameter(Slot("_Alpha")).isAbsent());
}

TEST_F(MaterialNodeTest, TexturesAreMadeByTheKindOfTheirPathAndAreReadyAtOnce) {
  // The frame is pushed before any node runs, so that the device name below has a picture to
  // resolve to.
  const tx::TexturePtr frame = PushCameraFrame();
  const std::string plain = Picture("plain.png", {1, 2, 3, 255});
  const std::string described = Picture("described.png", {1, 2, 3, 255});
  // The description lies beside the picture under the picture's full name plus ".meta". Only this
  // picture gets one; the plain picture has to fall back to the defaults.
  dir.Write("described.png.meta", R"({"wrapS": "TW_CLAMP_TO_EDGE", "wrapT": "TW_CLAMP_TO_EDGE"})");
  BlueNodePtr node = Place(MaterialPath("createtex2d"));

  auto reference = As<tx::TextureEntity>(RunWith(*node, {Value("DEVICE_CAPTURE")}));
  ASSERT_TRUE(reference);
  // The output is a reference that resolves to the current frame and not a copy of its pixels,
  // hence the comparison of the objects themselves.
  EXPECT_EQ(reference->Resolve().get(), frame.get()) << "it shows the camera frame";
  EXPECT_EQ(reference->GetJobType(), tx::JT_SYNCHRONOUS);

  auto fromFile = As<tx::TextureEntity>(RunWith(*node, {Value(plain)}));
  ASSERT_TRUE(fromFile && fromFile->isReady());
  // A missing description is only logged. The texture is still made, with repeating wrap, and the
  // node shows no warning for it.
  EXPECT_TRUE(log.Contains("missing meta file for " + plain + ", using default"));
  EXPECT_EQ(fromFile->GetWrap().first, tx::TW_REPEAT);
  auto withMeta = As<tx::TextureEntity>(RunWith(*node, {Value(described)}));
  ASSERT_TRUE(withMeta && withMeta->isReady());
  EXPECT_EQ(withMeta->GetWrap().first, tx::TW_CLAMP_TO_EDGE);
  EXPECT_FALSE(node->errorWarning);

  // No path: the warning and the stand-in path; a path again clears the warning.
  auto nilPath = As<tx::TextureEntity>(RunWith(*node, {Value()}));
  EXPECT_EQ(node->errorWarning, "nil tex path, please check the input path! ");
  ASSERT_TRUE(nilPath);
  EXPECT_TRUE(nilPath->Metadata().size() == 1);
  // This node drops its warning on the next good pulse. The parameter nodes keep theirs until the
  // graph stops, as the last graph test of this file shows.
  RunWith(*node, {Value(plain)});
  EXPECT_FALSE(node->errorWarning);
}

TEST_F(MaterialNodeTest, TheDetailedTextureTakesItsSettingsOverTheDescriptionButNotForADeviceName) {
  const tx::TexturePtr frame = PushCameraFrame();
  const std::string described = Picture("described.png", {1, 2, 3, 255});
  // The file asks for repeat on both axes and the inputs ask for something else, so the wrap modes
  // read back can only have come from the inputs.
  dir.Write("described.png.meta", R"({"wrapS": "TW_REPEAT", "wrapT": "TW_REPEAT"})");
  BlueNodePtr node = Place(MaterialPath("createtex2d_detail"));
  // The inputs in pin order, with the path first. The wraps for S and T come seventh and eighth,
  // and then the filters with magnification before minification, the reverse of the pair that
  // GetFilter returns.
  auto settings = [](const Value& path) {
    return value::Values{path,
                         value::Int(tx::TU_STATIC),
                         value::Int(tx::PF_AUTO),
                         value::Int(1),
                         value::Bool(false),
                         value::Int(0),
                         value::Int(tx::TW_CLAMP_TO_EDGE),
                         value::Int(tx::TW_MIRRORED_REPEAT),
                         value::Int(tx::TF_LINEAR),
                         value::Int(tx::TF_NEAREST)};
  };
  auto texture = As<tx::TextureEntity>(RunWith(*node, settings(Value(described))));
  ASSERT_TRUE(texture && texture->isReady());
  EXPECT_EQ(texture->GetWrap(), std::make_pair(tx::TW_CLAMP_TO_EDGE, tx::TW_MIRRORED_REPEAT));
  EXPECT_EQ(texture->GetFilter(), std::make_pair(tx::TF_NEAREST, tx::TF_LINEAR));  // (min, mag)
  EXPECT_FALSE(log.Contains("missing meta file for " + described + ", using default"));
  // For the device name the other nine settings are passed over: the result is the same kind of
  // reference to the camera frame that the plain texture node gives.
  auto reference = As<tx::TextureEntity>(RunWith(*node, settings(Value("DEVICE_CAPTURE"))));
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->Resolve().get(), frame.get());
}

TEST_F(MaterialNodeTest, ACubeTextureNeedsAPath) {
  BlueNodePtr node = Place(MaterialPath("createtexcube"));
  EXPECT_TRUE(RunWith(*node, {Value("None")}).empty());
  EXPECT_EQ(node->errorWarning, "nil path");
  auto cube = As<tx::TextureEntity>(RunWith(*node, {Value(CubeSource())}));
  ASSERT_TRUE(cube && cube->isReady());
  EXPECT_EQ(cube->GetTextureType(), tx::TextureEntity::VT_TEXTURECUBE);
  EXPECT_EQ(cube->GetJobType(), tx::JT_SYNCHRONOUS);
}

TEST_F(MaterialNodeTest, GetMatCountsFromOne) {
  BlueNodePtr node = Place(MaterialPath("getmat"));
  // The host has no render component yet, so the first pulse meets the missing component before
  // the index matters.
  EXPECT_TRUE(RunWith(*node, {Value(host), value::Int(1)}).empty());
  EXPECT_EQ(node->errorWarning, "can not find RenderComponent");
  auto render = Render(host, 2);
  struct Case {
    std::int64_t index;
    const char* warning;  // null: the material at the index
  };
  // With two materials, 0 and 3 are the nearest indices outside the list on either side. Inside
  // it, node index 1 is element 0 of the component's own list.
  for (const Case& c :
       {Case{0, "nil MaterialEntity"}, Case{1, nullptr}, Case{2, nullptr}, Case{3, "nil MaterialEntity"}}) {
    // The warning would otherwise carry over from the case before and be taken for this one's.
    node->errorWarning.reset();
    const value::Values out = RunWith(*node, {Value(host), value::Int(c.index)});
    EXPECT_EQ(node->errorWarning.value_or(""), c.warning ? c.warning : "") << c.index;
    if (!c.warning) {
      EXPECT_EQ(As<tx::MaterialEntity>(out), render->MaterialEntities()[c.index - 1]) << c.index;
    }
  }
}

TEST_F(MaterialNodeTest, SetMatReplacesOrAppendsOneMaterial) {
  struct Case {
    const char* what;
    int materials;
    std::int64_t index;
    bool given;
    const char* warning;  // null: set at the index
  };
  // Valid indices run from 1 to one past the end: with two materials 3 appends and 4 would leave a
  // gap. An empty list is refused even at index 1, so this node cannot give a component its first
  // material.
  const Case cases[] = {{"replaces the second", 2, 2, true, nullptr},
                        {"appends a third", 2, 3, true, nullptr},
                        {"two past the end", 2, 4, true, "Error Materialentity Index"},
                        {"before the first", 2, 0, true, "Error Materialentity Index"},
                        {"no material list", 0, 1, true, "Nil MaterialEntity"},
                        {"no material given", 2, 1, false, "Nil Input Materialentity"}};
  BlueNodePtr node = Place(MaterialPath("setmat"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new node for each case keeps the material counts of the table true; on a shared one the
    // appended material would shift the later cases.
    tx::NodePtr target = scene->CreateNode(tx::CT_NODE);
    auto render = Render(target, c.materials);
    const auto before = render->MaterialEntities();
    tx::MaterialPtr given = MaterialOf(kDeclared);
    node->errorWarning.reset();
    RunWith(*node, {Value(target), value::Int(c.index), c.given ? Value(given) : Value()});
    EXPECT_EQ(node->errorWarning.value_or(""), c.warning ? c.warning : "");
    if (c.warning) {
      EXPECT_EQ(render->MaterialEntities(), before);
      // Leaving here keeps the refused indices away from the lookups below, where index 0 would
      // read before the start of the list.
      continue;
    }
    ASSERT_GE(render->MaterialEntities().size(), static_cast<std::size_t>(c.index));
    EXPECT_EQ(render->MaterialEntities()[c.index - 1], given);
    // Replacing at 2 of 2 keeps the size at 2, and appending at 3 makes it 3. The larger of the
    // old size and the index covers both.
    EXPECT_EQ(render->MaterialEntities().size(), std::max<std::size_t>(before.size(), c.index));
  }
  RunWith(*node, {Value(host), value::Int(1), Value(MaterialOf(kDeclared))});
  EXPECT_EQ(node->errorWarning, "can not find RenderComponent");
}

TEST_F(MaterialNodeTest, SetMatsLiteralIsOneMaterialPerNodeForEveryPulse) {
  auto render = Render(host, 2);
  const std::string path = MaterialFile();
  GraphDescription d;
  // A tick and not a start event drives the chain, so that each Update is one more pulse through
  // both nodes.
  d.nodes = {{"tick", "bluecore.bluenodes.event.tick"},
             {"first", MaterialPath("setmat"), {{2, value::Int(1)}, {3, Value(path)}}},
             {"second", MaterialPath("setmat"), {{2, value::Int(2)}, {3, Value(path)}}}};
  d.links = {Exec("tick", 1, "first"), Exec("first", 1, "second")};
  testing::BuildGraph(*bp, d);
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  bp->Start();
  bp->Update(0.016);
  const auto once = render->MaterialEntities();
  ASSERT_EQ(once.size(), 2u);
  EXPECT_NE(once[0], once[1]) << "two nodes, two materials";
  EXPECT_EQ(once[0]->GetPath(), path);
  // The second pulse must hand out the kept materials. Loading again on each pulse would make new
  // ones every frame and lose the parameters set on them in between.
  bp->Update(0.016);
  EXPECT_EQ(render->MaterialEntities(), once) << "the same material on the next pulse";
}

TEST_F(MaterialNodeTest, AParameterIsSetOnlyWhenDeclaredWithTheNodesType) {
  struct Case {
    const char* file;
    const char* name;
    Value value;
    const char* warning;  // null: set as given
  };
  // The declared type has to match exactly, and nothing is widened or cut. A vector of two is
  // refused for three components, a vector of three for four, and the plain and the ranged scalar
  // node each refuse the other's parameter.
  const Case cases[] = {
      {"setscalarvalue", "_Alpha", Value(maths::vector1{0.25f}), nullptr},
      {"setscalarvalue", "_Range", Value(maths::vector1{0.25f}), "parameter type not matched!"},
      {"setscalarvalue", "None", Value(maths::vector1{0.25f}), "there isnt parameter named None"},
      {"setscalarvalueinrange", "_Alpha", Value(maths::vector1{0.25f}), "parameter type not matched!"},
      {"setvector2value", "_Tint", Value(maths::vector2(0.5f)), "parameter type not matched!"},
      {"setvector3value", "_Tint", Value(maths::vector3(0.5f)), nullptr},
      {"setvector3value", "_Color", Value(maths::vector3(0.5f)), "parameter type not matched!"},
      {"setvector4value", "_Color", Value(maths::vector4(0.1f, 0.2f, 0.3f, 1.0f)), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.name);
    // Each case gets its own node, because a warning stays on a node and would show up in the next
    // row.
    BlueNodePtr node = Place(MaterialPath(c.file));
    ASSERT_TRUE(node);
    tx::MaterialPtr material = MaterialOf(kDeclared);
    RunWith(*node, {Value(material), Value(c.name), c.value});
    EXPECT_EQ(node->errorWarning.value_or(""), c.warning ? c.warning : "");
    // A refused value must leave no trace: the set of parameters stays empty, not merely without
    // the name in question.
    if (c.warning)
      EXPECT_TRUE(material->Parameters().empty());
    else
      EXPECT_EQ(material->GetParameter(Slot(c.name)), c.value);
    // No reset comes before this, so a missing material must put its own warning in place of
    // whatever the first run left.
    RunWith(*node, {Value(), Value(c.name), c.value});
    EXPECT_EQ(node->errorWarning, "there is no MaterialEntity");
  }
}

TEST_F(MaterialNodeTest, ARangedScalarIsHeldToItsDeclaredRange) {
  BlueNodePtr node = Place(MaterialPath("setscalarvalueinrange"));
  tx::MaterialPtr material = MaterialOf(kDeclared);
  struct Case {
    float given, set;
  };
  for (const Case& c :
       {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
    RunWith(*node, {Value(material), Value("_Range"), Value(maths::vector1{c.given})});
    EXPECT_EQ(material->GetParameter(Slot("_Range")), Value(maths::vector1{c.set})) << c.given;
  }
  EXPECT_FALSE(node->errorWarning);
}

TEST_F(MaterialNodeTest, TextureParametersTakeTextureOfTheirKindAndTheStickerQuadItsAspect) {
  BlueNodePtr flat = Place(MaterialPath("settexture2d")), cube = Place(MaterialPath("settexturecube"));
  ASSERT_TRUE(flat && cube && cube->isHide());
  // Both materials have the same text and differ only in their path, which isolates the path as
  // the cause of the extra aspect parameter.
  tx::MaterialPtr sticker = MaterialOf(kDeclared, kStickerQuad), other = MaterialOf(kDeclared);
  const tx::TexturePtr wide = Sized(1280, 720);
  RunWith(*flat, {Value(sticker), Value("_MainTex"), Value(wide)});
  RunWith(*flat, {Value(other), Value("_MainTex"), Value(wide)});
  EXPECT_EQ(sticker->GetParameter(Slot("_MainTex")), Value(wide));
  // 1280 / 720 is about 1.78, width over height. _TexAspect is not among the declared parameters;
  // the texture node sets it by itself.
  EXPECT_EQ(sticker->GetParameter(Slot("_TexAspect")), Value(maths::vector1{1280.0f / 720.0f}));
  EXPECT_EQ(other->GetParameter(Slot("_MainTex")), Value(wide));
  EXPECT_TRUE(other->GetParameter(Slot("_TexAspect")).isAbsent());
  EXPECT_FALSE(flat->errorWarning);

  // A render target may stand in for a 2D texture. The material keeps the target and not its
  // colour attachment, and its 4 by 2 size replaces the earlier aspect with 2.0.
  auto target = BlueUtility::CreateEntity(rt->Get<corelib::IFileSystem>(), FboFile(), "fbo");
  RunWith(*flat, {Value(sticker), Value("_MainTex"), Value(target)});
  EXPECT_EQ(sticker->GetParameter(Slot("_MainTex")), Value(target)) << "the render target itself";
  EXPECT_EQ(sticker->GetParameter(Slot("_TexAspect")), Value(maths::vector1{2.0f}));
  EXPECT_TRUE(log.Contains("--fboSize is---"));

  const tx::TexturePtr sky = CubeTexture();
  struct Case {
    BlueNodePtr node;
    const char* name;
    Value texture;
    const char* warning;
  };
  // The wrong kinds go both ways: a cube into the flat node, and a flat texture or a render target
  // into the cube node. In the last row the texture fits the node but the parameter is declared as
  // 2D, so the check of the declaration refuses it.
  const Case cases[] = {{flat, "_MainTex", Value(), "nil input texture"},
                        {flat, "_MainTex", Value(sky), "input texture isnt TEXTURE 2D(tex)"},
                        {cube, "_Sky", Value(), "nil input texture"},
                        {cube, "_Sky", Value(wide), "input texture isnt TEXTURE CUBE"},
                        {cube, "_Sky", Value(target), "input texture isnt TEXTURE CUBE"},
                        {cube, "_Sky", Value(sky), nullptr},
                        {cube, "_MainTex", Value(sky), "parameter type not matched!"}};
  for (const Case& c : cases) {
    tx::MaterialPtr material = MaterialOf(kDeclared);
    // The two nodes are shared by all rows, and the flat and cube warnings of earlier rows would
    // otherwise still be there.
    c.node->errorWarning.reset();
    RunWith(*c.node, {Value(material), Value(c.name), c.texture});
    EXPECT_EQ(c.node->errorWarning.value_or(""), c.warning ? c.warning : "") << c.name << " " << c.warning;
    // On a new material an unset parameter reads as an empty value, so a refusal must leave
    // exactly that.
    EXPECT_EQ(material->GetParameter(Slot(c.name)), c.warning ? Value() : c.texture);
  }
}

TEST_F(MaterialNodeTest, AWarningStaysAfterAGoodPulseUntilTheGraphStops) {
  Render(host, 1);
  // start -> GetMat of the host -> SetVector4Value on "None": warns.
  GraphDescription d;
  d.nodes = {{"get", MaterialPath("getmat")}, {"set", MaterialPath("setvector4value")}};
  d.links = {Exec("get", 1, "set"), Data("get", 1, "set", 1)};
  // RunOnce adds the start node and leaves the graph running, so the warning set in the start
  // chain can be followed through one more pulse and then through the stop.
  testing::BuiltNodes nodes = RunOnce(d, "get");
  BlueNode& set = *nodes.at("set");
  EXPECT_EQ(set.errorWarning, "there isnt parameter named None");
  // This pulse has a valid material, name and value. The old warning has to survive it, so that a
  // fault which happened once stays visible while the graph runs.
  RunWith(set, {Value(MaterialOf(kDeclared)), Value("_Color"), Value(maths::vector4(1.0f))});
  EXPECT_EQ(set.errorWarning, "there isnt parameter named None");
  bp->Stop();
  EXPECT_FALSE(set.errorWarning);
}

// A bound below zero makes sure that the lower end comes from the range and is not taken to be 0:
// -4 becomes -1, 3 becomes 2, and 0.5 stays.
TEST(MaterialRange, ClampsToTheBoundItPassed) {
  const tx::FloatRange range{-1.0f, 2.0f};
  EXPECT_EQ(ClampToRange(3.0f, range), 2.0f);
  EXPECT_EQ(ClampToRange(-4.0f, range), -1.0f);
  EXPECT_EQ(ClampToRange(0.5f, range), 0.5f);
}

}  // namespace
}  // namespace glimmora::blueprint
