// The particle node: descriptions read into emitter affectors, curves and switches (one table of
// descriptions and what each must give), the decoding order of values, the node's visibility,
// hand placement and frame updates, and the descriptions it cannot read.
#include "sticker/particle/particlenode.h"

#include <gtest/gtest.h>

#include <functional>

#include "particle_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "sticker/particle/particledefine.h"

namespace glimmora::sticker {
namespace {

namespace ea = particledefine::emitterAffector;
using testing::Description;
using testing::Json;

// The affectors of a kind, in the order they were made.
std::vector<tamrixcore::AffectorPtr> OfKind(const particlenode& node, int kind) {
  std::vector<tamrixcore::AffectorPtr> found;
  for (const auto& a : node.CpuEmitter()->GetAffectors())
    if (a->GetKind() == kind) found.push_back(a);
  return found;
}
// Asks each affector itself through isShape, not its kind number, so the position noise made for a
// box or a circle does not count as a shape.
bool HasShapeAffector(const particlenode& node) {
  for (const auto& a : node.CpuEmitter()->GetAffectors())
    if (a->isShape()) return true;
  return false;
}
// The last value a uniform slot was given before the set-up.
float Switch(const particlenode& node, int slot) {
  // A slot that was never given answers -1, which no case expects, so a missing switch fails its
  // comparison instead of passing as 0.
  float found = -1.0f;
  // The loop runs to the end on purpose: when a slot was given twice, the later entry overwrites
  // the earlier one. The entry found must hold a vector1, since its x is read directly.
  for (const auto& [s, v] : node.parameters)
    if (s == slot) found = v.as<maths::vector1>()->x;
  return found;
}
maths::Matrix44 GlobalRotation(const particlenode& node) {
  // The value is kept in a local because the matrix pointer below points into it.
  const value::Value given = node.render->GetParameter(node.globalrotationslot);
  const maths::Matrix44* matrix = given.as<maths::Matrix44>();
  // A parameter that was never passed gives the zero matrix. It equals no world transform, so the
  // comparison fails cleanly instead of reading through null.
  return matrix ? *matrix : maths::Matrix44(0.0f);
}
// Gives only the values (y) of the curve's points, in point order; where they lie in time is not
// compared.
std::vector<float> CurveValues(const particlenode& node, const std::string& param) {
  std::vector<float> values;
  for (int i = 0; i < node.GetCurvePointCount(param); ++i)
    values.push_back(node.GetCurvePosition(param, i).y);
  return values;
}

// The curve runs from 0 to 1, so after the node has scaled it the last value is the scale factor
// itself: [0, 1] times 11 reads back as [0, 11].
constexpr const char* kFrameCurve =
    R"({"mode": "curve", "curve": {"time": [0, 1], "value": [0, 1], "intangent": [0, 0], "outtangent": [0, 0],
      "length": 2}})";
// The keys are given without a leading comma, which is added here; empty keys add nothing. The
// sheet is 4 by 3 tiles with a curve for its frames, and the mode is left to the caller.
std::string Uv(const std::string& keys) {
  return R"("uv_module": {"tilex": 4, "tiley": 3, "cyclecount": 1, "frameovertime": )" +
         std::string(kFrameCurve) + (keys.empty() ? "" : ", " + keys) + "}";
}
// Unlike Uv, both arguments are spliced in as they are, so each must begin with a comma when it is
// not empty. The material keys land inside psmaterialdef, the render keys after its closing brace.
std::string Render(const std::string& render, const std::string& material = "") {
  return R"("render_module": {"psmaterialdef": {"diffusemap": "spark.png")" + material + "}" + render + "}";
}
// A description whose render module is replaced (keys are merged from the left: the later wins).
std::string WithRender(const std::string& modules, const std::string& render,
                       const std::string& material = "") {
  // Some cases search this text for the exact startsize or startlifetime value and replace a fixed
  // number of characters: 37 for the size value, 35 for the lifetime value, 52 with the lifetime
  // key. A change of wording or spacing here must be made there too, or find gives npos and
  // replace throws out_of_range.
  return R"({"name": "d",
    "startup_module": {"startsize": {"mode": "constant", "constant": 0.2},
      "startlifetime": {"mode": "constant", "constant": 1}, "startspeed": {"mode": "constant", "constant": 0},
      "startcolor": {"mode": "color", "color": [1, 1, 1, 1]}},
    )" + Render(render, material) +
         (modules.empty() ? "" : ", " + modules) + "}";
}

struct DescriptionCase {
  const char* name;
  std::string description;
  // Parsed puts the comma before these keys, so they are written without one; empty means that the
  // object keeps only its name, translation and rotation.
  std::string object;  // extra keys of the metascene object
  // Takes the node as non-const because a check may move it and update it, as the first case does.
  std::function<void(particlenode&)> check;
};

class ParticleNodeTest : public testing::ParticleFixture {
 protected:
  // Builds a node the way a head gets one: the description goes into the shared parameters under
  // particleparaconfig, the object's own keys into the first argument of ParseConfig. A second
  // call overwrites the description of the first, but not the node already made from it.
  std::unique_ptr<particlenode> Parsed(const std::string& description, const std::string& object = "",
                                       const char* positionType = "FACE") {
    auto node = std::make_unique<particlenode>(runtime::Current(), main);
    // Set before parsing, because ParseConfig already places the node by it: a HAND node comes out
    // with another local z than the translation gives.
    node->positionType = value::Value(positionType);
    parameters.keys->rawset("particleparaconfig", Json(description));
    // The rotation is the identity, so any turn found on the node afterwards was added by the
    // parsing.
    const std::string text = R"({"name": "d", "translation": [0.1, 0.2, 0.3], "rotation": [0, 0, 0, 1])" +
                             (object.empty() ? "" : ", " + object) + "}";
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns a node. A failed parse is therefore reported, but the node is still handed
    // back.
    EXPECT_TRUE(node->ParseConfig(Json(text), parameters));
    return node;
  }
};

TEST_F(ParticleNodeTest, DescriptionsGiveTheirAffectorsCurvesAndSwitches) {
  const std::vector<DescriptionCase> cases = {
      {"no shape module: a zero box, follow mode, the world transform each frame", Description("d"), "",
       [&](particlenode& node) {
         // A box of size 0 around the centre 0 is a single point, so all particles start at the
         // node itself.
         const auto boxes = OfKind(node, ea::EA_PARTICLE_BOX);
         ASSERT_EQ(boxes.size(), 1u);
         EXPECT_EQ(boxes[0]->GetSize(), maths::vector3(0.0f));
         EXPECT_EQ(boxes[0]->GetCenter(), maths::vector3(0.0f));
         EXPECT_TRUE(node.particlefollow);
         // The three method switches are read as a set. Follow mode is (1, 0, 0) for emitter,
         // transform and UV; the stretched billboards below give other combinations.
         EXPECT_EQ(Switch(node, node.EMITTER_METHODD), 1.0f);
         EXPECT_EQ(Switch(node, node.TRANSFORM_METHODD), 0.0f);
         EXPECT_EQ(Switch(node, node.UV_METHODD), 0.0f);
         node.SetLocalPosition({0.5f, -0.25f, -2.0f});
         // A step of zero seconds still passes the matrix on, so the check needs no particle to
         // move.
         node.Update(0.0, {});
         EXPECT_EQ(GlobalRotation(node), node.GetWorldTransform());
         // A second, different position tells a matrix passed on every frame from one passed once
         // and kept.
         node.SetLocalPosition({0.0f, 1.0f, -3.0f});
         node.Update(0.0, {});
         EXPECT_EQ(GlobalRotation(node), node.GetWorldTransform()) << "passed again on the next frame";
       }},
      {"box: a zero position noise, no shape affector",
       Description("d", R"("shape_module": {"shape": "box"})"), "",
       [](particlenode& node) {
         const auto noise = OfKind(node, ea::EA_PARTICLE_POSITION_NOISE);
         ASSERT_EQ(noise.size(), 1u);
         // The noise is of three components though its ends are stored as vector4, so the
         // comparison with zero covers the unused fourth one as well.
         EXPECT_EQ(noise[0]->GetRange().dataType, tamrixcore::DST_VECTOR3);
         EXPECT_EQ(noise[0]->GetRange().min, maths::vector4(0.0f));
         EXPECT_EQ(noise[0]->GetRange().max, maths::vector4(0.0f));
         EXPECT_FALSE(HasShapeAffector(node));
         EXPECT_FALSE(node.particlefollow);
         // Naming a shape, even one that makes no shape affector, ends follow mode: the emitter
         // switch is 0 here and 1 without a shape module.
         EXPECT_EQ(Switch(node, node.EMITTER_METHODD), 0.0f);
       }},
      {"circle: the same", Description("d", R"("shape_module": {"shape": "circle", "radius": 2})"), "",
       [](particlenode& node) {
         // The radius of 2 leaves no trace in a shape affector; the circle ends in the same
         // position noise as the box.
         EXPECT_EQ(OfKind(node, ea::EA_PARTICLE_POSITION_NOISE).size(), 1u);
         EXPECT_FALSE(HasShapeAffector(node));
       }},
      {"sphereshell: a sphere, not from its shell",
       Description("d", R"("shape_module": {"shape": "sphereshell", "radius": 0.5})"), "",
       [](particlenode& node) {
         const auto spheres = OfKind(node, ea::EA_PARTICLE_SPHERE);
         ASSERT_EQ(spheres.size(), 1u);
         EXPECT_FLOAT_EQ(spheres[0]->GetRadius(), 0.5f);
         EXPECT_EQ(spheres[0]->GetEmitFromMode(), tamrixcore::EFM_VOLUME);
         // The shape affector replaces the position noise; this node does not get both.
         EXPECT_TRUE(OfKind(node, ea::EA_PARTICLE_POSITION_NOISE).empty());
       }},
      {"a curve with constantmin and constantmax: the range",
       WithRender("", "", "")
           .replace(WithRender("", "", "").find(R"("startlifetime": {"mode": "constant", "constant": 1})"),
                    52, R"("startlifetime": {"mode": "curve", "constantmin": 1, "constantmax": 3})"),
       "",
       [](particlenode& node) {
         // The mode says curve, but there is no curve table, only the two constants. They are
         // enough for a range, so the lifetime is drawn from 1 to 3.
         const auto life = OfKind(node, ea::EA_PARTICLE_LIFE);
         ASSERT_EQ(life.size(), 1u);
         EXPECT_EQ(life[0]->GetRange().min.x, 1.0f);
         EXPECT_EQ(life[0]->GetRange().max.x, 3.0f);
       }},
      {"startsize (2, 4) at scale (1, 3, 1): (1, 6)",
       WithRender("", "").replace(WithRender("", "").find(R"({"mode": "constant", "constant": 0.2})"), 37,
                                  R"({"mode": "twoconstants", "constantmin": 2, "constantmax": 4})"),
       R"("scale": [1, 3, 1])",
       [](particlenode& node) {
         // The numbers fit half of size times scale: 2 * 1 / 2 = 1 at the low end and 4 * 3 / 2 =
         // 6 at the high end. With a scale of 1 on all axes the two ends could not show which
         // scale each one takes.
         const auto size = OfKind(node, ea::EA_PARTICLE_SIZE);
         ASSERT_EQ(size.size(), 1u);
         EXPECT_FLOAT_EQ(size[0]->GetRange().min.x, 1.0f);
         EXPECT_FLOAT_EQ(size[0]->GetRange().max.x, 6.0f);
       }},
      {"singlerow with randomrow on 4 x 3: rows (0, 2), mode 1, the frame curve times 2",
       Description("d", Uv(R"("mode": "singlerow", "randomrow": true)")), "",
       [](particlenode& node) {
         const auto sheets = OfKind(node, ea::EA_PARTICLE_ANIMATION);
         ASSERT_EQ(sheets.size(), 1u);
         EXPECT_EQ(sheets[0]->GetMode(), 1);
         // The set flag tells a row that was given from the default, whose numbers alone could
         // look like row 0.
         EXPECT_TRUE(sheets[0]->GetRow().set);
         // Rows count from 0, so three rows (tiley is 3) give the range 0 to 2, both ends
         // included.
         EXPECT_EQ(sheets[0]->GetRow().min.x, 0.0f);
         EXPECT_EQ(sheets[0]->GetRow().max.x, 2.0f);
         EXPECT_EQ(CurveValues(node, "AnimationFrame"), (std::vector<float>{0.0f, 2.0f}));
         EXPECT_TRUE(node.buvmoudle);
       }},
      {"wholesheet: the frame curve times 11, the rows unused",
       Description("d", Uv(R"("mode": "wholesheet", "row": 2)")), "",
       [](particlenode& node) {
         const auto sheets = OfKind(node, ea::EA_PARTICLE_ANIMATION);
         ASSERT_EQ(sheets.size(), 1u);
         EXPECT_EQ(sheets[0]->GetMode(), 0);
         // The description does name row 2, yet a whole sheet runs through all its tiles, so the
         // row stays unset.
         EXPECT_FALSE(sheets[0]->GetRow().set);
         // 4 * 3 tiles are 12 frames, and the last one has the index 11: the curve's 0 to 1
         // becomes 0 to 11.
         EXPECT_EQ(CurveValues(node, "AnimationFrame"), (std::vector<float>{0.0f, 11.0f}));
       }},
      {"a frame curve sets no constant frame; no startframe gives the start (0, 0)",
       Description("d", Uv(R"("mode": "wholesheet")")), "",
       [](particlenode& node) {
         // Uses at, which throws when there is no sheet affector, where an index would read past
         // the end.
         const auto sheet = OfKind(node, ea::EA_PARTICLE_ANIMATION).at(0);
         // The frame comes either from a curve or from a constant. The start frame is another
         // matter: it is set even when the description says nothing of it, to 0 at both ends.
         EXPECT_FALSE(sheet->GetConstantFrame().set);
         EXPECT_TRUE(sheet->GetStartFrame().set);
         EXPECT_EQ(sheet->GetStartFrame().min.x, 0.0f);
         EXPECT_EQ(sheet->GetStartFrame().max.x, 0.0f);
       }},
      {"a constant frame and a start frame are the sheet's",
       Description("d", R"("uv_module": {"tilex": 2, "tiley": 2, "cyclecount": 1, "mode": "wholesheet",
          "frameovertime": {"mode": "constant", "constant": 1},
          "startframe": {"mode": "twoconstants", "constantmin": 1, "constantmax": 3}})"),
       "",
       [](particlenode& node) {
         const auto sheet = OfKind(node, ea::EA_PARTICLE_ANIMATION).at(0);
         EXPECT_TRUE(sheet->GetConstantFrame().set);
         // A constant frame is taken as it stands, 1, and not multiplied by the last frame index
         // as the curve is.
         EXPECT_EQ(sheet->GetConstantFrame().min.x, 1.0f);
         EXPECT_EQ(sheet->GetStartFrame().min.x, 1.0f);
         EXPECT_EQ(sheet->GetStartFrame().max.x, 3.0f);
         // The constant goes to two places, the sheet affector and the node's base value for the
         // parameter; a change to one must keep the other in step.
         EXPECT_EQ(node.GetBaseParam("AnimationFrame"), 1.0);
       }},
      {"a stretched billboard without lengthscale: 0.1 and the stretch switch",
       WithRender("", R"(, "rendermode": "strenchedbillboard")"), "",
       [](particlenode& node) {
         const auto stretch = OfKind(node, ea::EA_PARTICLE_STRETCH);
         ASSERT_EQ(stretch.size(), 1u);
         EXPECT_FLOAT_EQ(stretch[0]->GetRange().min.x, 0.1f);
         EXPECT_FLOAT_EQ(stretch[0]->GetRange().max.x, 0.1f);
         // Stretching goes before follow mode. The same description with a plain billboard would
         // give the switches (1, 0, 0); here they are (0, 1, 0).
         EXPECT_EQ(Switch(node, node.EMITTER_METHODD), 0.0f) << "not in follow mode, though without a shape";
         EXPECT_EQ(Switch(node, node.TRANSFORM_METHODD), 1.0f);
         EXPECT_EQ(Switch(node, node.UV_METHODD), 0.0f);
       }},
      {"a stretched billboard with a UV module: the UV switches and the stretch",
       WithRender(Uv(R"("mode": "wholesheet")"),
                  R"(, "rendermode": "strenchedbillboard", "lengthscale": 0.4)"),
       "",
       [](particlenode& node) {
         // The UV module decides the switches, (1, 0, 1), and the transform switch goes back to 0.
         // The stretch affector is made all the same, with the length from the file.
         ASSERT_EQ(OfKind(node, ea::EA_PARTICLE_STRETCH).size(), 1u);
         EXPECT_FLOAT_EQ(OfKind(node, ea::EA_PARTICLE_STRETCH)[0]->GetRange().min.x, 0.4f);
         EXPECT_EQ(Switch(node, node.EMITTER_METHODD), 1.0f);
         EXPECT_EQ(Switch(node, node.TRANSFORM_METHODD), 0.0f);
         EXPECT_EQ(Switch(node, node.UV_METHODD), 1.0f);
       }},
      {"particles/additive: blend 1.0; alphatestref 0: depth test 0.0",
       WithRender("", "", R"(, "shader": "particles/additive", "alphatestref": 0)"), "",
       [](particlenode& node) {
         EXPECT_EQ(Switch(node, node._SRC_DST_BLEND_FACTOR), 1.0f);
         // An alphatestref of exactly 0 turns the switch off; it is a value of its own and not the
         // same as a missing key, which gives 1.
         EXPECT_EQ(Switch(node, node._DEPTH_TEST), 0.0f);
       }},
      {"another shader: blend 5.0; another alphatestref: depth test 1.0",
       WithRender("", "", R"(, "shader": "particles/alphablended", "alphatestref": 0.5)"), "",
       [](particlenode& node) {
         EXPECT_EQ(Switch(node, node._SRC_DST_BLEND_FACTOR), 5.0f);
         EXPECT_EQ(Switch(node, node._DEPTH_TEST), 1.0f);
       }},
      {"no shader and no alphatestref: blend 5.0, depth test 1.0", Description("d"), "",
       [](particlenode& node) {
         // Missing keys take the same way as values that are not singled out, so the blend is 5
         // and the depth test is 1, as in the case before.
         EXPECT_EQ(Switch(node, node._SRC_DST_BLEND_FACTOR), 5.0f);
         EXPECT_EQ(Switch(node, node._DEPTH_TEST), 1.0f);
       }},
      {"a gradient colour: the colour points and the Alpha curve",
       Description("d", R"("color_module": {"color": {"mode": "gradient", "gradient": {"mode": 0,
          "alphatimekey": [0, 1], "alphavalue": [1, 0], "colortimekey": [0, 0.5], "colorvalue": [1, 0, 0, 0, 0, 1]}}})"),
       "",
       [](particlenode& node) {
         // The colours are one flat list, three numbers to a point: six numbers make two points,
         // and the second is (0, 0, 1) at the time 0.5. The alpha keys have times of their own, so
         // they become a curve apart from the colour points.
         ASSERT_EQ(node.GetColorPointCount(), 2);
         EXPECT_EQ(node.GetColorPoint(1), maths::vector3(0, 0, 1));
         EXPECT_EQ(node.GetColorOffset(1), 0.5);
         EXPECT_EQ(CurveValues(node, "Alpha"), (std::vector<float>{1.0f, 0.0f}));
       }},
      {"size and rotation: Scale as a range, RotZ as a constant",
       Description("d",
                   R"("size_module": {"size": {"mode": "twoconstants", "constantmin": 0.5, "constantmax": 2}},
          "rotation_module": {"separateaxes": true, "rotatez": {"mode": "constant", "constant": 45}})"),
       "",
       [](particlenode& node) {
         EXPECT_TRUE(node.separateaxes);
         EXPECT_EQ(node.GetBaseParam("RotZ"), 45.0);
         const int scale = tamrixcore::ParticleModifier::PARAM_SCALE;
         // Only the last argument differs between the two calls, 1 and 0, and picks the upper and
         // the lower end of the range: 2 - 0.5 = 1.5. A constant would give a difference of 0.
         EXPECT_FLOAT_EQ(node.particlemodifier->Evaluate(scale, 0.0f, 1.0f) -
                             node.particlemodifier->Evaluate(scale, 0.0f, 0.0f),
                         1.5f)
             << "a random range from 0.5 to 2";
       }},
      {"the object's transform: a 90 degree roll on its rotation, its scale and translation",
       Description("d"), R"("scale": [2, 2, 2])",
       [](particlenode& node) {
         // The object's rotation is the identity, so the whole turn comes from the node. Turning
         // the x axis also fixes the direction: a roll of -90 degrees would give y = -1.
         const maths::vector3 x = node.GetLocalRotation() * maths::vector3(1, 0, 0);
         EXPECT_NEAR(x.x, 0.0f, 1e-5f);
         EXPECT_NEAR(x.y, 1.0f, 1e-5f) << "x turns to y";
         EXPECT_EQ(node.GetLocalScale(), maths::vector3(2.0f));
         EXPECT_EQ(node.GetLocalPosition(), maths::vector3(0.1f, 0.2f, 0.3f));
       }},
  };
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<particlenode> node = Parsed(c.description, c.object);
    // The checks use the emitter at once, so a node without one ends the test here. An ASSERT
    // inside a check returns only from its lambda, and the cases after it still run.
    ASSERT_TRUE(node->HasEmitter());
    c.check(*node);
  }
}

TEST_F(ParticleNodeTest, TheFrameCurveIsScaledOnACopySoEveryHeadGetsTheSameValues) {
  // Parsed once and given to every node, so all three read the same table. Parsing the text anew
  // for each would hide a change made in place.
  const value::Value description = Json(Description("d", Uv(R"("mode": "wholesheet")")));
  std::vector<std::unique_ptr<particlenode>> heads;
  for (int i = 0; i < 3; ++i) {
    auto node = std::make_unique<particlenode>(runtime::Current(), main);
    parameters.keys->rawset("particleparaconfig", description);
    // The object has only a name: translation, rotation and scale may be left out without failing
    // the parse.
    ASSERT_TRUE(node->ParseConfig(Json(R"({"name": "d"})"), parameters));
    heads.push_back(std::move(node));
  }
  // Were the curve scaled in place, the last values would grow from node to node: 11, then 121,
  // then 1331.
  for (const auto& node : heads)
    EXPECT_EQ(CurveValues(*node, "AnimationFrame"), (std::vector<float>{0.0f, 11.0f}));
  // Tables count from 1, so index 2 is the second value of the curve, written as 1 in the
  // description. It must still be 1 after three parses.
  const value::Value values = description.asTable()->rawget("uv_module").asTable()->rawget("frameovertime");
  EXPECT_EQ(values.asTable()->rawget("curve").asTable()->rawget("value").asTable()->rawget(2).asNumber(),
            1.0);
}

TEST_F(ParticleNodeTest, ValuesDecodeInTheirOrderAndPairsGiveBothEnds) {
  struct Case {
    const char* json;
    // Holds the x of both ends; nullopt stands for a value that gives no pair at all.
    std::optional<std::pair<float, float>> pair;
  };
  // The keys are tried in the order constant, constantmin with constantmax, colormin with
  // colormax, color. In the second case the mode is color, yet the constants win and give (5, 6).
  // A single value fills both ends, such as (2, 2). A bare curve, an unknown mode, or a mode whose
  // value is missing gives nothing.
  const Case cases[] = {
      {R"({"mode": "constant", "constant": 2, "constantmin": 5, "constantmax": 6})", std::pair{2.0f, 2.0f}},
      {R"({"mode": "color", "constantmin": 5, "constantmax": 6, "color": [1, 1, 1, 1]})",
       std::pair{5.0f, 6.0f}},
      {R"({"mode": "twocolors", "colormin": [0.5, 0, 0, 1], "colormax": [1, 0, 0, 1]})",
       std::pair{0.5f, 1.0f}},
      {R"({"mode": "color", "color": [0.25, 0, 0, 1]})", std::pair{0.25f, 0.25f}},
      {R"({"mode": "curve", "curve": {"time": [0], "value": [1], "length": 1}})", std::nullopt},
      {R"({"mode": "whatever", "constant": 1})", std::nullopt},
      {R"({"mode": "constant"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto pair = DecodeParticlePair(Json(c.json));
    // Ends the test when only one side has a value, since the lines below read both; when both are
    // empty there is nothing left to compare.
    ASSERT_EQ(pair.has_value(), c.pair.has_value());
    if (!pair) continue;
    EXPECT_EQ(pair->first.x, c.pair->first);
    EXPECT_EQ(pair->second.x, c.pair->second);
  }
}

TEST_F(ParticleNodeTest, AParsedNodeIsHiddenAndStoppedAndEachShowStartsIt) {
  std::unique_ptr<particlenode> node = Parsed(Description("d"));
  EXPECT_FALSE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_FALSE(node->CpuEmitter()->isEmitting());
  EXPECT_EQ(node->starts, 0);
  node->SetVisible(true);
  // Not a repeat by mistake: showing a node that is already visible starts it again, so the count
  // is 2 and not 1.
  node->SetVisible(true);
  EXPECT_EQ(node->starts, 2);
  EXPECT_TRUE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_TRUE(node->CpuEmitter()->isEmitting());
  // Half a second must pass before particles can be counted; the reset at the end is only visible
  // if there were some.
  node->Update(0.5, {});
  EXPECT_GT(node->CpuEmitter()->GetParticleCount(), 0u);
  node->SetVisible(false);
  EXPECT_FALSE(node->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_FALSE(node->CpuEmitter()->isEmitting());
  EXPECT_EQ(node->CpuEmitter()->GetParticleCount(), 0u) << "hiding resets the emitter";
}

TEST_F(ParticleNodeTest, AnUpdateByZeroChangesNoParticle) {
  // At 40 particles a second, a quarter of a second gives about ten, enough to see one of them
  // move.
  std::unique_ptr<particlenode> node =
      Parsed(Description("d", R"("emission_module": {"rateovertime": {"mode": "constant", "constant": 40}},
      "shape_module": {"shape": "sphere", "radius": 0.2})"));
  node->SetVisible(true);
  node->Update(0.25, {});
  const std::size_t count = node->CpuEmitter()->GetParticleCount();
  ASSERT_GT(count, 0u);
  // A copy, because the emitter changes its pool in place; a reference would compare the pool with
  // itself.
  const tamrixcore::ParticlePool before = node->CpuEmitter()->Particles();
  node->Update(0.0, {});
  EXPECT_EQ(node->CpuEmitter()->GetParticleCount(), count);
  const tamrixcore::ParticlePool& after = node->CpuEmitter()->Particles();
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(after.position[i], before.position[i]) << i;
  // An update by zero still counts as a frame, though no particle changes.
  EXPECT_EQ(node->frames, 2);
}

TEST_F(ParticleNodeTest, HandPlacementSitsATenthAlongTheCameraRay) {
  std::unique_ptr<particlenode> node = Parsed(Description("d"), "", "HAND");
  // The object's translation has z = +0.3, so the negative value shows that it was not taken over.
  EXPECT_FLOAT_EQ(node->GetLocalPosition().z, -0.3f) << "a HAND node's local z, whatever the translation";
  node->UpdateHandPosition({0.0f, 0.0f});
  const tamrixcore::Ray ray = main->PickRay({0.0f, 0.0f});
  // The ray is taken from the same camera that the node was given, and the comparison is in world
  // space, where the node's parents play no part.
  const maths::vector3 expected = ray.origin + 0.1f * ray.direction;
  const maths::vector3 at = node->GetWorldPosition();
  EXPECT_NEAR(at.x, expected.x, 1e-5f);
  EXPECT_NEAR(at.y, expected.y, 1e-5f);
  EXPECT_NEAR(at.z, expected.z, 1e-5f);
  EXPECT_NEAR(at.x, 0.0f, 1e-5f) << "the camera looks down -z from the origin";
  EXPECT_LT(at.z, 0.0f);
}

TEST_F(ParticleNodeTest, TriggerShowAndRestartFollowTheTrigger) {
  std::unique_ptr<particlenode> node = Parsed(Description("d"));
  node->SetShow(true);
  EXPECT_TRUE(node->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "no trigger: shown as asked";
  // Gives the frame counter something to lose, so that the 0 after the hide shows a restart.
  node->Update(0.1, {});
  node->SetShow(false);
  EXPECT_EQ(node->frames, 0) << "a hide restarts";
  node->SetTrigger(
      Json(R"({"triggerType": 4, "displayFrames": 10, "triggerDelay": 2, "triggerStop": true})"));
  // The loop length is read from displayFrames.
  EXPECT_EQ(node->triggerLoop.asNumber(), 10.0);
  node->SetShow(true);
  EXPECT_FALSE(node->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "with a trigger a show does nothing";
  node->SetRenderOrder(3);
  // The order moves the box back in z: -2000 - 3 = -2003 for the near side, and one further,
  // -2004, for the far side. GetRenderOrder below still answers the base of -2000.
  EXPECT_FLOAT_EQ(node->GetBindBox().max.z, -2003.0f);
  EXPECT_FLOAT_EQ(node->GetBindBox().min.z, -2004.0f);
  EXPECT_EQ(node->GetRenderOrder(), -2000.0);
  const double r = node->GetRandow(1.0, 3.0, 7);
  EXPECT_EQ(node->GetRandow(1.0, 3.0, 7), r) << "the same seed, the same draw";
  EXPECT_GE(r, 1.0);
  EXPECT_LE(r, 3.0);
}

TEST_F(ParticleNodeTest, WhatADescriptionLacksIsSkippedWithAWarning) {
  // Made before the node, since it can only hold what is logged while it exists.
  corelib::LogCapture log;
  // Parsed also expects ParseConfig to succeed here: missing keys are warnings, not a failure of
  // the whole description.
  std::unique_ptr<particlenode> node = Parsed(
      R"({"startup_module": {"startsize": {"mode": "constant", "constant": 1}}, "render_module": {"psmaterialdef": {}}})");
  EXPECT_TRUE(log.Contains("startup_module has no startlifetime"));
  EXPECT_TRUE(log.Contains("psmaterialdef has no diffusemap"));
  EXPECT_TRUE(node->textures.empty());
  // The keys are read independently, so the missing lifetime does not cost the size that stands
  // beside it.
  EXPECT_EQ(OfKind(*node, ea::EA_PARTICLE_SIZE).size(), 1u) << "what is there is still read";
  EXPECT_TRUE(OfKind(*node, ea::EA_PARTICLE_LIFE).empty());
}

TEST_F(ParticleNodeTest, ACurveOnTheAffectorRouteSetsNothing) {
  // The text found is the lifetime value, since the size before it has the constant 0.2. The curve
  // that replaces it has no constantmin or constantmax, so there is no range to give and no
  // lifetime affector is made.
  std::unique_ptr<particlenode> node = Parsed(WithRender("", "").replace(
      WithRender("", "").find(R"({"mode": "constant", "constant": 1})"), 35, kFrameCurve));
  EXPECT_TRUE(OfKind(*node, ea::EA_PARTICLE_LIFE).empty());
}

TEST_F(ParticleNodeTest, TheTextureStaysInsideTheMetasceneFolder) {
  std::unique_ptr<particlenode> inside = Parsed(Description("d"));
  ASSERT_EQ(inside->textures.size(), 1u);
  EXPECT_EQ(inside->textures[0].path, folder / "_metascene/spark.png");
  std::string outside = Description("d");
  // 9 is the length of spark.png. The new path climbs out of the _metascene folder, so the texture
  // is left out while the parse itself still succeeds.
  outside.replace(outside.find("spark.png"), 9, "../config.json");
  EXPECT_TRUE(Parsed(outside)->textures.empty());
}

TEST_F(ParticleNodeTest, AnObjectWithoutADescriptionBuildsNoEmitter) {
  corelib::LogCapture log;
  particlenode node(runtime::Current(), main);
  // No call to Parsed comes before this one, so the test has put no description into the
  // parameters, and the object brings none of its own.
  EXPECT_FALSE(node.ParseConfig(Json(R"({"name": "lonely"})"), parameters));
  EXPECT_FALSE(node.HasEmitter());
  EXPECT_TRUE(log.Contains("lonely has no particle-system description"));
  // With the entry emptied, the description nested in the object's particlesystemrenderer is the
  // only one there is to find.
  parameters.keys->rawset("particleparaconfig", value::Value());
  particlenode embedded(runtime::Current(), main);
  EXPECT_TRUE(embedded.ParseConfig(
      Json(R"({"name": "e", "particlesystemrenderer": {"particlesystemdef": )" + Description("e") + "}}"),
      parameters));
  EXPECT_TRUE(embedded.HasEmitter());
}

}  // namespace
}  // namespace glimmora::sticker
