// The hair colour element over the shared render target: construction, the parse (material by
// version, defaults, what it builds and switches on, what makes it fail), the frame's Update and
// FixUpdate with the segmentation's answers, release, and its place in the head targets and the entry.
#include "sticker/haircolor/haircolor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"
#include "sticker/haircolor/hair_render_target.h"
#include "sticker/support/fake_hair_detector.h"
#include "sticker/support/scripted_source.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

using testing::FakeHairDetector;
using testing::ScriptedSource;

// Holds members without enclosing braces, so a caller can wrap them and append more. The last
// entry, lut, has no comma after it, so whatever follows must bring its own.
constexpr const char* kPictures = R"("color_face_left": "faces/l.png", "color_face_right": "faces/r.png",
    "color_face_front": "faces/f.png", "color_face_back": "faces/b.png", "color_face_top": "faces/t.png",
    "color_face_bottom": "faces/d.png", "lut": "lut.png")";

value::Value Json(const std::string& text) {
  return core::LoadJsonString(value::Value(text));
}

// A change_hair_color object with the pictures and the extra keys of dst_color_map.
value::Value HairConfig(const std::string& extra = "", const std::string& outside = "") {
  // The two arguments are spliced in as raw text, so each carries its own comma: outside ends with
  // one and extra begins with one. An outside of "version": 2 plus a comma gives {"version": 2,
  // "dst_color_map": {...}}, with the version beside the map and not in it.
  return Json("{" + outside + R"("dst_color_map": {)" + kPictures + extra + "}}");
}

// Runs the element against the runtime's real hairtarget and render queue, while the detector, the
// frame source and the host bridge are scripted. Tests set the detector's answer, call Update or
// FixUpdate, and read the outcome back from the parameters of the target's quads. The target
// belongs to the runtime and not to the element, so a test that makes several elements releases
// one before parsing the next.
class HairColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    // The size fixes the camera's proportions that the placement test computes with: half extents
    // of 0.5 and 0.375 at unit depth.
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({640, 480}));
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    auto& queue = runtime::Current().Get<render::RenderQueue>();
    queue.Initialize(main);
    ASSERT_TRUE(queue.Activate("Output"));
    target.Initialize(main);
    source = ScriptedSource::Install();
    source->videoTexture = std::make_shared<tamrixcore::TextureEntity>();
    bridge = std::make_shared<host::RecordingDovrapp>();
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    // Must be in place before an element is made, because the haircolor constructor registers its
    // judge with the installed detector.
    detector = FakeHairDetector::Install();
    std::filesystem::create_directories(folder.path() / "faces");
    for (const char* name : {"l", "r", "f", "b", "t", "d"})
      ASSERT_TRUE(gpu::WritePng(folder / (std::string("faces/") + name + ".png"),
                                ::glimmora::testing::Solid(4, 4, 200, 60, 150)));
    // 64 x 64 is a size that holds a table layout: 16 tiles of 16 x 16, four to a row.
    ASSERT_TRUE(gpu::WritePng(folder / "lut.png", ::glimmora::testing::Solid(64, 64, 0, 0, 0)));
    // The relative names in the config are resolved against this folder, so "lut.png" becomes
    // folder / "lut.png".
    parameters.folder = folder.path().string();
    // Two opposite corners give a box of 0.2 x 0.24 x 0.2 centred on the head's own origin.
    headBox.Add({-0.1f, -0.12f, -0.1f});
    headBox.Add({0.1f, 0.12f, 0.1f});
    head = std::make_shared<render::TransNode>();
    // The camera sits at the origin looking down -z, so the head is two units in front of it,
    // slightly right and up.
    head->SetLocalPosition({0.1f, 0.05f, -2.0f});
  }
  // Gives a constructed but unparsed element, for tests of construction and of failing parses. The
  // root node is the head that FixUpdate later places the hair box on.
  std::unique_ptr<haircolor> Make() {
    auto hair = std::make_unique<haircolor>(runtime::Current(), headBox);
    hair->SetRootNode(*head);
    return hair;
  }
  // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns one. After a failed parse the test therefore goes on with the returned
  // element.
  std::unique_ptr<haircolor> Parsed(const value::Value& config) {
    auto hair = Make();
    EXPECT_TRUE(hair->ParseConfig(config, parameters));
    return hair;
  }
  value::Value Param(const std::shared_ptr<render::QuadNode>& quad, int slot) const {
    return quad->render->GetParameter(slot);
  }
  // Whether the change-colour quad's rectangle corner (its maximum or minimum) is (x, y).
  ::testing::AssertionResult Rect(bool max, float x, float y) const {
    // The pointer is null when the slot holds something other than a vector2, which then counts as
    // a mismatch. The small tolerance absorbs float rounding in the mapping from box to picture
    // coordinates.
    const value::Value given = Param(target.quadnode, max ? target.slots().XYMAX : target.slots().XYMIN);
    const maths::vector2* corner = given.as<maths::vector2>();
    if (corner && glm::length(*corner - maths::vector2(x, y)) < 1e-6f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the rectangle's " << (max ? "maximum" : "minimum") << " is not (" << x << ", " << y << ")";
  }
  // The segmentation's answer: a mask texture (or none) and the box list (or none).
  void Answer(tamrixcore::TexturePtr mask, std::optional<detection::BoxList> boxes) {
    // Mask and boxes are independently optional, since the element treats their absence
    // differently. Segmentation giving no answer at all is another state, set by assigning nullopt
    // to detector->answer directly.
    detector->answer = detection::MaskAnswer{std::move(mask), std::move(boxes)};
  }

  std::shared_ptr<render::CameraNode> main;
  // Bound when the fixture is constructed, before SetUp runs, so Initialize there acts on this
  // same object.
  hairtarget& target = runtime::Current().Get<hairtarget>();
  std::shared_ptr<ScriptedSource> source;
  std::shared_ptr<host::RecordingDovrapp> bridge;
  std::shared_ptr<FakeHairDetector> detector;
  ::glimmora::testing::TempDir folder;
  ParseParameters parameters;
  tamrixcore::BoundingBox headBox;
  std::shared_ptr<render::TransNode> head;
  corelib::LogCapture log;
};

// Covers what exists before any parse. The judge answers true as its first value, and the fallback
// mask is a 32 x 1 texture of zero bytes that later stands in whenever segmentation gives no mask.
// At the end the element is destroyed without a ReleaseResource call, so destruction alone has to
// withdraw the judge.
TEST_F(HairColorTest, ConstructionRegistersTheJudgeMakesTheEmptyMaskAndEnablesTheTarget) {
  auto hair = Make();
  ASSERT_EQ(detector->judges.size(), 1u);
  const std::vector<value::Values> answers = detector->AskJudges();
  ASSERT_EQ(answers.size(), 1u);
  // Guards the [0][0] access below, which would be out of range on an empty answer.
  ASSERT_FALSE(answers[0].empty());
  EXPECT_EQ(answers[0][0], value::Bool(true));
  ASSERT_TRUE(hair->const_mask && hair->const_mask->isReady());
  EXPECT_EQ(hair->const_mask->GetSize(), maths::vector2(32, 1));
  for (std::uint8_t byte : hair->const_mask->Pixels()) EXPECT_EQ(byte, 0);
  EXPECT_EQ(hair->const_mask->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  EXPECT_EQ(hair->const_mask->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  EXPECT_TRUE(hair->const_mask->GetKeepSource());
  EXPECT_TRUE(target.enable);
  EXPECT_FALSE(detector->mark);  // the parse switches segmentation on

  hair.reset();  // the judge goes with the element
  EXPECT_TRUE(detector->AskJudges().empty());
}

// The comparison is by number: 2 and 2.0 select the second material, while the text "2", the
// number 1 and a missing version all take the first.
TEST_F(HairColorTest, TheVersionNumberTwoSelectsTheSecondChangeColourPath) {
  struct Case {
    const char* version;  // the `version` member, or none
    std::string_view material;
  };
  for (const Case& c : {Case{R"("version": 2, )", haircolordefined::changecolor_material_2},
                        Case{R"("version": 2.0, )", haircolordefined::changecolor_material_2},
                        Case{R"("version": 1, )", haircolordefined::changecolor_material},
                        Case{R"("version": "2", )", haircolordefined::changecolor_material},
                        Case{"", haircolordefined::changecolor_material}}) {
    SCOPED_TRACE(c.version);
    auto hair = Parsed(HairConfig("", c.version));
    ASSERT_TRUE(target.quadnode);
    EXPECT_EQ(target.quadnode->render->GetMaterial(1)->GetPath(), c.material);
    // Clears the shared target, so the quad checked in the next round comes from that round's
    // parse.
    hair->ReleaseResource();
  }
}

// Parses twice: first with pictures alone to see the defaults, then with each number given a value
// that differs from its default.
TEST_F(HairColorTest, AColourMapOfPicturesOnlyTakesTheDefaultsAndGivenNumbersReachThePasses) {
  const hairtarget::Slots& slot = target.slots();
  auto hair = Parsed(HairConfig());
  EXPECT_EQ(Param(target.quad_laplace, slot.SHAPREN_STREGTH), value::Num(0.6));
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS), value::Num(1.0));
  // The components run shadow, mid-tone, highlights, so the defaults are 0, 0.5 and 1. The second
  // parse shows the order with 0.1, 0.4 and 0.9.
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS_RANGE), value::Value(maths::vector3(0.0f, 0.5f, 1.0f)));
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS_CURVECOEF), value::Value(maths::vector4(0, 0, 1, 0)));
  EXPECT_EQ(Param(target.quadnode, slot.SATURATION_CURVECOEF), value::Value(maths::vector4(0, 0, 1, 0)));
  hair->ReleaseResource();

  // Keys are matched by these exact spellings, ShaprRatio and HightLights included; correcting one
  // here would leave its default in force. MidTone2 is an unknown key holding text, and it must
  // neither fail the parse nor disturb MidTone.
  hair = Parsed(HairConfig(R"(, "ShaprRatio": 0.25, "Brightness": 1.5, "HightLights": 0.9, "MidTone": 0.4,
      "Shadow": 0.1, "BrightnessCurveCoef1": 1, "BrightnessCurveCoef2": 2, "BrightnessCurveCoef3": 3,
      "BrightnessCurveCoef4": 4, "SaturationCurveCoef1": 5, "SaturationCurveCoef2": 6,
      "SaturationCurveCoef3": 7, "SaturationCurveCoef4": 8, "MidTone2": "ignored")"));
  EXPECT_EQ(Param(target.quad_laplace, slot.SHAPREN_STREGTH), value::Num(0.25));
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS), value::Num(1.5));
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS_RANGE), value::Value(maths::vector3(0.1f, 0.4f, 0.9f)));
  EXPECT_EQ(Param(target.quadnode, slot.BRIGHTNESS_CURVECOEF), value::Value(maths::vector4(1, 2, 3, 4)));
  EXPECT_EQ(Param(target.quadnode, slot.SATURATION_CURVECOEF), value::Value(maths::vector4(5, 6, 7, 8)));
  EXPECT_EQ(target.lut_map->GetPath(), folder / "lut.png");
  hair->ReleaseResource();
}

TEST_F(HairColorTest, TheParseBuildsTheBoxActivatesThePassesAndSwitchesSegmentationOn) {
  auto hair = Parsed(HairConfig());
  ASSERT_TRUE(hair->hair_box);
  const HairBoxRender::Face& front = hair->hair_box->GetFace(HairBoxRender::Front);
  EXPECT_EQ(front.map->GetPath(), folder / "faces/f.png");
  EXPECT_EQ(hair->hair_box->GetFace(HairBoxRender::Bottom).map->GetPath(), folder / "faces/d.png");
  EXPECT_EQ(front.node->GetSequence(), haircolordefined::hair_boundingbox_sequence);
  // The box is drawn by the target's own bounding-box camera, not by the main camera handed to
  // Initialize.
  EXPECT_EQ(hair->hair_box->camera, target.head_boundingbox_camera);
  EXPECT_TRUE(front.node->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(hair->isShow, true);
  EXPECT_TRUE(target.head_changecolor_camera->camera->isActivated());
  EXPECT_TRUE(detector->mark);
  // The bridge records the argument of each ActiveCnnseg call, so this means one call, with true.
  EXPECT_EQ(bridge->ai.cnnseg, std::vector<bool>{true});
  hair->ReleaseResource();

  // A host without ActiveCnnseg is not asked; segmentation is switched on all the same.
  bridge->ai.Withdraw(host::AIOperation::ActiveCnnseg);
  // Release leaves the mark set, so without this reset the check after the second parse would pass
  // even if that parse did nothing.
  detector->mark = false;
  hair = Parsed(HairConfig());
  // Still the single entry from the first parse: the second one made no call.
  EXPECT_EQ(bridge->ai.cnnseg, std::vector<bool>{true});
  EXPECT_TRUE(detector->mark);
  hair->ReleaseResource();
}

// A failed parse must leave no trace: no box, no quads, segmentation not switched on and the host
// not called. Update, FixUpdate and ReleaseResource must still be callable on such an element.
TEST_F(HairColorTest, AConfigMissingAPictureBuildsNothing) {
  struct Case {
    const char* name;
    std::string config;
    const char* said;
  };
  const std::string pictures = kPictures;
  // Cuts one entry out of the picture list, from its opening quote through the following comma.
  // The search includes both quotes, so "lut" does not match the value "lut.png".
  const auto without = [&](const std::string& key) {
    std::string map = pictures;
    const auto at = map.find("\"" + key + "\"");
    // The last entry has no comma after it, so this is npos for lut and the erase runs to the end
    // of the text.
    const auto end = map.find(',', at);
    map.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    // Removing lut leaves the comma of the entry before it, which would make the JSON invalid; the
    // trimming takes off such trailing commas and spaces.
    if (!map.empty() && map.back() == ' ') map.pop_back();
    while (!map.empty() && (map.back() == ',' || map.back() == ' ')) map.pop_back();
    return R"({"dst_color_map": {)" + map + "}}";
  };
  // The last case names color_face_left twice and relies on the later value replacing the earlier,
  // valid one.
  for (const Case& c :
       {Case{"no dst_color_map", R"({"version": 2})", "change_hair_color has no dst_color_map"},
        Case{"dst_color_map not a table", R"({"dst_color_map": "faces"})", "has no dst_color_map"},
        Case{"no lut", without("lut"), "names no picture under lut"},
        Case{"no top face", without("color_face_top"), "names no picture under color_face_top"},
        Case{"a face leading out of the package",
             R"({"dst_color_map": {)" + pictures + R"(, "color_face_left": "../outside.png"}})",
             "../outside.png leads out of the package folder"}}) {
    SCOPED_TRACE(c.name);
    auto hair = Make();
    // Drops the lines of the previous case, so the error found below comes from this parse.
    log.Clear();
    EXPECT_FALSE(hair->ParseConfig(Json(c.config), parameters));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.said));
    EXPECT_EQ(hair->hair_box, nullptr);
    EXPECT_EQ(target.quadnode, nullptr);
    EXPECT_FALSE(detector->mark);
    EXPECT_TRUE(bridge->ai.cnnseg.empty());
    hair->Update(0.03, HeadState{});  // an element that built nothing does nothing per frame
    hair->FixUpdate();
    EXPECT_FALSE(target.updated);
    hair->ReleaseResource();
  }
}

// Box coordinates run from -1 to 1 and the quad's rectangle from 0 to 1, so each value v becomes
// (v + 1) / 2: -0.4 gives 0.3, 0.0 gives 0.5, 0.2 gives 0.6 and 0.6 gives 0.8. The same box also
// decides where the slab's back corners lie in space.
TEST_F(HairColorTest, FixUpdatePlacesTheBoxOnTheHeadAndOverTheFirstHairBox) {
  auto hair = Parsed(HairConfig());
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  head->SetLocalRotation(glm::angleAxis(0.3f, maths::vector3(0, 0, 1)));
  // Two hair boxes (xmin, ymin, xmax, ymax): only the first counts.
  Answer(mask, detection::BoxList{{-0.4f, 0.0f, 0.2f, 0.6f}, {0.5f, -0.9f, 0.9f, -0.5f}});
  hair->FixUpdate();
  EXPECT_EQ(hair->hair_box->hair_box_node->GetLocalPosition(), head->GetWorldPosition());
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1 and not the components.
  EXPECT_GT(std::abs(glm::dot(hair->hair_box->hair_box_node->GetLocalRotation(), head->GetWorldRotation())),
            1 - 1e-6f);
  EXPECT_TRUE(Rect(false, 0.3f, 0.5f));  // picture coordinates of (-0.4, 0.0)
  EXPECT_TRUE(Rect(true, 0.6f, 0.8f));   // and of (0.2, 0.6)
  EXPECT_EQ(Param(target.quadnode, target.slots().TEXTURE_HAIR_MASK), value::Value(mask));
  EXPECT_EQ(Param(target.quad_denoise, target.slots().TEXTURE_DIFFUSE), value::Value(source->videoTexture));
  // The slab's back corners lie inside the first box as the camera sees them.
  const HairBoxRender::Corners& corners = hair->hair_box->GetCorners();
  const maths::vector3 back = corners[HairBoxRender::back_left_bottom];
  // Half the picture divided by the focal length: 320 / 640 and 240 / 640. Dividing a corner by
  // its depth and then by these gives the -1 to 1 coordinates of the hair box.
  const float halfX = 0.5f, halfY = 0.375f;  // 640 x 480 at focal length 640
  EXPECT_NEAR(back.x / -back.z / halfX, -0.4f, 0.02f);
  EXPECT_NEAR(back.y / -back.z / halfY, 0.0f, 0.02f);
  EXPECT_EQ(target.isShow, true);
  // With both a mask and boxes present, neither of the "is nil" lines may appear.
  EXPECT_FALSE(log.Contains("ORVEL"));

  // An Update between two FixUpdates keeps the rectangle.
  hair->Update(0.03, HeadState{});
  EXPECT_TRUE(Rect(false, 0.3f, 0.5f));
  EXPECT_TRUE(Rect(true, 0.6f, 0.8f));
  hair->ReleaseResource();
}

// A missing box list and an empty one are different cases. Missing logs a line and swaps in the
// empty mask even if a mask was given; empty keeps the given mask and logs nothing. Both set the
// rectangle to (0, 0)-(1, 1) and leave the box where it was last placed.
TEST_F(HairColorTest, WithoutBoxesTheWholePictureIsTakenAndTheBoxStays) {
  auto hair = Parsed(HairConfig());
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  Answer(mask, detection::BoxList{{-0.4f, 0.0f, 0.2f, 0.6f}});
  hair->FixUpdate();
  // A copy, not a reference, so later FixUpdate calls cannot change what the corners are compared
  // with.
  const HairBoxRender::Corners placed = hair->hair_box->GetCorners();
  const int maskSlot = target.slots().TEXTURE_HAIR_MASK;
  struct Case {
    const char* name;
    std::optional<detection::MaskAnswer> answer;
    const char* said;  // the line logged, or none
    bool constMask;
  };
  for (const Case& c :
       {Case{"no box list", detection::MaskAnswer{mask, std::nullopt}, "ORVEL: box is nil", true},
        Case{"segmentation off", std::nullopt, "ORVEL: box is nil", true},
        Case{"an empty list", detection::MaskAnswer{mask, detection::BoxList{}}, nullptr, false}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    head->SetLocalPosition({0.4f, 0.3f, -3.0f});  // the box would move if it were placed
    detector->answer = c.answer;
    hair->FixUpdate();
    // With segmentation off the mask is missing too, yet one line is expected: the missing box
    // list is reported and the mask is not.
    EXPECT_EQ(log.Count("ORVEL:"), c.said ? 1u : 0u);
    if (c.said) {
      EXPECT_TRUE(log.Contains(c.said));
    }
    EXPECT_EQ(Param(target.quadnode, maskSlot), value::Value(c.constMask ? hair->const_mask : mask));
    EXPECT_TRUE(Rect(false, 0, 0));
    EXPECT_TRUE(Rect(true, 1, 1));
    for (int i = 0; i < HairBoxRender::CornerCount; ++i)
      EXPECT_EQ(hair->hair_box->GetCorners()[i], placed[i]);
  }

  // Boxes without a mask texture: the box is placed, the mask is the empty one.
  log.Clear();
  Answer(nullptr, detection::BoxList{{-0.2f, -0.2f, 0.2f, 0.2f}});
  hair->FixUpdate();
  EXPECT_TRUE(log.Contains("ORVEL: mask is nil"));
  EXPECT_FALSE(log.Contains("box is nil"));
  EXPECT_EQ(Param(target.quadnode, maskSlot), value::Value(hair->const_mask));
  // The loop left the head at (0.4, 0.3, -3), so a box that really is placed again has to end up
  // with different corners.
  EXPECT_NE(hair->hair_box->GetCorners()[0], placed[0]);
  hair->ReleaseResource();
}

// Update passes on the mask and the video picture but leaves the boxes to FixUpdate, so the
// rectangle's minimum is still (0, 0) at the end.
TEST_F(HairColorTest, UpdateFeedsTheMaskOrTheEmptyOneAndShowsTheTarget) {
  auto hair = Parsed(HairConfig());
  hair->Update(0.03, HeadState{});  // segmentation has answered nothing yet
  EXPECT_EQ(log.Count("ORVEL: mask is nil"), 1u);
  EXPECT_EQ(Param(target.quad_laplace, target.slots().TEXTURE_HAIR_MASK), value::Value(hair->const_mask));
  EXPECT_EQ(Param(target.quad_denoise, target.slots().TEXTURE_DIFFUSE), value::Value(source->videoTexture));
  EXPECT_EQ(target.isShow, true);
  EXPECT_TRUE(target.quad_laplace->IsRenderProperty(tamrixcore::RP_SHOW));
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  Answer(mask, std::nullopt);  // Update reads no boxes
  hair->Update(0.03, HeadState{});
  // Still the one line from the first Update: the second had a mask, and its missing box list is
  // not reported.
  EXPECT_EQ(log.Count("ORVEL"), 1u);
  EXPECT_EQ(Param(target.quad_denoise, target.slots().TEXTURE_HAIR_MASK), value::Value(mask));
  EXPECT_TRUE(Rect(false, 0, 0));

  EXPECT_EQ(hair->getAsset("hair"), nullptr);
  hair->SetShow(false);
  EXPECT_EQ(hair->isShow, false);
  EXPECT_EQ(target.isShow, true);  // the element's own flag only
  hair->ReleaseResource();
}

// Release undoes what the constructor and the parse did to the target, but not the detector's
// mark, which stays on.
TEST_F(HairColorTest, ReleaseClearsTheBoxAndTheTargetAndLeavesSegmentationOn) {
  auto hair = Parsed(HairConfig());
  hair->Update(0.03, HeadState{});
  // Taken before the release, because afterwards hair_box is null and can no longer lead to the
  // node. Holding the pointers lets IsGone be asked about nodes already removed from the scene.
  const tamrixcore::NodePtr root = hair->hair_box->hair_box_node->node;
  const auto quad = target.quadnode;
  hair->ReleaseResource();
  EXPECT_TRUE(render::IsGone(root));
  EXPECT_TRUE(render::IsGone(quad->node));
  EXPECT_EQ(hair->hair_box, nullptr);
  EXPECT_FALSE(target.enable);
  EXPECT_FALSE(target.updated);
  EXPECT_TRUE(detector->mark);
}

// Through the entry: only head target 1 builds the element, and the numeric-version frame fixes it up
// on frames without faces as well.
TEST_F(HairColorTest, OnlyTheFirstHeadBuildsItAndFacelessFramesStillFixItUp) {
  auto& entry = runtime::Current().Get<glimmora>();
  entry.Initialize(main);
  entry.OnResizeView(640, 480);
  // Has to come after Initialize, which would replace the fake, and before LoadConfig, which
  // constructs the element and so registers its judge.
  detector = FakeHairDetector::Install();  // the entry registered the standard detectors
  folder.Write("config.json",
               std::string(R"({"version": 1, "change_hair_color": {"dst_color_map": {)") + kPictures + "}}}");
  ASSERT_TRUE(entry.LoadConfig(folder / "config.json"));
  ASSERT_EQ(entry.HeadTarget(1).assets.size(), 1u);
  auto* built = dynamic_cast<haircolor*>(entry.HeadTarget(1).assets[0].get());
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(entry.HeadTarget(2).assets.empty());
  EXPECT_TRUE(entry.HeadTarget(3).assets.empty());
  EXPECT_TRUE(detector->mark);

  // Mapped by (v + 1) / 2, this box gives the corners (0.35, 0.45) and (0.65, 0.75) expected
  // below.
  Answer(std::make_shared<tamrixcore::TextureEntity>(), detection::BoxList{{-0.3f, -0.1f, 0.3f, 0.5f}});
  // No faces in the frame, so the rectangle can only have been set if the entry calls FixUpdate
  // without a tracked head.
  source->faces = {};
  entry.Update(0.03, main);
  EXPECT_TRUE(target.updated);
  EXPECT_TRUE(Rect(false, 0.35f, 0.45f));
  EXPECT_TRUE(Rect(true, 0.65f, 0.75f));
  entry.ReleaseResource();
  EXPECT_EQ(target.quadnode, nullptr);
}

}  // namespace
}  // namespace glimmora::sticker
