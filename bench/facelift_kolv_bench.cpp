// The fifteen-type face lift's editor face quad at 1280x720, every type at its highest level on one
// face (the face template's landmarks at half size and their forehead points): the engine camera's
// draw of the picture and the quad (a 50-column grid over the padded face window with the module
// lenses), beside a raw EGL/GLES program drawing the picture and the same grid with the same shader
// (assembled by the device's own shader assembler) and the uniforms the driver set on its quad
// (computed by the same driver in the raw side's runtime). Each iteration waits for the GPU
// (glFinish); compare real time, engine against raw. BM_FaceliftKolvQuad_SamePicture draws one
// frame each way and fails when the two pictures differ by more than 2 in any channel.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "beauty/detection_feed.h"
#include "bench_device.h"
#include "facelift/facelift_kolv.h"
#include "facelift/grid_warp_effect.h"
#include "full_screen_lift.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "raw_frames.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

using lift::kAspect;
using lift::kHeight;
using lift::kWidth;

// The first face's landmarks and forehead points in pixels, as the editor passes them.
facelift::LandmarkList EditorPixels() {
  facelift::LandmarkList pixels;
  const std::vector<facelift::LandmarkList> faces = lift::ThreeFaces();
  for (const facelift::Point& p : faces.front())
    pixels.emplace_back((p.x + 1) * 0.5f * kWidth, (1 - p.y) * 0.5f * kHeight);
  for (const maths::vector2& p : beauty::ForeheadPoints(pixels)) pixels.push_back(p);
  return pixels;
}

// The driver's editor quad with every type at its highest level over the face, sampling `texture`.
std::shared_ptr<render::QuadNode> FullQuad(std::shared_ptr<render::CameraNode> camera,
                                           tamrixcore::TexturePtr texture) {
  facelift::kolv::FaceliftOptimize& driver = runtime::Current().Get<facelift::kolv::FaceliftOptimize>();
  driver.GetParams();
  std::shared_ptr<render::QuadNode> quad = driver.EditorInitialize(std::move(camera), kAspect);
  for (const auto& [type, level] : lift::kKolvFullLevels) driver.setWarpLevelforType(type, level, 0);
  driver.EditorUpdate(EditorPixels(), maths::vector3(0.0f), std::move(texture), {kWidth, kHeight});
  return quad;
}

// --- Through the engine ---

class EngineKolvQuad {
 public:
  explicit EngineKolvQuad(gpu::GlesDevice& device, bool withQuad = true) : scene_(device) {
    if (!withQuad) {
      ready_ = true;
      return;
    }
    auto picture = std::make_shared<tamrixcore::TextureEntity>();
    picture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(kWidth, kHeight), PatternPicture(kWidth, kHeight)));
    picture->CreateResource();
    quad_ = FullQuad(scene_.camera(), picture);
    ready_ = quad_ && quad_->isshow;
  }
  ~EngineKolvQuad() {
    if (quad_) quad_->Destroy();
  }
  EngineKolvQuad(const EngineKolvQuad&) = delete;
  EngineKolvQuad& operator=(const EngineKolvQuad&) = delete;
  bool ready() const { return ready_; }
  bool drawn() const { return scene_.drawn(); }
  void Frame() {
    scene_.Frame([] {});
  }
  gpu::Image Output() const { return scene_.Output(); }

 private:
  lift::EngineLiftScene scene_;
  std::shared_ptr<render::QuadNode> quad_;
  bool ready_ = false;
};

void KolvQuadEngine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineKolvQuad frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("the face quad did not start");
    return;
  }
  frame.Frame();
  for (auto _ : state) frame.Frame();
  if (!frame.drawn()) state.SkipWithError("the frame did not draw");
}

// --- The raw program ---

// The quad's grid and every uniform the driver set on it (name, value), a picture's top row first.
struct QuadValues {
  gpu::MeshData grid;
  std::vector<std::pair<std::string, value::Value>> uniforms;
};

QuadValues ValuesOfFullQuad() {
  QuadValues values;
  std::shared_ptr<render::QuadNode> quad = FullQuad(nullptr, nullptr);
  if (!quad) return values;
  values.grid = facelift::MeshOf(quad->GetVertexStream(), quad->GetIndexStream());
  tamrixcore::IMaterialSystem& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  auto add = [&](const std::map<int, value::Value>& parameters) {
    for (const auto& [slot, v] : parameters)
      if (const std::string& name = materials.GetSlotName(slot); !name.empty())
        values.uniforms.emplace_back(name, v);
  };
  if (auto material = quad->render->GetMaterial(1)) add(material->Parameters());
  add(quad->render->Parameters());
  // The engine side's picture is a buffer, read the way up it holds (the driver sets this with it).
  values.uniforms.emplace_back("UNIFORM_TOPROWFIRST", value::Value(maths::vector1{1.0f}));
  quad->Destroy();
  return values;
}

void RawUniform(GLint location, const value::Value& v) {
  if (location < 0) return;
  if (v.isNumeric()) return glUniform1f(location, static_cast<float>(*v.asNumber()));
  if (const auto* x = v.as<maths::vector1>()) return glUniform1f(location, x->x);
  if (const auto* x = v.as<maths::vector2>()) return glUniform2f(location, x->x, x->y);
  if (const auto* x = v.as<maths::vector3>()) return glUniform3f(location, x->x, x->y, x->z);
  if (const auto* x = v.as<maths::vector4>()) return glUniform4f(location, x->x, x->y, x->z, x->w);
  if (const auto* m = v.as<maths::Matrix33>())
    return glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(*m));
  if (auto array = v.asVectorArray()) {
    const int count = maths::SizeOf(*array);
    const float* floats = maths::FloatsOf(*array).data();
    switch (maths::ComponentsOf(*array)) {
      case 2:
        return glUniform2fv(location, count, floats);
      case 3:
        return glUniform3fv(location, count, floats);
      case 4:
        return glUniform4fv(location, count, floats);
      default:
        return;
    }
  }
}

class RawKolvQuad {
 public:
  RawKolvQuad() : values_(ValuesOfFullQuad()), pass_(facelift::kolv::kMaterial, values_.grid) {}
  bool ready() const { return pass_.ready() && !values_.grid.indices.empty(); }
  gpu::Image Output() const { return pass_.Output(); }
  void Frame() {
    pass_.BeginWarpOverPicture();
    for (const auto& [name, v] : values_.uniforms) RawUniform(pass_.Location(name.c_str()), v);
    pass_.EndWarpOfPicture();
  }

 private:
  QuadValues values_;
  lift::RawLiftPass pass_;
};

void KolvQuadRaw(benchmark::State& state) {
  RunRawFrames<RawKolvQuad>(state);
}

// The share of the picture's pixels the quad changes (more than 2 in a channel), so that agreeing
// pictures are known to show the warp.
double ShareChangedByTheQuad(gpu::GlesDevice& device) {
  gpu::Image with, without;
  {
    EngineKolvQuad frame(device);
    frame.Frame();
    with = frame.Output();
  }
  {
    EngineKolvQuad frame(device, /*withQuad=*/false);
    frame.Frame();
    without = frame.Output();
  }
  std::size_t changed = 0, pixels = 0;
  for (std::size_t i = 0; i + 3 < with.pixels.size() && i + 3 < without.pixels.size(); i += 4, ++pixels)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int{with.pixels[i + c]} - int{without.pixels[i + c]}) > 2) {
        ++changed;
        break;
      }
  return pixels ? static_cast<double>(changed) / static_cast<double>(pixels) : 0.0;
}

void BM_FaceliftKolvQuad_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineKolvQuad, RawKolvQuad>(state, "facelift_kolv");
  if (gpu::GlesDevice* device = SharedDevice()) {
    const double share = ShareChangedByTheQuad(*device);
    state.counters["changed_by_quad"] = share;
    if (share < 0.01) state.SkipWithError("the face quad changed nothing");
  }
}
void BM_FaceliftKolvQuad_Engine(benchmark::State& state) {
  KolvQuadEngine(state);
}
void BM_FaceliftKolvQuad_RawGles(benchmark::State& state) {
  KolvQuadRaw(state);
}
BENCHMARK(BM_FaceliftKolvQuad_SamePicture)->Iterations(1);
BENCHMARK(BM_FaceliftKolvQuad_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FaceliftKolvQuad_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
