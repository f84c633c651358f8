// FaceBeauty's bookkeeping without a GPU: which passes a frame shows, what it answers and logs, the
// sequences, sizes and offsets it gives its passes, the product build, its drivers, and the
// face-beauty renderer's answers. The recognition is fed as the host feeds it.
#include <gtest/gtest.h>

#include "beauty/face_beauty.h"
#include "core/global_flags.h"
#include "platform/corelib/log.h"
#include "platform/face/brisquel_face_beauty.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

using corelib::LogLevel;
using vision::RecognitionComponent;

// Each fixture test starts from one FaceBeauty created at sequence 100 and one 720 x 1280 texture.
// Feed plants a recognition result, strengths are set, and the fixture's Frame runs PreUpdate and
// then Update; the checks read cameras, sequences, material parameters and captured log lines
// instead of pixels. The passes form a chain: clear/whiten at 92, scaler at 93, vertical at 94,
// horizontal at 95, then the output and the renderer's nodes at 100. Strengths, the fed result and
// the number of drivers last from frame to frame, so the order of calls inside a test matters. The
// plain TEST cases build their own objects because they need another starting state.
constexpr int kSequence = 100;
constexpr float kDetectWidth = 720, kDetectHeight = 1280;

// Landmark n, counted from 1, puts x at index 2n - 1 and y at 2n, so a face is 212 numbers in a
// row. Face 1 runs from (143, 202) to (458, 412), and each further face lies 40 to the right. A
// count of 0 still gives a result with an empty list under cvFace.
value::Value Faces(int count) {
  auto list = value::Table::Make();
  for (int f = 1; f <= count; ++f) {
    auto face = value::Table::Make();
    for (int n = 1; n <= 106; ++n) {
      face->rawset(2 * n - 1, value::Num(100.0 + 3 * n + 40 * f));
      face->rawset(2 * n, value::Num(200.0 + 2 * n));
    }
    list->rawset(f, value::Value(face));
  }
  auto result = value::Table::Make();
  result->rawset(value::Value::integer(RecognitionComponent::cvFace), value::Value(list));
  return value::Value(result);
}

// Makes a flat RGBA texture, four bytes to a pixel, all 128. The resource is created before
// returning, because the tests hand the texture straight to Update, which needs its size; the
// comparison is an entity that was never made, which the renderer refuses.
tamrixcore::TexturePtr Frame(float width, float height) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(width, height),
      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 128)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

value::Value Parameter(const OffscreenPass& pass, std::string_view key) {
  return pass.node->render->GetParameter(render::UniformSlot(key));
}

// The fallback of -1 keeps a parameter that is missing or of another type apart from one that was
// really set to 0, which some checks below expect.
float Scalar(const value::Value& v) {
  const maths::vector1* s = v.as<maths::vector1>();
  return s ? s->x : -1.0f;
}

// A pass without a camera counts as off, so only the pass itself has to exist.
bool CameraOn(const OffscreenPass& pass) {
  return pass.camera && pass.camera->camera->isDrawing();
}

class FaceBeautyTest : public ::testing::Test {
 protected:
  void SetUp() override { beauty.Create(kSequence, nullptr); }
  // Create counts drivers, so one Destroy may not be enough. The loop ends the same way whether a
  // test added a driver or already destroyed everything.
  void TearDown() override {
    while (beauty.Created()) beauty.Destroy();
  }
  // The result stays in the recognition until the next Feed, so several frames can run on one
  // call. It needs the recognition that Create makes, which the product build does not have.
  void Feed(int faces) {
    beauty.recognition()->SetResult(Faces(faces));
    beauty.recognition()->SetDetectSize({kDetectWidth, kDetectHeight});
  }
  // PreUpdate then, when it answers true, Update; Update's answer (false when PreUpdate refused).
  bool Frame(const tamrixcore::TexturePtr& input) {
    return beauty.PreUpdate(0.03) && beauty.Update(kSequence, input);
  }
  const FaceBeauty::Passes& p() const { return beauty.passes(); }

  FaceBeauty beauty;
  // The qualified name is needed because the fixture's own Frame hides the free function. The
  // member called beauty does not get in the way, since a name before :: is looked up only among
  // namespaces and types.
  tamrixcore::TexturePtr frame = beauty::Frame(720, 1280);
};

TEST_F(FaceBeautyTest, CreateSetsTheStateAndBuildsThePassesAtTheirSequences) {
  EXPECT_TRUE(beauty.Created());
  EXPECT_EQ(beauty.scaled_factor, 0.5);
  EXPECT_EQ(beauty.offset_factor, 2.8958829);
  EXPECT_EQ(beauty.max_face_num, 4);
  EXPECT_FALSE(beauty.need_clear_or_whiten);
  // Types 0 to 4 are the face items that go to the renderer, 5 is clarity and 6 is whitening.
  for (std::int64_t type = 0; type < 7; ++type) EXPECT_EQ(beauty.GetBeautyStrength(type), 0.0);
  // With the base at 100 these are 92, 93, 94 and 95. The order matters because each blur pass
  // samples the result of the pass before it.
  const struct {
    const OffscreenPass* pass;
    int sequence;
  } passes[] = {{p().clear_whiten.get(), kSequence - 8},
                {p().scaler.get(), kSequence - 7},
                {p().vertical.get(), kSequence - 6},
                {p().horizontal.get(), kSequence - 5}};
  for (const auto& c : passes) {
    ASSERT_NE(c.pass, nullptr);
    EXPECT_EQ(c.pass->camera->GetSequence(), c.sequence);
    EXPECT_EQ(c.pass->node->GetSequence(), c.sequence);
    EXPECT_FALSE(CameraOn(*c.pass));
  }
  EXPECT_EQ(p().clear_whiten->node->render->GetMaterial(1) != nullptr, true);
  EXPECT_EQ(Parameter(*p().clear_whiten, "UNIFORM_CLEAR_LUT_TEXTURE"), value::Value(beauty.images().clear));
  EXPECT_EQ(Parameter(*p().clear_whiten, "UNIFORM_WHITEN_LUT_TEXTURE"), value::Value(beauty.images().whiten));
  // The blur chain is already wired by Create: vertical reads the scaler's image and horizontal
  // reads vertical's.
  EXPECT_EQ(Parameter(*p().vertical, "UNIFORM_INPUT_TEXTURE"), value::Value(p().scaler->GetResultImage()));
  EXPECT_EQ(Parameter(*p().horizontal, "UNIFORM_INPUT_TEXTURE"),
            value::Value(p().vertical->GetResultImage()));
  // Before any input the half-size passes stand at 360 x 640, so the offsets are 2.8958829 / 640,
  // about 0.00452, and 2.8958829 / 360, about 0.00804.
  EXPECT_FLOAT_EQ(Scalar(Parameter(*p().vertical, "UNIFORM_TEXEL_HEIGHT_OFFSET")), 2.8958829f / 640);
  EXPECT_FLOAT_EQ(Scalar(Parameter(*p().horizontal, "UNIFORM_TEXEL_WIDTH_OFFSET")), 2.8958829f / 360);
  // Each blur pass steps along one axis only, so the other offset must be a stored 0; one never
  // set would read as -1 here.
  EXPECT_EQ(Scalar(Parameter(*p().vertical, "UNIFORM_TEXEL_WIDTH_OFFSET")), 0.0f);
  EXPECT_EQ(Scalar(Parameter(*p().horizontal, "UNIFORM_TEXEL_HEIGHT_OFFSET")), 0.0f);
  ASSERT_TRUE(p().output);
  EXPECT_EQ(p().output->GetSequence(), kSequence);
  EXPECT_EQ(p().output->render->GetRenderOrder(), 0);
  EXPECT_FALSE(p().output->isshow);
  EXPECT_EQ(p().output->GetNode()->GetName(), "identity render");
  // Every image loaded; the renderer made its nodes.
  for (const auto& image : {beauty.images().highlight, beauty.images().mask, beauty.images().teeth,
                            beauty.images().eye, beauty.images().clear, beauty.images().whiten})
    EXPECT_TRUE(image && image->isReady());
  ASSERT_NE(beauty.renderer(), nullptr);
  EXPECT_TRUE(beauty.renderer()->Initialized());
  ASSERT_NE(beauty.classify(), nullptr);
  EXPECT_TRUE(beauty.classify()->Enable && beauty.classify()->FaceExpression);
  // The detect types are bits joined in one number, so the equality also rules out any further
  // type being switched on.
  EXPECT_EQ(beauty.recognition()->GetDetectTypes(),
            RecognitionComponent::cvFace | RecognitionComponent::cvForeheadDetection);
  EXPECT_TRUE(beauty.recognition()->ShareCV);
}

TEST_F(FaceBeautyTest, TheClearWhitenPassRunsWhileClarityOrWhiteningIsAboveZero) {
  corelib::LogCapture log;
  // Either strength above zero is enough, and a negative one does not cancel the other: -0.5 with
  // 0.2 still draws though the sum is below zero. The order also takes the pass from on to off and
  // back to on.
  const struct {
    double clear, whiten;
    bool drawn;
  } cases[] = {{0.0, 0.3, true}, {0.4, 0.0, true}, {0.0, 0.0, false}, {-0.5, 0.0, false}, {-0.5, 0.2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clear << ", " << c.whiten);
    beauty.SetBeautyStrength(5, c.clear);
    beauty.SetBeautyStrength(6, c.whiten);
    log.Clear();
    EXPECT_EQ(Frame(frame), c.drawn);
    EXPECT_EQ(CameraOn(*p().clear_whiten), c.drawn);
    EXPECT_EQ(p().output->isshow, c.drawn);
    EXPECT_EQ(log.Contains("[FaceBeauty] no need to update clear and whiten"), !c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(p().clear_whiten->frame_width, 720);
    EXPECT_EQ(p().clear_whiten->frame_height, 1280);
    EXPECT_EQ(p().clear_whiten->camera->GetSequence(), kSequence - 8);
    EXPECT_EQ(Parameter(*p().clear_whiten, "UNIFORM_INPUT_TEXTURE"), value::Value(frame));
    // The strength reaches the material unclamped; in the last case the clarity intensity is -0.5.
    EXPECT_FLOAT_EQ(Scalar(Parameter(*p().clear_whiten, "UNIFORM_CLEAR_INTENSITY")),
                    static_cast<float>(c.clear));
    EXPECT_FLOAT_EQ(Scalar(Parameter(*p().clear_whiten, "UNIFORM_WHITEN_INTENSITY")),
                    static_cast<float>(c.whiten));
    EXPECT_EQ(p().output->render->GetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE")),
              value::Value(p().clear_whiten->GetResultImage()));
    EXPECT_EQ(p().output->GetSequence(), kSequence);
  }
}

TEST_F(FaceBeautyTest, PreUpdateRefusesBeforeCreateAndWhileHiddenWithEveryPassHidden) {
  FaceBeauty fresh;
  corelib::LogCapture log;
  EXPECT_FALSE(fresh.PreUpdate(0.03));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceBeauty] not initialized"));

  // Whitening and a face are both set so that the passes really are on first. Without that, the
  // checks after SetShow(false) would hold for passes that had never run.
  beauty.SetBeautyStrength(6, 0.5);
  Feed(1);
  ASSERT_TRUE(Frame(frame));
  ASSERT_TRUE(CameraOn(*p().scaler));
  beauty.SetShow(false);
  log.Clear();
  EXPECT_FALSE(beauty.PreUpdate(0.03));
  EXPECT_TRUE(log.Contains("[FaceBeauty] don't show"));
  for (const OffscreenPass* pass : {static_cast<const OffscreenPass*>(p().clear_whiten.get()),
                                    static_cast<const OffscreenPass*>(p().scaler.get()),
                                    static_cast<const OffscreenPass*>(p().vertical.get()),
                                    static_cast<const OffscreenPass*>(p().horizontal.get())})
    EXPECT_FALSE(CameraOn(*pass));
  EXPECT_FALSE(p().output->isshow);
  EXPECT_FALSE(beauty.renderer()->Shown());
  // Hiding has to reach the renderer's nodes as well, since they carry their own show property
  // apart from the pass cameras.
  for (const auto& node : beauty.renderer()->Nodes())
    EXPECT_FALSE(node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
                     ->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(FaceBeautyTest, WithoutAFaceOnlyTheFaceItemsStayOff) {
  corelib::LogCapture log;
  beauty.SetBeautyStrength(6, 0.3);
  beauty.SetBeautyStrength(1, 0.8);
  Feed(0);
  // Having no face does not make PreUpdate refuse. It only clears need_brisquel_items, and Update
  // then leaves out the scaler while clear/whiten still runs.
  EXPECT_TRUE(beauty.PreUpdate(0.03));
  EXPECT_FALSE(beauty.need_brisquel_items);
  EXPECT_TRUE(beauty.Update(kSequence, frame));
  EXPECT_TRUE(CameraOn(*p().clear_whiten));
  EXPECT_FALSE(CameraOn(*p().scaler));
  EXPECT_TRUE(log.Contains("[FaceBeauty] no need to update brisquel facebeauty items"));

  Feed(2);
  log.Clear();
  EXPECT_TRUE(Frame(frame));
  EXPECT_FALSE(log.Contains("[FaceBeauty] no need to update brisquel facebeauty items"));
  EXPECT_EQ(beauty.renderer()->PreparedFaces(), 2);
  EXPECT_EQ(beauty.renderer()->Strength(1), 0.8);
  // The beauty input is the clear/whiten result, the blurred input the horizontal pass's.
  EXPECT_EQ(Parameter(*p().scaler, "UNIFORM_INPUT_TEXTURE"),
            value::Value(p().clear_whiten->GetResultImage()));
  // Only type 1 has a strength among the face items, so node 0 is shown and node 2 stays hidden.
  const auto render =
      beauty.renderer()->Nodes()[0]->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  EXPECT_TRUE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(render->GetSequence(), kSequence);
  EXPECT_EQ(render->GetParameter(render::UniformSlot("UNIFORM_BLUR_TEXTURE")),
            value::Value(p().horizontal->GetResultImage()));
  EXPECT_FALSE(beauty.renderer()
                   ->Nodes()[2]
                   ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
                   ->IsRenderProperty(tamrixcore::RP_SHOW));

  // The next preparation hides the items until their update.
  beauty.PreUpdate(0.03);
  EXPECT_FALSE(render->IsRenderProperty(tamrixcore::RP_SHOW));

  // Without the clear/whiten pass the beauty input is the layer's input.
  beauty.SetBeautyStrength(6, 0.0);
  // False is not a refusal here. Update did run, as the scaler's input moving from the
  // clear/whiten image to the frame shows; it answers false because the clear/whiten pass has
  // nothing to draw.
  EXPECT_FALSE(Frame(frame));
  EXPECT_EQ(Parameter(*p().scaler, "UNIFORM_INPUT_TEXTURE"), value::Value(frame));
}

TEST_F(FaceBeautyTest, NativeCodesAreLoggedOncePerChange) {
  corelib::LogCapture log;
  // The second empty frame repeats code 3 and stays quiet, the face changes the code, and the last
  // empty frame logs 3 again, which makes two lines out of four frames.
  for (int faces : {0, 0, 1, 0}) {
    Feed(faces);
    beauty.PreUpdate(0.03);
  }
  EXPECT_EQ(log.Count("[FaceBeauty] PreUpdateFaceBeautyRenderNode return value: 3"), 2u);
  EXPECT_EQ(beauty.preUpdateResult, 3);

  // An input the renderer cannot read (never made: no size) fails its update.
  const auto unmade = std::make_shared<tamrixcore::TextureEntity>();
  Feed(1);
  log.Clear();
  // The count matches any code, so it also shows that the good frame logs nothing itself. That
  // frame still changes the remembered code, which is why the last unmade input is logged anew.
  for (const tamrixcore::TexturePtr& input : {unmade, unmade, frame, unmade}) Frame(input);
  EXPECT_EQ(log.Count("[FaceBeauty] UpdateFaceBeautyRenderNode return value: "), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceBeauty] UpdateFaceBeautyRenderNode return value: 5"));
}

TEST_F(FaceBeautyTest, HalfSizesAndOffsetsFollowTheInput) {
  Feed(1);
  const auto big = beauty::Frame(1080, 1920);
  // Every strength is still 0, yet the three half-size passes run, because a prepared face is
  // enough for them. The answer is not checked, as without clarity or whitening it would be false.
  Frame(big);
  for (const FaceBeautyQuadRender* pass : {p().scaler.get(), p().vertical.get(), p().horizontal.get()}) {
    EXPECT_EQ(pass->frame_width, 540);
    EXPECT_EQ(pass->frame_height, 960);
    EXPECT_TRUE(CameraOn(*pass));
  }
  EXPECT_EQ(p().scaler->camera->GetSequence(), kSequence - 7);
  EXPECT_EQ(p().vertical->camera->GetSequence(), kSequence - 6);
  EXPECT_EQ(p().horizontal->camera->GetSequence(), kSequence - 5);
  // Half of 1080 x 1920 is 540 x 960, so the offsets shrink to about 0.00302 and 0.00536. They
  // have to be worked out again whenever the input size changes, or the blur would be too wide or
  // too narrow.
  EXPECT_FLOAT_EQ(Scalar(Parameter(*p().vertical, "UNIFORM_TEXEL_HEIGHT_OFFSET")), 2.8958829f / 960);
  EXPECT_FLOAT_EQ(Scalar(Parameter(*p().horizontal, "UNIFORM_TEXEL_WIDTH_OFFSET")), 2.8958829f / 540);
  // A later sequence moves every pass.
  beauty.PreUpdate(0.03);
  // The sequence passed to Update wins over the 100 given to Create: 60 - 7 is 53 and 60 - 5 is
  // 55.
  beauty.Update(60, big);
  EXPECT_EQ(p().scaler->camera->GetSequence(), 53);
  EXPECT_EQ(p().horizontal->camera->GetSequence(), 55);
  EXPECT_EQ(beauty.renderer()
                ->Nodes()[0]
                ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
                ->GetSequence(),
            60);
}

TEST_F(FaceBeautyTest, StrengthsAreStoredUncheckedAndOnlyTheFaceItemsReachTheRenderer) {
  const struct {
    std::int64_t type;
    double strength;
  } cases[] = {{0, 1.5}, {1, 0.25}, {4, -0.5}, {5, 2.0}, {7, 0.5}, {-3, 0.1}};
  for (const auto& c : cases) {
    EXPECT_TRUE(beauty.SetBeautyStrength(c.type, c.strength)) << c.type;
    EXPECT_EQ(beauty.GetBeautyStrength(c.type), c.strength) << c.type;
    EXPECT_EQ(beauty.renderer()->Strength(static_cast<int>(c.type)),
              c.type <= 4 && c.type >= 0 ? c.strength : 0.0);
  }
  // The 2.0 stored for type 5 raises the flag in the setter itself, with no PreUpdate in between,
  // and the later types 7 and -3 do not lower it.
  EXPECT_TRUE(beauty.need_clear_or_whiten);
  // Before any Create the table is there, all 0.
  FaceBeauty fresh;
  EXPECT_EQ(fresh.GetBeautyStrength(3), 0.0);
  EXPECT_TRUE(fresh.SetBeautyStrength(3, 0.6));
  EXPECT_EQ(fresh.GetBeautyStrength(3), 0.6);
}

TEST_F(FaceBeautyTest, CreateStartsFromTheDefaultsAndDestroyLeavesOnlyStoring) {
  beauty.SetMaskTexturePath("docs:skinsmooth/resource/face_mask301.png");
  beauty.SetEyeMaskTexturePath("docs:skinsmooth/resource/face_mask301.png");
  EXPECT_EQ(beauty.GetMaskTexturePath(), "docs:skinsmooth/resource/face_mask301.png");
  beauty.SetBeautyStrength(2, 0.7);
  beauty.SetShow(false);
  beauty.Destroy();
  EXPECT_FALSE(beauty.Created());
  EXPECT_EQ(beauty.renderer(), nullptr);
  EXPECT_EQ(beauty.passes().clear_whiten, nullptr);
  EXPECT_TRUE(beauty.SetBeautyStrength(1, 0.4));
  // Shown again, so that the refusal below comes from the missing Create and not from being
  // hidden.
  beauty.SetShow(true);
  EXPECT_EQ(beauty.GetBeautyStrength(1), 0.4);
  corelib::LogCapture log;
  EXPECT_FALSE(beauty.PreUpdate(0.03));
  EXPECT_TRUE(log.Contains("[FaceBeauty] not initialized"));

  // Hidden, with strengths 0.4 and 0.7 still stored, so that the checks after Create prove a real
  // reset. This Create is the first driver's again, and 40 - 8 puts clear/whiten at 32.
  beauty.SetShow(false);
  beauty.Create(40, nullptr);
  EXPECT_EQ(beauty.GetMaskTexturePath(), kFaceMaskPath);
  EXPECT_EQ(beauty.GetTeethLookupTexturePath(), kTeethLookupPath);
  EXPECT_EQ(beauty.GetEyeMaskTexturePath(), kEyeMaskPath);
  EXPECT_EQ(beauty.GetBeautyStrength(1), 0.0);
  EXPECT_EQ(beauty.GetBeautyStrength(2), 0.0);
  EXPECT_TRUE(beauty.is_show);
  EXPECT_EQ(beauty.passes().clear_whiten->camera->GetSequence(), 32);
}

TEST_F(FaceBeautyTest, DriversShareOneFaceBeautyAndTheLastDestroyReleasesIt) {
  beauty.SetBeautyStrength(6, 0.4);
  const FaceBeautyQuadRender* pass = p().clear_whiten.get();
  // Unlike a Create after the last Destroy, this one resets nothing: it only adds to the count, so
  // the pass pointer taken above stays valid.
  beauty.Create(70, nullptr);  // a second driver
  EXPECT_EQ(beauty.Drivers(), 2);
  EXPECT_EQ(p().clear_whiten.get(), pass) << "reused";
  EXPECT_EQ(beauty.GetBeautyStrength(6), 0.4) << "the first driver's strengths stay";
  beauty.Destroy();
  EXPECT_TRUE(beauty.Created());
  EXPECT_TRUE(Frame(frame));
  beauty.Destroy();
  EXPECT_FALSE(beauty.Created());
  EXPECT_EQ(beauty.Drivers(), 0);
  // The count must stop at 0 and not go to -1.
  beauty.Destroy();  // nothing left to release
  EXPECT_EQ(beauty.Drivers(), 0);
}

TEST(FaceBeautyInit, AFailingRendererLeavesClarityAndWhiteningWorking) {
  tamrixcore::ScenePtr gone = render::GetOrCreateScene(runtime::Current(), "face beauty's released scene");
  // A released scene makes the renderer's init fail with code 2, while FaceBeauty's own passes are
  // still built.
  gone->Release();
  FaceBeauty beauty;
  corelib::LogCapture log;
  beauty.Create(kSequence, gone);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FaceBeauty] InitFaceBeautyRenderNode return value: 2"));
  EXPECT_TRUE(beauty.Created());
  beauty.SetBeautyStrength(5, 0.5);
  EXPECT_TRUE(beauty.PreUpdate(0.03));
  // The code is 4 for a renderer that was not initialized, against 3 for a working one fed no
  // face. Neither stops PreUpdate from answering true.
  EXPECT_TRUE(log.Contains("[FaceBeauty] PreUpdateFaceBeautyRenderNode return value: 4"));
  EXPECT_TRUE(beauty.Update(kSequence, Frame(720, 1280)));
  EXPECT_TRUE(beauty.passes().output->isshow);
  beauty.Destroy();
}

TEST(FaceBeautyProduct, TheProductBuildDrawsClarityAndWhiteningOnly) {
  // Set before Create, which chooses what to build: here no scaler, blur passes or recognition,
  // and a renderer object that exists but is not initialized.
  core::SetFlag("APP_QAM_ORVEL", value::Bool(true));
  FaceBeauty beauty;
  corelib::LogCapture log;
  beauty.Create(kSequence, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[FaceBeauty] qam product,  power off brisquel"));
  EXPECT_TRUE(beauty.ProductBuild());
  EXPECT_EQ(beauty.passes().scaler, nullptr);
  EXPECT_EQ(beauty.passes().vertical, nullptr);
  EXPECT_EQ(beauty.recognition(), nullptr);
  ASSERT_NE(beauty.renderer(), nullptr);
  EXPECT_FALSE(beauty.renderer()->Initialized());
  EXPECT_FALSE(beauty.images().highlight || beauty.images().mask || beauty.images().teeth ||
               beauty.images().eye);
  EXPECT_TRUE(beauty.images().clear && beauty.images().whiten);

  log.Clear();
  // The setter answers true even for a disabled type, so a caller can tell only from the warning;
  // the renderer's strength stays 0.
  EXPECT_TRUE(beauty.SetBeautyStrength(2, 0.5));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "FaceBeauty, qam disable beauty_type 2"));
  EXPECT_EQ(beauty.renderer()->Strength(2), 0.0);
  log.Clear();
  EXPECT_TRUE(beauty.SetBeautyStrength(6, 0.5));
  EXPECT_FALSE(log.Contains("qam disable"));
  EXPECT_TRUE(beauty.PreUpdate(0.03));
  EXPECT_TRUE(beauty.Update(kSequence, Frame(720, 1280)));
  beauty.Destroy();
  // The flag is global, so it is emptied again; left set, it would turn later tests in the same
  // process into product builds.
  core::SetFlag("APP_QAM_ORVEL", value::Value());
}

TEST(BrisquelFaceBeauty, AnswersAboveZeroWithoutItsImagesOrAFace) {
  face::BrisquelFaceBeauty renderer;
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  const auto image = Frame(8, 8);
  // A null image and an entity that was never created give the same code. A failed init leaves
  // nothing behind that blocks a later one, so the same renderer and scene succeed further down.
  EXPECT_EQ(renderer.InitFaceBeautyRenderNode(scene, image, nullptr, image, image, 10),
            face::BrisquelFaceBeauty::kMissingImage);
  EXPECT_EQ(renderer.InitFaceBeautyRenderNode(scene, image, std::make_shared<tamrixcore::TextureEntity>(),
                                              image, image, 10),
            face::BrisquelFaceBeauty::kMissingImage);
  EXPECT_FALSE(renderer.Initialized());
  EXPECT_GT(renderer.PreUpdateFaceBeautyRenderNode(nullptr, nullptr), 0);
  ASSERT_EQ(renderer.InitFaceBeautyRenderNode(scene, image, image, image, image, 10), 0);
  EXPECT_EQ(renderer.Nodes().size(), 4u);
  EXPECT_GT(renderer.PreUpdateFaceBeautyRenderNode(nullptr, nullptr), 0);
  // Being initialized is not enough: the PreUpdate just above failed, so there is nothing for the
  // update to draw.
  EXPECT_GT(renderer.UpdateFaceBeautyRenderNode(image, image, image, 10), 0) << "nothing prepared";
  renderer.ReleaseFaceBeautyRenderNode();
  EXPECT_FALSE(renderer.Initialized());
  // A second release must be accepted, since nothing is left to free by then.
  renderer.ReleaseFaceBeautyRenderNode();
}

}  // namespace
}  // namespace glimmora::beauty
