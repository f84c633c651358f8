// The render-engine operations an effect and its callers use, each on the GPU post-effect host:
// uniform slots, the two forms of drawing, targets and their swap tags and attachments, texture
// loads of every source, Original, the entity's own operations and the PostEffect wrapper's routes.
#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "probe_effect.h"
#include "render/nodes/post_effect.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using value::Value;

const std::string kProbe = ScriptPath("probe");
const std::string kLut = ScriptPath("lut");
const std::string kLutAlpha = ScriptPath("lut_alpha");

gpu::Image Flat(uint8_t r, uint8_t g, uint8_t b) {
  return glimmora::testing::Solid(kSize, kSize, r, g, b);
}

// A registered probe keeps following the script object it was given: tests replace
// `script_.process` after `RegisterProbe` and the next frame runs the new one. A script must
// therefore outlive the frames that use it, whether it is this member or a local of the test.
// Lambdas that capture locals by reference carry the same duty.
class HostOperations : public EffectTest {
 protected:
  // A table that exchanges red and blue, so a frame the look-up effect has touched differs plainly
  // from the untouched picture. Each call makes a new texture.
  tamrixcore::TexturePtr SwapTable() { return PixelTexture(SquareTable(SwapRedBlue)); }
  ProbeScript script_;
};

// Slots are compared across the kind asked for (UNIFORM or INTERNAL) and across two effects made
// from the same script.
TEST_F(HostOperations, ANameHasOneSlotWhateverKindAndEffectAskForIt) {
  std::vector<int> slots;
  script_.initialize = [&](EffectHost& host, maths::vector2) -> std::optional<int> {
    slots.push_back(host.NewParameterSlot(tamrixcore::UNIFORM, "PROBE_SLOT"));
    slots.push_back(host.NewParameterSlot(tamrixcore::INTERNAL, "PROBE_SLOT"));
    slots.push_back(host.NewParameterSlot(tamrixcore::UNIFORM, "PROBE_OTHER"));
    // The returned number is the effect's queue; an empty optional stands for a failed
    // initialisation.
    return 100;
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  Effect(kProbe);
  // Three slots per effect, two effects: indices 0 to 2 come from the first and 3 to 5 from the
  // second, so index 3 repeats the question of index 0 and index 5 that of index 2. The assertion
  // guards the indexing below.
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_EQ(slots[0], slots[1]);
  EXPECT_EQ(slots[0], slots[3]) << "the same slot for another effect";
  EXPECT_NE(slots[0], slots[2]);
  EXPECT_EQ(slots[2], slots[5]);
}

// Three colours tell the outcomes apart: green is right, red means a draw picked up a value set
// after it was issued, and blue means a pass was cleared but nothing was drawn over it.
TEST_F(HostOperations, PassesClearByTheirFlagsAndDrawsUseTheValuesInForceWhenIssued) {
  gpu::MaterialHandle flat;
  gpu::RenderTargetHandle scratch;
  int colour = 0;
  script_.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
    flat = host.CreateMaterial(glimmora::testing::kFlat);
    // One colour attachment plus depth-stencil, because the first pass clears colour, depth and
    // stencil of this target.
    scratch = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size, {1, true});
    colour = host.NewParameterSlot(tamrixcore::UNIFORM, "FLAT_COLOR");
    return flat ? std::optional<int>(100) : std::nullopt;
  };
  script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    // Green drawn into the scratch target by slot, then the value changes by name before the copy.
    BeginRenderPass(context, scratch, tamrixcore::CF_COLOR_DEPTH_STENCIL, {0, 0, 1, 1});
    // The slot and the name address the same uniform. Green is set through the slot and drawn,
    // then red is set through the name. No flat draw follows the red, so red in the frame could
    // come only from the earlier draw reading its value late.
    host.SetParameter(flat, colour, Value(maths::vector4(0, 1, 0, 1)));
    context.Draw(host.CreateRenderObject(), flat);
    host.SetParameter(flat, "FLAT_COLOR", Value(maths::vector4(1, 0, 0, 1)));
    BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 1, 1});
    // Copies the scratch target into the output, which is what makes the earlier draw visible to
    // the comparison.
    Blit(host, context, scratch);
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  EXPECT_TRUE(ImagesMatch(Frame(), Flat(0, 255, 0), 1, "values_in_force"));

  // A pass only cleared shows its clear colour.
  script_.process = [&](EffectHost&, gpu::RenderContext& context, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    // No draw follows, so the clear must take effect by itself: {0, 0, 1, 1} has to arrive as (0,
    // 0, 255). The probe is not registered again; the effect already on the camera runs the new
    // function.
    BeginRenderPass(context, output, tamrixcore::CF_COLOR, {0, 0, 1, 1});
  };
  EXPECT_TRUE(ImagesMatch(Frame(), Flat(0, 0, 255), 1, "cleared_pass"));
}

// In this form the target is pushed and cleared on the context directly and the drawable brings
// its own material, so `Draw` takes a single argument.
TEST_F(HostOperations, ThePushFormDrawsAMaterialPathDrawableIntoTheCurrentTarget) {
  gpu::RenderObject drawable;
  script_.initialize = [&](EffectHost& host, maths::vector2) -> std::optional<int> {
    // Given a material path, the render object comes back with a material already attached. An
    // empty one means the material could not be made, and initialisation then reports failure.
    drawable = host.CreateRenderObject(glimmora::testing::kFlat);
    return drawable.material ? std::optional<int>(100) : std::nullopt;
  };
  script_.process = [&](EffectHost& host, gpu::RenderContext& pipeline, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    pipeline.PushRenderTarget(output);
    // Clearing to red and drawing yellow leaves the green channel as the witness: (255, 0, 0)
    // would mean that the drawable did not reach the pushed target.
    pipeline.ClearBuffer(gpu::clear::kColor, {1, 0, 0, 1});
    // Asking for the slot on every frame is harmless because a name keeps one slot, as the first
    // test establishes.
    host.SetParameter(drawable.material, host.NewParameterSlot(tamrixcore::UNIFORM, "FLAT_COLOR"),
                      Value(maths::vector4(1, 1, 0, 1)));
    pipeline.Draw(drawable);
  };
  RegisterProbe(kProbe, script_);
  tamrixcore::PostEffectPtr probe = Effect(kProbe);
  EXPECT_TRUE(ImagesMatch(Frame(), Flat(255, 255, 0), 1, "push_form"));
  EXPECT_EQ(probe->GetMaterials().size(), 1u) << "the drawable's material is the effect's";
}

// Two effects run the same initialisation, so each target of the first has a counterpart three
// places further on: 0 and 3 are both ST_SWAP_C, 1 and 4 both ST_SWAP_UNIQUE, 2 and 5 both
// ST_SWAP_D.
TEST_F(HostOperations, LetteredTargetsShareStorageAndUniqueOnesKeepTheirOwn) {
  std::vector<gpu::RenderTargetHandle> targets;
  script_.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
    targets.push_back(host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size));
    targets.push_back(host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size));
    targets.push_back(host.CreateRenderTarget(tamrixcore::ST_SWAP_D, size));
    return 100;
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  Effect(kProbe);
  ASSERT_EQ(targets.size(), 6u);
  gpu::GlesDevice& device = glimmora::testing::SharedDevice();
  // Storage is judged by the GL framebuffer behind a handle and not by the handle itself, since
  // the sharing under test is of storage.
  auto storage = [&](size_t i) { return device.GetGlFramebufferId(targets[i]); };
  EXPECT_EQ(storage(0), storage(3)) << "ST_SWAP_C of two effects";
  EXPECT_NE(storage(1), storage(4)) << "ST_SWAP_UNIQUE of two effects";
  EXPECT_NE(storage(0), storage(2)) << "two letters";
  EXPECT_NE(storage(2), storage(1));
}

TEST_F(HostOperations, TargetsAnswerTheirAttachments) {
  gpu::RenderTargetHandle plain, full, seen;
  // The host is remembered so that attachments can be asked for after the frame. The test thus
  // relies on the host outliving the initialise and process calls.
  EffectHost* kept = nullptr;
  script_.initialize = [&](EffectHost& host, maths::vector2 size) -> std::optional<int> {
    kept = &host;
    // Without a third argument a target gets one colour attachment and no depth-stencil; {2, true}
    // below asks for two colours and a depth-stencil. The expectations after the frame check both
    // shapes.
    plain = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size);
    full = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size, {2, true});
    return 100;
  };
  script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
    // The Scene handle is handed over only while the effect is processed, so a frame has to be
    // drawn before its attachment can be checked.
    seen = scene;
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    Blit(host, context, scene);
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  Frame();
  ASSERT_TRUE(kept);
  using tamrixcore::TA_COLOR_0, tamrixcore::TA_COLOR_1, tamrixcore::TA_DEPTH_STENCIL;
  EXPECT_TRUE(kept->GetAttachment(plain, TA_COLOR_0));
  EXPECT_FALSE(kept->GetAttachment(plain, TA_COLOR_1));
  EXPECT_FALSE(kept->GetAttachment(plain, TA_DEPTH_STENCIL));
  const gpu::TextureHandle colours[] = {kept->GetAttachment(full, TA_COLOR_0),
                                        kept->GetAttachment(full, TA_COLOR_1),
                                        kept->GetAttachment(full, TA_DEPTH_STENCIL)};
  // Present attachments must also be different textures; the comparisons that follow would catch
  // one handle answering for two attachments.
  for (gpu::TextureHandle t : colours) EXPECT_TRUE(t);
  EXPECT_NE(colours[0], colours[1]);
  EXPECT_NE(colours[1], colours[2]);
  EXPECT_TRUE(kept->GetAttachment(seen, TA_COLOR_0)) << "Scene";
}

TEST_F(HostOperations, OriginalIsTheCamerasRenderingAndAnEffectMayDrawIntoIt) {
  // The swap makes Scene and Original differ. Without it both would hold the same picture and the
  // test could not tell which one the probe copied.
  tamrixcore::PostEffectPtr swap = Effect(kLut);
  swap->SetParameter("LutTexEntity", Value(SwapTable()));
  ProbeScript fromOriginal;  // queue 100: after nothing; set to run last below
  fromOriginal.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle original,
                             gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    Blit(host, context, original);
  };
  RegisterProbe(kProbe, fromOriginal);
  tamrixcore::PostEffectPtr last = Effect(kProbe);
  // Queue 400 puts the probe behind the look-up effect, so Scene is already swapped when it runs.
  // An unswapped frame therefore shows that it read Original.
  last->SetQueue(400);
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "original_before_effects"));

  // An effect that copies the chain's picture into Original (as an exchanger does) shows to later ones.
  ProbeScript exchanger;
  exchanger.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle original,
                          gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
    // The output is written as well, so the chain's picture goes on to the next effect; the second
    // pass then overwrites Original with the same picture.
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    Blit(host, context, scene);
    BeginRenderPass(context, original, tamrixcore::CF_COLOR);
    Blit(host, context, scene);
  };
  const std::string exchange = ScriptPath("probe_exchanger");
  RegisterProbe(exchange, exchanger);
  // 350 lies after the look-up effect and before the probe at 400. Run after the probe, the
  // exchange would come too late for that frame, and the unswapped picture would still show.
  Effect(exchange)->SetQueue(350);
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "original_exchanged"));
}

TEST_F(HostOperations, TexturesLoadSynchronouslyWithTheirWrapsFiltersAndSource) {
  // Width and height differ so that an exchange of the two would show in `GetSize`.
  const gpu::Image image = glimmora::testing::Gradient(8, 4);
  const std::string path = WriteImage("image.png", image);
  tamrixcore::TexturePtr kept, plain, missing;
  script_.initialize = [&](EffectHost& host, maths::vector2) -> std::optional<int> {
    // Each pair holds two different values, so wraps or filters applied in the wrong order would
    // be noticed. The final `true` asks for the pixels to be kept, which `GetSourceStream` returns
    // later.
    TextureLoad load{tamrixcore::TW_REPEAT, tamrixcore::TW_MIRRORED_REPEAT, tamrixcore::TF_LINEAR,
                     tamrixcore::TF_NEAREST, true};
    kept = host.LoadTexture(path, load);
    plain = host.LoadTexture(path);
    // The capture starts after the two loads that succeed, so the error it finds belongs to the
    // missing file. That load answers with an empty pointer.
    corelib::LogCapture log;
    missing = host.LoadTexture(folder_ / "missing.png", load);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "missing.png"));
    return 100;
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  ASSERT_TRUE(kept && plain);
  EXPECT_FALSE(missing);
  EXPECT_TRUE(kept->isReady()) << "ready when the load returns";
  EXPECT_EQ(kept->GetSize(), maths::vector2(8, 4));
  EXPECT_EQ(kept->GetWrap(), std::make_pair(tamrixcore::TW_REPEAT, tamrixcore::TW_MIRRORED_REPEAT));
  EXPECT_EQ(kept->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_NEAREST));
  EXPECT_EQ(kept->GetSourceStream(), image.pixels);
  // A load without options keeps no pixels and clamps at both edges. The wrap can still be changed
  // afterwards, as the last two lines check.
  EXPECT_TRUE(plain->GetSourceStream().empty());
  EXPECT_EQ(plain->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  plain->SetWrap(tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT);
  EXPECT_EQ(plain->GetWrap(), std::make_pair(tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT));
}

TEST_F(HostOperations, BufferReferenceAndTargetTexturesBindAsEffectInputs) {
  // A texture made by a registered name shows what is bound to the name: here the swap table.
  auto named = std::make_shared<tamrixcore::TextureEntity>();
  named->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>("PROBE_TABLE"));
  // Synchronous creation makes the entity usable as soon as `CreateResource` returns, which the
  // redirection on the following lines depends on.
  named->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(named->CreateResource());
  // The entity carries just a name; redirecting it to the swap table gives it something to show.
  // The effect is then handed the named entity, not the table.
  ASSERT_TRUE(engine_.GetResourceSystem().RedirectResource(named, SwapTable()));
  tamrixcore::PostEffectPtr lut = Effect(kLut);
  lut->SetParameter("LutTexEntity", Value(named));
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "reference_table"));
  // Removed so that the second half is not graded by this effect.
  camera_->DeletePostEffect(lut);

  // An engine target made from a render-target file, drawn by a camera of its own, read by an effect.
  folder_.Write("half.fbo", R"({"scale": [0.5, 0.5], "color": ["PF_R8G8B8A8"]})");
  auto fromFile = std::make_shared<tamrixcore::RenderTargetEntity>();
  fromFile->PushMetadata(std::make_shared<tamrixcore::RenderTargetFileMetadata>(folder_ / "half.fbo"));
  fromFile->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  ASSERT_TRUE(fromFile->CreateResource());
  // The file's scale of 0.5 is taken from the frame's size, giving half of `kSize` each way.
  EXPECT_EQ(fromFile->GetSize(), maths::vector2(kSize / 2, kSize / 2));
  tamrixcore::CameraPtr green = glimmora::testing::OrthoCamera(scene_, "green", -1, true, fromFile);
  // The clear colour is all the content the target needs: the probe ignores Scene and stretches
  // this target over its output, so a fully green frame shows that the target was both drawn and
  // read.
  green->SetClearColor({0, 1, 0, 1});
  script_.process = [&](EffectHost& host, gpu::RenderContext& context, gpu::RenderTargetHandle,
                        gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
    BeginRenderPass(context, output, tamrixcore::CF_COLOR);
    // Processing runs every frame, so the material is looked up first and created only when the
    // lookup finds none.
    gpu::MaterialHandle blit = host.Gpu().GetMaterial(glimmora::testing::kBlit);
    if (!blit) blit = host.CreateMaterial(glimmora::testing::kBlit);
    host.SetParameter(blit, "TEXTURE_DIFFUSE", Value(fromFile));
    context.Draw(host.CreateRenderObject(), blit);
  };
  RegisterProbe(kProbe, script_);
  Effect(kProbe);
  EXPECT_TRUE(ImagesMatch(Frame(), Flat(0, 255, 0), 1, "target_from_file"));
}

// The whole quad is drawn first to show that it covers the picture; after the change to three
// indices one triangle of it must remain.
TEST_F(HostOperations, ARenderDrawsTheIndexBufferItWasChangedTo) {
  tamrixcore::RenderPtr flat = glimmora::testing::QuadRender(scene_, glimmora::testing::kFlat);
  ASSERT_TRUE(flat->CreateResource());
  flat->SetParameter("FLAT_COLOR", Value(maths::vector4(1, 0, 1, 1)));
  flat->SetRenderOrder(1);  // over the picture
  EXPECT_TRUE(ImagesMatch(Frame(), Flat(255, 0, 255), 1, "whole_quad"));
  // The quad's corners: 0 top left, 1 bottom left, 2 top right, 3 bottom right.
  auto upperLeft = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  // Corners 0, 1 and 2 are top left, bottom left and top right, which make the upper left half.
  // Pixel (5, 5) lies inside it; (58, 58) lies across the diagonal, where the picture must show
  // through again.
  for (int i : {0, 1, 2}) upperLeft->PushIndicesData(i);
  ASSERT_TRUE(flat->ChangeIndexBuffer(upperLeft));
  const gpu::Image frame = Frame();
  // A frame of another size would make the pixel positions below meaningless, so the test stops
  // here in that case.
  ASSERT_EQ(frame.width, kSize);
  EXPECT_EQ(glimmora::testing::PixelText(frame, 5, 5), "(255, 0, 255, 255)");
  EXPECT_EQ(glimmora::testing::PixelText(frame, 58, 58), glimmora::testing::PixelText(picture_, 58, 58));
}

TEST_F(HostOperations, TheEntityFindsItsMaterialsByPathWithOrWithoutPrefixAndRunsWhileActive) {
  tamrixcore::PostEffectPtr lut = Effect(kLut);
  EXPECT_EQ(camera_->FindPostEffect("lut"), lut);
  EXPECT_EQ(camera_->FindPostEffect(kLut), lut);
  // "hald_lut" ends in "lut", so a lookup that compared mere endings could mistake one effect for
  // the other.
  EXPECT_EQ(camera_->FindPostEffect("hald_lut"), nullptr);
  ASSERT_EQ(lut->GetMaterials().size(), 1u);
  EXPECT_EQ(lut->GetMaterial("comm:documents/material/lut.material"), lut->GetMaterials()[0]);
  EXPECT_EQ(lut->GetMaterial("documents/material/lut.material"), lut->GetMaterials()[0]);
  EXPECT_EQ(lut->GetMaterial("comm:documents/material/hald_lut.material"), nullptr);
  EXPECT_TRUE(lut->Active());
  // The table is set before the effect is disabled, so an effect that still ran would change the
  // frame and fail the comparison.
  lut->SetParameter("LutTexEntity", Value(SwapTable()));
  lut->Disable();
  EXPECT_FALSE(lut->Active());
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "disabled"));
  lut->Enable();
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "enabled"));
}

// A registered name can lead to two places. "POST_EFFECT_ALPHA" must land in the material and
// leave no field behind, while "alphaFactor" must land in the effect's field. The two get
// different values, 1.0 and 0.5, so a mix-up is visible.
TEST_F(HostOperations, TheWrapperWritesAUniformTheEffectsShaderDeclaresElseTheField) {
  render::PostEffect wrapper(camera_->CreatePostEffect());
  ASSERT_TRUE(wrapper.CreateResource(kLutAlpha));
  wrapper.post->SetParameter("LutTexEntity", Value(SwapTable()));
  wrapper.RegisterParameter("POST_EFFECT_ALPHA");  // declared by the look-up shader
  wrapper.RegisterParameter("alphaFactor");        // no uniform of that name: the effect's field
  wrapper.RegisterParameter("ALPHA_FACTOR", std::string("documents/material/lut.material"));
  EXPECT_TRUE(wrapper.Set("POST_EFFECT_ALPHA", value::Num(1.0)));
  EXPECT_TRUE(wrapper.Set("alphaFactor", Value(maths::vector1{0.5f})));
  const tamrixcore::MaterialPtr material = wrapper.post->GetMaterials().at(0);
  const int slot = engine_.GetMaterialSystem().FindParameterSlot("POST_EFFECT_ALPHA");
  EXPECT_EQ(material->GetParameter(slot), value::Num(1.0));
  EXPECT_EQ(wrapper.post->GetParameter("alphaFactor"), Value(maths::vector1{0.5f}));
  EXPECT_TRUE(wrapper.post->GetParameter("POST_EFFECT_ALPHA").isAbsent());
  // The frame is drawn before the device is asked, because the check is that the material's value
  // had reached the GPU by the time of the draw.
  const gpu::Image frame = Frame();
  auto alpha = glimmora::testing::SharedDevice().GetParameter(GpuMaterial(wrapper.post), "POST_EFFECT_ALPHA");
  ASSERT_TRUE(alpha);
  EXPECT_EQ(std::get<float>(*alpha), 1.0f) << "the material's value reached the GPU before the draw";
  // The field's 0.5 shows as a half-strength grade: the expected picture is made with the same
  // factor.
  EXPECT_TRUE(ImagesMatch(frame, Graded(picture_, SwapRedBlue, 0.5f), 2, "wrapper_routes"));

  corelib::LogCapture log;
  // The same name is registered again, now with a material the effect does not hold. No setter may
  // remain under it, although it was registered with the look-up material above, and the log must
  // name the path.
  wrapper.RegisterParameter("ALPHA_FACTOR", std::string("comm:documents/material/none.material"));
  EXPECT_FALSE(wrapper.HasSetter("ALPHA_FACTOR"));
  EXPECT_TRUE(log.Contains("none.material"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing
