// The face-lift editor behaviour: its members (order, kinds, ranges, choices), the values it reads
// from the driver's parameters, its setters' reach into the driver before and after Init, the
// landmarks it takes from a recognition and from a test image's landmark file, and the image / video
// switch.
#include "facelift/facelift_behavior.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "core/object_model.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/facelift_kolv.h"
#include "facelift/warp_module.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using vision::RecognitionComponent;

// The keys as the editor lists them: name and kind (p: X, Y, R; d: DistAlpha; l: its own list).
struct Key {
  const char* name;
  char kind;
};
// The log numbers these keys from -3, so the key at position i here has index i - 3: Nose_0 is at
// position 20 and is logged as index 17, the last of the 49 is 45. Changing the order or the count
// moves the expectations of the tests that look at the log.
const std::vector<Key> kKeys = {{"Roundeye", 'l'},
                                {"Lip", 'l'},
                                {"Eye", 'l'},
                                {"Mouth", 'l'},
                                {"Face_0_32", 'p'},
                                {"Face_1_31", 'p'},
                                {"Face_2_30", 'p'},
                                {"Face_3_29", 'p'},
                                {"Face_5_27", 'p'},
                                {"Face_7_25", 'p'},
                                {"Face_10_22", 'p'},
                                {"Face_12_20", 'p'},
                                {"Face_14_18", 'p'},
                                {"Face_84_90", 'p'},
                                {"Face_87_93", 'p'},
                                {"Face_82_83", 'p'},
                                {"Face_49_49", 'p'},
                                {"Face_16_16", 'p'},
                                {"Face_add_1", 'p'},
                                {"Face_add_2", 'p'},
                                {"Nose_0", 'p'},
                                {"Nose_1", 'p'},
                                {"Chin_7_25", 'p'},
                                {"Chin_10_22", 'p'},
                                {"Chin_12_20", 'p'},
                                {"Chin_14_18", 'p'},
                                {"Chin_16_16", 'p'},
                                {"HairLine_0", 'p'},
                                {"HairLine_1", 'p'},
                                {"HairLine_2", 'p'},
                                {"HairLine_3", 'p'},
                                {"HairLine_4", 'p'},
                                {"Philtrum_0", 'p'},
                                {"Philtrum_1", 'p'},
                                {"Noselength_80_81", 'p'},
                                {"Noselength_82_83", 'p'},
                                {"Noselength_48_50", 'p'},
                                {"Noselength_49", 'p'},
                                {"Noselength_46", 'p'},
                                {"Noselength_45", 'p'},
                                {"InnerCanthus_78_79", 'p'},
                                {"InnerCanthus_DistAlpha", 'd'},
                                {"Eyebrow_34_41", 'p'},
                                {"Eyebrow_35_40", 'p'},
                                {"OuterCanthus_52_61", 'p'},
                                {"OuterCanthus_57_62", 'p'},
                                {"OuterCanthus_extra", 'p'},
                                {"OuterCanthus_DistAlpha", 'd'},
                                {"EyeAngDis", 'l'}};
// The libraries and the key their members precede.
const std::vector<std::pair<const char*, const char*>> kLibraries = {{"roundeye", "Roundeye"},
                                                                     {"lipscale", "Lip"},
                                                                     {"eyescale", "Eye"},
                                                                     {"mouthscale", "Mouth"},
                                                                     {"faceshin", "Face_0_32"},
                                                                     {"noseshin", "Nose_0"},
                                                                     {"chinscale", "Chin_7_25"},
                                                                     {"hairline", "HairLine_0"},
                                                                     {"philtrumscale", "Philtrum_0"},
                                                                     {"noselength", "Noselength_80_81"},
                                                                     {"innercanthus", "InnerCanthus_78_79"},
                                                                     {"eyebrow", "Eyebrow_34_41"},
                                                                     {"outercanthus", "OuterCanthus_52_61"},
                                                                     {"eyeangle", "EyeAngDis"},
                                                                     {"eyedistance", "EyeAngDis"}};
// An entry is needed for each 'l' key, because ExpectedMembers looks it up with at, which throws
// for an unknown one. The order inside a list counts, the order of the map does not, and RR and rr
// are two members.
const std::map<std::string, std::vector<std::string>> kOwnLists = {
    {"Roundeye", {"R", "S"}},
    {"Lip", {"X", "YUP", "YDOWN", "RUP", "RDOWN"}},
    {"Eye", {"Inten", "YScale", "RR", "rr"}},
    {"Mouth", {"Inten", "YScale", "RR", "rr"}},
    {"EyeAngDis", {"Ext1", "Ext2", "Dis", "Ang"}}};

// Rebuilds the whole member list from the three tables above: seven fixed members, then key by key
// the libraries that precede it and its parameters, then three closing members.
std::vector<std::string> ExpectedMembers() {
  std::vector<std::string> names = {"Camera",        "Recognition",         "Fall_Off",       "FaceFallOff_1",
                                    "FaceFallOff_2", "OutercanthusFallOff", "EyescaleFallOff"};
  for (const Key& key : kKeys) {
    // A key can follow more than one library: EyeAngDis is preceded by eyeangle, eyeangle_coef,
    // eyedistance and eyedistance_coef, in the order of kLibraries.
    for (const auto& [lib, before] : kLibraries)
      if (std::string(before) == key.name) {
        names.push_back(lib);
        names.push_back(std::string(lib) + "_coef");
      }
    // A 'd' key is itself a member. A 'p' key gives three, so Nose_0 becomes Nose_0_X, Nose_0_Y
    // and Nose_0_R.
    if (key.kind == 'd') names.push_back(key.name);
    if (key.kind == 'p')
      for (const char* a : {"_X", "_Y", "_R"}) names.push_back(std::string(key.name) + a);
    if (key.kind == 'l')
      for (const std::string& a : kOwnLists.at(key.name)) names.push_back(std::string(key.name) + "_" + a);
  }
  for (const char* last : {"EnableFaceLift", "Image", "Video_Image"}) names.push_back(last);
  return names;
}

class FaceliftBehaviorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = engine.GetSceneManager().CreateScene("face-lift editor");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(host->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution({480, 640});
    recognition =
        std::static_pointer_cast<RecognitionComponent>(host->CreateComponent(vision::CT_CV_RECOGNITION));
    // The background node hangs under host, the node Load gives to the behaviour; the tests read
    // its active state to tell video mode from image mode.
    bg = scene->CreateNode(tamrixcore::CT_NODE);
    bg->SetName("bg");
    bg->CreateComponent(tamrixcore::CT_TRANSFORM);
    bg->CreateComponent(tamrixcore::CT_RENDER);
    host->AttachNode(bg);
    // The process number in the name keeps test processes that run at the same time out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("facelift_behavior_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "faces");
    old = std::filesystem::current_path();
    // Tests look for temp_params.json in dir, so the working directory has to be there before a
    // behaviour saves.
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    // Leave the directory before deleting it: some platforms refuse to remove the working
    // directory, and the process must not be left in one that is gone.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    kolv::FaceliftOptimize& lift = Lift();
    // The driver has no face until a behaviour has gone through Init. The driver is reached
    // through the runtime and not held by the fixture, so its face is destroyed and let go here,
    // before the scene is released.
    if (lift.face) lift.face->Destroy();
    lift.face.reset();
    scene->Release();
  }
  // Gives null when the loader returns nothing or another type, which is why tests assert the
  // result first. The host node is set straight into the table, before Awake or Update.
  std::shared_ptr<FaceliftBehavior> Load() {
    auto b = std::dynamic_pointer_cast<FaceliftBehavior>(core::LoadBehavior(kFaceliftBehaviorPath));
    if (b) b->rawset("Node", value::Value(host));
    return b;
  }
  static value::Value Self(const std::shared_ptr<FaceliftBehavior>& b) {
    return value::Value(std::static_pointer_cast<value::Table>(b));
  }
  // What is not a number becomes -99, a value no expectation uses, so a missing member fails its
  // comparison.
  static double Field(const std::shared_ptr<FaceliftBehavior>& b, std::string_view name) {
    return core::GetScriptValue(Self(b), name).asNumber().value_or(-99);
  }
  // With both members set the next Update runs Init. A failed ASSERT ends this helper and not the
  // test that called it, though the test is still marked as failed.
  void Connect(const std::shared_ptr<FaceliftBehavior>& b) {
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Camera", value::Value(camera)));
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Recognition", value::Value(recognition)));
  }
  // Follows the runtime that is current at the time of the call; a test that makes a second
  // runtime takes its reference first.
  kolv::FaceliftOptimize& Lift() { return runtime::Current().Get<kolv::FaceliftOptimize>(); }
  // Keeps the driver's order, and tests pick modules by position: 0 is faceshin, 2 noseshin, 7
  // chinscale and 9 hairline. A module put in between moves them.
  std::vector<WarpModule*> Modules() {
    std::vector<WarpModule*> modules;
    for (const kolv::ModuleEntry& entry : Lift().Modules()) modules.push_back(entry.module);
    return modules;
  }
  // A picture and its landmark file (the test face's 106 landmarks and 23 forehead points, pixels).
  std::string WriteTestImage(const std::string& name, bool withLandmarks = true) {
    auto face = testing::LoadTestFace();
    EXPECT_TRUE(face);
    // The landmarks are written as pixels of the face's own picture, so this plain picture needs
    // the same width and height for them to come out at the expected places.
    gpu::WritePng((dir / name).string(), gpu::MakeImage(face->width, face->height, 4, 128));
    if (withLandmarks) {
      std::string numbers;
      for (const Point& p : face->Keypoints(LandmarkLayout::FaceForehead)) {
        const Point pixel = face->ToPixel(p);
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(pixel.x) + ", " + std::to_string(pixel.y);
      }
      // Swaps what follows the last dot, so a.b.png gets a.b.json; a name without a dot gets .json
      // added.
      const std::string json = (dir / name).replace_extension(".json").string();
      // The stream is a temporary and closes at the end of the statement, so the file is complete
      // before the path is returned.
      std::ofstream(json) << "{\"value0\": {\"feature_points\": [" << numbers
                          << "], \"pitch_yaw_roll\": [1, 2, 3]}}";
    }
    return (dir / name).string();
  }

  tamrixcore::Engine& engine = runtime::Current().Get<tamrixcore::Engine>();
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host, bg;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::shared_ptr<RecognitionComponent> recognition;
  std::filesystem::path dir, old;
  corelib::LogCapture log;
};

TEST_F(FaceliftBehaviorTest, MembersInTheEditorsOrder) {
  auto b = Load();
  ASSERT_TRUE(b);
  std::vector<std::string> names;
  for (const core::MemberEntry& m : core::mpairs(Self(b)))
    if (const std::string* name = m.name.asString()) names.push_back(*name);
  const std::vector<std::string> expected = ExpectedMembers();
  // Guards the subtraction below, which would otherwise step before the start of names.
  ASSERT_GE(names.size(), expected.size());
  // Compares the tail alone: other members may be listed ahead of these, but these must close the
  // list in this order.
  EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(expected.size()), names.end()),
            expected);
}

TEST_F(FaceliftBehaviorTest, MemberKindsRangesAndChoices) {
  auto b = Load();
  ASSERT_TRUE(b);
  const auto& types = core::types::ScriptTypes();
  auto kindOf = [&](std::string_view name) { return core::GetTypeInfomation(Self(b), name); };
  EXPECT_TRUE(core::isMemberTypeReference(Self(b), "Camera"));
  EXPECT_TRUE(core::isMemberTypeReference(Self(b), "Recognition"));
  EXPECT_TRUE(core::isMemberTypeFilePath(Self(b), "Image"));
  struct Range {
    const char* member;
    double low, high;
  };
  // Samples from the different ranges. Of the coefficients listed, roundeye and outercanthus run
  // from 0 to 1 and the other six from -1 to 1, so a negative strength is allowed for those.
  for (const Range& r : std::vector<Range>{{"Fall_Off", 0, 1},
                                           {"EyescaleFallOff", 0, 1},
                                           {"roundeye_coef", 0, 1},
                                           {"chinscale_coef", -1, 1},
                                           {"philtrumscale_coef", -1, 1},
                                           {"noselength_coef", -1, 1},
                                           {"eyebrow_coef", -1, 1},
                                           {"eyeangle_coef", -1, 1},
                                           {"eyedistance_coef", -1, 1},
                                           {"outercanthus_coef", 0, 1},
                                           {"Roundeye_R", 0, 3},
                                           {"Roundeye_S", 0, 1},
                                           {"Lip_X", -0.1, 1.5},
                                           {"Lip_YDOWN", -0.1, 1.5},
                                           {"Lip_RUP", 0, 2},
                                           {"Eye_Inten", -1, 1},
                                           {"Mouth_YScale", 0, 3},
                                           {"Mouth_rr", 0, 2},
                                           {"Face_0_32_X", -0.1, 0.2},
                                           {"HairLine_4_Y", -0.1, 0.2},
                                           {"OuterCanthus_extra_R", 0, 2},
                                           {"InnerCanthus_DistAlpha", 0, 1},
                                           {"OuterCanthus_DistAlpha", 0, 1},
                                           {"EyeAngDis_Dis", -1, 1},
                                           {"EyeAngDis_Ang", -20, 20}}) {
    SCOPED_TRACE(r.member);
    const value::Value d = kindOf(r.member);
    ASSERT_TRUE(d.asTable());
    EXPECT_TRUE(core::IsType(*d.asTable(), types.FloatType));
    // asNumber gives an optional, and an empty one equals no number, so an absent bound fails
    // here.
    EXPECT_EQ(d.asTable()->get("min").asNumber(), r.low);
    EXPECT_EQ(d.asTable()->get("max").asNumber(), r.high);
  }
  struct Choices {
    const char* member;
    std::vector<std::pair<std::string, value::Value>> choices;
  };
  // The order is tested along with the texts. The switches carry booleans, while EnableFaceLift
  // and Video_Image carry whole numbers, and Video_Image counts from 1: the tests below send these
  // same values through the setters.
  for (const Choices& c :
       std::vector<Choices>{{"faceshin", {{"On", value::Bool(true)}, {"Off", value::Bool(false)}}},
                            {"eyedistance", {{"On", value::Bool(true)}, {"Off", value::Bool(false)}}},
                            {"EnableFaceLift", {{"Open", value::Int(1)}, {"Close", value::Int(0)}}},
                            {"Video_Image", {{"Video", value::Int(1)}, {"Image", value::Int(2)}}}}) {
    SCOPED_TRACE(c.member);
    const value::Value data = core::types::GetComboData(kindOf(c.member), Self(b));
    const value::Table* list = data.tablePointer();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), static_cast<std::int64_t>(c.choices.size()));
    for (std::size_t i = 0; i < c.choices.size(); ++i) {
      const value::Table* record = list->rawget(static_cast<std::int64_t>(i + 1)).tablePointer();
      ASSERT_TRUE(record);
      EXPECT_EQ(*record->rawget("key").asString(), c.choices[i].first);
      EXPECT_EQ(record->rawget("value"), c.choices[i].second);
    }
  }
  const value::Value filter = core::GetTypeInfomation(Self(b), "Image").asTable()->get("filter");
  ASSERT_TRUE(filter.tablePointer());
  std::vector<std::string> extensions;
  for (std::int64_t i = 1; i <= filter.tablePointer()->length(); ++i)
    extensions.push_back(*filter.tablePointer()->rawget(i).asString());
  // Upper-case forms are entries of their own, so the filter is compared with its exact spelling
  // and order.
  EXPECT_EQ(extensions,
            (std::vector<std::string>{"jpg", "png", "tga", "jpeg", "bmp", "JPG", "PNG", "TGA", "JPEG"}));
}

TEST_F(FaceliftBehaviorTest, LoadingLogsEveryKeyInIndexOrder) {
  auto b = Load();
  ASSERT_TRUE(b);
  std::vector<std::string> keys;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("KEYS id: ")) keys.push_back(line.text);
  // -3 to 45 inclusive is 45 + 3 + 1 = 49, one line for each entry of kKeys.
  ASSERT_EQ(keys.size(), 49u);
  for (int i = -3; i <= 45; ++i)
    EXPECT_EQ(keys[static_cast<std::size_t>(i + 3)], "KEYS id: " + std::to_string(i));
}

TEST_F(FaceliftBehaviorTest, ConstructionReadsTheDriversParameters) {
  auto b = Load();
  ASSERT_TRUE(b);
  EXPECT_TRUE(log.Contains("FaceliftBehavior:readParams start"));
  EXPECT_TRUE(log.Contains("index: 17, key: Nose_0"));
  EXPECT_TRUE(log.Contains("index: -3, key: Roundeye"));
  EXPECT_TRUE(log.Contains("index: 45, key: EyeAngDis"));
  EXPECT_TRUE(log.Contains("VAR KEY HairLine_0_X : "));
  EXPECT_EQ(log.Count("VAR KEY "), 5u);
  EXPECT_TRUE(log.Contains("FaceliftBehavior:readParams end"));
  EXPECT_FALSE(b->inited());
  // The shipped parameter file's values (fall-offs in hundredths).
  struct Expected {
    const char* member;
    double value;
  };
  // The members are read through Field, so one that does not exist shows up as -99. A fall-off of
  // 0.4 stands for 40 in the driver's parameters. In the two closing rows 1 means Open and Video.
  for (const Expected& e : std::vector<Expected>{{"Fall_Off", 0.4},
                                                 {"FaceFallOff_1", 0.4},
                                                 {"FaceFallOff_2", 0.4},
                                                 {"OutercanthusFallOff", 0.3},
                                                 {"EyescaleFallOff", 0.4},
                                                 {"Roundeye_R", 1.5},
                                                 {"Roundeye_S", 0.6},
                                                 {"Lip_X", 0},
                                                 {"Lip_YUP", 0.4},
                                                 {"Lip_YDOWN", 0.4},
                                                 {"Lip_RUP", 1},
                                                 {"Lip_RDOWN", 1},
                                                 {"Face_0_32_X", 0.0196},
                                                 {"Face_0_32_Y", 0.0084},
                                                 {"Face_0_32_R", 0.301},
                                                 {"Nose_0_X", 0.07},
                                                 {"Nose_0_Y", 0},
                                                 {"Nose_1_R", 0.6},
                                                 {"Chin_16_16_Y", -0.036},
                                                 {"Chin_16_16_R", 0.45},
                                                 {"Philtrum_0_X", 0},
                                                 {"Philtrum_0_Y", 0.1},
                                                 {"Philtrum_1_R", 1.2},
                                                 {"Noselength_49_Y", -0.06},
                                                 {"InnerCanthus_78_79_X", 0.15},
                                                 {"InnerCanthus_78_79_R", 0.4},
                                                 {"InnerCanthus_DistAlpha", 0},
                                                 {"Eyebrow_35_40_Y", 0.12},
                                                 {"OuterCanthus_57_62_X", 0.2},
                                                 {"OuterCanthus_extra_X", 0.22},
                                                 {"EyeAngDis_Ext1", 0.2},
                                                 {"EyeAngDis_Ext2", 0.6},
                                                 {"EyeAngDis_Dis", 0.1},
                                                 {"EyeAngDis_Ang", 6},
                                                 {"EnableFaceLift", 1},
                                                 {"Video_Image", 1}})
    EXPECT_NEAR(Field(b, e.member), e.value, 1e-6) << e.member;
  EXPECT_EQ(*core::GetScriptValue(Self(b), "Image").asString(), "");
}

TEST_F(FaceliftBehaviorTest, AwakeRestoresTheFileAndSwitchesEveryLibraryOff) {
  auto b = Load();
  ASSERT_TRUE(b);
  // Moves one parameter and one coefficient away from their loaded values; otherwise their return
  // could not be seen.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Face_0_32_X", value::Num(0.15)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "faceshin_coef", value::Num(0.5)));
  log.Clear();
  b->Awake();
  EXPECT_TRUE(log.Contains("behavior onawake used!"));
  EXPECT_NEAR(Field(b, "Face_0_32_X"), 0.0196, 1e-6);
  // Awake puts the coefficients at 1, also the 0.5 just set, and the switches at off. Tests that
  // rely on a coefficient set earlier must therefore not call Awake in between.
  for (const auto& [lib, before] : kLibraries) {
    EXPECT_EQ(core::GetScriptValue(Self(b), lib), value::Bool(false)) << lib;
    EXPECT_EQ(Field(b, std::string(lib) + "_coef"), 1.0) << lib;
  }
  // Video mode: the background is hidden.
  EXPECT_FALSE(bg->Active());
}

TEST_F(FaceliftBehaviorTest, FallOffsAndCoefficientsReachTheDriverAtOnce) {
  auto b = Load();
  ASSERT_TRUE(b);
  struct Case {
    const char* member;
    const char* key;
    int index;  // 0: a number
  };
  // FaceFallOff is one list in the driver's parameters, with a member for each of its two places,
  // while the other three keys hold a plain number.
  for (const Case& c : std::vector<Case>{{"Fall_Off", "FallOff", 0},
                                         {"OutercanthusFallOff", "OutercanthusFallOff", 0},
                                         {"EyescaleFallOff", "EyescaleFallOff", 0},
                                         {"FaceFallOff_1", "FaceFallOff", 1},
                                         {"FaceFallOff_2", "FaceFallOff", 2}}) {
    SCOPED_TRACE(c.member);
    // The driver stores hundredths: 0.25 arrives as 0.25 * 100 = 25, which a double holds exactly,
    // so plain equality works.
    ASSERT_TRUE(core::SetScriptValue(Self(b), c.member, value::Num(0.25)));
    EXPECT_EQ(Field(b, c.member), 0.25);
    value::Value stored = Lift().config.tablePointer()->rawget(c.key);
    if (c.index) stored = stored.tablePointer()->rawget(static_cast<std::int64_t>(c.index));
    EXPECT_EQ(stored.asNumber(), 25.0);
  }
  ASSERT_TRUE(core::SetScriptValue(Self(b), "chinscale_coef", value::Num(-0.5)));
  // Before Init the coefficient lands in coef_temp, the strength kept for later; coef, the one in
  // force, changes when the library is switched on.
  EXPECT_EQ(Modules()[7]->coef_temp, -0.5);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "eyedistance_coef", value::Num(0.75)));
  // EyeAngDis serves two libraries with a strength each, so eyedistance has its own field beside
  // the one for eyeangle.
  EXPECT_EQ(runtime::Current().Get<EyeAngDis>().coef_dis_temp, 0.75);
}

TEST_F(FaceliftBehaviorTest, ReachesTheDriverOfItsOwnRuntimeWhileAnotherIsCurrent) {
  auto b = Load();
  ASSERT_TRUE(b);
  // Taken before the second runtime exists, because Lift() would then give that runtime's driver.
  kolv::FaceliftOptimize& own = Lift();
  ::glimmora::testing::TestRuntime other;
  kolv::FaceliftOptimize& others = (*other).Get<kolv::FaceliftOptimize>();
  ASSERT_NE(&own, &others);
  EXPECT_EQ(&b->Driver(), &own);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Fall_Off", value::Num(0.25)));
  EXPECT_EQ(own.config.tablePointer()->rawget("FallOff").asNumber(), 25.0);
  const value::Table* othersConfig = others.config.tablePointer();
  // The other driver may not have loaded parameters at all, which is as good as an untouched
  // fall-off.
  EXPECT_TRUE(!othersConfig || othersConfig->rawget("FallOff").asNumber() != 25.0);
}

TEST_F(FaceliftBehaviorTest, MadeByItsClassWhileAnotherRuntimeIsCurrentItWorksWithTheClasssRuntime) {
  runtime::Runtime& own = runtime::Current();
  // The class comes from the first runtime's table, and that is what ties the object to this
  // runtime: the construction below happens while the other one is current.
  const value::ClassPtr& cls = FaceliftBehavior::Class(own.Get<value::ClassTable>());
  ::glimmora::testing::TestRuntime other;
  ASSERT_NE(&runtime::Current(), &own);
  auto b = core::ConstructAs<FaceliftBehavior>(cls);
  ASSERT_TRUE(b);
  EXPECT_EQ(&b->Driver(), &own.Get<kolv::FaceliftOptimize>());
  EXPECT_NE(&b->Driver(), &(*other).Get<kolv::FaceliftOptimize>());
}

TEST_F(FaceliftBehaviorTest, SwitchesAndOpenWaitForInit) {
  auto b = Load();
  ASSERT_TRUE(b);
  b->Awake();
  log.Clear();
  ASSERT_TRUE(core::SetScriptValue(Self(b), "faceshin", value::Bool(true)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(1)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(0)));
  // Before Init the three sets above leave the driver alone: no strength changes and no parameter
  // file is written.
  for (WarpModule* module : Modules()) EXPECT_EQ(module->coef, 0.0);
  EXPECT_FALSE(std::filesystem::exists(dir / "temp_params.json"));
  EXPECT_FALSE(log.Contains("Finished saving params as json file."));
  // Updates do nothing until both the camera and the recognition are set.
  b->Update(0.03);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Camera", value::Value(camera)));
  b->Update(0.03);
  EXPECT_FALSE(log.Contains("behavior init used!"));
  EXPECT_FALSE(Lift().face);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Recognition", value::Value(recognition)));
  b->Update(0.03);
  EXPECT_TRUE(log.Contains("behavior init used!"));
  EXPECT_TRUE(b->inited());
  ASSERT_TRUE(b->Quad());
  EXPECT_EQ(b->Quad()->GetSequence(), camera->GetSequence());
  // Init switched every library off; "On" then takes the library's coefficient member.
  for (WarpModule* module : Modules()) EXPECT_EQ(module->coef, 0.0);
  // The coefficient goes first, since switching on takes it over: noseshin comes up at 0.5,
  // faceshin at the 1 that Awake left.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "noseshin_coef", value::Num(0.5)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "noseshin", value::Bool(true)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "faceshin", value::Bool(true)));
  EXPECT_EQ(Modules()[2]->coef, 0.5);
  EXPECT_EQ(Modules()[0]->coef, 1.0);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "faceshin", value::Bool(false)));
  EXPECT_EQ(Modules()[0]->coef, 0.0);
  // "Open": every library at full strength and the parameters saved; "Close": all off, saved.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(1)));
  for (WarpModule* module : Modules()) {
    // EyeAngDis is left out because it works with coef_ang and coef_dis, one per library. The
    // others stand at 1.0 whatever their members say: noseshin too, whose coefficient is 0.5.
    if (module != &runtime::Current().Get<EyeAngDis>()) {
      EXPECT_EQ(module->coef, 1.0);
    }
  }
  EXPECT_EQ(runtime::Current().Get<EyeAngDis>().coef_ang, 1.0);
  EXPECT_TRUE(std::filesystem::exists(dir / "temp_params.json"));
  EXPECT_TRUE(log.Contains("Finished saving params as json file."));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(0)));
  for (WarpModule* module : Modules()) EXPECT_EQ(module->coef, 0.0);
}

// A saved scene's "Open" arrives before Init: it changes nothing in the driver, and Init leaves every
// library off, so the preview stays unlifted until the author opens it; opening it then lifts.
TEST_F(FaceliftBehaviorTest, AnOpenChosenBeforeInitChangesNothingUntilTheAuthorOpensIt) {
  auto b = Load();
  ASSERT_TRUE(b);
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(1)));
  b->Awake();
  for (WarpModule* module : Modules()) EXPECT_EQ(module->coef, 0.0);
  Connect(b);
  b->Update(0.03);
  ASSERT_TRUE(b->inited());
  // Checked once more after Init, since this is the point where the stored choice could have been
  // applied late.
  for (WarpModule* module : Modules()) EXPECT_EQ(module->coef, 0.0);
  EXPECT_EQ(runtime::Current().Get<EyeAngDis>().coef_dis, 0.0);
  EXPECT_FALSE(std::filesystem::exists(dir / "temp_params.json"));
  // The same value as before Init is sent again and must act now, so the setter may not skip a
  // value because it is unchanged.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "EnableFaceLift", value::Int(1)));
  for (WarpModule* module : Modules()) {
    if (module != &runtime::Current().Get<EyeAngDis>()) {
      EXPECT_EQ(module->coef, 1.0);
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "temp_params.json")) << "opened by the author: saved";
}

TEST_F(FaceliftBehaviorTest, ACoefficientSetBeforeInitCountsAfterIt) {
  auto b = Load();
  ASSERT_TRUE(b);
  // No Awake in this test, because it would put the coefficient back to 1.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "hairline_coef", value::Num(0.3)));
  Connect(b);
  b->Update(0.03);
  ASSERT_TRUE(b->inited());
  ASSERT_TRUE(core::SetScriptValue(Self(b), "hairline", value::Bool(true)));
  EXPECT_DOUBLE_EQ(Modules()[9]->coef, 0.3);
}

TEST_F(FaceliftBehaviorTest, ParameterMembersReachTheDriverOnceItsQuadExists) {
  auto b = Load();
  ASSERT_TRUE(b);
  auto firstFaceX = [&] {
    return Lift()
        .config.tablePointer()
        ->rawget("FaceParam")
        .tablePointer()
        ->rawget(1)
        .tablePointer()
        ->rawget(1);
  };
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Face_0_32_X", value::Num(0.05)));
  EXPECT_EQ(Field(b, "Face_0_32_X"), 0.05);
  // Without a quad the edit stays in the member: the driver still has the file's 0.0196.
  EXPECT_NEAR(firstFaceX().asNumber().value_or(0), 0.0196, 1e-6);
  Connect(b);
  b->Update(0.03);
  // The edit is sent a second time because the first one stopped at the member.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Face_0_32_X", value::Num(0.05)));
  EXPECT_NEAR(firstFaceX().asNumber().value_or(0), 0.05, 1e-6);
}

// A recognition result: per type, the list of people, each a flat number list.
struct Results {
  value::TablePtr table = value::Table::Make();
  // Stores one person for a type; a second call for the same type replaces the first. The numbers
  // form the person's list, which is then wrapped in the list of people.
  void Add(std::int64_t type, const std::vector<double>& numbers) {
    value::Values values;
    for (double n : numbers) values.push_back(value::Num(n));
    table->rawset(type, value::Value(value::Table::List({value::Value(value::Table::List(values))})));
  }
};

// Point k, counted from 1, is (offset + k, offset + k + 0.5) and sits at positions 2(k - 1) and
// 2(k - 1) + 1. With the offsets 0, 1000 and 5000 a number tells its source: 1001 is the first
// forehead point, 5177 the advanced point 177.
std::vector<double> Numbered(int points, double offset) {
  std::vector<double> numbers;
  for (int k = 1; k <= points; ++k) {
    numbers.push_back(offset + k);
    numbers.push_back(offset + k + 0.5);
  }
  return numbers;
}

TEST_F(FaceliftBehaviorTest, LandmarksFromTheRecognition) {
  auto b = Load();
  ASSERT_TRUE(b);
  Connect(b);
  // No result, a face without foreheads: nothing, logged.
  for (bool withFace : {false, true}) {
    Results r;
    // The first pass has no result for either type, the second a face without forehead points;
    // both types are needed.
    if (withFace) r.Add(RecognitionComponent::cvFace, Numbered(111, 0));
    recognition->SetResult(value::Value(r.table));
    log.Clear();
    EXPECT_FALSE(b->GetLandmarks());
    EXPECT_TRUE(log.Contains("NO LANDMARK RESULT"));
  }
  // Both types without a first person: nothing, not logged.
  {
    Results r;
    // Both types are there but their lists of people are empty, which counts as a frame without a
    // face and not as a missing result.
    r.table->rawset(RecognitionComponent::cvFace, value::Value(value::Table::Make()));
    r.table->rawset(RecognitionComponent::cvForeheadDetection, value::Value(value::Table::Make()));
    recognition->SetResult(value::Value(r.table));
    log.Clear();
    EXPECT_FALSE(b->GetLandmarks());
    EXPECT_FALSE(log.Contains("NO LANDMARK RESULT"));
  }
  std::vector<double> face = Numbered(111, 0);
  // Point n has its x at 2(n - 1), so 109, 110 and 111 are at 216, 218 and 220.
  face[216] = 10;  // pitch: point 109's x
  face[218] = 20;  // yaw: point 110's x
  face[220] = 30;  // roll: point 111's x
  // The x of advanced point 107 decides: below 0 the face keeps its own points, at 0 the four
  // checked below are replaced. The 0.0 case tests the edge.
  for (double advancedX : {-1.0, 0.0}) {
    SCOPED_TRACE(advancedX);
    Results r;
    r.Add(RecognitionComponent::cvFace, face);
    r.Add(RecognitionComponent::cvForeheadDetection, Numbered(23, 1000));
    // 240 points are enough for the highest number used, 106 + 131 = 237.
    std::vector<double> advanced = Numbered(240, 5000);
    advanced[212] = advancedX;  // point 107's x
    r.Add(RecognitionComponent::cvAdvancedLandmark, advanced);
    recognition->SetResult(value::Value(r.table));
    const auto landmarks = b->GetLandmarks();
    ASSERT_TRUE(landmarks);
    // 106 landmarks of the 111 face points and then the 23 forehead points make 129, so the
    // forehead starts at index 106.
    ASSERT_EQ(landmarks->points.size(), 129u);
    EXPECT_EQ(landmarks->points[0], Point(1, 1.5));
    EXPECT_EQ(landmarks->points[105], Point(106, 106.5));
    EXPECT_EQ(landmarks->points[106], Point(1001, 1001.5));
    EXPECT_EQ(landmarks->points[128], Point(1023, 1023.5));
    // The order is pitch, roll, yaw: the 30 of point 111 comes before the 20 of point 110.
    EXPECT_EQ(landmarks->angles, maths::vector3(10, 30, 20));
    if (advancedX < 0) {
      EXPECT_EQ(landmarks->points[84], Point(85, 85.5));
      EXPECT_EQ(landmarks->points[103], Point(104, 104.5));
    } else {
      // Face points 85, 92, 93 and 104 take the advanced points 106 + 71, 106 + 131, 106 + 129, 106 + 109.
      EXPECT_EQ(landmarks->points[84], Point(5177, 5177.5));
      EXPECT_EQ(landmarks->points[91], Point(5237, 5237.5));
      EXPECT_EQ(landmarks->points[92], Point(5235, 5235.5));
      EXPECT_EQ(landmarks->points[103], Point(5215, 5215.5));
      EXPECT_EQ(landmarks->points[83], Point(84, 84.5));
      EXPECT_EQ(landmarks->points[104], Point(105, 105.5));
    }
  }
}

TEST_F(FaceliftBehaviorTest, VideoModeWithoutAFaceHidesTheQuad) {
  auto b = Load();
  ASSERT_TRUE(b);
  b->Awake();
  Connect(b);
  // An empty result in the video mode that loading leaves: the Update below runs Init, finds no
  // landmarks and leaves the new quad hidden.
  recognition->SetResult(value::Value(value::Table::Make()));
  log.Clear();
  b->Update(0.03);
  EXPECT_TRUE(log.Contains("NO LANDMARK RESULT"));
  ASSERT_TRUE(b->Quad());
  EXPECT_FALSE(b->Quad()->isshow);
}

TEST_F(FaceliftBehaviorTest, TheTestImageTakesTheLandmarksOfItsFile) {
  // The second dot tests that the landmark file is found by replacing the last extension only.
  const std::string image = WriteTestImage("faces/a.b.png");
  ASSERT_TRUE(std::filesystem::exists(dir / "faces/a.b.json"));
  auto b = Load();
  ASSERT_TRUE(b);
  b->Awake();
  // Picture and mode are set before Init, so the first Update has to pick them up; the background
  // shows at once.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Image", value::Value(image)));
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Video_Image", value::Int(2)));
  EXPECT_TRUE(bg->Active());
  Connect(b);
  b->Update(0.03);
  ASSERT_TRUE(b->Quad());
  EXPECT_TRUE(b->Quad()->isshow);
  ASSERT_NE(Lift().EditorKeypoints(), nullptr);
  auto face = testing::LoadTestFace();
  ASSERT_TRUE(face);
  const LandmarkList expected = face->Keypoints(LandmarkLayout::FaceForehead);
  ASSERT_EQ(Lift().EditorKeypoints()->size(), expected.size());
  // The first, an inner and the last of the 106 landmarks, then the first and last of the 23
  // forehead points.
  for (std::size_t i : {0u, 46u, 105u, 106u, 128u}) {
    // The tolerance covers the way to pixels, through decimal text and back.
    EXPECT_NEAR((*Lift().EditorKeypoints())[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR((*Lift().EditorKeypoints())[i].y, expected[i].y, 1e-3) << i;
  }
  // Back to video: the background hides.
  ASSERT_TRUE(core::SetScriptValue(Self(b), "Video_Image", value::Int(1)));
  EXPECT_FALSE(bg->Active());
}

TEST_F(FaceliftBehaviorTest, AnImageWithoutItsLandmarksLeavesTheQuadHidden) {
  struct Case {
    std::string image;
    const char* logged;
  };
  // Three ways to have no landmarks: bare.png lacks its file, noextension has a file but no
  // extension in its own name, and partial.json below has two numbers and no angles.
  const std::vector<Case> cases = {{WriteTestImage("bare.png", false), "bare.json"},
                                   {WriteTestImage("noextension"), "has no extension"}};
  std::ofstream(dir / "partial.json") << "{\"value0\": {\"feature_points\": [1, 2]}}";
  gpu::WritePng((dir / "partial.png").string(), gpu::MakeImage(8, 8, 4, 0));
  std::vector<Case> all = cases;
  all.push_back({(dir / "partial.png").string(), "lacks value0"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.image);
    auto b = Load();
    ASSERT_TRUE(b);
    b->Awake();
    Connect(b);
    // Init runs first, in video mode, so that the setters below load the picture's landmarks
    // themselves, without another Update.
    b->Update(0.03);
    ASSERT_TRUE(b->Quad());
    // Drops what Load and Init wrote, so the error must come from the setters below.
    log.Clear();
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Image", value::Value(c.image)));
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Video_Image", value::Int(2)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    EXPECT_FALSE(b->Quad()->isshow);
  }
}

}  // namespace
// A landmark file that is no face (too few points, texts where numbers go) is refused with its reason,
// before any of it reaches the driver.
TEST_F(FaceliftBehaviorTest, ALandmarkFileThatIsNoFaceIsRefusedWithItsReason) {
  std::string eleven, face, texts = "\"x\"";
  // 22 numbers make 11 points, well formed but too few.
  for (int i = 0; i < 22; ++i) eleven += (i ? ", " : "") + std::to_string(10 + i);
  // 212 numbers are the 106 points of a face, with values from 10 to 59.
  for (int i = 0; i < 212; ++i) face += (i ? ", " : "") + std::to_string(10 + i % 50);
  // 211 more texts after the first make 212, the count of a full face, so the refusal is about the
  // type and not the number of points.
  for (int i = 1; i < 212; ++i) texts += ", \"y\"";
  struct Case {
    const char* name;
    std::string json;
    // A part of the logged error. Points and angles are counted from 1 in these messages.
    const char* logged;
  };
  // Each case spoils one thing and keeps the rest valid, so that its own check is the one that
  // speaks: the texts for angles come with a full set of good points.
  const Case cases[] = {
      {"eleven points", "{\"value0\": {\"feature_points\": [" + eleven + "], \"pitch_yaw_roll\": [1, 2, 3]}}",
       "holds 11 points, a face has 106"},
      {"texts for points",
       "{\"value0\": {\"feature_points\": [" + texts + "], \"pitch_yaw_roll\": [1, 2, 3]}}",
       "feature point number 1 is not a finite number"},
      {"texts for angles",
       "{\"value0\": {\"feature_points\": [" + face + "], \"pitch_yaw_roll\": [\"a\", \"b\", \"c\"]}}",
       "angle 1 of pitch_yaw_roll is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string image = (dir / (std::string(c.name) + ".png")).string();
    gpu::WritePng(image, gpu::MakeImage(8, 8, 4, 0));
    std::ofstream(dir / (std::string(c.name) + ".json")) << c.json;
    auto b = Load();
    ASSERT_TRUE(b);
    b->Awake();
    Connect(b);
    b->Update(0.03);
    ASSERT_TRUE(b->Quad());
    log.Clear();
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Image", value::Value(image)));
    ASSERT_TRUE(core::SetScriptValue(Self(b), "Video_Image", value::Int(2)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    EXPECT_FALSE(b->Quad()->isshow);
  }
}

}  // namespace glimmora::facelift
