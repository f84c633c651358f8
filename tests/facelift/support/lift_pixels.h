#pragma once
// What the pixel tests of the full-screen face lifts share: a camera draws a marked picture (marks at
// chosen points, a smooth gradient elsewhere) into a 360 x 640 target, a driver's post effect warps
// it, and a mark must land where the driver moved its landmark on the processor. Faces are handed
// to the driver as fresh records each frame; uniforms are read back from the effect's GPU material.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "facelift/landmarks.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/effect.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "single_pass_frames.h"

namespace glimmora::facelift::testing {

inline constexpr int kLiftWidth = 360, kLiftHeight = 640;

// Relative coordinates to pixels of the target (y down).
Point LiftPixel(const Point& p);
// A uniform's value as numbers: a vector1, a vector2 or an array's components in order; empty for
// anything else.
std::vector<float> UniformNumbers(const value::Value& value);
// Contour landmark indices 0 to 32, every step-th.
std::vector<std::size_t> Contour(std::size_t step = 1);

// An effect of the tests': before the face lift (queue below `liftQueue`) it gives the picture it
// leaves in Output (the face lift's Scene) wraps of its own; after it, it reads that picture's wraps.
class WrapProbe final : public posteffect::Effect {
 public:
  struct Shared {
    gpu::TextureHandle written;
    std::optional<gpu::Sampling> after;
  };
  WrapProbe(const posteffect::EffectServices& services, int queue, int liftQueue, Shared& shared)
      : Effect(services), queue_(queue), liftQueue_(liftQueue), shared_(shared) {}
  std::optional<int> Initialize(posteffect::EffectHost&, maths::vector2) override { return queue_; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
               gpu::RenderTargetHandle output) override;
  static constexpr gpu::Sampling kOwn{gpu::Wrap::Repeat, gpu::Wrap::MirroredRepeat, gpu::Filter::Nearest,
                                      gpu::Filter::Linear};
  // Registers "test:wrap_before" (queue 150) and "test:wrap_after" (250) in the runtime's catalogue.
  static void RegisterBoth(Shared& shared, int liftQueue);

 private:
  int queue_, liftQueue_;
  Shared& shared_;
};

class LiftPixels : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Ends the driver before the scene goes.
  virtual void ReleaseDriver() = 0;
  // The driver's frame over frames_.faces.
  virtual void RunFrame() = 0;

  // The camera's picture: marks at these points (relative), shown unchanged by an identity grid.
  void ShowMarks(const std::vector<Point>& marks);
  // The camera's picture: this one, of the target's size.
  void ShowPicture(const gpu::Image& picture);
  void ShowMarksOf(const std::vector<LandmarkList>& faces, const std::vector<std::size_t>& ids);
  int Slot(std::string_view name);
  // One frame with these faces (fresh records), drawn and read back.
  gpu::Image Frame(const std::vector<LandmarkList>& faces, const std::vector<maths::vector3>& poses = {});
  const LandmarkList& Moved(std::size_t face) const { return frames_.faces[face]->Keypoint; }
  // Every mark of these landmarks lies within `tolerance` pixels of the moved landmark; answers the
  // largest landmark shift seen.
  float ExpectMarksFollow(const gpu::Image& image, std::size_t face, const std::vector<std::size_t>& ids,
                          float tolerance, const LandmarkList& before);
  // The same against landmarks a test predicted itself (relative coordinates, by landmark id).
  float ExpectMarksAt(const gpu::Image& image, const std::vector<std::size_t>& ids,
                      const LandmarkList& expected, float tolerance, const LandmarkList& before);
  // A slot's value on the effect's material as written through the engine (by the driver's
  // registered parameters, or by the effect after its start), as numbers; empty when none was.
  std::vector<float> Uniform(const render::PostEffect& post, std::string_view material,
                             std::string_view name);

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  SinglePassFrames frames_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<render::CameraNode> camera_;
  std::unique_ptr<render::QuadNode> picture_;
  gpu::Image image_;
};

}  // namespace glimmora::facelift::testing
