// The shared hair render target: its three passes from the main camera, the quads of a package with
// their fixed parameters and published slots, the setters, Active, SetShow's conditions, the frame's
// Update, the look-up table, Clear, Queue, and a runtime without a main camera.
#include "sticker/haircolor/hair_render_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

// Drives the hair render target through the runtime and checks the state it leaves in cameras,
// quads, materials and flags; no test reads a rendered pixel. The fixture sets a 640 x 480 view,
// builds a main camera and hands it to the render queue and then to the target, which derives its
// passes from it. Tests that need quads make them first and read their parameters by the slot
// numbers the target gives out. Showing the quads needs an order: make them, enable, update at
// least once, then SetShow(true). Clear ends that cycle, and a new one has to go through it all
// again.
constexpr int kWidth = 640, kHeight = 480;

// The queue and the target are references into the current runtime, so the tests work on the
// runtime's own objects, while the main camera is made anew for each test. The log capture is a
// member, so it is in place before SetUp runs.
class HairTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    // The resolution comes before Initialize because the pass targets take their size from it then
    // and keep that size: a later change of resolution does not resize them.
    ASSERT_TRUE(Framework().SetResolution({kWidth, kHeight}));
    main = std::make_shared<render::CameraNode>();
    // The near and far planes, and the direction and up vector set next, are the values the passes
    // test expects to find again on all three pass cameras.
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    queue.Initialize(main);
    ASSERT_TRUE(queue.Activate("Output"));
    target.Initialize(main);
  }
  static tamrixcore::Framework& Framework() {
    return runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  }
  // Gives the value in that slot of the quad's render object; a slot nobody has set reads as
  // absent, which the setters test relies on.
  static value::Value Param(const render::QuadNode& quad, int slot) {
    return quad.render->GetParameter(slot);
  }
  // Whether the parameter is that pair of numbers, to float precision.
  static ::testing::AssertionResult Pair(const render::QuadNode& quad, int slot, float x, float y) {
    const value::Value given = Param(quad, slot);
    const maths::vector2* pair = given.as<maths::vector2>();
    // A value that is no vector2 gives a null pointer and ends in the failure below. The tolerance
    // is relative for numbers above 1 and absolute below: for 1.5 / 640 = 0.00234 a difference up
    // to 0.000001 passes, for 640 one up to 0.00064.
    if (pair && std::abs(pair->x - x) <= 1e-6f * std::max(1.0f, std::abs(x)) &&
        std::abs(pair->y - y) <= 1e-6f * std::max(1.0f, std::abs(y)))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the parameter is not (" << x << ", " << y << ")";
  }
  static bool Shown(const std::shared_ptr<render::QuadNode>& quad) {
    return quad->IsRenderProperty(tamrixcore::RP_SHOW);
  }
  // Has to return void, since ASSERT_TRUE leaves the function with a bare return. The quads must
  // exist before a test reads their parameters or visibility.
  void MakeQuads() {
    target.CreateQuad(std::string(haircolordefined::changecolor_material));
    ASSERT_TRUE(target.quadnode && target.quad_denoise && target.quad_laplace);
  }
  // In the order the picture passes through them: denoise, change colour, sharpen. The array holds
  // its own shared pointers, so a copy taken before Clear still reaches the quads once the target
  // has dropped them.
  std::array<std::shared_ptr<render::QuadNode>, 3> Quads() const {
    return {target.quad_denoise, target.quadnode, target.quad_laplace};
  }

  std::shared_ptr<render::CameraNode> main;
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  hairtarget& target = runtime::Current().Get<hairtarget>();
  corelib::LogCapture log;
};

TEST_F(HairTargetTest, InitializeMakesThreePassesFromTheMainCamera) {
  // One row per pass, copied from the target, so the same checks run on each and the trace names
  // the pass that fails.
  struct Pass {
    const char* name;
    std::shared_ptr<render::CameraNode> camera;
    tamrixcore::RenderTargetPtr target;
    tamrixcore::TexturePtr texture;
    int sequence;
    bool depthStencil;
  };
  // The sequences rise by one in the order of the rows. Only the denoise pass goes without a depth
  // and stencil buffer.
  for (const Pass& pass : {
           Pass{"denoise", target.head_denoise_camera, target.head_denoise_rt, target.head_denoise_tex,
                -10002, false},
           Pass{"bounding box", target.head_boundingbox_camera, target.head_boundingbox_rt,
                target.head_boundingbox_tex, -10001, true},
           Pass{"change colour", target.head_changecolor_camera, target.head_changecolor_rt,
                target.head_changecolor_tex, -10000, true},
       }) {
    SCOPED_TRACE(pass.name);
    // Stops here on a null pointer, as the checks below dereference all three.
    ASSERT_TRUE(pass.camera && pass.target && pass.texture);
    // Initialize leaves the cameras off; they come on with Active.
    EXPECT_FALSE(pass.camera->camera->isActivated());
    EXPECT_TRUE(pass.camera->camera->GetSequenceCulling());
    EXPECT_EQ(pass.camera->GetSequence(), pass.sequence);
    EXPECT_FLOAT_EQ(pass.camera->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(pass.camera->GetFar(), 20.0f);
    // Directions are compared by the length of their difference, which leaves room for rounding on
    // the way through the camera's transform.
    EXPECT_LT(glm::length(pass.camera->GetForward() - maths::vector3(0, 0, -1)), 1e-5f);
    EXPECT_LT(glm::length(pass.camera->GetUp() - maths::vector3(0, 1, 0)), 1e-5f);
    EXPECT_EQ(pass.camera->camera->GetClearColor(), (maths::Color{0, 0, 0, 0}));
    EXPECT_EQ(pass.camera->GetAttachedRenderTarget(), pass.target);
    EXPECT_EQ(pass.target->GetSize(), maths::vector2(kWidth, kHeight));
    EXPECT_EQ(pass.target->GetViewport(), maths::vector4(0, 0, kWidth, kHeight));
    EXPECT_EQ(pass.target->GetSwapTag(), tamrixcore::ST_SWAP_UNIQUE);
    EXPECT_EQ(pass.target->HasDepthStencil(), pass.depthStencil);
    // The texture is the target's own colour attachment, so a quad given this texture reads what
    // the pass drew.
    EXPECT_EQ(pass.texture, pass.target->GetAttachment(tamrixcore::TA_COLOR_0));
  }
  // isShow has three states: no value while no SetShow has taken effect, then true or false.
  EXPECT_FALSE(target.enable);
  EXPECT_FALSE(target.updated);
  EXPECT_FALSE(target.isShow.has_value());
  EXPECT_EQ(target.quadnode, nullptr);  // the quads belong to a package
}

TEST_F(HairTargetTest, CreateQuadMakesThreeHiddenQuadsWithTheirFixedParameters) {
  MakeQuads();
  for (const auto& quad : Quads()) EXPECT_FALSE(Shown(quad));
  // The denoise and change-colour quads carry the sequence of their own pass cameras; the
  // sharpening quad carries that of the queue's Input camera, as it has no pass of its own here.
  EXPECT_EQ(target.quad_denoise->GetSequence(), -10002);
  EXPECT_EQ(target.quadnode->GetSequence(), -10000);
  EXPECT_EQ(target.quad_laplace->GetSequence(), queue.GetCamera("Input")->GetSequence());
  // Only the change-colour material is passed to CreateQuad; the target picks the other two
  // itself.
  EXPECT_EQ(target.quad_denoise->render->GetMaterial(1)->GetPath(), haircolordefined::hairdenoise_material);
  EXPECT_EQ(target.quadnode->render->GetMaterial(1)->GetPath(), haircolordefined::changecolor_material);
  EXPECT_EQ(target.quad_laplace->render->GetMaterial(1)->GetPath(),
            haircolordefined::laplace_sharpen_material);

  const hairtarget::Slots& slot = target.slots();
  // One and a half pixels as a share of the view: 1.5 / 640 = 0.00234 across and 1.5 / 480 =
  // 0.003125 up. Pair is used because the division is rounded to float.
  EXPECT_TRUE(Pair(*target.quad_denoise, slot.PIXEL_OFFSETS, 1.5f / kWidth, 1.5f / kHeight));
  // Until Update brings a rectangle, the range runs over the whole unit square.
  EXPECT_EQ(Param(*target.quadnode, slot.XYMIN), value::Value(maths::vector2(0, 0)));
  EXPECT_EQ(Param(*target.quadnode, slot.XYMAX), value::Value(maths::vector2(1, 1)));
  // These links chain the passes: change colour reads the bounding box and denoise textures, and
  // the sharpening quad reads the change-colour texture.
  EXPECT_EQ(Param(*target.quadnode, slot.TEXTURE_TO_HAIR_COLOR), value::Value(target.head_boundingbox_tex));
  EXPECT_EQ(Param(*target.quadnode, slot.TEXTURE_DIFFUSE), value::Value(target.head_denoise_tex));
  EXPECT_EQ(Param(*target.quad_laplace, slot.TEXTURE_DIFFUSE), value::Value(target.head_changecolor_tex));
  EXPECT_EQ(Param(*target.quad_laplace, slot.TEXTURE_SIZE), value::Value(maths::vector2(kWidth, kHeight)));

  // Each handle is published under its own name over the shader's name, with its kind.
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  auto& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  struct Published {
    const char* handle;
    const char* shader;
    tamrixcore::ParameterSlotKind kind;
  };
  // Handle and shader name differ in some rows, such as TEXTURE_HAIR_MASK over TEXTURE_MASK. Both
  // are looked up as strings, so the spellings have to match exactly.
  const Published published[] = {
      {"PIXEL_OFFSETS", "PIXEL_OFFSETS", tamrixcore::UNIFORM},
      {"SQUARE_COORDNATE", "SQUARE_COORDNATE", tamrixcore::INTERNAL},
      {"TEXTURE_HAIR_MASK", "TEXTURE_MASK", tamrixcore::UNIFORM},
      {"TEXTURE_TO_HAIR_COLOR", "TEXTURE_TO_COLOR", tamrixcore::UNIFORM},
      {"TEXTURE_LUT", "TEXTURE_LUT", tamrixcore::UNIFORM},
      {"BRIGHTNESS", "BIRGHTNESS", tamrixcore::UNIFORM},
      {"BRIGHTNESS_RANGE", "BRIGHTNESS_RANGE", tamrixcore::UNIFORM},
      {"LEVELS_POWER", "LEVELS_POWER", tamrixcore::UNIFORM},
      {"LUT_TILES", "LUT_TILES", tamrixcore::UNIFORM},
      {"BRIGHTNESS_CURVECOEF", "BRIGHTNESS_CURVECOEF", tamrixcore::UNIFORM},
      {"SATURATION_CURVECOEF", "SATURATION_CURVECOEF", tamrixcore::UNIFORM},
      {"XYMIN", "XYMIN", tamrixcore::UNIFORM},
      {"XYMAX", "XYMAX", tamrixcore::UNIFORM},
      {"TEXTURE_SIZE", "TEXTURE_SIZE", tamrixcore::UNIFORM},
      {"SHAPREN_STREGTH", "SHARPEN_STRENGTH", tamrixcore::UNIFORM},
      {"LAPLACE_COORDNATE", "LAPLACE_COORDNATE", tamrixcore::INTERNAL},
  };
  for (const Published& p : published) {
    SCOPED_TRACE(p.handle);
    const int shaderSlot = materials.FindParameterSlot(p.shader);
    // Zero is ruled out first: if both lookups gave 0 for a name they do not know, the comparison
    // below would pass with nothing published.
    ASSERT_NE(shaderSlot, 0);
    EXPECT_EQ(vocabulary.Find(p.handle), shaderSlot);
    EXPECT_EQ(materials.GetSlotKind(shaderSlot), p.kind);
  }
}

TEST_F(HairTargetTest, TheSettersReachTheirQuads) {
  MakeQuads();
  const hairtarget::Slots& slot = target.slots();
  target.SetSharpStregth(0.8);
  target.SetBrightness(1.3);
  // The arguments run from highlight to shadow but the vector is stored from shadow to highlight,
  // so (1.0, 0.5, 0.0) arrives as (0.0, 0.5, 1.0).
  target.SetBrightnessRange(1.0, 0.5, 0.0);  // highlight, mid-tone, shadow
  // Both sets of coefficients keep their order; the eight values all differ, so a swapped pair or
  // a mixed-up slot shows.
  target.SetBrightnessCurveCoef(0.1, 0.2, 0.3, 0.4);
  target.SetSaturationCurveCoef(0.5, 0.6, 0.7, 0.8);
  EXPECT_EQ(Param(*target.quad_laplace, slot.SHAPREN_STREGTH), value::Num(0.8));
  EXPECT_EQ(Param(*target.quadnode, slot.BRIGHTNESS), value::Num(1.3));
  EXPECT_EQ(Param(*target.quadnode, slot.BRIGHTNESS_RANGE), value::Value(maths::vector3(0.0f, 0.5f, 1.0f)));
  EXPECT_EQ(Param(*target.quadnode, slot.BRIGHTNESS_CURVECOEF),
            value::Value(maths::vector4(0.1f, 0.2f, 0.3f, 0.4f)));
  EXPECT_EQ(Param(*target.quadnode, slot.SATURATION_CURVECOEF),
            value::Value(maths::vector4(0.5f, 0.6f, 0.7f, 0.8f)));

  // A texture without pixels is enough, as only the parameter's value is compared.
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  target.SetHairMask(mask);
  EXPECT_EQ(Param(*target.quadnode, slot.TEXTURE_HAIR_MASK), value::Value(mask));
  EXPECT_TRUE(Param(*target.quad_denoise, slot.TEXTURE_HAIR_MASK).isAbsent());  // Update sets the others
}

TEST_F(HairTargetTest, ActiveSwitchesTheCamerasOnAndHidesTheQuads) {
  MakeQuads();
  target.Active();
  for (const auto& camera :
       {target.head_denoise_camera, target.head_boundingbox_camera, target.head_changecolor_camera})
    EXPECT_TRUE(camera->camera->isActivated());
  for (const auto& quad : Quads()) EXPECT_FALSE(Shown(quad));
  EXPECT_FALSE(target.isShow.has_value());
}

TEST_F(HairTargetTest, TheQuadsShowOnlyOnceEnabledAndUpdated) {
  MakeQuads();
  target.Active();
  // Counts the visible quads, so a state where only some of them show fails against both 0 and 3.
  const auto shown = [&] {
    int count = 0;
    for (const auto& quad : Quads()) count += Shown(quad) ? 1 : 0;
    return count;
  };
  // A refused call is not remembered: isShow stays without a value, so the same call takes effect
  // once the conditions hold.
  target.SetShow(true);  // neither enabled nor updated
  target.Enable();
  target.SetShow(true);  // not updated yet
  EXPECT_EQ(shown(), 0);
  EXPECT_FALSE(target.isShow.has_value());

  // Null textures still count as an update; the call itself sets the flag.
  target.Update(nullptr, nullptr);
  target.SetShow(true);
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(target.isShow, true);
  // One quad is hidden without the target knowing. If the repeated SetShow(true) touched the
  // quads, this one would show again.
  target.quadnode->SetShow(false);  // a second SetShow(true) changes nothing
  target.SetShow(true);
  EXPECT_FALSE(Shown(target.quadnode));
  target.quadnode->SetShow(true);
  target.SetShow(false);
  EXPECT_EQ(shown(), 0);

  // Disable does not undo the update: after Enable alone, SetShow(true) works again.
  target.Disable();
  target.SetShow(true);
  EXPECT_EQ(shown(), 0);
  target.Enable();
  target.SetShow(true);
  EXPECT_EQ(shown(), 3);

  // After Clear nothing shows until a new package enables, makes quads and updates.
  target.Clear();
  // Clear has dropped the quads, enable and updated, so each condition is met anew, with a
  // SetShow(true) tried before each is complete.
  MakeQuads();
  target.Active();
  target.SetShow(true);
  target.Enable();
  target.SetShow(true);
  EXPECT_EQ(shown(), 0);
  target.Update(nullptr, nullptr);
  target.SetShow(true);
  EXPECT_EQ(shown(), 3);
}

TEST_F(HairTargetTest, UpdateFeedsTheFrameAndFollowsTheViewWithoutNewTargets) {
  MakeQuads();
  const hairtarget::Slots& slot = target.slots();
  auto mask = std::make_shared<tamrixcore::TextureEntity>(),
       video = std::make_shared<tamrixcore::TextureEntity>();
  target.Update(mask, video, maths::vector2(0.2f, 0.3f), maths::vector2(0.6f, 0.9f));
  EXPECT_TRUE(target.updated);
  // Update gives the mask to all three quads, whereas SetHairMask reaches only the change-colour
  // quad.
  for (const auto& quad : Quads()) EXPECT_EQ(Param(*quad, slot.TEXTURE_HAIR_MASK), value::Value(mask));
  // Only the denoise quad reads the video; the later quads read pass textures.
  EXPECT_EQ(Param(*target.quad_denoise, slot.TEXTURE_DIFFUSE), value::Value(video));
  EXPECT_EQ(Param(*target.quadnode, slot.XYMIN), value::Value(maths::vector2(0.2f, 0.3f)));
  EXPECT_EQ(Param(*target.quadnode, slot.XYMAX), value::Value(maths::vector2(0.6f, 0.9f)));

  // No rectangle and no mask: both as they were.
  target.Update(nullptr, video);
  EXPECT_EQ(Param(*target.quadnode, slot.XYMIN), value::Value(maths::vector2(0.2f, 0.3f)));
  EXPECT_EQ(Param(*target.quadnode, slot.XYMAX), value::Value(maths::vector2(0.6f, 0.9f)));
  EXPECT_EQ(Param(*target.quadnode, slot.TEXTURE_HAIR_MASK), value::Value(mask));

  const tamrixcore::RenderTargetPtr before = target.head_changecolor_rt;
  // Halving the view tells what follows it from what does not: the target keeps its object and its
  // 640 x 480 size, while the offsets become 1.5 / 320 and 1.5 / 240 and TEXTURE_SIZE becomes 320
  // x 240.
  ASSERT_TRUE(Framework().SetResolution({320, 240}));
  target.Update(mask, video);
  EXPECT_EQ(target.head_changecolor_rt, before);
  EXPECT_EQ(target.head_changecolor_rt->GetSize(), maths::vector2(kWidth, kHeight));
  EXPECT_TRUE(Pair(*target.quad_denoise, slot.PIXEL_OFFSETS, 1.5f / 320, 1.5f / 240));
  EXPECT_EQ(Param(*target.quad_laplace, slot.TEXTURE_SIZE), value::Value(maths::vector2(320, 240)));
}

TEST_F(HairTargetTest, TheLookUpTableIsReadUnfilteredAndKeptWhenAFileFails) {
  MakeQuads();
  ::glimmora::testing::TempDir folder;
  const std::string lut = folder / "lut.png";
  ASSERT_TRUE(gpu::WritePng(lut, ::glimmora::testing::Solid(64, 64, 10, 20, 30)));
  target.SetLuttable(lut);
  ASSERT_TRUE(target.lut_map && target.lut_map->isReady());
  EXPECT_EQ(target.lut_map->GetSize(), maths::vector2(64, 64));
  // Nearest filtering hands the shader exact table entries; linear filtering would blend
  // neighbouring texels, also across the borders between tiles.
  EXPECT_EQ(target.lut_map->GetFilter(), std::make_pair(tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST));
  EXPECT_EQ(target.lut_map->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  EXPECT_EQ(Param(*target.quadnode, target.slots().TEXTURE_LUT), value::Value(target.lut_map));

  // Holds the loaded table, so the last check can tell that the failed read left the very same
  // texture in place.
  const tamrixcore::TexturePtr kept = target.lut_map;
  target.SetLuttable(folder / "absent.png");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "absent.png cannot be read"));
  EXPECT_EQ(target.lut_map, kept);
}

// The change-colour pass takes the levels' exponent and the table's layout from its settings: they
// follow the mid-tone and each table read, and stay when a table cannot be read.
TEST_F(HairTargetTest, TheFrameConstantsFollowTheMidToneAndTheTable) {
  MakeQuads();
  const hairtarget::Slots& slot = target.slots();
  // An absent or non-numeric parameter reads as -1, which no check expects, so it fails the
  // comparison.
  const auto number = [&](int s) { return Param(*target.quadnode, s).asNumber().value_or(-1.0); };
  target.SetBrightnessRange(0.9, 0.25, 0.1);          // highlight, mid-tone, shadow
  EXPECT_NEAR(number(slot.LEVELS_POWER), 0.5, 1e-6);  // 0.25^0.5 = 0.5
  // A mid-tone of 0.5 needs no bending: 0.5^1 = 0.5.
  target.SetBrightnessRange(1.0, 0.5, 0.0);
  EXPECT_NEAR(number(slot.LEVELS_POWER), 1.0, 1e-6);

  ::glimmora::testing::TempDir folder;
  struct Case {
    int width, height;
    maths::vector2 tiles;
  };
  // The pairs agree with a cube of edge N cut into N x N slices, given as N and slices per row. 64
  // x 64 = 4096 = 16^3 gives N = 16 and 64 / 16 = 4; 8 x 8 = 64 = 4^3 gives 4 and 2. 64 x 32 =
  // 2048 is no cube, hence (0, 0).
  const Case cases[] = {{64, 64, {16, 4}}, {64, 32, {0, 0}}, {8, 8, {4, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string lut =
        folder / ("lut" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png");
    ASSERT_TRUE(gpu::WritePng(lut, ::glimmora::testing::Solid(c.width, c.height, 10, 20, 30)));
    target.SetLuttable(lut);
    EXPECT_EQ(Param(*target.quadnode, slot.LUT_TILES), value::Value(c.tiles));
  }
  // The layout stays that of the last table read, 8 x 8.
  target.SetLuttable(folder / "absent.png");
  EXPECT_EQ(Param(*target.quadnode, slot.LUT_TILES), value::Value(maths::vector2(4, 2)));
}

TEST_F(HairTargetTest, ClearReleasesThePackagesQuadsAndKeepsThePasses) {
  MakeQuads();
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(gpu::WritePng(folder / "lut.png", ::glimmora::testing::Solid(64, 64, 10, 20, 30)));
  target.SetLuttable(folder / "lut.png");
  target.Enable();
  target.Active();
  target.Update(nullptr, nullptr);
  target.SetShow(true);
  // Taken before Clear, which sets the target's own pointers to null; the nodes could not be
  // checked afterwards without it.
  const auto quads = Quads();
  target.Clear();
  for (const auto& quad : quads) EXPECT_TRUE(render::IsGone(quad->node));
  EXPECT_EQ(target.quadnode, nullptr);
  EXPECT_EQ(target.quad_denoise, nullptr);
  EXPECT_EQ(target.quad_laplace, nullptr);
  for (const auto& camera :
       {target.head_denoise_camera, target.head_boundingbox_camera, target.head_changecolor_camera}) {
    // The pass cameras are switched off but not removed, and their targets and the look-up table
    // stay, so a new package needs only new quads.
    EXPECT_FALSE(camera->camera->isActivated());
    EXPECT_FALSE(render::IsGone(camera->node));
  }
  EXPECT_TRUE(target.head_boundingbox_rt->isReady());
  EXPECT_NE(target.lut_map, nullptr);
  // Clear sets isShow to false rather than emptying it, unlike the state the target has after
  // Initialize.
  EXPECT_EQ(target.isShow, false);
  EXPECT_FALSE(target.updated);
  EXPECT_FALSE(target.enable);
}

TEST_F(HairTargetTest, QueueGivesANodeTheBoundingBoxPass) {
  // A plain local type with no base class: Queue accepts whatever offers SetSequence and SetCamera
  // with these arguments.
  struct Node {
    void SetSequence(int s) { sequence = s; }
    void SetCamera(std::shared_ptr<render::CameraNode> c) { camera = std::move(c); }
    int sequence = 0;
    std::shared_ptr<render::CameraNode> camera;
  } node;
  target.Queue(node);
  EXPECT_EQ(node.sequence, haircolordefined::hair_boundingbox_sequence);
  EXPECT_EQ(node.camera, target.head_boundingbox_camera);
}

TEST_F(HairTargetTest, WithoutAMainCameraNothingIsMadeAndNothingFails) {
  // A separate target, as the fixture has already given the runtime's own one a main camera. Each
  // call below has to cope with null cameras and quads.
  hairtarget alone(runtime::Current());
  alone.Initialize(nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "without a main camera"));
  alone.CreateQuad(std::string(haircolordefined::changecolor_material));
  alone.Active();
  alone.Enable();
  alone.SetBrightness(2);
  alone.SetLuttable("comm:absent.png");
  // Passes a rectangle too, so that setting XYMIN and XYMAX is also tried without a quad.
  alone.Update(nullptr, nullptr, maths::vector2(0), maths::vector2(1));
  alone.SetShow(true);
  alone.Clear();
  EXPECT_EQ(alone.head_boundingbox_camera, nullptr);
  EXPECT_EQ(alone.quadnode, nullptr);
}

}  // namespace
}  // namespace glimmora::sticker
