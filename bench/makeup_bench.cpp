// Makeup by type on three faces at 1280x720, measured two ways in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_MakeupFrame_Loader   the makeup loader with three types loaded (lipstick, blush, contour: one
//                           face overlay each) updates its three head targets, the render queue draws
//                           the "MakeUp" layer over the camera picture into the host's target, which
//                           is read back;
//   BM_MakeupFrame_Sticker  the same three overlays as one version "3.0" sticker package (blush and
//                           contour at the z positions the loader moves them to), drawn by the sticker
//                           entry's head targets on the "Sticker" layer over the 106-landmark face
//                           mesh, read back alike.
//
// Loader / sticker is what makeup by type costs over the same overlays as a package. Each reports the
// mean of its last picture's channels ("mean").
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "beauty/makeup_loader.h"
#include "bench_device.h"
#include "bench_runtime.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "host_target.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"
#include "sticker/facemesh/face_mesh.h"
#include "sticker/template/facedefined.h"

namespace glimmora::beauty {
namespace {

namespace fd = sticker::facedefined;
namespace fs = std::filesystem;
constexpr int kWidth = 1280, kHeight = 720;
// Where the loader moves blush and contour overlays of z position 0 (their render order, z - 2000,
// raised by 3 and 5, taken as a z position); the package's overlays stand there too, so that both
// draw the same sub-layers in the same order.
constexpr double kBlushZ = 0 - 2000 + 3, kContourZ = 0 - 2000 + 5;

// Three faces of the face template side by side, landmarks and extra landmarks alike.
class ThreeFaces : public detection_sources::basevideodetect {
 public:
  ThreeFaces() {
    const auto landmarks = sticker::OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
    const auto detail = sticker::OffsetTemplatePoints(fd::Template().faceTexPointsExt2, 0, 182);
    maths::vector2 centre(0.0f);
    for (const auto& p : landmarks) centre += p / 106.0f;
    const float scale = 0.55f / static_cast<float>(fd::Template().cavasSize.width);
    for (int i = 0; i < 3; ++i) {
      const maths::vector2 shift(-0.6f + 0.6f * i, 0.0f);
      const auto map = [&](maths::vector2 p) {
        const maths::vector2 d = (p - centre) * scale;
        return maths::vector2(d.x * kHeight / kWidth, -d.y) + shift;
      };
      auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kWidth, kHeight),
                                                        runtime::Current().Get<detection::FaceFrameSize>());
      for (const auto& p : landmarks) face->Keypoint.push_back(map(p));
      for (std::size_t k = 48; k < detail.size(); ++k) face->ExtraKeypoint.push_back(map(detail[k]));
      face->PushRotation(0, 0, 0);
      faces_.push_back(face);
    }
  }
  const detection::FaceList& GetFaces() override { return faces_; }
  const detection_sources::PersonActions& GetActions() override { return actions_; }

 private:
  detection::FaceList faces_;
  detection_sources::PersonActions actions_ = detection_sources::PersonActions(3);
};

// An overlay picture over the whole template canvas at a quarter of its size: a soft colour wash.
gpu::Image Wash(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int w = static_cast<int>(fd::Template().cavasSize.width) / 4;
  const int h = static_cast<int>(fd::Template().cavasSize.height) / 4;
  gpu::Image image = gpu::MakeImage(w, h, 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<std::uint8_t>(((x + y) % 64) + 32);
    }
  return image;
}

std::string Overlay(const std::string& name, const std::string& image, double z = 0) {
  return R"({"enable": true, "name": ")" + name + R"(", "tag": "NORMAL", "imagePath": ")" + image +
         R"(", "position": [0, 0], "imageScale": 4, "original_image_size": [192.5, 350], "zPosition": )" +
         std::to_string(z) + "}";
}

std::string Shows(const std::string& transition, const std::string& part) {
  return "\"" + transition + R"(": {"conditions": [{"preState": "", "triggers": "H.face.appear"}],
    "targets": [{"targetPart": ")" +
         part + R"(", "targetState": "playing"}]})";
}

std::string Config(const std::vector<std::string>& overlays, const std::vector<std::string>& transitions) {
  std::string makeups, shown;
  for (const auto& o : overlays) makeups += (makeups.empty() ? "" : ",") + o;
  for (const auto& t : transitions) shown += (shown.empty() ? "" : ",") + t;
  return R"({"version": "3.0", "faceMorph": {"makeups": [)" + makeups + R"(]}, "transitions": {)" + shown +
         "}}";
}

double MeanOf(const gpu::Image& image) {
  double sum = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
  return image.pixels.empty() ? 0 : sum / (image.pixels.size() / 4 * 3);
}

// The runtime, the render queue over a camera picture into a host target, the three faces, and the
// pictures of the three overlays in a folder of its own.
struct Scene {
  explicit Scene(gpu::GlesDevice& device) : device(device) {
    runtime::Runtime& runtime = bench::Composed(rt);
    render::SetDefaultSceneName("glimmoraScene");
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    gpu = gpu_engine::GpuRenderDevice::Install(device);
    runtime.Get<tamrixcore::Engine>().GetFramework().SetResolution({kWidth, kHeight});
    source = std::make_shared<ThreeFaces>();
    runtime.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    runtime.Get<detection_sources::videodecet>().ChooseSource(runtime);
    runtime.Get<detection::transposture>().OnResizeView(kWidth, kHeight);
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    auto& queue = runtime.Get<render::RenderQueue>();
    queue.Initialize(main);
    queue.Activate("Output");
    const maths::vector2 size(kWidth, kHeight);
    host = glimmora::bench::MakeHostTarget(size, {.depth = true, .synchronous = true});
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    Picture(queue);
    folder = fs::temp_directory_path() / ("glimmora-makeup-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    gpu::WritePng((folder / "lips.png").string(), Wash(200, 40, 80));
    gpu::WritePng((folder / "blush.png").string(), Wash(235, 110, 120));
    gpu::WritePng((folder / "contour.png").string(), Wash(120, 80, 60));
  }
  ~Scene() {
    picture->Destroy();
    main->Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void Picture(render::RenderQueue& queue) {
    std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth),
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = 128, p[3] = 255;
      }
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, maths::vector2(kWidth, kHeight), pixels));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    picture = std::make_shared<render::QuadNode>();
    picture->CreateResource("comm:documents/material/imageblit_forward.material");
    picture->SetCull(false);
    picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
    picture->SetLocalScale(0.5f, 0.5f * kHeight / kWidth, 1.0f);
    picture->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
    queue.Prev(picture);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream((folder / name).string()) << text;
    return (folder / name).string();
  }
  gpu::Image Draw() {
    rt->Get<tamrixcore::Engine>().GetFramework().Draw();
    return device.ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  gpu::GlesDevice& device;
  runtime::OwnedRuntime rt;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::shared_ptr<ThreeFaces> source;
  std::shared_ptr<render::CameraNode> main;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::QuadNode> picture;
  fs::path folder;
};

void BM_MakeupFrame_Loader(benchmark::State& state) {
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  Scene scene(*device);
  runtime::Runtime& runtime = *scene.rt;
  auto& queue = runtime.Get<render::RenderQueue>();
  queue.Activate("MakeUp");
  glimmora_makeup makeup(runtime);
  const std::pair<std::int64_t, std::string> types[] = {{3, "lips"}, {2, "blush"}, {4, "contour"}};
  for (const auto& [type, name] : types) {
    const std::string path =
        scene.Write(name + ".json", Config({Overlay(name, name + ".png")}, {Shows("Transition1", name)}));
    makeup.LoadMakeup(type, path, core::LoadJsonFile(path).asTable(), scene.main);
  }
  gpu::Image last;
  for (auto _ : state) {
    runtime.Get<detection::transposture>().Reset();
    makeup.Update(1.0 / 30);
    last = scene.Draw();
  }
  state.counters["mean"] = MeanOf(last);
}
BENCHMARK(BM_MakeupFrame_Loader)->Unit(benchmark::kMillisecond);

void BM_MakeupFrame_Sticker(benchmark::State& state) {
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  Scene scene(*device);
  runtime::Runtime& runtime = *scene.rt;
  runtime.Get<render::RenderQueue>().Activate("Sticker");
  auto& entry = runtime.Get<sticker::glimmora>();
  entry.Initialize(scene.main);
  entry.OnResizeView(kWidth, kHeight);
  const std::string path = scene.Write(
      "config.json", Config({Overlay("lips", "lips.png"), Overlay("blush", "blush.png", kBlushZ),
                             Overlay("contour", "contour.png", kContourZ)},
                            {Shows("lips", "lips"), Shows("blush", "blush"), Shows("contour", "contour")}));
  entry.LoadConfig(path);
  gpu::Image last;
  for (auto _ : state) {
    runtime.Get<detection::transposture>().Reset();
    entry.Update(1.0 / 30, scene.main);
    last = scene.Draw();
  }
  state.counters["mean"] = MeanOf(last);
  entry.ReleaseResource();
}
BENCHMARK(BM_MakeupFrame_Sticker)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::beauty
