#pragma once
// The fifteen-type face lift's module harness: one warp module run through the module contract as a
// driver runs it (_InitParams with defined_kolv, SetParams on a fresh record, _InitQuad on a new face
// quad of "docs:material/facelift_kolv.material", _DrawQuad with the face, then the landmark step),
// the quad drawn over a picture with a camera of its own and read back. The quad's grid covers the
// whole picture; the face direction slots (the round-eye module's eye centres) are set from
// landmarks 74 and 77, as a driver that draws every module has them.
#include <memory>

#include "facelift/displacement_list.h"
#include "facelift/module_args.h"
#include "facelift/warp_module.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "value/value.h"

namespace glimmora::gpu_engine {
class GpuRenderDevice;
}
namespace glimmora::tamrixcore {
class Engine;
}
namespace glimmora::render {
class QuadNode;
}

namespace glimmora::facelift::testing {

class KolvHarness {
 public:
  // width x height: the picture's size.
  KolvHarness(gpu::GlesDevice& device, int width, int height);
  ~KolvHarness();
  KolvHarness(const KolvHarness&) = delete;
  KolvHarness& operator=(const KolvHarness&) = delete;

  // The parameter file "docs:facelift/params_kolv.json", loaded afresh by the harness.
  value::Value& config() { return config_; }

  struct Run {
    gpu::Image picture;  // the quad's output, first row on top
    DisplacementList displacement;
    LandmarkList moved;      // the landmarks minus their displacements
    int uniformVectors = 0;  // what the material's program takes
  };
  // One face through the module (its strengths as the caller set them).
  Run Draw(WarpModule& module, const LandmarkList& keypoints, const gpu::Image& picture, Rates rates = {});
  // A face quad made elsewhere (a driver's) drawn over the picture with the harness's camera; answers
  // the output and, through uniformVectors, what the quad's program takes.
  gpu::Image Render(render::QuadNode& quad, const gpu::Image& picture, int* uniformVectors = nullptr);

 private:
  gpu::GlesDevice& device_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  int width_, height_;
  value::Value config_;
};

}  // namespace glimmora::facelift::testing
