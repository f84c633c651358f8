// A post effect written as a script beside the same effect registered in C++, at 1280x720 (and 64x36) on a
// camera of an engine scene: the example Lua filter's vignette (examples/luafilter, its material and shader)
// with its tint written every frame. The script side runs the script effect's Process in Lua and a
// main script's Update in Lua (the pulse computed there and written through the effect's registered
// setter); the C++ side computes the same pulse and draws the same material in one C++ effect. Each
// iteration draws a frame and waits for the GPU; the difference of the two is what the scripts cost
// beyond the pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench_runtime.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "post_effect_frame.h"
#include "posteffect/tone/one_pass_effect.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"

namespace glimmora::bench {
namespace {

constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
constexpr const char* kMaterial = "ress:filter/resource/material/vignette.material";
constexpr double kFrameTime = 1.0 / 30.0;

void UseExamplePackage(runtime::Runtime& rt) {
  rt.Get<corelib::IFileSystem>().SetResourcePath(std::string(GLIMMORA_EXAMPLES_DIR) + "/luafilter/");
}

// The pulse of the example's main script: shade between half and full over a two-second period.
maths::vector4 Tint(double time) {
  const double shade = 0.75 - 0.25 * std::cos(time / 2.0 * 2 * M_PI);
  return {static_cast<float>(1 - shade), static_cast<float>(1 - shade), static_cast<float>(1 - shade * 0.5f),
          1};
}

// --- The script side ---

constexpr const char* kMainScript = R"(
local main = {time = 0}
function main:Update(dt)
  self.time = self.time + dt
  local shade = 0.75 - 0.25 * math.cos(self.time / 2.0 * 2 * math.pi)
  SetTint(vector4(1 - shade, 1 - shade, 1 - shade * 0.5, 1))
end
return main
)";

void ScriptEffect(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = Composed(owned);
  UseExamplePackage(rt);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  PostEffectFrame frame(state, width, height);
  tamrixcore::PostEffectPtr effect = frame.AddEffectAt("ress:filter/resource/vignette");
  if (!effect) return;
  frame.ShowPicture(kBlit, PatternPicture(width, height));
  auto wrapper = std::make_shared<render::PostEffect>(effect);
  wrapper->RegisterParameter("VIGNETTE_TINT", std::string(kMaterial));
  auto& host = rt.Get<script::ScriptHost>();
  host.SetGlobal("SetTint", value::Value(value::MakeFunction("SetTint", [wrapper](const value::Values& args) {
                   if (!args.empty()) wrapper->Set("VIGNETTE_TINT", args[0]);
                   return value::Values{};
                 })));
  const script::CompileResult compiled = host.CompileText("main", kMainScript);
  const std::optional<value::Value> main = compiled.ok() ? host.Run(compiled.chunk) : std::nullopt;
  if (!main) {
    state.SkipWithError("the main script did not run");
    return;
  }
  const value::Values dt = {value::Num(kFrameTime)};
  frame.RunEach([&] { host.Call(*main, "Update", dt); });
}

// --- The C++ side ---

class CppVignette final : public posteffect::OnePassEffect {
 public:
  explicit CppVignette(const posteffect::EffectServices& services)
      : OnePassEffect(services, {kMaterial, 300, "TEXTURE_DIFFUSE", false, tamrixcore::CF_COLOR, ""}) {}

 protected:
  void Prepare(posteffect::EffectHost& host, maths::vector2 size) override {
    Write(Slot(host, "VIGNETTE_SIZE"), size);
    Write(Slot(host, "VIGNETTE_RADIUS"), size.x / 5);
    tint_ = Slot(host, "VIGNETTE_TINT");
  }
  void UpdateParameters(posteffect::EffectHost&) override {
    time_ += kFrameTime;
    Write(tint_, Tint(time_));
  }

 private:
  int tint_ = 0;
  double time_ = 0;
};

void CppEffect(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = Composed(owned);
  UseExamplePackage(rt);
  tamrixcore::IMaterialSystem* slots = &rt.Get<tamrixcore::Engine>().GetMaterialSystem();
  rt.Get<gpu_engine::PostEffectCatalogue>().Register(
      "bench:vignette",
      [slots](tamrixcore::PostEffectEntity& entity, gpu_engine::EngineResources& resources) {
        return std::make_unique<CppVignette>(posteffect::EffectServices{entity, resources, *slots});
      });
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  PostEffectFrame frame(state, width, height);
  if (!frame.AddEffectAt("bench:vignette")) return;
  frame.ShowPicture(kBlit, PatternPicture(width, height));
  frame.Run();
}

void BM_VignetteEffect_Script(benchmark::State& state) {
  ScriptEffect(state);
}
void BM_VignetteEffect_Cpp(benchmark::State& state) {
  CppEffect(state);
}
// At the camera's size, and at a tiny one where the pass costs next to nothing and what the scripts
// add beyond it shows plainly.
BENCHMARK(BM_VignetteEffect_Script)
    ->Args({1280, 720})
    ->Args({64, 36})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_VignetteEffect_Cpp)
    ->Args({1280, 720})
    ->Args({64, 36})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
