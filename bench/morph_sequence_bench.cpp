// One frame of the video template's desktop morph sequence at 720 x 1280, as the manager's update and
// the engine's frame draw it: the face-morph service's update (a transition of the desktop plan over
// the two faces of docs:facemorph/resource: the warp filters and the morph pass into its 720 x 1280
// target), the test mask image sequence advanced, the mask render's grid, mask and picture, and the
// draw. Beside it the same work driven directly: the FaceMorph service and a MaskRender of the same
// material, with an image sequence of the same files, updated in a loop. Both rectangles are shown
// (the desktop morph sequence itself never shows its rectangle), so that both frames draw it.
// Measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, compare medians); the ratio sequence / direct is the figure
// (goal: within 1.1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatar/facemorph/face_morph.h"
#include "avatar/facemorph/morph_pictures.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "core/global_flags.h"
#include "engine/scene/scene_manager_extension.h"
#include "host_target.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/defaults/defined.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_render.h"
#include "templates/wemba/mask_sequence.h"
#include "templates/wemba/morph_portrait_sequences.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

namespace wemba = templates::wemba;
namespace keypoints = templates::keypoints;
namespace fm = avatar::facemorph;

constexpr int kWidth = 720, kHeight = 1280, kRecords = 30;
const wemba::MorphConfig kMorph{.DefaultMorphTime = 10, .DefaultShowTime = 20};
const wemba::CanvasSize kCanvas{kWidth, kHeight};

// Frame record f: a rectangle drifting across the view.
keypoints::FramePtr Record(int f) {
  auto frame =
      std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(kWidth, kHeight));
  const double x = 60.0 + 4.0 * f, y = 200.0 + 3.0 * f;
  frame->PushSquare(x, y, x + 500, y + 30, x - 20, y + 800, x + 520, y + 760);
  return frame;
}

// The moments of the timed frames: inside the plan's first transition, from 2 to 12.
double Moment(std::int64_t frame) {
  return 2.5 + static_cast<double>(frame % 90) * 0.1;
}

// What both sides share: the runtime with the desktop's test data, the engine on the shared device
// and a scene camera drawing into a 720 x 1280 target.
class Stage {
 public:
  explicit Stage(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
    core::SetFlag("_PLATFORM_ANDROID", value::Value());
    rt.Get<corelib::IFileSystem>().SetRoot(
        "test:", (std::filesystem::path(GLIMMORA_EXAMPLES_DIR) / "templatetest").string());
    rt.Get<host::BridgeModule>().Register(std::make_shared<host::RecordingDovrapp>());
    render::SetDefaultSceneName("glimmoraScene");
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    tamrixcore::ScenePtr scene =
        rt.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
    const maths::vector2 size(kWidth, kHeight);
    target_ = MakeHostTarget(size, {.synchronous = true});
    tamrixcore::NodePtr eye = scene->CreateNode(tamrixcore::CT_NODE);
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera->SetPosition({0, 0, 1});
    camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera->SetClearColor({0.2f, 0.2f, 0.2f, 1});
    camera->AttachRenderTarget(target_);
    camera->Activate();
    for (int f = 0; f < kRecords; ++f) records_.push_back(Record(f));
  }
  ~Stage() {
    runtime::RuntimeScope scope(*rt_);
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  runtime::Runtime& rt() { return *rt_; }
  const std::vector<keypoints::FramePtr>& records() const { return records_; }
  // The frame loop's delivery of the image sequence's loaded frames, then the draw.
  void Draw() {
    rt_->Get<corelib::IServicesSystem>().DeliverAnswers();
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  bool Drawn() const { return gpu_ && gpu_->LastFrameDrawn(); }

 private:
  gpu::GlesDevice& device_;
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::RenderTargetPtr target_;
  std::vector<keypoints::FramePtr> records_;
};

// The manager's frame of one desktop morph sequence.
class SequenceFrames {
 public:
  explicit SequenceFrames(gpu::GlesDevice& device) : stage_(device) {
    runtime::RuntimeScope scope(stage_.rt());
    sequence_ = wemba::MakeMorphSequence(stage_.rt(), {.channel = "R"}, kMorph, kCanvas);
    if (!sequence_ || !sequence_->maskrender) return;
    sequence_->reading.maskID = 1;
    sequence_->reading.squareframes = stage_.records();
    sequence_->SetShow(true);
    started_ = sequence_->DoMorph({}, {}, {});
  }
  ~SequenceFrames() {
    runtime::RuntimeScope scope(stage_.rt());
    if (sequence_) sequence_->Clear();
  }
  bool ready() const { return started_; }
  void Frame(double t) {
    sequence_->Update(t);
    stage_.Draw();
  }
  bool Drawn() const { return stage_.Drawn(); }

 private:
  Stage stage_;
  std::unique_ptr<wemba::MaskSequenceBase> sequence_;
  bool started_ = false;
};

// The same work driven directly: the service, the image sequence and the mask render.
class DirectFrames {
 public:
  explicit DirectFrames(gpu::GlesDevice& device) : stage_(device), morph_(stage_.rt().Get<fm::FaceMorph>()) {
    runtime::Runtime& rt = stage_.rt();
    runtime::RuntimeScope scope(rt);
    const std::optional<std::string> material = wemba::AssemblyMaterial("Simple", "Blend", 1);
    if (!material) return;
    render_ = std::make_unique<wemba::MaskRender>(rt, *material);
    render_->SetShow(true);
    empty_ = wemba::FlatTexture(4, 1, tamrixcore::PF_L8, std::vector<std::uint8_t>(4, 0));
    reader_.SetKeepSource(false);
    reader_.SequentialLoad(30, true, 1,
                           std::string(wemba::defined::windows_mask_sequence_path) +
                               std::string(wemba::defined::windows_mask_sequence_name));
    reader_.Preloading();
    morph_.InitRenderer(*kMorph.DefaultMorphTime, *kMorph.DefaultShowTime);
    morph_.SetFboSize(kCanvas.Pixels());
    fm::MorphImages images;
    fm::MorphLandmarks landmarks;
    std::int64_t number = 0;
    for (const wemba::defined::FaceMorphPicture& picture : wemba::defined::FaceMorphTemplate) {
      value::TablePtr entry = value::Table::Make();
      entry->rawset("image", value::Value(picture.image));
      entry->rawset("landmark", value::Value(picture.landmark));
      std::optional<fm::FaceMorph::LoadedTemplate> loaded = morph_._LoadTemplate(value::Value(entry));
      if (!loaded) return;
      images[++number] = fm::SourceStreamOf(loaded->texture);
      landmarks[number] = std::move(loaded->landmarks);
    }
    started_ = morph_.DoMorph(wemba::kDesktopMorphIndices, wemba::kDesktopMorphShowTimes,
                              wemba::kDesktopMorphTransitionTimes);
    morph_.SetMorphTextureInfos(std::move(images), std::move(landmarks));
  }
  ~DirectFrames() {
    runtime::RuntimeScope scope(stage_.rt());
    morph_.ReleaseResource();
    if (render_) render_->Clear();
  }
  bool ready() const { return started_; }
  void Frame(double t) {
    morph_.Update(t);
    const render::AsyncTexture::Frame mask = reader_.Update(t);
    const std::vector<keypoints::FramePtr>& records = stage_.records();
    const std::int64_t order =
        std::clamp<std::int64_t>(mask.order, 1, static_cast<std::int64_t>(records.size()));
    const keypoints::squareinfo& record = *records[static_cast<std::size_t>(order - 1)];
    render_->Update(record.vertexArray, record.texcoordArray);
    render_->SetMaskTexture(mask.color && mask.playing ? mask.color : empty_, "R");
    render_->SetCustomTexture(morph_.GetMorphTex());
    stage_.Draw();
  }
  bool Drawn() const { return stage_.Drawn(); }

 private:
  Stage stage_;
  fm::FaceMorph& morph_;
  std::unique_ptr<wemba::MaskRender> render_;
  render::AsyncTexture reader_;
  tamrixcore::TexturePtr empty_;
  bool started_ = false;
};

template <class Frames>
void RunFrames(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  Frames frames(*device);
  if (!frames.ready()) {
    state.SkipWithError("the morph did not start");
    return;
  }
  for (double t : {0.0, 2.0, 2.2}) frames.Frame(t);  // the faces taken, compiles and uploads untimed
  render::AsyncTexture::Wait();
  std::int64_t n = 0;
  for (auto _ : state) frames.Frame(Moment(n++));
  if (!frames.Drawn()) state.SkipWithError("the frame did not draw");
}

void BM_DesktopMorphSequence_Sequence(benchmark::State& state) {
  RunFrames<SequenceFrames>(state);
}

void BM_DesktopMorphSequence_Direct(benchmark::State& state) {
  RunFrames<DirectFrames>(state);
}

BENCHMARK(BM_DesktopMorphSequence_Sequence)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopMorphSequence_Direct)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
