// The warp-module contract on small modules of the test's own: strengths and the editor's switch,
// set-up and release, slots by name, the face direction, the fades, and the displacement list that
// modules only add to.
#include "facelift/warp_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "facelift/defined_dovra.h"
#include "facelift/face_direction.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// One push lens from the nose side 82 towards `target`, of strength x and radius R from the
// configuration's "testpush" pair.
class TestPush : public LenModule {
 public:
  // The source landmark is fixed at 82 and only the target varies, so two of these modules with
  // different targets push the same point.
  TestPush(runtime::Runtime& runtime, LandmarkId target = 83) : LenModule(runtime), target_(target) {}
  std::string_view Name() const override { return "TestPush"; }
  // Clearing first lets set-up run repeatedly without stacking lenses. A config that is not a
  // table, or one without the pair, still yields one lens, with strength and radius 0, so the list
  // holds exactly one entry after each call.
  void _InitLens(const value::Value& config) override {
    lens.clear();
    const value::Value pair = config.isTable() ? config.asTable()->rawget("testpush") : value::Value();
    const value::Table* entries = pair.tablePointer();
    // Entries count from 1: strength first, then radius. An entry that is not a number reads as 0.
    const float x = entries ? static_cast<float>(entries->rawget(1).asNumber().value_or(0.0)) : 0.0f;
    const float radius = entries ? static_cast<float>(entries->rawget(2).asNumber().value_or(0.0)) : 0.0f;
    lens.emplace_back(82, static_cast<std::size_t>(target_.value), x, 0.0f, radius);
  }

 protected:
  std::span<const std::string_view> SlotNames() const override {
    // Static storage keeps the array alive after the returned span leaves the function.
    // UNIFORM_FACECOEF is also listed by TestReach, which the slot test needs to show two modules
    // sharing a slot.
    static constexpr std::string_view kNames[] = {"UNIFORM_TESTPUSHCOEF", "UNIFORM_FACECOEF"};
    return kNames;
  }

 private:
  LandmarkId target_;
};

// A module that adds (1, 2) at landmark 5, extra point 3 and forehead point 2.
class TestReach : public WarpModule {
 public:
  using WarpModule::WarpModule;
  std::string_view Name() const override { return "TestReach"; }

 protected:
  std::span<const std::string_view> SlotNames() const override {
    static constexpr std::string_view kNames[] = {"UNIFORM_FACECOEF"};
    return kNames;
  }
  // The face arguments are ignored and the same fixed vector goes to three kinds of id, so whether
  // an entry is (1, 2) or zero depends only on how the list resolves that id for its size.
  void AddDisplacements(const FaceArgs&, DisplacementList& list) override {
    list.Add(LandmarkId(5), Point(1, 2));
    list.Add(ExtraId(3), Point(1, 2));
    list.Add(ForeheadId(2), Point(1, 2));
  }
};

// Builds {"testpush": {x, radius}} in the order TestPush::_InitLens reads it; the defaults are
// strength 0.2 and radius 1.0.
value::Value Config(double x = 0.2, double radius = 1.0) {
  auto config = value::Table::Make();
  config->rawset("testpush", value::Value(value::Table::List({value::Num(x), value::Num(radius)})));
  return value::Value(config);
}

class WarpModuleTest : public ::testing::Test {
 protected:
  // A failed ASSERT returns from SetUp, so the face is never dereferenced when it did not load.
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
  }
  // The one rate fills all three members of Rates, so a test does not depend on which of them a
  // module multiplies by.
  FaceArgs Args(float rate = 1.0f) const {
    return FaceArgs{keypoints, face.aspect_ratio(), config, Rates{rate, {rate, rate}}};
  }
  // Both set-up steps: the tables and slots first, then the lenses from the configuration. The
  // record is discarded because these tests look only at the module. The strength is not touched,
  // so a new module is still at 0 afterwards.
  void SetUpModule(WarpModule& module) {
    module._InitParams(defined_dovra());
    ShaderParams record;
    module.SetParams(config, record);
  }
  // Reads the value back from the quad's own parameters. The answer -1 means no vector1 is held in
  // the slot, which keeps "nothing was sent" apart from a strength of 0 that really was sent.
  float StrengthSent(render::QuadNode& quad, std::string_view slot) {
    const int id = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    const value::Value sent = quad.render->GetParameter(id);
    return sent.as<maths::vector1>() ? sent.as<maths::vector1>()->x : -1.0f;
  }

  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config = Config();
  // Modules are built on the current runtime, the same one StrengthSent looks the slots up in.
  runtime::Runtime& rt = runtime::Current();
};

TEST_F(WarpModuleTest, StrengthZeroSendsZeroAndAddsNothing) {
  TestPush module(rt);
  SetUpModule(module);
  render::QuadNode quad;
  // No strength has been set yet, so 0 x 0.5 must be written to the quad rather than the draw
  // being skipped.
  module._DrawQuad(quad, Args(0.5f));
  EXPECT_EQ(StrengthSent(quad, "UNIFORM_TESTPUSHCOEF"), 0.0f);
  DisplacementList list(keypoints.size());
  module._getWarpedKeyPointsDisplacement(Args(), list);
  for (const Point& entry : list.entries()) EXPECT_EQ(entry, Point(0, 0));

  module.SetCoef(0.8);
  module._DrawQuad(quad, Args(0.5f));
  EXPECT_FLOAT_EQ(StrengthSent(quad, "UNIFORM_TESTPUSHCOEF"), 0.4f) << "strength x rate";
  // The list from the zero-strength call is reused; it is still all zeros, so the count below sees
  // only what this call adds.
  module._getWarpedKeyPointsDisplacement(Args(), list);
  EXPECT_NE(list[82], Point(0, 0));
  // Counting over the whole list also catches a stray write, for example at the target 83, which
  // must stay where it is.
  const std::size_t moved = static_cast<std::size_t>(std::count_if(
      list.entries().begin(), list.entries().end(), [](const Point& p) { return p != Point(0, 0); }));
  EXPECT_EQ(moved, 1u) << "a lens moves its own source";
  EXPECT_EQ(keypoints, face.Keypoints()) << "the landmarks themselves are not changed";
}

TEST_F(WarpModuleTest, ModulesOnOneLandmarkAddUpAndTheLandmarkMovesByMinusTheSum) {
  // Both lenses have source 82; one pulls towards 83, the other towards 47.
  TestPush first(rt), second(rt, 47);
  SetUpModule(first);
  SetUpModule(second);
  first.SetCoef(1.0);
  second.SetCoef(0.5);
  DisplacementList alone1(keypoints.size()), alone2(keypoints.size()), both(keypoints.size());
  first._getWarpedKeyPointsDisplacement(Args(), alone1);
  second._getWarpedKeyPointsDisplacement(Args(), alone2);
  // The modules run here in the opposite order to their separate runs, so the sum must not depend
  // on which module comes first.
  second._getWarpedKeyPointsDisplacement(Args(), both);
  first._getWarpedKeyPointsDisplacement(Args(), both);
  // Without these two checks the sums below would also hold for modules that add nothing, as 0 = 0
  // + 0.
  ASSERT_NE(alone1[82], Point(0, 0));
  ASSERT_NE(alone2[82], Point(0, 0));
  EXPECT_NEAR(both[82].x, alone1[82].x + alone2[82].x, 1e-7f);
  EXPECT_NEAR(both[82].y, alone1[82].y + alone2[82].y, 1e-7f);
  // Displacements are subtracted: an entry of (-0.01, 0) moves its landmark 0.01 to the right.
  // Landmark 81 has no lens and must come through exactly equal.
  const LandmarkList warped = WarpedLandmarks(keypoints, both);
  EXPECT_NEAR(warped[82].x, keypoints[82].x - both[82].x, 1e-7f);
  EXPECT_NEAR(warped[82].y, keypoints[82].y - both[82].y, 1e-7f);
  EXPECT_EQ(warped[81], keypoints[81]);
  // The push pulls 82 towards its target 83 (to the right of it).
  EXPECT_GT(WarpedLandmarks(keypoints, alone1)[82].x, keypoints[82].x);
}

// A layout's enum value is its number of points. Extra points start at 106. Forehead points start
// at 106 when there are no extra points and at 240 after them, so forehead point 2 is index 108 or
// 242. An id whose group the layout lacks is dropped.
TEST_F(WarpModuleTest, IdsReachOnlyThePointsTheirLayoutHolds) {
  struct Case {
    LandmarkLayout layout;
    std::vector<std::size_t> moved;
  } cases[] = {
      {LandmarkLayout::Face, {5}},
      {LandmarkLayout::FaceForehead, {5, 106 + 2}},
      {LandmarkLayout::FaceExtra, {5, 106 + 3}},
      {LandmarkLayout::FaceExtraForehead, {5, 106 + 3, 240 + 2}},
  };
  TestReach module(rt);
  SetUpModule(module);
  module.SetCoef(1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    const LandmarkList points = face.Keypoints(c.layout);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.layout));
    // A new list for each layout, since entries accumulate and the size decides where the ids
    // land.
    DisplacementList list(points.size());
    module._getWarpedKeyPointsDisplacement(FaceArgs{points, face.aspect_ratio(), config, {}}, list);
    // Each index is compared, so a displacement that lands on a wrong point fails as surely as one
    // that is missing.
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool expected = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      EXPECT_EQ(list[i], expected ? Point(1, 2) : Point(0, 0)) << "index " << i;
    }
  }
  DisplacementList list(106);
  // The last index of this list is 105. Adding at 106 or 200 must not make it grow.
  list.Add(std::size_t{106}, Point(5, 5));
  list.Add(LandmarkId(200), Point(5, 5));
  EXPECT_EQ(list.size(), 106u);
}

// The vector runs from landmark 77 to landmark 74, with y stretched by the aspect relative to x.
// For the rolled head, (0.3, 0.2) at aspect 2 becomes (0.3, 0.4), whose length is 0.5, giving
// (0.6, 0.8). Eyes on one point have no direction and fall back to (1, 0).
TEST_F(WarpModuleTest, FaceDirectionIsTheUnitVectorBetweenTheEyesAfterTheAspectScaling) {
  LandmarkList points(106, Point(0, 0));
  struct Case {
    const char* name;
    Point left, right;  // landmarks 74 and 77
    float aspect;
    Point expected;
  } cases[] = {
      {"level head", {-0.2f, 0.1f}, {0.2f, 0.1f}, 1.7f, {-1, 0}},
      {"level head, other way", {0.3f, -0.4f}, {-0.1f, -0.4f}, 0.5f, {1, 0}},
      {"rolled head", {0.3f, 0.2f}, {0, 0}, 2.0f, {0.6f, 0.8f}},
      {"eyes on one point", {0.1f, 0.1f}, {0.1f, 0.1f}, 1.0f, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    points[74] = c.left;
    points[77] = c.right;
    const Point f = FaceDirection(points, c.aspect);
    EXPECT_NEAR(f.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(f.y, c.expected.y, 1e-6f);
  }
  // Ten points do not reach index 74, so the fallback must come back without the eyes being read.
  EXPECT_EQ(FaceDirection(LandmarkList(10, Point(0.5f, 0.5f)), 1.0f), Point(1, 0)) << "a list without eyes";
}

// The rate is 1 - |yaw| / falloff, not below 0: yaw -30 with fall-off 40 gives 1 - 0.75 = 0.25,
// and -70 gives 0. With a fall-off of 0 or less there is no slope to divide by: yaw 0 with
// fall-off 0 still gives 1, while the turned faces give 0.
TEST(SideFaceRate, FadesLinearlyToZeroAtTheFallOff) {
  struct Case {
    float yaw, falloff, expected;
  } cases[] = {{0, 40, 1},   {20, 40, 0.5f}, {-30, 40, 0.25f}, {40, 40, 0},
               {-70, 40, 0}, {10, 0, 0},     {0, 0, 1},        {5, -10, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SideFaceRate(c.yaw, c.falloff), c.expected) << c.yaw << " / " << c.falloff;
}

TEST_F(WarpModuleTest, ASecondSetUpKeepsTheStrengthAndReleaseEmptiesTheLenses) {
  TestPush module(rt);
  SetUpModule(module);
  module.SetCoef(0.7);
  // The switch has not been set, so this value is stored in coef_temp only and coef stays at 0.7.
  module._SetTempCoef(0.3);
  module.Release();
  EXPECT_TRUE(module.lens.empty());
  EXPECT_DOUBLE_EQ(module.coef, 0.7);
  DisplacementList afterRelease(keypoints.size());
  module._getWarpedKeyPointsDisplacement(Args(), afterRelease);
  EXPECT_EQ(afterRelease[82], Point(0, 0)) << "no lenses, nothing added";

  // Set-up puts the temporary strength back to 1.0 but keeps coef, so a level chosen earlier
  // survives a release and a new set-up.
  module._InitParams(defined_dovra());
  EXPECT_DOUBLE_EQ(module.coef, 0.7);
  EXPECT_DOUBLE_EQ(module.coef_temp, 1.0);
  ShaderParams record;
  module.SetParams(config, record);
  // One lens, not two: SetParams rebuilds the list through _InitLens. ASSERT stops here, as the
  // displacement check below has no meaning without a lens.
  ASSERT_EQ(module.lens.size(), 1u);
  DisplacementList again(keypoints.size());
  module._getWarpedKeyPointsDisplacement(Args(), again);
  EXPECT_NE(again[82], Point(0, 0));
  module.SetCoef(std::nullopt);
  EXPECT_DOUBLE_EQ(module.coef, 0.0) << "a missing level counts as 0";
}

// coef is the strength in use and coef_temp the one remembered for the editor. Switching on copies
// coef_temp into coef, switching off sets coef to 0, and the remembered value is kept meanwhile:
// 0.6 set while off takes effect at the next switch on.
TEST_F(WarpModuleTest, TheEditorsSwitchDecidesWhetherTheTemporaryStrengthApplies) {
  TestPush module(rt);
  SetUpModule(module);
  EXPECT_FALSE(module.on.has_value());
  module._Switch(false);
  module._SetTempCoef(0.6);
  EXPECT_DOUBLE_EQ(module.coef, 0.0) << "switched off stays 0";
  EXPECT_DOUBLE_EQ(module.coef_temp, 0.6);
  module._Switch(true);
  EXPECT_DOUBLE_EQ(module.coef, 0.6);
  module._SetTempCoef(0.9);
  EXPECT_DOUBLE_EQ(module.coef, 0.9) << "switched on follows";
  module._Switch(false);
  EXPECT_DOUBLE_EQ(module.coef, 0.0);
  module.SetCoef(0.4);
  EXPECT_DOUBLE_EQ(module.coef, 0.4) << "a host level sets the strength whatever the switch";

  render::QuadNode quad;
  // UpdateCoeff changes the strength and sends it in the same call, with no separate draw: 1.0 x
  // 0.25 = 0.25 reaches the quad.
  module.UpdateCoeff(quad, CoeffEdit{1.0}, Args(0.25f));
  EXPECT_DOUBLE_EQ(module.coef, 1.0);
  EXPECT_FLOAT_EQ(StrengthSent(quad, "UNIFORM_TESTPUSHCOEF"), 0.25f);
  // Unlike SetCoef(0.5), an edit of 0.5 leaves coef at 0. The 0 must also be sent, or the quad
  // would keep showing the earlier 0.25.
  module.UpdateCoeff(quad, CoeffEdit{0.5}, Args(0.25f));
  EXPECT_DOUBLE_EQ(module.coef, 0.0);
  EXPECT_FLOAT_EQ(StrengthSent(quad, "UNIFORM_TESTPUSHCOEF"), 0.0f);
}

TEST_F(WarpModuleTest, SlotsAreRegisteredByNameAndOneNameIsOneSlot) {
  TestPush push(rt);
  TestReach reach(rt);
  push._InitParams(defined_dovra());
  reach._InitParams(defined_dovra());
  auto& materials = rt.Get<tamrixcore::Engine>().GetMaterialSystem();
  auto& vocabulary = rt.Get<tamrixcore::ShaderEntity>();
  // The material system and the vocabulary must agree on the id, since a name may be looked up
  // through either.
  for (std::string_view name : {"UNIFORM_TESTPUSHCOEF", "UNIFORM_FACECOEF"}) {
    const int slot = materials.FindParameterSlot(name);
    EXPECT_GT(slot, 0) << name;
    EXPECT_EQ(materials.GetSlotKind(slot), tamrixcore::UNIFORM) << name;
    EXPECT_EQ(vocabulary.Find(name), slot) << name;
  }
  const auto names = vocabulary.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "UNIFORM_FACECOEF"), 1) << "two modules, one slot";
  // This is the second registration by the same module; the name must still resolve to one id in
  // both places.
  push._InitParams(defined_dovra());
  EXPECT_EQ(vocabulary.Find("UNIFORM_TESTPUSHCOEF"), materials.FindParameterSlot("UNIFORM_TESTPUSHCOEF"))
      << "registering at every set-up finds the same slot";
}

// The tables of another edition, as far as a module keeps them.
class OtherTables : public LandmarkTables {
 public:
  // Keeps a reference, not a copy, so the base tables must outlive this object.
  explicit OtherTables(const LandmarkTables& base) : base_(base) {}
  std::string_view Name() const override { return "other"; }
  // From here on each accessor forwards to the base. Only the name and the object's address
  // differ, which is why the test that uses this class compares addresses and not contents.
  std::span<const TypeEntry> typeid_() const override { return base_.typeid_(); }
  const KeyStarts& Starts() const override { return base_.Starts(); }
  int FaceSingleNum() const override { return base_.FaceSingleNum(); }
  int NumFaceAddition() const override { return base_.NumFaceAddition(); }
  int DeltaFaceAddition() const override { return base_.DeltaFaceAddition(); }
  LandmarkId MouthUpOuterMid() const override { return base_.MouthUpOuterMid(); }
  LandmarkId MouthUpInnerMid() const override { return base_.MouthUpInnerMid(); }
  const std::array<LandmarkId, 4>& MouthIndices() const override { return base_.MouthIndices(); }
  std::span<const IdPair> NoseIndices() const override { return base_.NoseIndices(); }
  std::span<const IdPair> FaceKey() const override { return base_.FaceKey(); }
  std::span<const IdPair> FaceDir() const override { return base_.FaceDir(); }
  std::span<const int> FaceKeyMask() const override { return base_.FaceKeyMask(); }
  std::span<const IdPair> FaceKeyScript() const override { return base_.FaceKeyScript(); }
  std::span<const IdPair> FaceDirScript() const override { return base_.FaceDirScript(); }
  std::span<const PushPair> FaceParamScript() const override { return base_.FaceParamScript(); }
  std::span<const float> FaceScaleScript() const override { return base_.FaceScaleScript(); }
  std::span<const float> FaceParamRadiusScript() const override { return base_.FaceParamRadiusScript(); }
  std::span<const Follower<LandmarkId>> FaceWarpMap() const override { return base_.FaceWarpMap(); }
  std::span<const float> FaceWarpCoef() const override { return base_.FaceWarpCoef(); }
  std::span<const Follower<ExtraId>> AdvFaceWarpMap() const override { return base_.AdvFaceWarpMap(); }
  std::span<const float> AdvFaceWarpCoef() const override { return base_.AdvFaceWarpCoef(); }
  std::span<const Follower<ForeheadId>> FaceForeheadWarp() const override { return base_.FaceForeheadWarp(); }
  std::span<const float> FaceForeheadCoef() const override { return base_.FaceForeheadCoef(); }
  std::span<const Follower<LandmarkId>> NoseWarpMap() const override { return base_.NoseWarpMap(); }
  std::span<const float> NoseWarpCoef() const override { return base_.NoseWarpCoef(); }

 private:
  const LandmarkTables& base_;
};

TEST_F(WarpModuleTest, AModuleIsOneSharedServiceOfItsRuntime) {
  // Get hands out the same object each time, so a strength or tables set through one reference are
  // seen through the other.
  rt.Provide<TestPush>();
  TestPush& first = rt.Get<TestPush>();
  TestPush& again = rt.Get<TestPush>();
  EXPECT_EQ(&first, &again);
  first._InitParams(defined_dovra());
  first.SetCoef(0.5);
  const OtherTables other(defined_dovra());
  again._InitParams(other);
  EXPECT_EQ(first.defined(), &other) << "the latest set-up picks the tables for every user";
  EXPECT_DOUBLE_EQ(again.coef, 0.5);
  first.Release();
  EXPECT_DOUBLE_EQ(rt.Get<TestPush>().coef, 0.5) << "the strength outlasts a driver's release";
}

// A field's first value fixes its type: a later Put of another type answers false, logs an error
// naming the field and leaves the old value in place.
TEST(ShaderParamsRecord, KeepsOneValuePerFieldAndStartsWithTheZoomScale) {
  ShaderParams record = ShaderParams::WithZoomScale();
  ASSERT_TRUE(record.Get("zoomscale").as<maths::Matrix33>());
  EXPECT_EQ(*record.Get("zoomscale").as<maths::Matrix33>(), maths::Matrix33(0.0f));
  EXPECT_TRUE(record.Put("nosepointArray", value::Value(maths::vector4array{})));
  // The capture has to exist before the refused Put, whose message it is meant to catch.
  corelib::LogCapture log;
  EXPECT_FALSE(record.Put("nosepointArray", value::Num(1)));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "nosepointArray"));
  EXPECT_TRUE(record.Get("nosepointArray").as<maths::vector4array>());
  EXPECT_TRUE(record.Get("missing").isAbsent());
  // Fields come in the order they were first put, not alphabetically. Neither the refused Put nor
  // the Get of "missing" adds an entry.
  EXPECT_EQ(record.Fields(), (std::vector<std::string>{"zoomscale", "nosepointArray"}));
}

}  // namespace
}  // namespace glimmora::facelift
