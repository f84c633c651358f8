// The particle node over the engine's emitters: the description reader and its affector, pass and
// texture readers, the node's operations by name, the material set-up and the material text.
#include <gtest/gtest.h>

#include <chrono>

#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/particles/modifier_curve.h"
#include "render/nodes/particle_node.h"
#include "testing/bounded_run.h"

namespace glimmora::render {
namespace {

using tamrixcore::AffectorPtr;
using tamrixcore::IParticleEmitter;
using M = tamrixcore::ParticleModifier;

// A CPU description around the given root keys and Data entries.
std::string Description(const std::string& rootKeys, const std::string& data,
                        const std::string& type = "CPU") {
  // Joins raw JSON text, so callers pass their keys without a comma at either end. Empty root keys
  // drop the comma as well: two empty arguments give {"Type": "CPU", "Data": {}}.
  return "{\"Type\": \"" + type + "\"" + (rootKeys.empty() ? "" : ", " + rootKeys) + ", \"Data\": {" + data +
         "}}";
}

class ParticleNodeTest : public NodeTest {
 protected:
  // Descriptions go into fx by default, and the texture test relies on that folder, since texture
  // paths are joined to it.
  std::string Write(const std::string& json, const std::string& name = "fx/particle.json") {
    return folder.Write(name, json);
  }
  // A node built from a description; the emitter exists when the description is sound.
  std::unique_ptr<ParticleNode> Load(const std::string& json) {
    auto node = std::make_unique<ParticleNode>(engine);
    node->CreateResource(Write(json));
    return node;
  }
  // Needs a node that has an emitter: when there is no CPU emitter, the GPU one is used without a
  // check.
  static std::vector<AffectorPtr> Affectors(const ParticleNode& n) {
    return n.CpuEmitter() ? n.CpuEmitter()->GetAffectors() : n.GpuEmitter()->GetAffectors();
  }
};

TEST_F(ParticleNodeTest, SpawnAndLifeTypesAreSetOnlyWhenBothArePresent) {
  // The spawn type alone is ignored, so the emitter keeps CONTINUS although the description says
  // OneShot.
  auto half = Load(Description("\"SpwanType\": \"OneShot\"", ""));
  ASSERT_TRUE(half->CpuEmitter());
  EXPECT_EQ(half->CpuEmitter()->GetSpwanType(), IParticleEmitter::CONTINUS);
  auto both = Load(Description("\"SpwanType\": \"OneShot\", \"LifeType\": \"Loop\"", ""));
  EXPECT_EQ(both->CpuEmitter()->GetSpwanType(), IParticleEmitter::ONE_SHOT);
  EXPECT_EQ(both->CpuEmitter()->GetLifeType(), IParticleEmitter::LT_LOOP);
  // The number tells the emitter kind: 1 here for CPU, 2 in the GPU test further down.
  EXPECT_EQ(both->emittertype, 1);
  EXPECT_FALSE(both->nodeId.empty());
  EXPECT_FALSE(both->sceneId.empty());
  EXPECT_TRUE(both->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "set up and shown without a pass";
  EXPECT_FALSE(both->materialEntity) << "no pass, no material";
}

TEST_F(ParticleNodeTest, WidthAndHeightAreHandedOnOnlyWhenGiven) {
  auto none = Load(Description("", ""));
  EXPECT_EQ(none->CpuEmitter()->GetParticleRenderer()->ParticleDimensions(), maths::vector2(1.0f, 1.0f));
  // A single given side changes that side alone; the missing height keeps its 1, which gives (2.5,
  // 1).
  auto some = Load(Description("\"ParticleWidth\": 2.5", ""));
  EXPECT_EQ(some->CpuEmitter()->GetParticleRenderer()->ParticleDimensions(), maths::vector2(2.5f, 1.0f));
}

TEST_F(ParticleNodeTest, TheGlobalOffsetWaitsForTheSetUpAndTheRotationIsLost) {
  ParticleNode node(engine);
  // Both setters run before an emitter or render exists. The offset is kept in the node until a
  // set-up, while the rotation is dropped, as the absent parameter below shows.
  node.SetGlobalOffset({1, 2, 3});
  node.SetGlobalRotation(maths::Matrix44(2.0f));
  node.Update(0.1);  // no emitter: nothing happens
  node.Start();
  // Reading the description makes the emitter and runs the set-up, and that is when the waiting
  // offset reaches the render. The scale was not set, so it arrives as (1, 1, 1).
  node.CreateResource(Write(Description("", "")));
  EXPECT_EQ(node.render->GetParameter(node.globaloffsetslot), value::Value(maths::vector3(1, 2, 3)));
  EXPECT_EQ(node.render->GetParameter(node.globalscaleslot), value::Value(maths::vector3(1, 1, 1)));
  EXPECT_TRUE(node.render->GetParameter(node.globalrotationslot).isAbsent());
  node.SetGlobalScale({2, 2, 2});
  EXPECT_EQ(node.render->GetParameter(node.globalscaleslot), value::Value(maths::vector3(2, 2, 2)))
      << "at once, once the render exists";
}

TEST_F(ParticleNodeTest, RangeAnimationAndShapeEntriesAreReadByKind) {
  auto node = Load(Description("", R"("Affector": [
      {"Affect": 6, "DataType": 2, "Constant": true, "Value": [1, 2, 3]},
      {"Affect": 4, "DataType": 1, "Min": {"x": 0.1, "y": 0.2}, "Max": {"x": 0.3, "y": 0.4}},
      {"Affect": 0, "DataType": 0, "Min": {"n": 5}, "Max": {"n": 7}},
      {"Affect": 21, "Tiles": [4, 2], "Cycles": 2, "AnimationMode": 0, "Row": {"Min": {"n": 1}, "Max": {"n": 1}},
       "ConstantFrame": {"Min": {"n": 3}, "Max": {"n": 3}}},
      {"Affect": 21, "Tiles": [2, 2], "AnimationMode": 1, "Row": {"Min": {"n": 1}, "Max": {"n": 1}, "DataType": 0},
       "IsConstantFrame": true, "ConstantFrame": {"Min": {"n": 2}, "Max": {"n": 3}},
       "StartFrame": {"Min": {"n": 0}, "Max": {"n": 1}}},
      {"Affect": 22, "Center": [1, 0, 0], "Radius": 0.5, "EmitterFromShell": true},
      {"Affect": 26, "Center": [1, 0, 0], "Radius": 0.5, "EmitterFromShell": true},
      {"Affect": 23, "Center": [0, 1, 0], "Radius": 0.2, "Length": 0.3, "Angle": 30, "EmitterFrom": 1},
      {"Affect": 24, "Center": [0, 0, 1], "Width": 1, "Height": 2, "Depth": 3, "EmitterFrom": 2}])"));
  // Affectors keep the order of the description, so index n below is entry n of the list above.
  const std::vector<AffectorPtr> a = Affectors(*node);
  ASSERT_EQ(a.size(), 9u);
  // A constant fills both ends of the range with the same value, and components that are not given
  // become 0: [1, 2, 3] is read as (1, 2, 3, 0).
  EXPECT_EQ(a[0]->GetRange().min, maths::vector4(1, 2, 3, 0));
  EXPECT_EQ(a[0]->GetRange().max, maths::vector4(1, 2, 3, 0));
  EXPECT_EQ(a[1]->GetRange().min, maths::vector4(0.1f, 0.2f, 0, 0));
  EXPECT_EQ(a[1]->GetRange().max, maths::vector4(0.3f, 0.4f, 0, 0));
  EXPECT_EQ(a[2]->GetRange().max.x, 7.0f);
  EXPECT_EQ(a[3]->AnimationTiles(), maths::vector2(4, 2));
  // Entry 3 does carry Row and ConstantFrame objects. They are passed over because of
  // AnimationMode 0 and the missing IsConstantFrame, so the presence of an object is not enough.
  EXPECT_FALSE(a[3]->GetRow().set) << "mode 0 reads no row";
  EXPECT_FALSE(a[3]->GetConstantFrame().set) << "no IsConstantFrame, no constant frame";
  EXPECT_FALSE(a[3]->GetStartFrame().set);
  EXPECT_TRUE(a[4]->GetRow().set);
  EXPECT_EQ(a[4]->GetConstantFrame().max.x, 3.0f);
  EXPECT_TRUE(a[4]->GetStartFrame().set);
  for (int i : {5, 6}) {  // sphere and hemisphere read the same keys
    EXPECT_EQ(a[i]->GetCenter(), maths::vector3(1, 0, 0));
    EXPECT_EQ(a[i]->GetRadius(), 0.5f);
    EXPECT_EQ(a[i]->GetEmitFromMode(), tamrixcore::EFM_SHELL);
  }
  EXPECT_EQ(a[5]->GetKind(), 22);
  EXPECT_EQ(a[6]->GetKind(), 26);
  EXPECT_EQ(a[7]->GetLength(), 0.3f);
  EXPECT_EQ(a[7]->GetAngle(), 30.0f);
  EXPECT_EQ(a[7]->GetArcAngle(), 360.0f) << "a description's cone sets no arc angle";
  // Width, Height and Depth become x, y and z in that order.
  EXPECT_EQ(a[8]->GetSize(), maths::vector3(1, 2, 3));
  EXPECT_EQ(a[8]->GetEmitFromMode(), 2);
  // The node's cone operation always sets one.
  EXPECT_EQ(node->AddConeShapeAffector({0, 0, 0}, 0.1, 25, 0.1, 90, 0)->GetArcAngle(), 90.0f);
}

TEST_F(ParticleNodeTest, PassParametersBecomeModifierSettings) {
  // The Color and Scale entries each hold two Data items, to show that the items of one parameter
  // are applied one after another. "Whatever" and "alpha" are names outside the table.
  auto node = Load(Description("", R"("Pass": [{"Type": 1, "TextureIndex": [], "Parameters": [
      {"Name": "Color", "Data": [{"Type": "Gradient", "Value": [{"Offset": 0.5, "Value": [1, 0.5, 0]}]},
                                 {"Type": "Curve", "Value": [{"Point": [0, 9]}]}]},
      {"Name": "Alpha", "Data": [{"Type": "Curve", "Value": [
          {"Point": [0, 1], "Left_tangent": 0.5, "Left_mode": "Linear", "Right_tangent": -0.5, "Right_mode": "Free"},
          {"Point": [1, 0]}]}]},
      {"Name": "Scale", "Data": [{"Type": "Base", "Value": 2}, {"Type": "Random", "Value": 0.25}]},
      {"Name": "Whatever", "Data": [{"Type": "Gravity", "Value": [0, -9.8, 0]}]},
      {"Name": "alpha", "Data": [{"Type": "Base", "Value": 3}]}]}])"));
  // A borrowed pointer: the modifier belongs to the node, which has to outlive its use here.
  M* m = node->particlemodifier.get();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetColorPointCount(), 1);
  EXPECT_DOUBLE_EQ(m->GetColorOffset(0), 0.5);
  EXPECT_EQ(m->GetColorPoint(0), maths::vector3(1, 0.5f, 0));
  EXPECT_FALSE(m->GetCurve(M::PARAM_COLOR)) << "a Color curve changes nothing";
  ASSERT_EQ(m->GetPointsCount(M::PARAM_ALPHA), 2);
  EXPECT_EQ(m->GetPointLeftTangentMode(M::PARAM_ALPHA, 0), tamrixcore::TANGENT_LINEAR);
  EXPECT_DOUBLE_EQ(m->GetPointRightTangent(M::PARAM_ALPHA, 0), -0.5);
  // Base sets the value and Random the spread around it, so the second item leaves the first in
  // place.
  EXPECT_DOUBLE_EQ(m->GetParam(M::PARAM_SCALE), 2.0);
  EXPECT_DOUBLE_EQ(m->GetParameterRandomness(M::PARAM_SCALE), 0.25);
  EXPECT_EQ(m->GetGravity(), maths::vector3(0, -9.8f, 0)) << "Gravity works under any name";
  // "alpha" with a Base of 3 comes last and would have overwritten the value if names were matched
  // without regard to case.
  EXPECT_DOUBLE_EQ(m->GetParam(M::PARAM_ALPHA), 1.0) << "names are case-sensitive";
  ASSERT_TRUE(node->materialEntity) << "a pass attaches the fixed material";
  EXPECT_EQ(node->materialEntity->GetPath(), ParticleNode::kFixedMaterial);
}

// A curve of 1,024 keys is read, one of 1,025 is refused with its bound (the other parameters stay);
// a description of a million keys is refused without holding more than a host can spare, and so is
// a point added past the bound.
TEST_F(ParticleNodeTest, CurvesAreBoundedInKeys) {
  // Builds a pass with one Alpha curve of the given number of keys. A key is 15 characters and its
  // comma one more, hence the 16 reserved for each. The Scale parameter is there to show that
  // refusing the curve leaves the other parameters alone.
  const auto curve = [](std::size_t keys) {
    std::string list;
    list.reserve(keys * 16);
    for (std::size_t i = 0; i < keys; ++i) list += i ? ",{\"Point\":[0,1]}" : "{\"Point\":[0,1]}";
    return R"("Pass": [{"Type": 1, "TextureIndex": [], "Parameters": [
        {"Name": "Scale", "Data": [{"Type": "Base", "Value": 2}]},
        {"Name": "Alpha", "Data": [{"Type": "Curve", "Value": [)" +
           list + "]}]}]}]";
  };
  corelib::LogCapture log;
  auto atBound = Load(Description("", curve(tamrixcore::ModifierCurve::kMostPoints)));
  ASSERT_TRUE(atBound->particlemodifier);
  EXPECT_EQ(atBound->particlemodifier->GetPointsCount(M::PARAM_ALPHA),
            static_cast<int>(tamrixcore::ModifierCurve::kMostPoints));
  // This has to be asked before the next load, because the same capture then receives the refusal
  // that contains these words.
  EXPECT_FALSE(log.Contains("a curve takes"));
  auto past = Load(Description("", curve(tamrixcore::ModifierCurve::kMostPoints + 1)));
  ASSERT_TRUE(past->particlemodifier);
  // One key too many refuses the whole curve; it is not cut down to the first 1,024 keys.
  EXPECT_FALSE(past->particlemodifier->GetCurve(M::PARAM_ALPHA));
  EXPECT_DOUBLE_EQ(past->particlemodifier->GetParam(M::PARAM_SCALE), 2.0) << "the rest of the description";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "a curve of 1025 keys, more than the 1024 a curve takes, is refused"));
  // The description is about 16 million characters long, so a reader whose work grows much faster
  // than the number of keys would run past the two minutes.
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    auto million = Load(Description("", curve(1'000'000)));
    // Either outcome will do: no modifier at all, or a modifier without an Alpha curve.
    EXPECT_FALSE(million->particlemodifier && million->particlemodifier->GetCurve(M::PARAM_ALPHA));
  });
  // A reading of 0 skips the check. Otherwise the peak must stay under 2^30 bytes, one gibibyte.
  if (const std::size_t peak = glimmora::testing::PeakResidentBytes()) {
    EXPECT_LT(peak, std::size_t{1} << 30);
  }
  // Points added one by one stop at the bound too.
  tamrixcore::ModifierCurve points;
  // 1,034 points are offered and 1,024 kept. Unlike a curve in a description, which is refused
  // whole, the points added before the bound stay.
  for (std::size_t i = 0; i < tamrixcore::ModifierCurve::kMostPoints + 10; ++i) points.AddPoint({0.5f, 1.0f});
  EXPECT_EQ(points.GetPointsCount(), tamrixcore::ModifierCurve::kMostPoints);
}

// Values of the wrong kind in a description are said and left out; the description loads without them.
TEST_F(ParticleNodeTest, ValuesOfTheWrongKindAreSaidAndLeftOut) {
  corelib::LogCapture log;
  // SpwanType is a number where a name is expected. The error names the key and the kind that was
  // found, and HasEmitter shows that reading went on afterwards.
  auto node = Load(Description(R"("SpwanType": 3, "LifeType": "Loop")", R"("Passes": "none")"));
  EXPECT_TRUE(node->HasEmitter());
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "particle description: SpwanType is an integer, not a text"));
}

TEST_F(ParticleNodeTest, TheNameTableIsCaseSensitive) {
  ParticleNode node(engine);
  // An emitter made by name, without any description, is enough for the parameter and curve calls
  // below.
  node.CreateEmitter("CPU");
  node.SetBaseParam("alpha", 0.3);
  // For a name outside the table, -1 is the answer for the base value and 0 for the randomness;
  // neither is a stored value.
  EXPECT_DOUBLE_EQ(node.GetBaseParam("alpha"), -1.0);
  EXPECT_DOUBLE_EQ(node.GetRandomParam("alpha"), 0.0);
  EXPECT_DOUBLE_EQ(node.GetBaseParam("Alpha"), 1.0) << "the lower-case call changed nothing";
  node.SetBaseParam("Alpha", 0.3);
  // An absent value leaves the parameter as it was, so the 0.3 from the call before is still
  // there.
  node.SetBaseParam("Alpha", std::nullopt);
  EXPECT_NEAR(node.GetBaseParam("Alpha"), 0.3, 1e-6);
  node.AddCurve("Scale");
  // The left mode and value come first, then the right mode and value, then the point. The getters
  // below read back left 0.5, right Linear and the position (0.3, 0.8).
  node.AddCurvePoint("Scale", "Free", 0.5, "Linear", -0.5, {0.3f, 0.8f});
  EXPECT_EQ(node.GetCurvePointCount("Scale"), 1);
  EXPECT_EQ(node.GetCurvePosition("Scale", 0), maths::vector2(0.3f, 0.8f));
  EXPECT_DOUBLE_EQ(node.GetCurveLeftTangentValue("Scale", 0), 0.5);
  EXPECT_EQ(node.GetCurveRightTangentMode("Scale", 0), tamrixcore::TANGENT_LINEAR);
}

TEST_F(ParticleNodeTest, AGpuVec3UniformIsSetAfterTheEmitterExistsAndMatricesSetNothing) {
  // Of the four entries just WIND is taken: the second has no Name to find a slot by, and the Mat3
  // and Mat4 entries set nothing. That is why the node holds a single parameter afterwards.
  auto node = Load(Description("", R"("Pass": [{"TextureIndex": [], "Parameters": [
      {"Name": "WIND", "DataType": "Vec3", "Value": [1, 2, 3]},
      {"DataType": "Vec3", "Value": [4, 5, 6]},
      {"Name": "TURN", "DataType": "Mat3", "Value": [1, 0, 0, 0, 1, 0, 0, 0, 1]},
      {"Name": "FULL", "DataType": "Mat4", "Value": [1]}]}])",
                               "GPU"));
  ASSERT_TRUE(node->GpuEmitter());
  EXPECT_EQ(node->emittertype, 2);
  // The modifier goes with CPU emitters; a GPU emitter gets its values as render parameters
  // instead.
  EXPECT_FALSE(node->particlemodifier);
  EXPECT_EQ(node->render->GetParameter(Slot("WIND")), value::Value(maths::vector3(1, 2, 3)));
  EXPECT_TRUE(node->render->GetParameter(Slot("TURN")).isAbsent());
  EXPECT_TRUE(node->render->GetParameter(Slot("FULL")).isAbsent());
  ASSERT_EQ(node->parameters.size(), 1u);
  // Values reach the render only at a set-up: a pair added now waits for the next one.
  node->SetParameter(Slot("LATE"), value::Value::number(4.0));
  EXPECT_TRUE(node->render->GetParameter(Slot("LATE")).isAbsent());
  // The set-up can be run again on a finished node, and it then hands over the pairs collected
  // since the last one.
  node->SetUp();
  EXPECT_EQ(node->render->GetParameter(Slot("LATE")), value::Value::number(4.0));
}

TEST_F(ParticleNodeTest, PassMaterialsGetTheirTexturesAndTheFiveSwitches) {
  // Writing a file into fx/sub creates the folder, which has to exist before Image can put its PNG
  // there.
  folder.Write("fx/sub/.keep", "");
  Image("fx/sub/spark.png");  // the texture path is joined to the description's folder
  corelib::LogCapture log;
  // Texture positions count from 1, so 1 is spark.png. Position 5 lies past the single texture and
  // is left out without losing the pass or its other texture.
  auto node = Load(Description("", R"("Textures": [{"Path": "sub/spark.png", "Slot": 0}],
      "Pass": [{"TextureIndex": [1, 5], "Parameters": []}, {"TextureIndex": [1], "Parameters": []}])"));
  ASSERT_EQ(node->render->MaterialEntities().size(), 2u) << "one material per pass";
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "cannot read the image"));
  EXPECT_EQ(node->render->GetMaterial(1)->Textures().size(), 1u) << "position 5 names no texture";
  // Both materials are checked, since a set-up that reached just the first one would leave the
  // second pass without its switches.
  for (const auto& material : node->render->MaterialEntities()) {
    EXPECT_EQ(material->GetParameter(node->_SRC_DST_BLEND_FACTOR), value::Value(maths::vector1{5.0f}));
    EXPECT_EQ(material->GetParameter(node->_DEPTH_TEST), value::Value(maths::vector1{1.0f}));
    for (int slot : {node->EMITTER_METHODD, node->TRANSFORM_METHODD, node->UV_METHODD})
      EXPECT_EQ(material->GetParameter(slot), value::Value(maths::vector1{0.0f}));
  }
  // SetTexture answers with the position of the new texture, again from 1. The description has
  // already filled position 1, so the next are 2 and 3, while a node without textures starts at 1.
  EXPECT_EQ(node->SetTexture("a.png"), std::vector<std::int64_t>{2});
  EXPECT_EQ(node->SetTexture("b.png"), std::vector<std::int64_t>{3});
  ParticleNode fresh(engine);
  EXPECT_EQ(fresh.SetTexture("a.png"), std::vector<std::int64_t>{1});
  EXPECT_EQ(fresh.SetTexture("b.png"), std::vector<std::int64_t>{2});
}

TEST_F(ParticleNodeTest, TheMaterialTextIsOneOfOurMaterials) {
  // The empty second list shows that a shader without parts still gets its braces, as the end of
  // the expected text spells out.
  const std::string text = ParticleNode::SetShaderParts({"A", "B"}, {});
  std::string expected;
  for (const char* f :
       {"billboardtransform", "emittersoftinout", "emitteroutputs", "emitterspeed", "emitterstretch",
        "emittersize", "emitterage", "emittercolor", "transform", "emitteruv", "sampling", "outputs",
        "emitter_stretch", "emittervertex_cpu", "emitterfragmet_cpu"})
    expected += std::string("#include \"comm:documents/material/shaders/") + f + ".shader\"\n";
  for (const char* l : {"#LIGHTING_AMBIENT_FORWARD_SINGLE", "#LIGHTING_DIRECTION_FORWARD_SINGLE",
                        "#LIGHTING_POINT_FORWARD_SINGLE", "#LIGHTING_SPOT_FORWARD_SINGLE"})
    expected += std::string(l) + "    SimpleParticle\n";
  expected +=
      "#MATERIAL_DEFINE SimpleParticle\nRENDER_QUEUE = TRANSPARENT\nCOLOR_MASK = COLOR_RGBA\n"
      "ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA , SRC_ALPHA, ONE }\n"
      "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n"
      "STENCIL_MODE = {STENCIL_OFF}\nVERTEX_SHADER = {\n  \"A\",\n  \"B\",\n}\nFRAGMENT_SHADER = "
      "{\n}\n#END_DEFINE";
  // The whole text is compared character by character, so the order of the includes, the spaces
  // and the line ends all count.
  EXPECT_EQ(text, expected);
  // The generated text goes back through the material parser, which must find the same parts: 15
  // includes, 4 lighting lines and one define with its two shader lists.
  const auto parsed = material_text::ParseMaterial(
      ParticleNode::SetShaderParts({"EmitterVertex"}, {"EmitterFragment"}), "text");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->includes.size(), 15u);
  EXPECT_EQ(parsed->lighting.size(), 4u);
  ASSERT_EQ(parsed->defines.size(), 1u);
  EXPECT_EQ(parsed->defines[0].vertex_parts, std::vector<std::string>{"EmitterVertex"});
  EXPECT_EQ(parsed->defines[0].fragment_parts, std::vector<std::string>{"EmitterFragment"});
}

TEST_F(ParticleNodeTest, BrokenDescriptionsAreLoggedAndSkipped) {
  corelib::LogCapture log;
  // Six entries, of which three stay: kind 2 with data type 9, and the two with 1e300. Kind 99,
  // the kind given as text and the bare 5 are dropped.
  auto node = Load(Description("\"SpwanType\": \"Sometimes\", \"LifeType\": \"Loop\"", R"("Affector": [
      {"Affect": 99}, {"Affect": "x"}, {"Affect": 2, "DataType": 9, "Min": {"n": 1}, "Max": {"n": 2}},
      {"Affect": 0, "DataType": 0, "Constant": true, "Value": [1e300]}, 5,
      {"Affect": 14, "DataType": 0, "Constant": true, "Value": [1e300]}],
      "Textures": [{"Path": "a.png", "Slot": 1e12}])"));
  ASSERT_TRUE(node->CpuEmitter());
  EXPECT_EQ(Affectors(*node).size(), 3u) << "unknown kinds and entries that are no object are skipped";
  // The first affector kept is the one with data type 9: it remains in the list, but its range
  // stays unset.
  EXPECT_FALSE(Affectors(*node)[0]->GetRange().set) << "a data type outside 0..3 hands nothing on";
  EXPECT_EQ(node->CpuEmitter()->GetSpwanType(), IParticleEmitter::CONTINUS)
      << "an unknown name gives no constant";
  // A slot of 1e12 does not fit a 32-bit int, and the texture gets slot 0.
  EXPECT_EQ(node->textures[0].slot, 0);
  node->Update(0.1);
  // The rate of 1e300 is still in force here, so the emitter has to stop at its particle ceiling.
  EXPECT_LE(node->CpuEmitter()->GetParticleCount(), static_cast<std::size_t>(tamrixcore::kParticleCeiling));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "affector kind 99"));

  // The two Write calls run while the array is built, so bad.json and cut.json exist before the
  // loop. The cases cover a missing file, a path without a folder, a path without the file ending,
  // an unknown Type and JSON that breaks off.
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {folder / "missing/particle.json", "no particle description"},
      {"particle.json", "names no description file"},
      {folder / "fx/particle", "names no description file"},
      {Write(Description("", "", "XYZ"), "fx/bad.json"), "needs a Type"},
      {Write("{\"Type\": \"CPU\", \"Data\": ", "fx/cut.json"), "no particle description"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that a message from an earlier one cannot satisfy the check; two
    // cases share their text with another.
    log.Clear();
    ParticleNode broken(engine);
    broken.CreateResource(c.path);
    EXPECT_FALSE(broken.HasEmitter()) << c.path;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message)) << c.path;
    // Starting and updating a node whose description failed must do nothing harmful, as callers
    // may go on using it.
    broken.Start();
    broken.Update(0.1);
  }
}

TEST_F(ParticleNodeTest, CreateEmitterMakesEachKindWithItsIds) {
  for (const char* type : {"CPU", "GPU"}) {
    ParticleNode node(engine);
    node.CreateEmitter(type);
    EXPECT_FALSE(node.nodeId.empty()) << type;
    // Looking the emitter up by the two ids shows that they belong to it and that it was added to
    // a scene.
    EXPECT_EQ(engine.GetSceneManager().GetSceneById(node.sceneId)->GetNode(node.nodeId), node.emitter)
        << type;
    node.Destroy();
    // The node still holds its emitter after Destroy, so the test can ask it whether it was
    // released.
    EXPECT_TRUE(node.emitter->isReleased()) << type;
  }
  ParticleNode free(engine);
  // A description with an unknown Type is refused, but this call accepts any other name and makes
  // a CPU emitter that belongs to no scene. It gets a modifier like a CPU emitter made by name.
  free.CreateEmitter("other");
  ASSERT_TRUE(free.CpuEmitter());
  EXPECT_FALSE(free.CpuEmitter()->GetHostScene()) << "a stand-alone CPU emitter";
  EXPECT_TRUE(free.particlemodifier);
}

}  // namespace
}  // namespace glimmora::render
