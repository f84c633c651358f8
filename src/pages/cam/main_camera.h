#pragma once
// main_camera: the camera capture test entry, which a host loads by name in place of the camera entry
// to try the engine's own device camera (tamrixcore::CameraSystem): the host opens the camera and
// starts its preview through the entry's operations, and the entry shows each frame the camera hands
// over on a quad, through its main camera, into the host's render target. It runs no effects.
//
// At load it makes "camera" the default scene (defiend.default_scene_name) and, on Android or with
// the profiler switched on, logs "turn off jit". In editor mode its agent `_Agent` is the entry
// itself; outside it the entry offers the callback registry (RegisterCallback, CallbackFunction: weak,
// an empty index answers true) and is the scripts' g_callbackhandle and gMain.
//
//   Initialize          the scene "camera"; the main camera "MainCamera" (real-camera projection,
//                       near 0.01, far 20, from the origin towards -z, culling off, sequence -100); the
//                       frame step registered as "SyncUpdate" for the agent; true;
//   Exit                the registration removed, the scene "camera" deleted; true (the camera stays
//                       open: the host closes it);
//   AttachRenderTarget  (fbo, texture) the host's target, drawn into by the main camera; true;
//   SyncUpdate, Update  the frame step: the texture stream made at the first; while the camera
//                       previews (status 5), its frame pulled into the stream ("UpdateTextureStream res
//                       = true|false"); the first frame makes the background quad (the blit material
//                       over one texture of the stream, sequence -100, filling the main camera's view),
//                       later frames change that texture's pixels (the texture takes the camera's frame
//                       as it is handed over, no copy on the way); a failed pull logs "can not get
//                       texturestream" and the quad keeps its last frame;
//   CamOpen             opens the device "0", whatever the arguments; CamClose closes, no pipeline
//                       stopped, true; CamStartPreview starts the preview, no pipeline, no
//                       pre-processing; CamSetListener logs "CamSetListener:" + the listener;
//   GetCameraStatus, ExecuteParameter, CamGetDevice, QueryParameter, CamGetAPI  as cam.CameraSystem's.
// Without camera system the camera operations give the wrapper's fixed answers and nothing is pulled.
// The camera operations log at error level, the rest at information level.
#include <cstdint>
#include <memory>
#include <optional>

#include "feature/page_entry.h"
#include "pages/shell/host_target.h"
#include "pages/shell/page_callbacks.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::pages::cam {

class CameraSystem;

inline constexpr const char* kMainCamera = "main_camera";
inline constexpr const char* kCameraScene = "camera";

class main_camera : public feature::PageEntry, public shell::HostOutput {
 public:
  static constexpr int kPreviewing = 5;  // the native status while the preview runs
  static constexpr int kSequence = -100;

  explicit main_camera(runtime::Runtime& runtime);
  ~main_camera() override;

  bool Initialize();
  bool Exit();
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  void Update();
  bool CamOpen();
  bool CamClose();
  bool CamStartPreview();
  bool CamSetListener(const value::Value& listener);

  // Whether the registry is offered (outside editor mode).
  bool HasRegistry() const { return callbacks_.has_value(); }

  tamrixcore::ScenePtr cameraScene;
  std::shared_ptr<render::CameraNode> mainCamera;
  tamrixcore::PixelStreamPtr texturestream;  // the frame pulled last, shared with the quad's texture
  std::shared_ptr<render::QuadNode> node;
  tamrixcore::TexturePtr mCamTexEntity;

 private:
  void MakeBackground();

  runtime::Runtime& runtime_;
  CameraSystem& wrapper_;
  tamrixcore::CameraSystem* native_ = nullptr;
  std::optional<shell::PageCallbacks> callbacks_;
};

}  // namespace glimmora::pages::cam
