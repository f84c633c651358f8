// The micro-shaping face lift at 1280x720 with three faces and every type that moves landmarks on:
// the driver's frame (the landmark groups and coefficients written through its registered
// parameters, the landmarks of three faces moved by the rules) and the engine camera's draw of the
// picture through "pfaceliftingMicroShaping" (the 128 x 72 grid and the warp material), beside a raw
// EGL/GLES program doing the same GPU work with the same grid and shader and the same processor work
// (full_screen_lift.h). Each iteration waits for the GPU (glFinish); compare real time, engine
// against raw. BM_MicroShaping_SamePicture draws one frame each way and fails when the two pictures
// differ by more than 2 in any channel.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench_device.h"
#include "facelift/lift_services.h"
#include "facelift/micro_shaping_lift.h"
#include "facelift/micro_shaping_rules.h"
#include "facelift/pfacelifting_micro_shaping.h"
#include "full_screen_lift.h"
#include "raw_frames.h"

namespace glimmora::bench {
namespace {

using lift::kAspect;

// The host's values by type: slimming, eyes, narrow face, chin, nose width and length, inner
// corners, tilt, eye distance, mouth and philtrum.
constexpr std::pair<std::int64_t, double> kLevels[] = {{1, 80}, {2, 90},  {3, 50}, {4, 30},  {5, 40}, {6, 20},
                                                       {7, 30}, {8, 160}, {9, 20}, {10, 30}, {13, 10}};

facelift::micro_shaping::Coefficients LevelCoefficients() {
  facelift::micro_shaping::Coefficients c;
  for (const auto& [type, value] : kLevels)
    c.c[static_cast<std::size_t>(type)] = facelift::micro_shaping::StoredCoefficient(type, value);
  return c;
}

// --- Through the engine ---

class EngineMicroShaping : public lift::EngineLift<facelift::faceliftMicroShaping> {
 public:
  explicit EngineMicroShaping(gpu::GlesDevice& device)
      : EngineLift(device, [](lift::EngineLiftScene& scene) {
          facelift::LiftServices services = facelift::LiftServices::Of(scene.Runtime());
          services.frames = scene.Services();
          services.fileAfter = [](const render::FiledObject&) {};  // the overlay is drawn by no camera here
          auto driver = std::make_unique<facelift::faceliftMicroShaping>(std::move(services));
          driver->Initialize(scene.camera());
          for (const auto& [type, value] : kLevels) driver->setWarpLevel(type, value);
          return driver;
        }) {}
};

// --- The raw program ---

class RawMicroShaping {
 public:
  RawMicroShaping()
      : pass_(facelift::kMicroShapingMaterial,
              facelift::WarpGrid(facelift::pfaceliftingMicroShaping::kColumns,
                                 facelift::pfaceliftingMicroShaping::kRows)) {}
  bool ready() const { return pass_.ready(); }
  gpu::Image Output() const { return pass_.Output(); }

  void Frame() {
    pass_.BeginWarp();
    // What the driver computes and sends each frame.
    const facelift::micro_shaping::Coefficients c = LevelCoefficients();
    facelift::micro_shaping::FrameGroups groups;
    for (const auto& face : faces_) {
      facelift::LandmarkList moved = face;
      groups.Append(face, kAspect, c, 1.0f, 0.0f);
      facelift::micro_shaping::Rules(moved, kAspect)._getWarpedKeyPoints(c);
    }
    const auto f = [](double v) { return static_cast<float>(v); };
    pass_.Scalar("UNIFORM_FACESNUM", static_cast<float>(groups.faces));
    pass_.Scalar("UNIFORM_RATIOASPECT", kAspect);
    pass_.Vectors(facelift::kMicroKeysSlot, groups.keys);
    pass_.Vectors(facelift::kFacesRateSlot, groups.facesRate);
    pass_.Pair("UNIFORM_EYE_LARGE", maths::vector2(f(c[2])));
    pass_.Pair("UNIFORM_CANTHUS_OPEN", maths::vector2(f(c[7])));
    pass_.Pair("UNIFORM_CANTHUS_ANGLE", maths::vector2(f(c[8])));
    pass_.Scalar("UNIFORM_CHIN_LENG", f(c[4]));
    pass_.Scalar("UNIFORM_NOSE_NARROW", f(c[5]));
    pass_.Scalar("UNIFORM_NOSE_LENG", f(c[6]));
    pass_.Scalar("UNIFORM_EYE_DIS", f(c[9]));
    pass_.Scalar("UNIFORM_MOUTH", f(c[10]));
    pass_.Scalar("UNIFORM_PHILTRUM_LENG", f(c[13]));
    pass_.EndWarp();
  }

 private:
  lift::RawLiftPass pass_;  // first: its context is current while the rest is made
  std::vector<facelift::LandmarkList> faces_ = lift::ThreeFaces();
};

void BM_MicroShaping_SamePicture(benchmark::State& state) {
  CompareWithRaw<EngineMicroShaping, RawMicroShaping>(state, "pfaceliftingMicroShaping");
}
void BM_MicroShaping_Engine(benchmark::State& state) {
  lift::RunEngineFrames<EngineMicroShaping>(state, "pfaceliftingMicroShaping");
}
void BM_MicroShaping_RawGles(benchmark::State& state) {
  RunRawFrames<RawMicroShaping>(state);
}
BENCHMARK(BM_MicroShaping_SamePicture)->Iterations(1);
BENCHMARK(BM_MicroShaping_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MicroShaping_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
