// The screen-picture behaviours (ScreenImage, ScreenImageBG, StickerQuad) on nodes of a scene of
// their own: the parameters they write, predicted from the resolution and the picture sizes given,
// the screen transform's placement, and the photo upload's recall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/tressel3/screen_image_behaviors.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using tamrixcore::NodePtr;
using tamrixcore::RenderComponent;
using tamrixcore::ScreenTransformComponent;
using tamrixcore::TexturePtr;

constexpr const char* kImageMaterial = "comm:documents/editor_shaders/2d/screen_image.material";
constexpr const char* kBackgroundMaterial = "comm:documents/editor_shaders/2d/screen_image_bg.material";
constexpr const char* kStickerMaterial = "comm:documents/editor_shaders/2d/sticker_quad.material";
// Absolute tolerance for ratios near 1 in size. Larger results, such as the repeats, need a wider
// one where they are compared.
constexpr float kTight = 1e-6f;

// Every test gets a scene of its own, but the engine, the framework resolution, the editor flag
// and the device resources belong to the shared runtime. What a test changes there has to be put
// back in TearDown, or it would show up in the tests that follow.
class ScreenImages : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("screen images");
    // Kept because one test sets another framework resolution. TearDown writes this value back.
    resolution = Engine().GetFramework().GetResolution();
  }
  void TearDown() override {
    // TearDown also runs after a failed ASSERT has left the test body early, so the global flag is
    // cleared here and not at the end of the test that raises it.
    core::SetFlag(core::kEditorFlag, value::Value());
    if (published) engine::DeviceResource::Reset(runtime::Current());
    Engine().GetFramework().SetResolution(resolution);
    // Scenes a test got from the preview lookup or from a bundle. The fixture's own scene must not
    // be in this list, since it is deleted separately on the next line.
    for (const tamrixcore::ScenePtr& s : extra) Engine().GetSceneManager().DeleteScene(s);
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  // Attaching to the root puts the node inside the scene that the bundle test serializes and later
  // searches by name.
  NodePtr Node(const std::string& name) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    return node;
  }
  // Tests set some parameters by name and read them back through this slot, so the checks count on
  // one name giving the same slot at each call.
  static int Slot(const char* name) {
    return Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
  }
  // A drawn node of that material, `picture` bound to its first material's `slot`; with a screen
  // transform when `screen`.
  std::shared_ptr<RenderComponent> Picture(const NodePtr& node, const char* material, const char* slot,
                                           const TexturePtr& picture, bool screen = true) {
    // The material path and the quad mesh are pushed as metadata first, because CreateResource
    // builds the render from them. The picture can be bound only afterwards, once there is a
    // material to take it. Materials count from 1.
    auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    // EXPECT and not ASSERT, since an ASSERT returns without a value and this helper has to return
    // the render.
    EXPECT_TRUE(render->CreateResource()) << material;
    if (picture) render->GetMaterial(1)->SetTexture(Slot(slot), picture);
    if (screen) node->CreateComponent(tamrixcore::CT_SCREENTRANSFORM);
    return render;
  }
  // Makes a picture whose size is the part that matters; the pixels are plain 255 bytes. The
  // synchronous job type is set before CreateResource so that the size can be measured as soon as
  // this returns.
  static TexturePtr Texture(float width, float height) {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    // Four bytes per pixel, multiplied as floats. Whole numbers stay exact up to 2^24, and the
    // largest picture here, 540 x 960, needs 2073600 bytes.
    const auto bytes = static_cast<std::size_t>(width * height * 4);
    texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(width, height), std::vector<std::uint8_t>(bytes, 255)));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    EXPECT_TRUE(texture->CreateResource());
    return texture;
  }
  // A texture standing for a device resource name, bound to `shown`.
  TexturePtr Named(const std::string& name, const TexturePtr& shown) {
    // This texture carries a name and no size of its own. The name gets its picture from the
    // device resource pushed below, and `published` tells TearDown to drop the pushed resources
    // again.
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(name));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    engine::DeviceResource::PushDeviceResource(name, value::Value(shown));
    published = true;
    return texture;
  }
  // The fixed resolution makes the expected values follow from the arguments alone, whatever the
  // framework's resolution is. The host node is named "camera", which the bundle test relies on.
  std::shared_ptr<tamrixcore::CameraComponent> Camera(float width, float height) {
    auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
        Node("camera")->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution(maths::vector2(width, height));
    return camera;
  }
  // Returns the behaviour under its own type, so that the caller can still reach SetCamera and the
  // like. The node is set before Awake, as a behaviour expects to find it there when it wakes.
  template <class B>
  std::shared_ptr<B> On(const NodePtr& node, std::shared_ptr<B> behaviour) {
    behaviour->rawset("Node", value::Value(node));
    behaviour->Awake();
    return behaviour;
  }
  // Empty when the parameter is absent and also when it holds another type, such as a pair. `held`
  // is a local because the pointer from as<> points into it; the number is copied out before it
  // goes.
  static std::optional<float> Real(const RenderComponent& render, const char* name) {
    const value::Value held = render.GetParameter(Slot(name));
    if (const maths::vector1* v = held.as<maths::vector1>()) return v->x;
    return std::nullopt;
  }
  static std::optional<maths::vector2> Pair(const RenderComponent& render, const char* name) {
    const value::Value held = render.GetParameter(Slot(name));
    if (const maths::vector2* v = held.as<maths::vector2>()) return *v;
    return std::nullopt;
  }
  // The value written, NaN when none was.
  static float Written(const RenderComponent& render, const char* name) {
    // NaN compares false with everything, so EXPECT_NEAR and EXPECT_EQ both fail on a parameter
    // that was not written. A default of 0 could pass by accident.
    return Real(render, name).value_or(std::numeric_limits<float>::quiet_NaN());
  }
  static maths::vector2 WrittenPair(const RenderComponent& render, const char* name) {
    // The single NaN fills both components, so neither can match an expected number.
    return Pair(render, name).value_or(maths::vector2(std::numeric_limits<float>::quiet_NaN()));
  }
  static std::shared_ptr<ScreenTransformComponent> Screen(const NodePtr& node) {
    return node->GetComponentAs<ScreenTransformComponent>(tamrixcore::CT_SCREENTRANSFORM);
  }

  tamrixcore::ScenePtr scene;
  // Further scenes for TearDown to delete.
  std::vector<tamrixcore::ScenePtr> extra;
  bool published = false;  // device resources were pushed
  maths::vector2 resolution;
};

// ---------------------------------------------------------------- backgrounds and images

TEST_F(ScreenImages, BackgroundParametersFollowTheResolutionAndThePicture) {
  // None of these pictures is square. A behaviour starts out holding the proportion 1 and writes
  // the texture ratio only on a change, so a square picture would leave _TextureRatio unwritten
  // and fail the check below.
  const struct {
    float rx, ry, sx, sy;
  } cases[] = {{1080, 1920, 540, 960}, {720, 1280, 100, 50}, {640, 480, 640, 480}, {1000, 1000, 3, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rx << "x" << c.ry << " over " << c.sx << "x" << c.sy);
    // Node, render and behaviour are new in each pass, so the proportion held from the previous
    // case cannot hide a missing write.
    NodePtr node = Node("background");
    auto render = Picture(node, kBackgroundMaterial, "_BlendTex", Texture(c.sx, c.sy));
    auto bg = On(node, ScreenImageBG::Make(glimmora::testing::Classes()));
    bg->SetCamera(Camera(c.rx, c.ry));
    bg->Update(0.03);
    // Ratios are width over height. The first case gives 1080 / 1920 = 0.5625 for the window and
    // 540 / 960 = 0.5625 for the picture, with repeats of 2 and 2.
    EXPECT_NEAR(Written(*render, "_WindowRatio"), c.rx / c.ry, kTight);
    EXPECT_NEAR(Written(*render, "_TextureRatio"), c.sx / c.sy, kTight);
    // The last case gives 1000 / 3 = 333.33, where neighbouring floats lie about 0.00003 apart.
    // That is wider than kTight, hence the larger tolerance.
    EXPECT_NEAR(Written(*render, "_XRepeat"), c.rx / c.sx, 1e-4f);
    EXPECT_NEAR(Written(*render, "_YRepeat"), c.ry / c.sy, 1e-4f);
    const maths::vector2 step = WrittenPair(*render, "_GaussianStep");
    // One pixel as a fraction of the window, 1 / 1080 = 0.00093 in the first case. kTight would be
    // a coarse check for numbers this small.
    EXPECT_NEAR(step.x, 1.0f / c.rx, 1e-9f);
    EXPECT_NEAR(step.y, 1.0f / c.ry, 1e-9f);
    // The screen transform has to receive the same two ratios as the material, since it works out
    // its scale from them.
    EXPECT_NEAR(Screen(node)->WindowAspect, c.rx / c.ry, kTight);
    EXPECT_NEAR(Screen(node)->TexAspect, c.sx / c.sy, kTight);
  }
}

TEST_F(ScreenImages, ProportionsAreWrittenOnlyWhenThePictureChangesShape) {
  NodePtr node = Node("image");
  auto render = Picture(node, kImageMaterial, "_BlendTex", Texture(200, 100));
  auto image = On(node, ScreenImage::Make(glimmora::testing::Classes()));
  image->SetCamera(Camera(400, 800));
  image->Update(0.03);
  // 200 / 100 = 2, which differs from the starting proportion 1 and is therefore written on the
  // first update.
  EXPECT_NEAR(Written(*render, "_TextureRatio"), 2.0f, kTight);
  // Marks in place of the written values: the window ratio is written again, the texture ratio not.
  render->SetParameter("_TextureRatio", value::Value(maths::vector1{-1.0f}));
  // No width over height is negative, so a -1 found later proves that the parameter was left
  // alone.
  render->SetParameter("_WindowRatio", value::Value(maths::vector1{-1.0f}));
  image->Update(0.03);
  EXPECT_EQ(Written(*render, "_TextureRatio"), -1.0f) << "same proportion: not written";
  EXPECT_NEAR(Written(*render, "_WindowRatio"), 0.5f, kTight) << "every frame";
  EXPECT_FALSE(Real(*render, "_XRepeat")) << "images have no tiling";

  // Another picture of the same shape changes nothing; one of another shape is taken.
  render->GetMaterial(1)->SetTexture(Slot("_BlendTex"), Texture(400, 200));
  // 400 / 200 is 2 again. The comparison is by shape, so a new texture of another size still
  // causes no write and the mark stays.
  image->Update(0.03);
  EXPECT_EQ(Written(*render, "_TextureRatio"), -1.0f);
  // 90 / 120 = 0.75 differs from the held 2, so the ratio is written over the mark and passed on
  // to the screen transform.
  render->GetMaterial(1)->SetTexture(Slot("_BlendTex"), Texture(90, 120));
  image->Update(0.03);
  EXPECT_NEAR(Written(*render, "_TextureRatio"), 0.75f, kTight);
  EXPECT_NEAR(Screen(node)->TexAspect, 0.75, 1e-6);
}

// The picture bound here is the target's colour attachment. The target is later resized in place
// and nothing is bound again, so the new size can be found only by measuring on every update.
TEST_F(ScreenImages, ARenderTargetIsMeasuredByItsColourAttachmentTheFrameAfterItChanges) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, 300, 100),
      maths::vector2(300, 100)));
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(target->CreateResource());
  // PictureSize also takes the render target itself, not just a texture.
  EXPECT_EQ(PictureSize(value::Value(target)), maths::vector2(300, 100));

  NodePtr node = Node("target");
  auto render =
      Picture(node, kBackgroundMaterial, "_BlendTex", target->GetAttachment(tamrixcore::TA_COLOR_0));
  auto bg = On(node, ScreenImageBG::Make(glimmora::testing::Classes()));
  bg->SetCamera(Camera(600, 600));
  bg->Update(0.03);
  // 300 / 100 = 3 for the shape, and 600 / 300 = 2 for the repeat across.
  EXPECT_NEAR(Written(*render, "_TextureRatio"), 3.0f, kTight);
  EXPECT_NEAR(Written(*render, "_XRepeat"), 2.0f, kTight);
  // Resizing keeps the target and its binding. After it the expected values are 100 / 400 = 0.25,
  // 600 / 100 = 6 and 600 / 400 = 1.5.
  ASSERT_TRUE(target->Resizeview(maths::vector2(100, 400)));
  bg->Update(0.03);
  EXPECT_NEAR(Written(*render, "_TextureRatio"), 0.25f, kTight);
  EXPECT_NEAR(Written(*render, "_XRepeat"), 6.0f, kTight);
  EXPECT_NEAR(Written(*render, "_YRepeat"), 1.5f, kTight);
}

TEST_F(ScreenImages, ABackgroundWithoutAPictureCountsItAsTwentyByTwenty) {
  NodePtr node = Node("bare background");
  auto render = Picture(node, kBackgroundMaterial, "_BlendTex", nullptr);
  auto bg = On(node, ScreenImageBG::Make(glimmora::testing::Classes()));
  bg->SetCamera(Camera(200, 100));
  bg->Update(0.03);
  EXPECT_NEAR(Written(*render, "_XRepeat"), 10.0f, kTight);
  EXPECT_NEAR(Written(*render, "_YRepeat"), 5.0f, kTight);
  EXPECT_FALSE(Real(*render, "_TextureRatio")) << "20 / 20 is the proportion held already";
  EXPECT_EQ(Screen(node)->TexAspect, 1.0);

  NodePtr imageNode = Node("bare image");
  auto imageRender = Picture(imageNode, kImageMaterial, "_BlendTex", nullptr);
  auto image = On(imageNode, ScreenImage::Make(glimmora::testing::Classes()));
  // This image has no camera, so its window ratio comes from the framework's resolution. Its value
  // is not fixed here, and the check asks only whether it was written.
  image->Update(0.03);
  EXPECT_TRUE(Real(*imageRender, "_WindowRatio")) << "the window is still followed";
  EXPECT_FALSE(Real(*imageRender, "_TextureRatio")) << "an image has nothing to measure";
}

TEST_F(ScreenImages, TheResolutionFallsBackFromAReleasedCameraToTheFrameworkOrTheEditorPreview) {
  // Camera and framework differ in shape, 300 / 900 against 500 / 250 = 2, so the ratio written
  // shows which of them was used.
  Engine().GetFramework().SetResolution(maths::vector2(500, 250));
  NodePtr node = Node("image");
  auto render = Picture(node, kImageMaterial, "_BlendTex", Texture(10, 10));
  auto image = On(node, ScreenImage::Make(glimmora::testing::Classes()));
  auto camera = Camera(300, 900);
  image->SetCamera(camera);
  EXPECT_EQ(image->GetHostCameraResolution(), maths::vector2(300, 900));
  // The local `camera` pointer keeps the object alive past this line. The behaviour therefore has
  // to notice that the component was released and cannot rely on the object being gone.
  camera->GetHostNode()->DeleteComponent(tamrixcore::CT_CAMERA);
  EXPECT_EQ(image->GetCamera(), nullptr) << "released: no camera";
  EXPECT_EQ(image->GetHostCameraResolution(), maths::vector2(500, 250));
  image->Update(0.03);
  EXPECT_NEAR(Written(*render, "_WindowRatio"), 2.0f, kTight);

  // In the editor: the size of the preview scene's default target.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  tamrixcore::ScenePtr preview =
      runtime::Current().Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
  ASSERT_TRUE(preview);
  // Only a scene other than the fixture's goes on the list, or TearDown would delete the same
  // scene twice.
  if (preview != scene) extra.push_back(preview);
  // The preview scene alone is not enough. Until it has a default target, the editor path falls
  // through to the framework's resolution.
  EXPECT_EQ(image->GetHostCameraResolution(), maths::vector2(500, 250)) << "no target yet: the framework's";
  ASSERT_TRUE(preview->CreateDefaultRenderTarget(maths::vector2(360, 640)));
  EXPECT_EQ(image->GetHostCameraResolution(), maths::vector2(360, 640));
  image->Update(0.03);
  // 360 / 640 = 0.5625, so Update takes the preview's size along the same way as
  // GetHostCameraResolution.
  EXPECT_NEAR(Written(*render, "_WindowRatio"), 0.5625f, kTight);
}

TEST_F(ScreenImages, NodesWithoutTheirComponentsAreLeftAlone) {
  // Started before the behaviours are made, so that messages from Awake are caught as well as
  // those from Update.
  corelib::LogCapture log;
  // No render at all, a render without a screen transform, and no node.
  auto bare = On(Node("bare"), ScreenImageBG::Make(glimmora::testing::Classes()));
  NodePtr flat = Node("flat");
  auto render = Picture(flat, kBackgroundMaterial, "_BlendTex", Texture(4, 4), false);
  auto unplaced = On(flat, ScreenImageBG::Make(glimmora::testing::Classes()));
  // Made without the On helper, because On would set a node.
  auto nowhere = ScreenImage::Make(glimmora::testing::Classes());
  nowhere->Awake();
  auto sticker = On(Node("no render"), StickerQuad::Make(glimmora::testing::Classes()));
  // Several frames, so that neither the first update nor a later one may write or log.
  for (int frame = 0; frame < 3; ++frame) {
    bare->Update(0.03);
    unplaced->Update(0.03);
    nowhere->Update(0.03);
    sticker->Update(0.03);
  }
  // Picture binds its texture on the material, not on the render, so the render's own parameters
  // stay empty unless the behaviour writes some.
  EXPECT_TRUE(render->Parameters().empty()) << "nothing written without a screen transform";
  EXPECT_TRUE(log.Lines().empty()) << "without a message";
}

// ---------------------------------------------------------------- the photo upload's recall

TEST_F(ScreenImages, ARecallReproportionsOnlyThePicturesOfItsName) {
  // The photo is 3 to 1 while the bound pictures are square, so a ratio of 3 can come only from
  // the photo handed to the recall.
  const TexturePtr photo = Texture(300, 100);
  auto camera = Camera(400, 200);
  NodePtr namedNode = Node("named");
  auto named = Picture(namedNode, kBackgroundMaterial, "_BlendTex", Named("PHOTO_UPLOAD1", Texture(50, 50)));
  auto namedBg = On(namedNode, ScreenImageBG::Make(glimmora::testing::Classes()));
  namedBg->SetCamera(camera);
  NodePtr otherNode = Node("other");
  auto other = Picture(otherNode, kImageMaterial, "_BlendTex", Named("PHOTO_UPLOAD2", Texture(50, 50)));
  auto otherImage = On(otherNode, ScreenImage::Make(glimmora::testing::Classes()));
  otherImage->SetCamera(camera);
  NodePtr plainNode = Node("plain");
  auto plain = Picture(plainNode, kImageMaterial, "_BlendTex", Texture(50, 50));
  auto plainImage = On(plainNode, ScreenImage::Make(glimmora::testing::Classes()));

  // Update is not called in this test, so whatever the renders hold afterwards was written by the
  // recall. The casts give the list one element type, the shared base.
  for (const auto& behaviour :
       {std::static_pointer_cast<ScreenPicture>(namedBg), std::static_pointer_cast<ScreenPicture>(otherImage),
        std::static_pointer_cast<ScreenPicture>(plainImage)})
    behaviour->PhotoUploadRecall(photo, "PHOTO_UPLOAD1");
  EXPECT_NEAR(Written(*named, "_TextureRatio"), 3.0f, kTight);
  EXPECT_NEAR(Screen(namedNode)->TexAspect, 3.0, 1e-6);
  EXPECT_NEAR(Written(*named, "_WindowRatio"), 2.0f, kTight);
  EXPECT_NEAR(Screen(namedNode)->WindowAspect, 2.0, 1e-6);
  // The repeats come from the bound picture itself (50 x 50), not from the photo.
  EXPECT_NEAR(Written(*named, "_XRepeat"), 8.0f, kTight);
  // 400 / 50 = 8 and 200 / 50 = 4. Measured by the photo the repeats would be 400 / 300 = 1.33 and
  // 200 / 100 = 2.
  EXPECT_NEAR(Written(*named, "_YRepeat"), 4.0f, kTight);
  EXPECT_FALSE(Real(*named, "_GaussianStep")) << "a recall writes no blur step";
  // `other` stands for a different name and `plain` has none. For both, the recall must leave out
  // even the window ratio.
  for (const auto& render : {other, plain}) EXPECT_TRUE(render->Parameters().empty());
  EXPECT_EQ(Screen(otherNode)->TexAspect, 1.0) << "untouched";
}

// ---------------------------------------------------------------- sticker quads

TEST_F(ScreenImages, AStickerQuadKeepsTheProportionOfItsMainTexture) {
  // The sticker reads _MainTex instead of _BlendTex and is made without a screen transform, which
  // it does not need: the ratio goes to the material alone.
  NodePtr node = Node("sticker");
  auto render = Picture(node, kStickerMaterial, "_MainTex", Texture(160, 40), false);
  auto quad = On(node, StickerQuad::Make(glimmora::testing::Classes()));
  quad->Update(0.03);
  EXPECT_NEAR(Written(*render, "_TexAspect"), 4.0f, kTight);
  // The value held is compared: the same proportion is not written again.
  const std::size_t writes = render->Parameters().size();
  quad->Update(0.03);
  EXPECT_EQ(render->Parameters().size(), writes);
  render->GetMaterial(1)->SetTexture(Slot("_MainTex"), Texture(30, 60));
  quad->Update(0.03);
  EXPECT_NEAR(Written(*render, "_TexAspect"), 0.5f, kTight);
}

// ---------------------------------------------------------------- the engine's parts

TEST_F(ScreenImages, TheScreenTransformCoversTheWindowWithThePictureAspectKept) {
  // The axis on which the picture is relatively longer grows and the other stays at 1, so no scale
  // falls below 1. Window 0.5 with picture 2 gives x = 2 / 0.5 = 4; window 2 with picture 0.5
  // gives y = 4. A zero on either side gives no scaling, which also avoids the division.
  const struct {
    double window, texture;
    maths::vector2 scale;
  } cases[] = {{0.5625, 0.5625, {1, 1}}, {0.5, 2, {4, 1}}, {2, 0.5, {1, 4}},
               {1, 1.5, {1.5f, 1}},      {1, 0, {1, 1}},   {0, 1, {1, 1}}};
  NodePtr node = Node("placed");
  auto render = Picture(node, kImageMaterial, "_BlendTex", Texture(2, 2));
  auto screen = Screen(node);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "window " << c.window << ", picture " << c.texture);
    screen->WindowAspect = c.window;
    screen->TexAspect = c.texture;
    EXPECT_EQ(screen->CoverScale(), c.scale);
    // Update switches the render to screen space and writes the scale. The same node serves all
    // cases, so the zero cases must really write 1, 1 over the 1.5, 1 left by the case before
    // them.
    screen->Update(0.03);
    EXPECT_TRUE(render->IsScreenSpace());
    EXPECT_EQ(WrittenPair(*render, tamrixcore::kScreenScale), c.scale);
  }
}

TEST_F(ScreenImages, UniformParametersListTheMaterialsNamesWithTheRendersValuesFirst) {
  NodePtr node = Node("listed");
  const TexturePtr picture = Texture(8, 4);
  auto render = Picture(node, kBackgroundMaterial, "_BlendTex", picture, false);
  // The repeat is set on the render while the picture is bound on the material, so the list has to
  // draw on both.
  render->SetParameter("_XRepeat", value::Value(maths::vector1{3.0f}));
  const RenderComponent::UniformParameters held = render->GetUniformParameter(1);
  // The names come from the material, so they are listed even where the render holds no value for
  // them.
  for (const char* name :
       {"_BlendTex", "_WindowRatio", "_TextureRatio", "_XRepeat", "_YRepeat", "_GaussianStep"})
    EXPECT_NE(std::find(held.names.begin(), held.names.end(), name), held.names.end()) << name;
  EXPECT_EQ(held.values.at("_BlendTex").asHandleOf<tamrixcore::TextureEntity>(), picture);
  EXPECT_EQ(*held.values.at("_XRepeat").as<maths::vector1>(), maths::vector1{3.0f});
  EXPECT_EQ(render->GetUniformValue(1, "_XRepeat"), held.values.at("_XRepeat"));
  EXPECT_TRUE(render->GetUniformParameter(2).names.empty()) << "no second material";
  // An index past the last material gives an empty list or an absent value, not a failure.
  EXPECT_TRUE(render->GetUniformValue(2, "_XRepeat").isAbsent());
}

// Behaviour files and bundles: the classes come from their files, the screen transform's fields
// and the host camera reference survive a bundle round trip.
TEST_F(ScreenImages, TheBehavioursAndTheScreenTransformReadBackFromABundle) {
  // The behaviour files are loaded first, so that the loader can make the stored instance from its
  // class again.
  for (const char* path : {kScreenImagePath, kScreenImageBGPath, kStickerQuadPath})
    EXPECT_TRUE(core::LoadBehavior(path)) << path;
  NodePtr node = Node("stored");
  Picture(node, kBackgroundMaterial, "_BlendTex", Texture(4, 4));
  // 0.75 and 1.25 are exact in binary, so the checks after the round trip can ask for equality.
  // TexAspect starts at 1, so 1.25 can have come only from the bundle.
  Screen(node)->WindowAspect = 0.75;
  Screen(node)->TexAspect = 1.25;
  auto camera = Camera(100, 200);
  // Never awoken or updated, so nothing overwrites the two aspects set above before they are
  // stored.
  auto bg = ScreenImageBG::Make(glimmora::testing::Classes());
  bg->SetCamera(camera);
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT));
  script->AddInstance(kScreenImageBGPath, value::Value(std::static_pointer_cast<value::Table>(bg)));
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  // Listed right after the scene is known to exist, so that a later ASSERT which ends the test
  // still leaves it to TearDown.
  extra.push_back(loaded);
  NodePtr read = loaded->GetRootNode()->GetNodeByName("stored");
  ASSERT_TRUE(read);
  auto readScreen = Screen(read);
  ASSERT_TRUE(readScreen);
  EXPECT_EQ(readScreen->WindowAspect, 0.75);
  EXPECT_EQ(readScreen->TexAspect, 1.25);
  auto readScript = read->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(readScript);
  // The cast gives null if the instance came back as a plain table and not as an object of its
  // class.
  auto readBg =
      std::dynamic_pointer_cast<ScreenImageBG>(readScript->Instances()->rawget(kScreenImageBGPath).asTable());
  ASSERT_TRUE(readBg) << "made from its file";
  ASSERT_TRUE(readBg->GetCamera());
  // The reference has to point at the camera within the loaded scene. Pointing back at the
  // original would tie the copy to a scene that is deleted separately.
  EXPECT_NE(readBg->GetCamera(), camera) << "the loaded scene's own camera";
  EXPECT_EQ(readBg->GetCamera()->GetHostNode()->GetName(), "camera");
}

}  // namespace
}  // namespace glimmora::behaviors::tressel3
