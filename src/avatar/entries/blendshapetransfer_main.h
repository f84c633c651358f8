#pragma once
// blendshapetransfer_main: the shape-model head's demo page, which a desktop test host loads by name
// (it sets the entry's agent `_Agent` first). It shows the head of "docs:girlHead/blendshapemeshes.json"
// on grey with the test expression "docs:Girl_blendshape/test_weight_1.json" and sweeps the eyes through
// nine gaze points, one step a second (the core timer's "Ontime" under `_Agent`) and one at every
// Update. Its operations, each between the debug hooks:
//   Initialize              the frame clock, CreateCameras(1, 1000, (0, 0, 1), (0, 0, 0), (0, 1, 0)),
//                           the head, count1 = 0, the test expression, the timer; logs "initialize
//                           done" and answers true (also without a head: a missing document is logged);
//   Update, Ontime          one sweep step: count1 cycles 1, 2, 3, -5, ..., 0; the eyes look at the
//                           step's point, and the test expression is read and applied again;
//   Abort                   unregisters "Ontime" of `_Agent`, then ends the application;
//   ReceiveBlendShapeDatas  (map of expression weights) every index of the head gets its name's weight
//                           or 0; the shape model blends by them into the face; the tongue and the lower
//                           teeth pitch by tongue_rot x w(jawOpen) degrees and, with the targets jawLeft,
//                           jawRight and jawForward, move from their rest by the tongue's jaw weights;
//   ReceiveLookAtPoints     (point) both eyes turned from (0, 0, 1) onto the point;
//   ReceiveTransMatrix      (4x4 matrix) to the shape model; nothing moves;
//   Timespan                seconds since its previous call, and "FPS " + frames / seconds every 5 s
//                           (the pages' demo clock: the entry is its own FrameClock);
//   CreateCameras           (near, far, eye, target, up) the main camera (clear grey, activated), the
//                           off-screen target of the view (its own storage, colour attachment 0) and the
//                           output camera drawing the same view into it one sequence after the main camera.
//   AttachRenderTarget      (frame buffer, texture) the host's target, the screen the main camera draws
//                           into (before or after Initialize); without one it draws into the device's
//                           output.
// Without a head every push is logged and changes nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "avatar/heads/shapehead/orvelblendshape.h"
#include "feature/page_entry.h"
#include "maths/maths.h"
#include "pages/shell/frame_clock.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::entries {

inline constexpr const char* kBlendshapeTransferMain = "blendshapetransfer_main";
inline constexpr const char* kShapeModelHead = "docs:girlHead/blendshapemeshes.json";
inline constexpr const char* kTestExpression = "docs:Girl_blendshape/test_weight_1.json";

class blendshapetransfer_main : public feature::PageEntry, public pages::shell::FrameClock {
 public:
  static constexpr double kGazeDepth = 6;
  // The sweep's gaze points (x, y) by step index count1 + 5.
  static constexpr std::array<std::array<float, 2>, 9> kGaze{
      {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};

  explicit blendshapetransfer_main(runtime::Runtime& runtime);
  // The cameras leave the scene with the page (the head its nodes).
  ~blendshapetransfer_main() override;

  bool Initialize();
  void Update();
  void Ontime();
  void Abort();
  // Weights by expression name.
  void ReceiveBlendShapeDatas(const value::Value& weights);
  void ReceiveLookAtPoints(const maths::vector3& point);
  void ReceiveTransMatrix(const maths::Matrix44& matrix);
  double Timespan();
  void CreateCameras(float nearPlane, float farPlane, const maths::vector3& eye, const maths::vector3& target,
                     const maths::vector3& up);
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  // The gaze point of a sweep step (count1 from -5 to 3).
  static maths::vector3 GazePoint(int step);

  std::shared_ptr<render::CameraNode> maincamera;
  tamrixcore::RenderTargetPtr rendertarget;
  tamrixcore::TexturePtr outputtexture;
  std::shared_ptr<render::CameraNode> outputcamera;
  int count1 = 0;
  heads::shapehead::orvelblendshape head;

 private:
  void _Running();
  void ApplyTestExpression();

  runtime::Runtime& runtime_;
  tamrixcore::RenderTargetPtr screen_;  // the host's target
};

}  // namespace glimmora::avatar::entries
