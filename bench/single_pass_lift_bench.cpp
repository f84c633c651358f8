// The single-pass face lift at 1280x720 with three faces: the driver's frame (uniforms written
// through its registered parameters, the landmarks of three faces moved) and the engine camera's
// draw of the picture through "pfacelifting" (the 128 x 88 grid and the warp material), beside a raw
// EGL/GLES program doing the same GPU work with the same grid and the same shader (assembled by the
// device's own shader assembler): the picture drawn into a scratch target, copied to Original, then
// the grid pass into the output with the uniforms the driver sends. Each iteration waits for the GPU
// (glFinish); compare real time, engine against raw. BM_SinglePassLift_SamePicture draws one frame
// each way and fails when the two pictures differ by more than 2 in any channel.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_device.h"
#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "facelift/single_pass_lift.h"
#include "full_screen_lift.h"
#include "raw_frames.h"

namespace glimmora::bench {
namespace {

using lift::kAspect;
constexpr double kEye = 80, kFace = 100, kChin = 100;

// --- Through the engine ---

class EngineSinglePass : public lift::EngineLift<facelift::SinglePassFaceLift> {
 public:
  explicit EngineSinglePass(gpu::GlesDevice& device)
      : EngineLift(device, [](lift::EngineLiftScene& scene) {
          auto driver = std::make_unique<facelift::SinglePassFaceLift>(scene.Services());
          driver->Initialize(scene.camera());
          driver->setWarpLevel({kEye, kFace, kChin});
          return driver;
        }) {}
};

void SinglePassEngine(benchmark::State& state) {
  lift::RunEngineFrames<EngineSinglePass>(state, "pfacelifting");
}

// --- The raw program ---

class RawSinglePass {
 public:
  RawSinglePass() : pass_(facelift::kBiggerEyesMaterial, facelift::PfaceliftingGrid()) {}
  bool ready() const { return pass_.ready(); }
  gpu::Image Output() const { return pass_.Output(); }

  void Frame() {
    pass_.BeginWarp();
    // What the driver computes and sends each frame.
    facelift::single_pass::FrameLists lists;
    const facelift::single_pass::Factors factors{facelift::single_pass::EyeFactor(kEye),
                                                 facelift::single_pass::FaceFactor(kFace),
                                                 facelift::single_pass::ChinFactor(kChin)};
    for (const auto& face : faces_) {
      facelift::LandmarkList moved = face, extra;
      lists.Append(face, factors, 1.0f);
      facelift::single_pass::_getWarpedKeyPoints(moved, extra, {factors, kAspect, {}, false});
    }
    pass_.Scalar("UNIFORM_FACESNUM", static_cast<float>(lists.faces));
    pass_.Scalar("UNIFORM_SCALERATIO", facelift::single_pass::ScaleRatio(factors.eyecoef));
    pass_.Scalar("UNIFORM_RATIOASPECT", kAspect);
    pass_.Vectors("UNIFORM_LEFT_EYE", lists.leftEye);
    pass_.Vectors("UNIFORM_RIGHT_EYE", lists.rightEye);
    pass_.Vectors("UNIFORM_RADIUS", lists.radius);
    pass_.Vectors("UNIFORM_LEFT_PTS", lists.leftPts);
    pass_.Vectors("UNIFORM_RIGHT_PTS", lists.rightPts);
    pass_.Vectors("UNIFORM_NOSE", lists.nose);
    pass_.Vectors("UNIFORM_CHIN", lists.chin);
    pass_.Vectors(facelift::kFaceStrengthsSlot, lists.faceStrengths);
    pass_.Vectors(facelift::kLiftReachSlot, lists.reach);
    pass_.Vectors("FACEONEPARA", facelift::single_pass::TableUniform(facelift::single_pass::faceonepara));
    pass_.Vectors("FACETWOPARA", facelift::single_pass::TableUniform(facelift::single_pass::facetwopara));
    pass_.EndWarp();
  }

 private:
  lift::RawLiftPass pass_;  // first: its context is current while the rest is made
  std::vector<facelift::LandmarkList> faces_ = lift::ThreeFaces();
};

void SinglePassRaw(benchmark::State& state) {
  RunRawFrames<RawSinglePass>(state);
}

// One frame each way: the two pictures agree within 2 in every channel (else the benchmark fails).
void SinglePassSamePicture(benchmark::State& state) {
  CompareWithRaw<EngineSinglePass, RawSinglePass>(state, "pfacelifting");
  state.counters["landmarks_per_face"] = static_cast<double>(lift::ThreeFaces().front().size());
}

void BM_SinglePassLift_SamePicture(benchmark::State& state) {
  SinglePassSamePicture(state);
}
void BM_SinglePassLift_Engine(benchmark::State& state) {
  SinglePassEngine(state);
}
void BM_SinglePassLift_RawGles(benchmark::State& state) {
  SinglePassRaw(state);
}
BENCHMARK(BM_SinglePassLift_SamePicture)->Iterations(1);
BENCHMARK(BM_SinglePassLift_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SinglePassLift_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
