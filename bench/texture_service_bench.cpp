// Decode-and-upload throughput of a 30-frame 1280x720 PNG sequence: through the texture-load service
// (the service thread decodes while the script thread makes and uploads the frames that arrived)
// against decoding and uploading the same frames one after another on one thread. Run both in one
// invocation and compare items per second:
//   glimmora_bench --benchmark_filter=Sequence
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "core/services/callback_registry.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

constexpr int kFrames = 30;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A camera-like picture: smooth gradients with a little noise, so the PNG is neither trivial nor random.
gpu::Image Picture(int frame) {
  gpu::Image image = gpu::MakeImage(kWidth, kHeight, 4);
  std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(frame);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>((x + frame * 7) * 255 / kWidth + (noise & 7));
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight + ((noise >> 3) & 7));
      p[2] = static_cast<std::uint8_t>((x + y) / 8 + frame);
      p[3] = 255;
    }
  }
  return image;
}

// The sequence below the temporary folder; frames already written by an earlier run are kept.
std::vector<std::string> WriteFrames() {
  const auto folder = std::filesystem::temp_directory_path() / "glimmora_bench_sequence";
  std::filesystem::create_directories(folder);
  std::vector<std::string> made;
  for (int frame = 1; frame <= kFrames; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", frame);
    made.push_back((folder / name).string());
    if (!std::filesystem::exists(made.back())) gpu::WritePng(made.back(), Picture(frame));
  }
  return made;
}

tamrixcore::MetadataPtr Describe(const std::string& file) {
  using namespace tamrixcore;
  return std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                               TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, file);
}

void BM_SequenceDecodeAndUploadOnOneThread(benchmark::State& state) {
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) return state.SkipWithError("no headless device");
  const std::vector<std::string> files = WriteFrames();
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  gpu_engine::EngineResources resources(*device, rt->Get<tamrixcore::Engine>().GetMaterialSystem());
  for (auto _ : state) {
    std::vector<tamrixcore::TexturePtr> textures;
    for (const std::string& file : files) {
      auto texture = std::make_shared<tamrixcore::TextureEntity>();
      texture->PushMetadata(Describe(file));
      texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
      texture->CreateResource();
      if (!resources.Texture(*texture)) state.SkipWithError("a frame did not upload");
      textures.push_back(std::move(texture));
    }
    device->Finish();
    textures.clear();
    resources.Sweep();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_SequenceDecodeAndUploadThroughTheService(benchmark::State& state) {
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) return state.SkipWithError("no headless device");
  const std::vector<std::string> files = WriteFrames();
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  auto& services = rt->Get<corelib::IServicesSystem>();
  gpu_engine::EngineResources resources(*device, rt->Get<tamrixcore::Engine>().GetMaterialSystem());
  textureloader::Initialize();
  std::vector<tamrixcore::TexturePtr> textures;
  auto arrived = value::MakeFunction("arrived", [&](const value::Values& args) {
    auto texture = args[2].asHandleOf<tamrixcore::TextureEntity>();
    if (!texture || !resources.Texture(*texture)) state.SkipWithError("a frame did not upload");
    textures.push_back(std::move(texture));
    return value::Values{};
  });
  const auto registration = rt->Get<core::CallbackRegistry>().RegisterCallback(arrived);
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames; ++frame)
      textureloader::CreateTexture(registration.agent, registration.index, frame + 1, 1, files[frame]);
    // The script thread takes each frame as soon as it is there, while the service decodes the next.
    while (textures.size() < static_cast<std::size_t>(kFrames)) {
      services.Inbox()->WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10));
      services.DeliverAnswers();
      textureloader::Pump();  // delivered answers make room for the frames that waited
    }
    device->Finish();
    textures.clear();
    resources.Sweep();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_SequenceDecodeAndUploadOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SequenceDecodeAndUploadThroughTheService)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::render
