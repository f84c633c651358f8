// The fifteen-type face lift over host frames of the recorded face (examples/recordings/face-walk,
// first frame, 720 x 1280), its per-frame function added to the detection input as the entries add
// a driver's: levels by type, the side-face factors, which faces a frame reshapes, writes back and
// sends, and the editor side (parameters, keys, pixels, the saved table).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/json/orvel_json.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "entries_fixture.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_scale.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_kolv.h"
#include "facelift/hair_line.h"
#include "facelift/round_eye.h"
#include "feature/entry_steps.h"
#include "platform/corelib/log.h"
#include "recorded_face.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

using entry_testing::Faces;
using entry_testing::HostFace;
using entry_testing::StartedEntryTest;
using Points = detection::faceinfo::Points;
using Kolv = facelift::kolv::FaceliftOptimize;

// Walks nested tables by integer key and reads the number at the end, so the path {1, 1} gives the
// first number of the first row. Each step but the last must land on a table, since the pointer is
// used unchecked. A last value that is no number gives -999.0, which no test here expects, so it
// fails as a mismatch instead of stopping the run.
double Entry(const value::Value& table, std::initializer_list<std::int64_t> path) {
  value::Value v = table;
  for (std::int64_t i : path) v = v.tablePointer()->rawget(i);
  return v.asNumber().value_or(-999.0);
}

// Works on the one Kolv that the runtime holds, as do the modules it drives. Levels set in a test
// therefore stay in the modules until something resets them, which is why both Open and TearDown
// run AllZero.
class FaceliftKolvDriver : public StartedEntryTest {
 protected:
  Kolv& Lift() { return runtime::Current().Get<Kolv>(); }
  // The driver set up on the FaceLift layer, its callback on the detection input, every module at 0.
  CameraEntry& Open() {
    // Levels go to 0 before Initialize, and the callback joins the detection input last, so that
    // the first frame meets a driver that is set up and idle until the test raises a level.
    CameraEntry& main = StartPhone();
    AllZero();
    Lift().Initialize(feature::ActivateLayer(main, "FaceLift"));
    Source().AddNewframeCallback(Lift().NewframeCallback());
    return main;
  }
  // The handle has to leave the detection source before Release, because Release empties it and
  // nothing would then name the callback to remove. Tests that never add a callback, or that
  // release the driver themselves, have an empty handle here and skip the removal. Release may
  // thus run twice in one test.
  void TearDown() override {
    if (Lift().GetNewframeCallback()) Source().RemoveNewframeCallback(Lift().GetNewframeCallback());
    Lift().Release();
    AllZero();
  }
  void AllZero() {
    // Types 1 to 15 are the whole range; 0 and 16 are ignored, as the first test shows.
    for (int type = 1; type <= 15; ++type) Lift().setWarpLevelforType(type, 0, 0);
  }
  detection_sources::basevideodetect& Source() {
    return runtime::Current().Get<detection_sources::videodecet>().Source();
  }
  // Runs one host frame: the face numbers go into the bridge first, because SyncUpdate is what
  // takes them through detection and on to the added callback. The 720 x 1280 texture matches the
  // size of the recording the faces come from. The list is taken by value and moved, so a caller
  // can pass the same faces again.
  void Frame(CameraEntry& main, detection_sources::NumberList faces) {
    bridge->ai.rawarray = std::move(faces);
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  // A reference to the source's current list, not a snapshot: after the next Frame it shows that
  // frame's faces.
  const detection::FaceList& FrameFaces() { return Source().GetFaces(); }
  // Gives the landmarks as detection leaves them, by running the same faces with the driver
  // disabled. The points are copied out, since a later frame changes the list behind FrameFaces.
  // The driver is left enabled, and the bridge may hold sends from this extra frame, so callers
  // clear the pushed lists afterwards.
  std::vector<Points> Detected(CameraEntry& main, const detection_sources::NumberList& faces) {
    Lift().Disable();
    Frame(main, faces);
    Lift().Enable();
    std::vector<Points> detected;
    for (const auto& face : FrameFaces()) detected.push_back(face->Keypoint);
    return detected;
  }
  runtime::Runtime& rt() { return runtime::Current(); }
  static bool Active(render::CameraNode& camera) { return camera.camera->isActivated(); }
  static bool Shown(render::QuadNode& quad) { return quad.render->IsRenderProperty(tamrixcore::RP_SHOW); }
};

// The scale depends on the type: level 110 of type 1 and level 70 of type 2 both come out as 0.5,
// type 14 turns 25 into 0.25, and type 13 turns -50 into -1.0, keeping the sign.
TEST_F(FaceliftKolvDriver, LevelsGoByTypeToTheirModules) {
  StartPhone();
  AllZero();
  Kolv& lift = Lift();
  lift.setWarpLevelforType(1, 110, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::EyeScale>().coef, 0.5);
  lift.setWarpLevelforType(13, -50, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::EyeAngDis>().coef_dis, -1.0);
  // Types 12 and 13 share one module but write different fields, so setting the distance must
  // leave the angle at the 0 from AllZero.
  EXPECT_DOUBLE_EQ(rt().Get<facelift::EyeAngDis>().coef_ang, 0.0);
  lift.setWarpLevelforType(12, 50, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::EyeAngDis>().coef_ang, 0.5);
  lift.setWarpLevelforType(15, 100, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::RoundEye>().coef, 1.0);
  lift.setWarpLevelforType(2, 70, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::FaceShin>().coef, 0.5);
  lift.setWarpLevelforType(14, 25, 0);
  EXPECT_DOUBLE_EQ(rt().Get<facelift::HairLine>().coef, 0.25);
  // A snapshot of each module's coefficient, to show that the types just outside the range, 16 and
  // 0, reach no module.
  std::vector<double> before;
  for (const auto& entry : lift.Modules()) before.push_back(entry.module->coef);
  lift.setWarpLevelforType(16, 100, 0);
  lift.setWarpLevelforType(0, 100, 0);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(lift.Modules()[i].module->coef, before[i]) << i;
}

TEST_F(FaceliftKolvDriver, InitializeLogsItsStepsAndBuildsThreeSlots) {
  CameraEntry& main = StartPhone();
  // The capture has to exist before Initialize, or the lines logged there would be missed.
  corelib::LogCapture log;
  Kolv& lift = Lift();
  lift.Initialize(feature::ActivateLayer(main, "FaceLift"));
  ASSERT_TRUE(lift.inited);
  EXPECT_TRUE(log.Contains("FaceliftOptimize:Initialize used!"));
  EXPECT_TRUE(log.Contains("self.resolution: "));
  EXPECT_TRUE(log.Contains("Facelift Optimize Initialized"));
  ASSERT_EQ(lift.camera.size(), 3u);
  ASSERT_EQ(lift.facenode.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lift.camera[i]->node->GetName(), "FaceliftCamera" + std::to_string(i + 1));
  // Repeated calls must give the same handle: Open adds what NewframeCallback returns, and
  // TearDown removes what GetNewframeCallback returns, which works only if the two are equal.
  EXPECT_EQ(lift.NewframeCallback(), lift.NewframeCallback());
  EXPECT_EQ(lift.GetNewframeCallback(), lift.NewframeCallback());
  // Release undoes the set-up far enough for a later Initialize to start afresh: the flag, the
  // face nodes, the callback handle and the loaded config all go.
  lift.Release();
  EXPECT_FALSE(lift.inited);
  EXPECT_TRUE(lift.facenode.empty());
  EXPECT_FALSE(lift.GetNewframeCallback());
  EXPECT_TRUE(lift.config.isAbsent());
}

TEST_F(FaceliftKolvDriver, AllFourteenAtZeroReadWriteAndSendNothing) {
  CameraEntry& main = Open();
  const std::vector<Points> detected = Detected(main, Faces({HostFace()}));
  // Detected has already run a frame, so whatever it sent is dropped before the frame that counts.
  bridge->ai.pushedLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  // Compared exactly, without a tolerance: with each level at 0 the points must not even take a
  // round trip that could change their last digits.
  EXPECT_EQ(FrameFaces()[0]->Keypoint, detected[0]);
  EXPECT_TRUE(bridge->ai.pushedLandmarks.empty());
  EXPECT_FALSE(Shown(*Lift().mainquadnode));
  // The distance half alone counts as on.
  Lift().setWarpLevelforType(13, 50, 0);
  // Level 50 sets coef_dis and leaves coef_ang at 0, so a check for idle modules has to look at
  // both halves, or this frame would send nothing.
  Frame(main, Faces({HostFace()}));
  EXPECT_FALSE(bridge->ai.pushedLandmarks.empty());
}

TEST_F(FaceliftKolvDriver, FacesAreChainedAndOnlyTheFirstThreeReshaped) {
  CameraEntry& main = Open();
  // Twice the level 70 that gives a coefficient of 0.5, so the face change is strong enough to
  // measure.
  Lift().setWarpLevelforType(2, 140, 0);
  {
    SCOPED_TRACE("two faces");
    Frame(main, Faces({HostFace(-150, 0), HostFace(150, 0)}));
    EXPECT_TRUE(Active(*Lift().camera[0]));
    EXPECT_TRUE(Active(*Lift().camera[1]));
    // With two faces the third slot's camera must be off, so that a slot without a face draws
    // nothing.
    EXPECT_FALSE(Active(*Lift().camera[2]));
    EXPECT_TRUE(Shown(*Lift().mainquadnode));
  }
  // Four faces against three slots: the last one, shifted by 300 on the second axis, is the one
  // left over.
  const auto faces = Faces({HostFace(-200, 0), HostFace(0, 0), HostFace(200, 0), HostFace(0, 300)});
  const std::vector<Points> detected = Detected(main, faces);
  ASSERT_EQ(detected.size(), 4u);
  bridge->ai.pushedLandmarks.clear();
  Frame(main, faces);
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // How far landmark 8 has moved from its place without the lift. The first three faces must
    // move it by more than 1e-4, beyond rounding, while the fourth must keep its whole point list
    // exactly.
    const float jaw = glm::length(FrameFaces()[k]->Keypoint[8] - detected[k][8]);
    if (k < 3)
      EXPECT_GT(jaw, 1e-4f);
    else
      EXPECT_EQ(FrameFaces()[k]->Keypoint, detected[k]);
  }
  // One send covers the whole frame, not one for each face.
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
}

TEST_F(FaceliftKolvDriver, SideFaceFactorsFollowTheirFallOffs) {
  CameraEntry& main = Open();
  Lift().setWarpLevelforType(2, 140, 0);
  struct Case {
    double pitch, yaw;
    float fallOff, outerFallOff;
    float rate, outer;
  };
  // The values fit 1 - angle / fall-off, held at 0: a yaw of 20 gives 1 - 20/40 = 0.5 and, for the
  // outer canthus, 1 - 20/30 = 1/3. With pitch and yaw both 15 the general rate is 1 - 15/40 =
  // 0.625, as for a single angle, but the outer one is 0.5 * 0.5 = 0.25, a factor for each angle.
  // A fall-off of 0 must not divide: it gives 1 for a frontal face and 0 for a turned one.
  for (const Case& c : {Case{0, 0, 40, 30, 1.0f, 1.0f}, Case{0, 20, 40, 30, 0.5f, 1.0f / 3.0f},
                        Case{0, -20, 40, 30, 0.5f, 1.0f / 3.0f}, Case{15, 15, 40, 30, 0.625f, 0.25f},
                        Case{45, 45, 40, 30, 0.0f, 0.0f}, Case{0, 45, 40, 30, 0.0f, 0.0f},
                        Case{0, 0, 0, 0, 1.0f, 1.0f}, Case{0, 10, 0, 0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.yaw << " " << c.fallOff);
    // Edits the driver's live table, so the next frame must read the fall-offs afresh, without
    // another Initialize.
    value::Table& config = *Lift().config.asTable();
    config.rawset("FallOff", value::Num(c.fallOff));
    config.rawset("OutercanthusFallOff", value::Num(c.outerFallOff));
    // With these two keys absent, the face and eye scale rates fall back to FallOff, which is why
    // they are expected to equal the general rate below.
    config.rawset("FaceFallOff", value::Value());
    config.rawset("EyescaleFallOff", value::Value());
    // HostFace takes yaw before pitch, the reverse of the order in Case.
    Frame(main, Faces({HostFace(0, 0, c.yaw, c.pitch)}));
    EXPECT_FLOAT_EQ(Lift().rate, c.rate);
    EXPECT_FLOAT_EQ(Lift().faceRate[0], c.rate);
    EXPECT_FLOAT_EQ(Lift().faceRate[1], c.rate);
    EXPECT_FLOAT_EQ(Lift().eyescaleRate, c.rate);
    EXPECT_NEAR(Lift().outercanthusRate, c.outer, 1e-6f);
  }
}

TEST_F(FaceliftKolvDriver, ExtraPointsGoToTheHostAfterTheLandmarks) {
  CameraEntry& main = Open();
  Lift().setWarpLevelforType(2, 140, 0);
  const std::vector<double> pixels = entry_testing::RecordedFace();
  detection_sources::NumberList extra;
  // Makes 134 points out of the 106 recorded ones by starting over at the first after the last
  // (point 106 reuses point 0). The shift by 3 and 2 pixels keeps them apart from the landmarks
  // themselves.
  for (std::size_t e = 0; e < 134; ++e) {
    extra.push_back(pixels[2 * (e % 106)] + 3.0);
    extra.push_back(pixels[2 * (e % 106) + 1] + 2.0);
  }
  bridge->ai.extraFacePoints = extra;
  bridge->ai.pushedLandmarks.clear();
  bridge->ai.pushedAdvanceLandmarks.clear();
  Frame(main, Faces({HostFace()}));
  EXPECT_EQ(bridge->ai.pushedLandmarks.size(), 1u);
  ASSERT_EQ(bridge->ai.pushedAdvanceLandmarks.size(), 1u);
  // 134 points of two numbers each.
  EXPECT_EQ(bridge->ai.pushedAdvanceLandmarks[0].size(), 268u);
}

TEST_F(FaceliftKolvDriver, LipParamNumberBecomesItsListOnEveryLoad) {
  struct Case {
    value::Value lip, fallOff;
    std::string lipText;
    double fallOffAfter;
  };
  const value::Value list = value::Value(value::Table::List({value::Num(0.1), value::Num(0.2)}));
  // A single number 0.3 becomes the five-entry list with 0.3 in the second and third places, while
  // a list passes through untouched and an absent value stays absent. FallOff gets 40 only when it
  // is missing: an explicit 0 is a real setting and must survive.
  for (const Case& c :
       {Case{value::Num(0.3), value::Value(), "[0.0,0.3,0.3,1.0,1.0]", 40.0},
        Case{list, value::Num(25.0), "[0.1,0.2]", 25.0}, Case{value::Value(), value::Num(0.0), "", 0.0}}) {
    auto table = value::Table::Make();
    table->rawset("LipParam", c.lip);
    table->rawset("FallOff", c.fallOff);
    value::Value config(table);
    facelift::kolv::CompleteParams(config);
    const value::Value lip = table->rawget("LipParam");
    EXPECT_EQ(lip.isAbsent() ? "" : *rt().Get<core::OrvelJson>().StoreJsonString(lip), c.lipText);
    EXPECT_DOUBLE_EQ(*table->rawget("FallOff").asNumber(), c.fallOffAfter);
  }
  value::Value none;
  facelift::kolv::CompleteParams(none);  // no table: nothing to complete
  EXPECT_TRUE(none.isAbsent());

  StartPhone();
  Kolv& lift = Lift();
  // GetParams comes first because it loads the config that the next lines read; this test never
  // calls Initialize.
  const value::Value params = lift.GetParams();
  const value::Table* lip = lift.config.tablePointer()->rawget("LipParam").tablePointer();
  ASSERT_TRUE(lip);
  EXPECT_EQ(lip->length(), 5);
  // The config holds fall-offs a hundred times larger than the editor sees them.
  EXPECT_DOUBLE_EQ(*params.tablePointer()->rawget("FallOff").asNumber(),
                   *lift.config.tablePointer()->rawget("FallOff").asNumber() / 100.0);
}

TEST_F(FaceliftKolvDriver, GetParamsAnswersEveryGroup) {
  StartPhone();
  const value::Value params = Lift().GetParams();
  const value::Table* record = params.tablePointer();
  ASSERT_TRUE(record);
  for (const char* field : {"FallOff",
                            "FaceFallOff",
                            "EyescaleFallOff",
                            "OutercanthusFallOff",
                            "eyeparams",
                            "mouthparams",
                            "noseparams",
                            "philtrumparams",
                            "lipparams",
                            "eyeadparams",
                            "noselengthParam",
                            "noselengthParamRadius",
                            "hairline_param",
                            "hairline_param_radius",
                            "innercanthusParam",
                            "innercanthusParamRadius",
                            "innercanthusDistAlpha",
                            "outercanthusParam",
                            "outercanthusParamRadius",
                            "outercanthusDistAlpha",
                            "EyebrowParam",
                            "EyebrowParamRadius",
                            "FaceParam",
                            "FaceParamRadius",
                            "ChinParam",
                            "ChinParamRadius",
                            "roundeyeParams"})
    EXPECT_FALSE(record->rawget(field).isAbsent()) << field;
  EXPECT_EQ(record->rawget("FaceParam").tablePointer()->length(), 16);
  EXPECT_EQ(record->rawget("FaceParamRadius").tablePointer()->length(), 16);
  // Copies, except the lip and eye angle lists, which are the table's own.
  EXPECT_EQ(record->rawget("lipparams").tablePointer(),
            Lift().config.tablePointer()->rawget("LipParam").tablePointer());
  // A caller may change this list without touching the config; a change to lipparams, in contrast,
  // shows up in it.
  EXPECT_NE(record->rawget("hairline_param").tablePointer(),
            Lift().config.tablePointer()->rawget("ForeHeadParam").tablePointer());
}

TEST_F(FaceliftKolvDriver, EditorRoutesKeysAndSetsFallOffs) {
  StartPhone();
  Kolv& lift = Lift();
  lift.UpdateParaValue(24, "X", 0.1);  // ignored before EditorInitialize
  lift.GetParams();
  auto editorCamera = std::make_shared<render::CameraNode>(maths::vector2(1080, 1920));
  editorCamera->SetSequence(7);
  std::shared_ptr<render::QuadNode> quad = lift.EditorInitialize(editorCamera, 1920.0f / 1080.0f);
  ASSERT_TRUE(quad);
  EXPECT_FALSE(Shown(*quad));
  EXPECT_EQ(quad->GetSequence(), 7);
  // The editor starts from an undeformed preview, whatever levels were set before.
  for (const auto& entry : lift.Modules()) EXPECT_EQ(entry.module->coef, 0.0) << entry.editorName;

  // Without landmarks the quad stays hidden.
  lift.EditorUpdate({}, maths::vector3(0.0f), nullptr, {1080.0f, 1920.0f});
  EXPECT_FALSE(Shown(*quad));
  EXPECT_FLOAT_EQ(lift.aspect_ratio, 1920.0f / 1080.0f);
  EXPECT_EQ(lift.EditorKeypoints(), nullptr);

  // Pixels become clip coordinates with the vertical axis turned round: in 1080 x 1920 the centre
  // (540, 960) maps to (0, 0), and the top left corner (0, 0) to (-1, 1).
  facelift::LandmarkList pixels(106, facelift::Point(540.0f, 960.0f));
  pixels[1] = facelift::Point(0.0f, 0.0f);
  lift.EditorUpdate(pixels, maths::vector3(0.0f), nullptr, {1080.0f, 1920.0f});
  ASSERT_NE(lift.EditorKeypoints(), nullptr);
  EXPECT_EQ((*lift.EditorKeypoints())[0], facelift::Point(0.0f, 0.0f));
  EXPECT_EQ((*lift.EditorKeypoints())[1], facelift::Point(-1.0f, 1.0f));
  EXPECT_TRUE(Shown(*quad));

  const value::Value& config = lift.config;
  struct KeyCase {
    int key;
    const char* attribute;
    double value;
    const char* configKey;
    std::initializer_list<std::int64_t> path;
  };
  // A key selects both the table and the place in it, and the attribute the number there. For key
  // 29 the entry at {1, 1} belongs to "Y", not "X", so the attribute is no fixed column.
  for (const KeyCase& c :
       {KeyCase{24, "X", 0.1, "ForeHeadParam", {1, 1}}, KeyCase{1, "X", 0.5, "FaceParam", {1, 1}},
        KeyCase{17, "X", 0.11, "noseparam", {1, 1}}, KeyCase{19, "X", 0.2, "ChinParam", {1, 1}},
        KeyCase{29, "Y", 0.3, "philtrumparam", {1, 1}}, KeyCase{31, "X", 0.04, "NoselengthParam", {1, 1}},
        KeyCase{39, "X", 0.06, "EyebrowParam", {1, 1}}}) {
    SCOPED_TRACE(c.key);
    lift.UpdateParaValue(c.key, c.attribute, c.value);
    EXPECT_DOUBLE_EQ(Entry(config.tablePointer()->rawget(c.configKey), c.path), c.value);
  }
  // Negative keys reach the round eye settings, where the radius is a plain number rather than a
  // list entry.
  lift.UpdateParaValue(-3, "R", 1.2);
  EXPECT_DOUBLE_EQ(*config.tablePointer()->rawget("RoundeyeRadius").asNumber(), 1.2);
  // Keys outside -3..45 change nothing.
  const std::string before = *rt().Get<core::OrvelJson>().StoreJsonString(config);
  lift.UpdateParaValue(46, "X", 9.0);
  lift.UpdateParaValue(-4, "R", 9.0);
  // The table is compared as text as a whole, so a stray write under any name would show.
  EXPECT_EQ(*rt().Get<core::OrvelJson>().StoreJsonString(config), before);

  // The setters take fractions and store hundredths, 0.25 as 25.0, the reverse of the division in
  // GetParams.
  lift._SetFallOff(0.25);
  EXPECT_DOUBLE_EQ(*config.tablePointer()->rawget("FallOff").asNumber(), 25.0);
  lift._SetOutercanthusFallOff(0.3);
  EXPECT_DOUBLE_EQ(*config.tablePointer()->rawget("OutercanthusFallOff").asNumber(), 30.0);
  lift._SetEyescaleFallOff(0.2);
  EXPECT_DOUBLE_EQ(*config.tablePointer()->rawget("EyescaleFallOff").asNumber(), 20.0);
  lift._SetFaceFallOff1(0.3);
  lift._SetFaceFallOff2(0.5);
  EXPECT_DOUBLE_EQ(Entry(config.tablePointer()->rawget("FaceFallOff"), {1}), 30.0);
  EXPECT_DOUBLE_EQ(Entry(config.tablePointer()->rawget("FaceFallOff"), {2}), 50.0);
  // If GetParams answered from the edited table this would be 25 / 100 = 0.25; another value shows
  // that it loads the table again and drops the edits.
  const double fileFallOff = *lift.GetParams().tablePointer()->rawget("FallOff").asNumber();
  EXPECT_NE(fileFallOff, 0.25);

  // Switches by editor name; the two eye halves apart.
  lift._Switch("hairline", true);
  EXPECT_EQ(rt().Get<facelift::HairLine>().coef, 1.0);
  // A temporary coefficient set while the switch is on takes effect at once; for the eye angle
  // below it is set first and used when the switch goes on, in place of the default 1.
  lift._SetTempCoef("hairline", 0.3);
  EXPECT_EQ(rt().Get<facelift::HairLine>().coef, 0.3);
  lift._Switch("eyedistance", true);
  EXPECT_EQ(rt().Get<facelift::EyeAngDis>().coef_dis, 1.0);
  EXPECT_EQ(rt().Get<facelift::EyeAngDis>().coef_ang, 0.0);
  lift._SetTempCoef("eyeangle", 0.4);
  lift._Switch("eyeangle", true);
  EXPECT_EQ(rt().Get<facelift::EyeAngDis>().coef_ang, 0.4);
  lift._Switch("nothing", true);
  lift.Release();
  if (lift.face) lift.face->Destroy();
}

TEST_F(FaceliftKolvDriver, UpdateCoeffSwitchesEveryModuleAndSaves) {
  StartPhone();
  Kolv& lift = Lift();
  lift.GetParams();
  std::shared_ptr<render::QuadNode> quad = lift.EditorInitialize(
      std::make_shared<render::CameraNode>(maths::vector2(1080, 1920)), 1920.0f / 1080.0f);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kolv_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  // UpdateCoeff writes temp_params.json to the working directory, so the test moves into a folder
  // of its own, named by process id to keep parallel runs apart.
  std::filesystem::current_path(dir);
  for (const double value : {1.0, 0.0}) {
    SCOPED_TRACE(value);
    // Without this, the file from the first pass would satisfy the check in the second even if
    // nothing were saved.
    std::filesystem::remove(dir / "temp_params.json");
    corelib::LogCapture log;
    lift.UpdateCoeff(value);
    EXPECT_TRUE(log.Contains("Finished saving params as json file."));
    EXPECT_TRUE(std::filesystem::exists(dir / "temp_params.json"));
    for (const auto& entry : lift.Modules()) {
      // This module keeps its strength in coef_ang and coef_dis, so it is picked out by address
      // and checked through those two fields after the loop.
      if (entry.module != &rt().Get<facelift::EyeAngDis>()) {
        EXPECT_EQ(entry.module->coef, value) << entry.editorName;
      }
    }
    EXPECT_EQ(rt().Get<facelift::EyeAngDis>().coef_ang, value);
    EXPECT_EQ(rt().Get<facelift::EyeAngDis>().coef_dis, value);
  }
  // Back to the old directory first, since the one about to be deleted must not still be the
  // working directory.
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  lift.Release();
  // The shared pointer held here keeps the quad valid past Release, so it can still be destroyed.
  quad->Destroy();
}

}  // namespace
}  // namespace glimmora::camera
