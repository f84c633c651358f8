#pragma once
// facetracking: one load of the face-mesh model. It builds its own camera "TrackingCamera", the
// lights, the sky box and a face mesh whose vertices follow the bilinear face tracker, and owns that
// tracker and the iris and tongue services.
//
// Its place in the frame: the tracking camera joins the render queue as a group of two cameras
// inserted after the Sticker layer's drawing (after the Stylish layer's with `renderbefore`, so the
// stickers draw over the face). The group's first camera blits the picture the queue hands it into a
// frame-sized target of the load's own; then "TrackingCamera" (made at sequence 1000, its clear colour
// (0, 1, 1, 1) kept, clearing depth only) draws the face mesh into the same target, which the next
// layer reads. The queue re-sequences the group; the blit quad and the mesh follow their cameras. The
// detection source's video quad and landmark dots stay in the Input layer: the picture, dots and
// all, reaches the tracking camera through the blit.
//
//   facetracking tracking(FaceMeshServices::Of(runtime));
//   if (!tracking.ParseConfig(root)) ...          logged; nothing of it is kept
//   every frame: auto result = tracking.ReceiveInputDatas();
//                tracking.GetTranslation(), GetRotation() -> SetPosition(...)
//                if (result) tracking.UpdateModel(*result, frameTime);
//   tracking.Release();                            out of the queue; cameras, lights, textures and
//                                                  mesh destroyed
//
// The mesh named by `face` must hold the tracker's vertices in the tracker's order (face_mesh.h:
// 1040 vertices, 40 columns by 26 rows); vertex i of the mesh takes the tracker's vertex i, times the
// tracker's scale, every tracked frame.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "avatar/emoji/parts/model.h"
#include "avatar/heads/face_inputs.h"
#include "detection/face_mesh/bilinear_tracking.h"
#include "maths/maths.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/mlservice/machinelearning_service.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/render_node.h"
#include "render/nodes/trans_node.h"
#include "render/queue/inserted_camera_queue.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::detection_sources {
class videodecet;
}
namespace glimmora::host {
class BridgeModule;
}
namespace glimmora::mlservice {
class ServiceFeed;
}

namespace glimmora::avatar::heads {

inline constexpr int SEQUENCE = 1000;
inline constexpr const char* kTrackingCameraName = "TrackingCamera";
inline constexpr const char* kNoProjection = "[Bilinear]: Use default projection matrix of Bilinear Model.";

// What a load takes from its runtime.
struct FaceMeshServices {
  render::RenderQueue& queue;
  const tamrixcore::Framework& framework;
  tamrixcore::IMaterialSystem& materials;
  tamrixcore::ShaderEntity& vocabulary;
  corelib::IFileSystem& files;
  detection_sources::videodecet& source;
  mlservice::ServiceFeed& feed;
  host::BridgeModule& bridge;

  static FaceMeshServices Of(runtime::Runtime& runtime);
};

// The answer of a tracked frame: x, y, z of every tracker vertex, in the tracker's order.
struct TrackingResult {
  std::vector<float> vertices;
};

// The per-frame mesh write: (x s, y s, z s) of each tracked vertex into the stream's positions (a
// fourth component the stream declares keeps its value) in one pass and one range, vertices 1..n
// marked for upload; answers n, 0 when nothing was written. Nothing is allocated.
std::int64_t WriteTrackedVertices(tamrixcore::VertexStream& stream, std::span<const float> vertices,
                                  float scale);

class facetracking {
 public:
  using TrackerFactory = std::function<std::unique_ptr<detection::BilinearTracking>()>;

  // Reads the video size from the detection source (none when it does not know it yet).
  explicit facetracking(FaceMeshServices services);
  ~facetracking();
  facetracking(const facetracking&) = delete;
  facetracking& operator=(const facetracking&) = delete;

  std::vector<std::shared_ptr<emoji::parts::model>> models;
  bool show = false;
  std::optional<maths::vector2> size;
  bool persp = false;
  std::shared_ptr<render::CameraNode> camera;
  std::shared_ptr<render::LightNode> direct, ambient;
  std::shared_ptr<tamrixcore::TextureEntity> skybox;
  value::Value renderbefore = value::Value::boolean(false);
  std::shared_ptr<emoji::parts::model> face_model;
  std::shared_ptr<render::TransNode> root_node;
  value::Value trackingConfig;
  bool trackInited = false;
  bool zptInited = false;
  std::unique_ptr<detection::BilinearTracking> bilinearTracking;
  std::shared_ptr<mlservice::MachinelearningService> cnnIris, cnnTongue;

  // Builds the scene from the configuration root; false, logged, with nothing built kept, for a root
  // without `tracking` or `face`, an unknown video size or a face mesh that does not load.
  bool ParseConfig(const value::Value& root);
  void ShowModel(bool shown);
  void SetModel(std::shared_ptr<emoji::parts::model> part, const value::Value& entry,
                emoji::parts::model* attachTo, const tamrixcore::BoundingBox& bindBox,
                const value::Value& renderBefore);
  // A file texture (static, automatic format, clamped, linear, its pixels kept), or none for no path.
  static std::shared_ptr<tamrixcore::TextureEntity> LoadTexture(const std::optional<std::string>& path);

  // The tracker's pose; nothing before it has started.
  std::optional<maths::vector3> GetTranslation() const;
  std::optional<detection::TrackedRotation> GetRotation() const;
  std::optional<float> GetScale() const;
  std::optional<maths::Matrix44> GetModelMat() const;
  // Perspective: the root at the translation; orthographic: at (x, y, 0). The rotation either way.
  void SetPosition(const maths::vector3& translation, const maths::Quaternion& rotation);

  // Replaces the mesh's triangles (16-bit indices) and texture coordinates ((1 - u, 1 - v) per vertex);
  // `vertices` is not used. False when the mesh has no streams or an index does not fit 16 bits.
  bool InitModel(const std::vector<float>& vertices, const std::vector<std::int64_t>& indices,
                 const std::vector<float>& uvs);
  // Writes (x s, y s, z s) into the mesh's positions (a fourth component stays 1), marks vertices
  // 1..n and hands the stream back.
  void UpdateModel(const TrackingResult& result, double frameTime);
  // This frame's tracked vertices, or nothing (no face, a service or the tracker not started, a failed
  // track).
  std::optional<TrackingResult> ReceiveInputDatas();

  void _CreateCamera(float w, float h, const maths::vector3& eye, const maths::vector3& target,
                     const maths::vector3& up);
  bool _InitZpt(int w, int h);
  bool _InitTolmiran(const value::Value& tracking);

  // Takes the cameras out of the render queue and destroys what the load built.
  void Release();
  // Puts the face mesh back at the tracking camera's sequence when the queue gave it its layer's
  // again (a rebuild re-sequences the layer the base model files it in); the module calls it every
  // frame.
  void FollowCamera();

  // The tracker's maker (a test's own tracker); the default is the face library's.
  void SetTrackerFactory(TrackerFactory factory) { factory_ = std::move(factory); }
  // The mesh node of the face model, or none.
  render::RenderNode* FaceMeshNode() const;
  // Whether the load set the global sky box and "ENV_SCALE".
  bool SetsEnvironment() const { return setSkyBox_; }
  // The queue's handle of the group (none before the load and after Release), the group's blit
  // camera and the target both cameras draw into.
  const render::InsertedCameraQueuePtr& InsertedGroup() const { return inserted_; }
  const std::shared_ptr<render::CameraNode>& BlitCamera() const { return blitCamera_; }
  const std::shared_ptr<render::QuadNode>& BlitQuad() const { return blitQuad_; }
  const tamrixcore::RenderTargetPtr& Target() const { return target_; }
  // The layer the group is inserted after: Sticker, or Stylish with `renderbefore`.
  render::RenderLayer GroupLayer() const;

 private:
  bool ConfinePath(value::Value& path) const;
  bool ConfineEntry(const value::Value& entry) const;
  void BuildLights(const value::TablePtr& root);
  void BuildSkyBox(const value::TablePtr& root);
  bool JoinRenderQueue();
  void OnSequenceChanged();

  FaceMeshServices services_;
  TrackerFactory factory_;
  bool setSkyBox_ = false;
  std::shared_ptr<tamrixcore::TextureEntity> blend_;
  std::shared_ptr<render::CameraNode> blitCamera_;
  std::shared_ptr<render::QuadNode> blitQuad_;
  tamrixcore::RenderTargetPtr target_;
  render::InsertedCameraQueuePtr inserted_;
  // The pixel frame the first face's landmarks are measured in, this frame (the tracker's image).
  maths::vector2 imageSize_{0.0f, 0.0f};
  FaceInputGatherer gatherer_;
  std::vector<float> visibility_;
};

}  // namespace glimmora::avatar::heads
