// The frame on real pixels: cameras in sequence order, culling by sequence and layer, targets
// attached last, and post-effect chains run through their host and context.
#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "platform/gpu/frame_renderer.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::PixelText;
using testing::SharedDevice;

// A quad over part of clip space: x and y from `x0`/`y0` to `x1`/`y1` (y up).
MeshData Rect(float x0, float y0, float x1, float y1) {
  MeshData mesh = QuadMesh();
  // A corner is told by the sign of its coordinates, so Rect(-1, -1, 0, 1) leaves the left edge at
  // -1 and moves the right edge to 0: the left half. Texture coordinates stay as they were, so a
  // picture is squeezed into the rectangle, not cropped by it.
  for (auto& p : mesh.positions) {
    p.x = p.x < 0 ? x0 : x1;
    p.y = p.y < 0 ? y0 : y1;
  }
  return mesh;
}

// The device is shared with other tests, so what the fixture makes is destroyed again in TearDown.
// Meshes that tests create are noted in meshes_ and go the same way.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flat_ = device_.CreateMaterialFromFile(testing::kFlat);
    ASSERT_TRUE(flat_);
    target_ = testing::MakeTarget(device_, 8, 8);
    ASSERT_TRUE(target_);
  }
  void TearDown() override {
    for (MeshHandle m : meshes_) device_.DestroyMesh(m);
    device_.DestroyRenderTarget(target_);
    device_.DestroyMaterial(flat_);
  }
  Renderable Flat(maths::vector4 colour, MeshData mesh = QuadMesh()) {
    Renderable r;
    r.material = flat_;
    r.mesh = device_.CreateMesh(mesh);
    meshes_.push_back(r.mesh);
    r.parameters = {{"FLAT_COLOR", colour}};
    return r;
  }
  // Ids count up from 1 in each test, because gtest builds a new fixture object every time. Flags
  // and colours not set here keep the defaults of CameraView.
  CameraView Camera(std::string name, int sequence) {
    CameraView camera;
    camera.id = ++camera_ids_;
    camera.name = std::move(name);
    camera.sequence = sequence;
    camera.targets = {target_};
    return camera;
  }
  // An empty handle stands for target_. A failed read comes back as words that no pixel text can
  // equal, so the comparison fails with a readable message.
  std::string At(int x, int y, RenderTargetHandle target = {}) {
    auto image = device_.ReadPixels(target ? target : target_);
    return image ? PixelText(*image, x, y) : "no image";
  }

  GlesDevice& device_ = SharedDevice();
  MaterialHandle flat_;
  RenderTargetHandle target_;
  std::vector<MeshHandle> meshes_;
  uint64_t camera_ids_ = 0;
};

TEST_F(FrameTest, CamerasOfAllScenesDrawInAscendingSequence) {
  // Scene one: the later camera draws a green centre without clearing. Scene two: the earlier
  // camera clears and fills red. Only the order 10, 20 leaves green in the middle.
  SceneView one, two;
  one.cameras.push_back(Camera("twenty", 20));
  one.cameras.back().clear_flags = 0;
  one.renderables.push_back(Flat({0, 1, 0, 1}, Rect(-0.5f, -0.5f, 0.5f, 0.5f)));
  two.cameras.push_back(Camera("ten", 10));
  two.renderables.push_back(Flat({1, 0, 0, 1}));
  // Sequence 15 lies between the two active cameras: if the flag were ignored, the name would turn
  // up in the middle of LastFrameCameras.
  CameraView inactive = Camera("inactive", 15);
  inactive.active = false;
  two.cameras.push_back(inactive);

  FrameRenderer frame(device_);
  // The array holds copies, so it is built after the last change to `one` and `two`. The scene
  // with the later camera stands first, so drawing scene by scene would give the wrong picture.
  SceneView scenes[] = {one, two};
  ASSERT_TRUE(frame.RenderFrame(scenes));
  EXPECT_EQ(frame.LastFrameCameras(), (std::vector<std::string>{"ten", "twenty"}));
  // Pixel 4 of 8 has its centre at 4.5 / 8 * 2 - 1 = 0.125, inside the quad that ends at 0.5.
  // Pixel 0 lies at -0.875, outside it, and keeps the red.
  EXPECT_EQ(At(4, 4), "(0, 255, 0, 255)");
  EXPECT_EQ(At(0, 0), "(255, 0, 0, 255)");
}

TEST_F(FrameTest, CullingBySequenceAndLayerMask) {
  SceneView scene;
  CameraView camera = Camera("culling", 5);
  camera.sequence_culling = true;
  // A renderable passes when its layer shares a bit with the mask: 0b10 & 0b01 is 0 for `top`,
  // while the others keep the default layer, which the mask lets through.
  camera.layer_mask = 0b01;
  camera.clear_color = {0, 0, 1, 1};
  scene.cameras.push_back(camera);
  Renderable left = Flat({1, 1, 1, 1}, Rect(-1, -1, 0, 1));  // sequence 5, layer 1: drawn
  left.sequence = 5;
  Renderable right = Flat({1, 0, 0, 1}, Rect(0, -1, 1, 1));  // another sequence: not drawn
  right.sequence = 6;
  Renderable top = Flat({0, 1, 0, 1}, Rect(-1, 0, 1, 1));  // outside the layer mask: not drawn
  top.sequence = 5;
  top.layer = 0b10;
  Renderable hidden = Flat({1, 1, 0, 1});
  hidden.sequence = 5;
  hidden.show = false;
  scene.renderables = {left, right, top, hidden};

  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(1, 1), "(255, 255, 255, 255)");
  // `right` covers both of these points and `top` covers one of them, so blue at both means that
  // neither was drawn.
  EXPECT_EQ(At(6, 1), "(0, 0, 255, 255)");
  EXPECT_EQ(At(6, 6), "(0, 0, 255, 255)");

  // Without sequence culling the same camera draws every sequence, still within its layers.
  scene.cameras[0].sequence_culling = false;
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(6, 6), "(255, 0, 0, 255)");
  EXPECT_EQ(At(1, 1), "(255, 255, 255, 255)");
}

TEST_F(FrameTest, RenderQueuesAndOrderDecideWhatLiesOnTop) {
  SceneView scene;
  scene.cameras.push_back(Camera("queues", 0));
  // The queue is part of a material's render state, so the overlay needs a material of its own:
  // changing flat_ would move the other two quads into the same queue.
  MaterialHandle overlay = device_.CreateMaterialFromFile(testing::kFlat);
  material_text::RenderState state = *device_.GetRenderState(overlay);
  state.queue = material_text::RenderQueue::Overlay;
  device_.SetRenderState(overlay, state);
  Renderable top = Flat({0, 0, 1, 1});
  top.material = overlay;  // listed first, drawn last
  Renderable second = Flat({0, 1, 0, 1});
  second.order = 2;
  Renderable first = Flat({1, 0, 0, 1});
  first.order = 1;
  scene.renderables = {top, second, first};
  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  // All three quads cover the target, so the centre shows the one drawn last.
  EXPECT_EQ(At(4, 4), "(0, 0, 255, 255)");
  scene.renderables = {second, first};
  // Within one queue the order number decides: 1 draws before 2 although `second` is listed first,
  // so green ends up over red.
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(4, 4), "(0, 255, 0, 255)");
  device_.DestroyMaterial(overlay);
}

TEST_F(FrameTest, TheCameraDrawsIntoTheTargetAttachedLastOrTheOutput) {
  RenderTargetHandle later = testing::MakeTarget(device_, 8, 8);
  // Magenta differs from the camera's clear colour, so a clear that reached the first attachment
  // would show. The scene has no renderables; the clear alone marks where the camera drew.
  testing::Fill(device_, target_, {1, 0, 1, 1});
  SceneView scene;
  CameraView camera = Camera("attached", 0);
  camera.targets = {target_, later};
  camera.clear_color = {0, 1, 1, 1};
  scene.cameras.push_back(camera);
  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(4, 4, later), "(0, 255, 255, 255)");
  EXPECT_EQ(At(4, 4, target_), "(255, 0, 255, 255)") << "the earlier attachment is left alone";

  scene.cameras[0].targets.clear();
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(0, 0, device_.GetOutputTarget()), "(0, 255, 255, 255)");
  device_.DestroyRenderTarget(later);
}

// A camera whose first draw copies a picture over the whole target clears no colour under it; the
// picture (its alpha included) is all the target shows, and a copy that fails to draw leaves the
// clear colour, as the clear before it would have.
TEST_F(FrameTest, AFirstCopyOverTheWholeTargetTakesThePlaceOfTheColourClear) {
  const MaterialHandle blit = device_.CreateMaterialFromFile(testing::kBlit);
  // Eight by eight texels sampled with Nearest onto eight by eight pixels give back the exact
  // values. Alpha 128 differs from the clear colour's 255, so a lost alpha would show too.
  const TextureHandle picture = device_.CreateTextureFromBuffer(
      testing::BufferOf(testing::Solid(8, 8, 10, 200, 90, 128)),
      {Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  ASSERT_TRUE(blit && picture);
  struct Case {
    const char* what;
    bool economy;
    bool half;       // the copy covers the left half of the target only
    bool ownTarget;  // the copy samples the target it draws into: the draw fails
    uint64_t clears;
    std::string left, right;
  };
  const std::string copied = "(10, 200, 90, 128)", cleared = "(0, 0, 255, 255)";
  const Case cases[] = {
      {"a copy over the whole target", true, false, false, 0, copied, copied},
      {"economy off: drawn as handed", false, false, false, 1, copied, copied},
      {"a copy over half of it", true, true, false, 1, copied, cleared},
      {"a copy that fails to draw", true, false, true, 1, cleared, cleared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Red is in neither expected result, so a clear dropped without a copy to cover it would be
    // seen. It also wipes what the case before left behind.
    testing::Fill(device_, target_, {1, 0, 0, 1});
    SceneView scene;
    CameraView camera = Camera("copy", 0);
    // Only colour is asked for, so the count of clears is 1 when the clear is kept and 0 when the
    // copy replaces it.
    camera.clear_flags = clear::kColor;
    camera.clear_color = {0, 0, 1, 1};
    scene.cameras.push_back(camera);
    Renderable copy;
    copy.material = blit;
    copy.screen = true;
    // Without a mesh the copy fills the target. The half case ends at x = 0 and covers pixels 0 to
    // 3, so x = 1 is copied and x = 6 has to show the clear.
    if (c.half) {
      copy.mesh = device_.CreateMesh(Rect(-1, -1, 0, 1));
      meshes_.push_back(copy.mesh);
    }
    copy.parameters = {
        {"TEXTURE_DIFFUSE", c.ownTarget ? device_.GetAttachment(target_, Attachment::Color0) : picture}};
    scene.renderables = {copy};
    FrameRenderer frame(device_);
    frame.SetPassEconomy(c.economy);
    corelib::LogCapture log;  // the failing copy's message
    frame.RenderFrame(std::span(&scene, 1));
    EXPECT_EQ(frame.LastFrameStats().clears, c.clears);
    EXPECT_EQ(At(1, 4), c.left);
    EXPECT_EQ(At(6, 4), c.right);
  }
  device_.DestroyTexture(picture);
  device_.DestroyMaterial(blit);
}

// Effects of the test: out = scene * MUL + ADD, through a material of their own.
const std::string& ScaleAddMaterial() {
  // Written on the first call and kept for the process, so the path an effect creates its material
  // from is also the key that finds it again through GetMaterial.
  static const std::string path = testing::WriteScaleAddMaterial("scale_add");
  return path;
}

// The effects hold this by reference, so a test declares it before the entities that own them.
struct Trace {
  std::vector<std::string> order;
  std::vector<maths::vector2> resizes;
  std::string original_seen;
};

// Multiplying and adding do not commute, so two of these chained give different pixels when they
// are swapped, and the trace tells which ran and what they were handed.
class ScaleAddEffect : public IPostEffect {
 public:
  ScaleAddEffect(std::string name, int queue, maths::vector4 mul, maths::vector4 add, Trace& trace)
      : name_(std::move(name)), queue_(queue), mul_(mul), add_(add), trace_(trace) {}
  // The number returned becomes the entity's queue, and nullopt makes CreateResource answer false.
  // The factors are set only here and serve for later frames, while the scene texture is set again
  // in Process.
  std::optional<int> Initialize(PostEffectHost& host, maths::vector2) override {
    material_ = host.CreateMaterial(ScaleAddMaterial());
    if (!material_) return std::nullopt;
    quad_ = host.CreateRenderObject();
    host.Device().SetParameter(material_, "MUL", mul_);
    host.Device().SetParameter(material_, "ADD", add_);
    host.RegisterScriptParameter("Strength");
    return queue_;
  }
  void Resizeview(maths::vector2 size) override { trace_.resizes.push_back(size); }
  // `original` has to be a target apart from `scene` and `output`, or one effect's drawing could
  // overwrite the camera's picture that a later effect reads. Its pixel is recorded before this
  // effect opens its own pass.
  void Process(RenderContext& context, RenderTargetHandle original, RenderTargetHandle scene,
               RenderTargetHandle output) override {
    trace_.order.push_back(name_);
    if (original == scene || original == output)
      trace_.original_seen = "Original is not kept apart";
    else if (auto image = context.Device().ReadPixels(original))
      trace_.original_seen = PixelText(*image, 4, 4);
    context.BeginRenderPass(output, clear::kColor);
    context.Device().SetParameter(material_, "TEXTURE_DIFFUSE",
                                  context.Device().GetAttachment(scene, Attachment::Color0));
    // Needs the pass opened above: without one the context refuses to draw, as the last test here
    // checks.
    context.Draw(quad_, material_);
    context.EndRenderPass();
  }

 private:
  std::string name_;
  int queue_;
  maths::vector4 mul_, add_;
  Trace& trace_;
  MaterialHandle material_;
  RenderObject quad_;
};

TEST_F(FrameTest, PostEffectsRunInQueueOrderWithOriginalSceneAndOutputChained) {
  Trace trace;
  auto halve = std::make_shared<PostEffectEntity>(
      device_, "halve",
      std::make_unique<ScaleAddEffect>("halve", 200, maths::vector4(0.5f, 0.5f, 0.5f, 1), maths::vector4(0),
                                       trace));
  auto add = std::make_shared<PostEffectEntity>(
      device_, "add",
      std::make_unique<ScaleAddEffect>("add", 100, maths::vector4(1), maths::vector4(0.25f, 0.25f, 0.25f, 0),
                                       trace));
  // Runs Initialize, which creates the material, registers the parameter and supplies the queue
  // number, so it has to come before the checks below.
  ASSERT_TRUE(halve->CreateResource({8, 8}));
  ASSERT_TRUE(add->CreateResource({8, 8}));
  EXPECT_EQ(halve->Queue(), 200);
  EXPECT_EQ(add->Host().RegisteredParameters(), (std::vector<std::string>{"Strength"}));
  EXPECT_TRUE(add->Host().GetMaterial(ScaleAddMaterial()));

  SceneView scene;
  CameraView camera = Camera("effects", 0);
  camera.clear_color = {0.5f, 0.5f, 0.5f, 1};
  camera.post_effects = {halve, add};  // listed against their queue order
  scene.cameras.push_back(camera);
  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(trace.order, (std::vector<std::string>{"add", "halve"}));
  // (0.5 + 0.25) * 0.5 = 0.375; the other order would give 0.5.
  auto image = *device_.ReadPixels(target_);
  // 0.375 * 255 is 95.6, so 96 within one step; the wrong order would give about 128.
  EXPECT_NEAR(image.at(4, 4)[0], 96, 1);
  EXPECT_NEAR(image.at(4, 4)[2], 96, 1);
  // The text looks like "(128, ...": past the bracket, stoi reads the red value and stops at the
  // comma. An empty text counts as -1 and fails. `halve` ran last, so its record shows that `add`
  // left the Original alone.
  EXPECT_NEAR(trace.original_seen.size() ? std::stoi(trace.original_seen.substr(1)) : -1, 128, 1)
      << "Original holds the camera's own rendering for every effect: " << trace.original_seen;

  // A new queue number reorders; a disabled entity is skipped.
  trace.order.clear();
  // 50 puts `halve` ahead of `add` at 100, and the result becomes 0.5 * 0.5 + 0.25 = 0.5, or 128
  // of 255.
  halve->SetQueue(50);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(trace.order, (std::vector<std::string>{"halve", "add"}));
  EXPECT_NEAR(device_.ReadPixels(target_)->at(4, 4)[0], 128, 1);
  trace.order.clear();
  // With `halve` alone the result is 0.5 * 0.5 = 0.25, about 64 of 255.
  add->Disable();
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(trace.order, (std::vector<std::string>{"halve"}));
  EXPECT_NEAR(device_.ReadPixels(target_)->at(4, 4)[0], 64, 1);

  // The Original of that frame is the frame's scratch target; once the camera is gone, it is freed.
  RenderTargetHandle original;
  // Draws nothing and only copies out the handle of the Original, so the test can ask for that
  // target's size after the frame.
  struct Spy : IPostEffect {
    RenderTargetHandle* seen;
    explicit Spy(RenderTargetHandle* s) : seen(s) {}
    std::optional<int> Initialize(PostEffectHost&, maths::vector2) override { return 1; }
    void Process(RenderContext&, RenderTargetHandle o, RenderTargetHandle, RenderTargetHandle) override {
      *seen = o;
    }
  };
  auto spy = std::make_shared<PostEffectEntity>(device_, "spy", std::make_unique<Spy>(&original));
  ASSERT_TRUE(spy->CreateResource({8, 8}));
  scene.cameras[0].post_effects.push_back(spy);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  ASSERT_TRUE(original);
  EXPECT_EQ(device_.GetTargetSize(original), (TextureSize{8, 8}));
  scene.cameras[0].active = false;
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(device_.GetTargetSize(original), (TextureSize{8, 8})) << "an inactive camera keeps its scratch";
  // A camera that is missing from the scenes, not merely inactive, loses its scratch at the next
  // frame. The empty size is the device's answer for a target that is gone.
  scene.cameras.clear();
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(device_.GetTargetSize(original), (TextureSize{}));
}

TEST_F(FrameTest, EffectsHearOfANewRenderSizeAndHostTargetsFollowTheView) {
  Trace trace;
  auto effect = std::make_shared<PostEffectEntity>(
      device_, "resize",
      std::make_unique<ScaleAddEffect>("resize", 100, maths::vector4(1), maths::vector4(0), trace));
  ASSERT_TRUE(effect->CreateResource({8, 8}));
  SceneView scene;
  CameraView camera = Camera("resizing", 0);
  camera.post_effects = {effect};
  // Moved, not copied: a second shared pointer left in the local `camera` would keep the entity
  // alive at the end of the test.
  scene.cameras.push_back(std::move(camera));
  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  // The target still has the size given to CreateResource, so there is nothing to report yet.
  EXPECT_TRUE(trace.resizes.empty());
  ASSERT_TRUE(device_.ResizeRenderTarget(target_, 16, 12));
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  ASSERT_EQ(trace.resizes.size(), 1u);
  EXPECT_EQ(trace.resizes[0], maths::vector2(16, 12));

  device_.SetViewSize(64, 32);
  // 16 x 8 is a quarter of the 64 x 32 view on each side. Doubling the view keeps that ratio and
  // gives 32 x 16, while `pinned`, with its flag off, keeps its pixels.
  RenderTargetHandle quarter = effect->Host().CreateRenderTarget(SwapTag::A, {16, 8});
  RenderTargetHandle pinned = effect->Host().CreateRenderTarget(SwapTag::B, {64, 32});
  effect->Host().SetResizeviewFlag(pinned, false);
  device_.SetViewSize(128, 64);
  EXPECT_EQ(device_.GetTargetSize(quarter), (TextureSize{32, 16}));
  EXPECT_EQ(device_.GetTargetSize(pinned), (TextureSize{64, 32}));
  // The camera in the scene still holds the entity, so its targets go only when the list below is
  // cleared, with no further frame rendered.
  effect.reset();
  scene.cameras[0].post_effects.clear();
  EXPECT_EQ(device_.GetTargetSize(quarter), (TextureSize{})) << "the entity's targets go with it";
}

// The push form: a drawable of its own material, drawn into the current target.
class PushFormEffect : public IPostEffect {
 public:
  std::optional<int> Initialize(PostEffectHost& host, maths::vector2) override {
    // Given a path, CreateRenderObject makes a material along with the object, and parameters are
    // set through drawable_.material.
    drawable_ = host.CreateRenderObject(ScaleAddMaterial());
    if (!drawable_) return std::nullopt;
    host.Device().SetParameter(drawable_.material, "MUL", maths::vector4(0, 1, 0, 1));
    return 100;
  }
  void Process(RenderContext& pipeline, RenderTargetHandle, RenderTargetHandle scene,
               RenderTargetHandle output) override {
    // Pushed first, because ClearBuffer and Draw name no target and act on the current one. Draw
    // is handed the drawable alone and uses the material it carries.
    pipeline.PushRenderTarget(output);
    pipeline.ClearBuffer(clear::kColor);
    pipeline.Device().SetParameter(drawable_.material, "TEXTURE_DIFFUSE",
                                   pipeline.Device().GetAttachment(scene, Attachment::Color0));
    pipeline.Draw(drawable_);
  }

 private:
  RenderObject drawable_;
};

TEST_F(FrameTest, PushFormEffectsDrawTheirOwnDrawableIntoTheCurrentTarget) {
  auto effect = std::make_shared<PostEffectEntity>(device_, "push", std::make_unique<PushFormEffect>());
  ASSERT_TRUE(effect->CreateResource({8, 8}));
  // The drawable's material counts among the host's, although the effect never calls
  // CreateMaterial.
  EXPECT_EQ(effect->Host().GetMaterials().size(), 1u);
  SceneView scene;
  CameraView camera = Camera("push", 0);
  camera.clear_color = {1, 1, 1, 1};
  camera.post_effects = {effect};
  scene.cameras.push_back(std::move(camera));
  FrameRenderer frame(device_);
  ASSERT_TRUE(frame.RenderFrame(std::span(&scene, 1)));
  EXPECT_EQ(At(4, 4), "(0, 255, 0, 255)") << "white scene, only green kept";
}

TEST(PostEffectEntity, AnEffectThatFailsToInitialiseAnswersFalse) {
  struct Failing : IPostEffect {
    std::optional<int> Initialize(PostEffectHost& host, maths::vector2) override {
      if (!host.CreateMaterial("comm:documents/material/absent.material")) return std::nullopt;
      return 1;
    }
    void Process(RenderContext&, RenderTargetHandle, RenderTargetHandle, RenderTargetHandle) override {}
  };
  corelib::LogCapture log;
  PostEffectEntity entity(SharedDevice(), "failing", std::make_unique<Failing>());
  EXPECT_FALSE(entity.CreateResource({8, 8}));
  EXPECT_FALSE(entity.IsInitialised());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "post effect failing failed to initialise"));
  // An entity without an effect answers false in the same way as one whose effect fails.
  PostEffectEntity empty(SharedDevice(), "empty", nullptr);
  EXPECT_FALSE(empty.CreateResource({8, 8}));

  RenderContext context(SharedDevice());
  // No pass was begun and no target pushed on this context, so the draw is refused with the
  // message below.
  EXPECT_FALSE(context.Draw(RenderObject{}, MaterialHandle{}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no render pass is open"));
}

}  // namespace
}  // namespace glimmora::gpu
