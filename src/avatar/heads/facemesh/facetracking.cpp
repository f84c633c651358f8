/*
 * Builds the face-mesh scene from a configuration and feeds it tracked frames. ParseConfig checks
 * the input, then makes the camera, lights, sky box and mesh and joins the render queue; the iris
 * and tongue services and the tracker start only once a frame with a face arrives.
 * ReceiveInputDatas gathers that face's inputs and runs the tracker, whose pose goes to the root
 * node through SetPosition and whose vertices go to the mesh through UpdateModel. The queue holds
 * callbacks into this object, so Release takes the group out of the queue before it destroys
 * anything.
 */
#include "avatar/heads/facemesh/facetracking.h"

#include <cstdint>
#include <string>
#include <utility>

#include "avatar/emoji/emoji_utility.h"
#include "avatar/emoji/head_environment.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "detection/records/face_info.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::heads {
namespace {

constexpr const char* kEnvScaleField = "EVN_SCALE";
constexpr const char* kBlendSlot = "TEXTURE_BLEND";
constexpr const char* kDiffuseSlot = "TEXTURE_DIFFUSE";

// A target of the view's size with a colour texture and a depth-stencil attachment.
tamrixcore::RenderTargetPtr MakeFrameTarget(const tamrixcore::Framework& framework) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(),
      framework.GetResolution()));
  target->MakeTextureAttachment(tamrixcore::TA_DEPTH_STENCIL);
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  if (!target->CreateResource()) core::ERROR("facemesh: the face mesh's target could not be made");
  return target;
}

}  // namespace

FaceMeshServices FaceMeshServices::Of(runtime::Runtime& runtime) {
  return {runtime.Get<render::RenderQueue>(),
          runtime.Get<tamrixcore::Engine>().GetFramework(),
          runtime.Get<tamrixcore::Engine>().GetMaterialSystem(),
          runtime.Get<tamrixcore::ShaderEntity>(),
          runtime.Get<corelib::IFileSystem>(),
          runtime.Get<detection_sources::videodecet>(),
          runtime.Get<mlservice::ServiceFeed>(),
          runtime.Get<host::BridgeModule>()};
}

facetracking::facetracking(FaceMeshServices services) : services_(services) {
  // The size is read once, here; when the source does not know it yet it stays empty, and
  // ParseConfig refuses the load instead of asking again.
  if (const std::optional<detection_sources::FrameSize> frame = services_.source.Source().GetVideoSize())
    size = maths::vector2(frame->x, frame->y);
  factory_ = [] { return std::make_unique<detection::BilinearTracking>(); };
}

facetracking::~facetracking() {
  Release();
}

bool facetracking::ConfinePath(value::Value& path) const {
  return emoji::ConfinePackagePath(path, services_.files, "facemesh");
}

bool facetracking::ConfineEntry(const value::Value& entry) const {
  const value::TablePtr table = entry.asTable();
  if (!table) return false;
  const emoji::PathConfiner confine = [this](value::Value& path) { return ConfinePath(path); };
  auto field = [&](const value::TablePtr& record, const char* key) {
    return emoji::ConfineRecordPath(record, key, confine);
  };
  bool inside = true;
  // The call stands before `&& inside`, so each path is still checked after one has failed; with
  // the order reversed the first failure would skip the rest.
  for (const char* key : {"mesh", "render", "texture", "normal", "blend"})
    inside = field(table, key) && inside;
  return field(table->rawget("outline").asTable(), "material") && inside;
}

void facetracking::_CreateCamera(float w, float h, const maths::vector3& eye, const maths::vector3& target,
                                 const maths::vector3& up) {
  camera = std::make_shared<render::CameraNode>();
  camera->SetName(kTrackingCameraName);
  // `persp` must be set before this call, as it alone picks the projection; the perspective form
  // takes neither w nor h.
  if (persp)
    camera->CreatePerspectiveProjection(0.01f, 1000.0f);
  else
    // The orthographic form's four numbers as the model has always passed them.
    camera->CreateOrthographiProjection(h / 2.0f, 2.0f * w / h, -1000.0f, 1000.0f);
  camera->LookAt(eye, target, up);
  camera->Recalculate();
  camera->SetClearColor(maths::Color(0.0f, 1.0f, 1.0f, 1.0f));
  camera->Activate();
  camera->SetSequence(SEQUENCE);
}

// Only a boolean true selects Stylish: a number or a string, even one that counts as true, gives
// Sticker.
render::RenderLayer facetracking::GroupLayer() const {
  return renderbefore.isBoolean() && renderbefore.truthy() ? render::RenderLayer::Stylish
                                                           : render::RenderLayer::Sticker;
}

bool facetracking::JoinRenderQueue() {
  render::RenderQueue& queue = services_.queue;
  const std::shared_ptr<render::CameraNode>& main = queue.GetMainCamera();
  if (!queue.Initialized() || !main) {
    core::ERROR("facemesh: the render queue has not started; the face mesh has no place to draw");
    return false;
  }
  target_ = MakeFrameTarget(services_.framework);
  // The blit camera looks as the queue's cameras do, so its quad fills its view.
  blitCamera_ = std::make_shared<render::CameraNode>();
  blitCamera_->SetName(std::string(kTrackingCameraName) + " Blit");
  blitCamera_->CreateRealCameraProjection(main->GetNear(), main->GetFar());
  const maths::vector3 eye = main->GetWorldPosition(), forward = main->GetForward();
  blitCamera_->LookAt(eye, eye + forward, main->GetUp());
  blitCamera_->Recalculate();
  blitCamera_->AttachRenderTarget(target_);
  // One below the mesh's camera, 999 against 1000, so the picture is in the target before the face
  // is drawn over it.
  blitCamera_->SetSequence(SEQUENCE - 1);
  blitCamera_->Activate();
  blitQuad_ = std::make_shared<render::QuadNode>();
  blitQuad_->CreateResource(std::string(render::RenderQueue::blitterMaterial), /*flip=*/true);
  render::PlaceToFillView(*blitQuad_, eye, forward, main->GetWorldRotation(),
                          services_.framework.GetResolution());
  blitQuad_->SetSequence(SEQUENCE - 1);
  blitQuad_->SetShow(true);

  camera->AttachRenderTarget(target_);
  // Depth only: clearing colour too would wipe the picture the blit camera has just put in the
  // shared target.
  camera->SetClearFlag(tamrixcore::CF_DEPTH);

  const render::RenderLayer layer = GroupLayer();
  queue.Activate(layer);
  const int diffuse = services_.materials.NewParameterSlot(tamrixcore::UNIFORM, kDiffuseSlot);
  // The queue is given three callbacks that capture this object: the first puts the incoming
  // picture on the blit quad, the second names the texture the group has drawn into, the third
  // follows a new sequence. They may be called while the group is inserted, so the load must not
  // go away before RemoveCameras.
  inserted_ = queue.InsertCameras(
      layer, {render::InsertedCamera(blitCamera_), render::InsertedCamera(camera)},
      [this, diffuse](const tamrixcore::TexturePtr& picture) {
        if (blitQuad_) blitQuad_->SetParameter(diffuse, value::Value(picture));
      },
      [this]() -> tamrixcore::TexturePtr {
        return target_ ? target_->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr;
      },
      [this] { OnSequenceChanged(); });
  if (!inserted_) {
    core::ERROR("facemesh: the tracking camera could not join the render queue after " +
                std::string(render::LayerName(layer)));
    return false;
  }
  return true;
}

// The queue has renumbered the cameras by now, so the drawn nodes copy the new numbers: the quad
// from the blit camera here, the mesh from the tracking camera in FollowCamera.
void facetracking::OnSequenceChanged() {
  if (blitQuad_ && blitCamera_) blitQuad_->SetSequence(blitCamera_->GetSequence());
  FollowCamera();
}

void facetracking::FollowCamera() {
  render::RenderNode* mesh = FaceMeshNode();
  if (mesh && camera && mesh->GetSequence() != camera->GetSequence())
    mesh->SetSequence(camera->GetSequence());
}

void facetracking::BuildLights(const value::TablePtr& root) {
  emoji::BuildConfigLights(root, direct, ambient);
}

void facetracking::BuildSkyBox(const value::TablePtr& root) {
  std::shared_ptr<tamrixcore::TextureEntity> cube = emoji::LoadSkyBox(
      root, [this](value::Value& path) { return ConfinePath(path); }, "facemesh");
  if (!cube) return;
  skybox = cube;
  services_.vocabulary.Publish(kEnvScaleField, emoji::SetSkyBoxGlobals(services_.materials, skybox, root));
  setSkyBox_ = true;
}

std::shared_ptr<tamrixcore::TextureEntity> facetracking::LoadTexture(const std::optional<std::string>& path) {
  if (!path) return nullptr;
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, *path));
  texture->SetKeepSource(true);
  // A failed load is logged but still answered with its entity, so null means only that no path
  // was given.
  if (!texture->CreateResource()) core::ERROR("facemesh: the texture " + *path + " did not load");
  return texture;
}

void facetracking::SetModel(std::shared_ptr<emoji::parts::model> part, const value::Value& entry,
                            emoji::parts::model* attachTo, const tamrixcore::BoundingBox& bindBox,
                            const value::Value& renderBefore) {
  if (!part) return;
  part->CreateModel(entry, attachTo, bindBox, renderBefore);
  models.push_back(std::move(part));
}

render::RenderNode* facetracking::FaceMeshNode() const {
  return face_model ? dynamic_cast<render::RenderNode*>(face_model->node.get()) : nullptr;
}

bool facetracking::ParseConfig(const value::Value& root) {
  const value::TablePtr config = root.asTable();
  const value::TablePtr tracking = config ? config->rawget("tracking").asTable() : nullptr;
  const value::Value faceEntry = config ? config->rawget("face") : value::Value();
  if (!tracking || !faceEntry.asTable()) {
    core::ERROR("facemesh: the configuration needs both `tracking` and `face`");
    return false;
  }
  if (!size || size->x <= 0.0f || size->y <= 0.0f) {
    core::ERROR("facemesh: the video size is not known yet");
    return false;
  }
  // Paths are checked before anything is built, so this refusal needs no Release; the ones after
  // the camera is made do.
  if (!ConfineEntry(faceEntry)) return false;

  persp = tracking->rawget("use_persp").asBoolean().value_or(false);
  _CreateCamera(size->x, size->y, maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f),
                maths::vector3(0.0f, 1.0f, 0.0f));
  // The box is one unit deep and ends at z: a zPosition of 0, also the default, gives z = -2000
  // and a box from -2001 to -2000.
  const auto z = static_cast<float>(emoji::emojiUtility::NumberOr(config->rawget("zPosition"), 0.0) - 2000.0);
  const tamrixcore::BoundingBox box{{-1.0f, -1.0f, z - 1.0f}, {1.0f, 1.0f, z}};
  // An absent field keeps the member's default of false; a present one replaces it whatever its
  // type, and GroupLayer sorts that out.
  if (const value::Value before = config->rawget("renderbefore"); !before.isAbsent()) renderbefore = before;
  BuildLights(config);
  BuildSkyBox(config);

  const int blendSlot = services_.materials.NewParameterSlot(tamrixcore::UNIFORM, kBlendSlot);
  services_.vocabulary.Publish(kBlendSlot, blendSlot);
  face_model = std::make_shared<emoji::parts::model>(services_.queue, services_.materials);
  // A copy of the pointer is passed, so `face_model` stays set while `models` owns the part as
  // well. The mesh test that follows is how a failed load shows, since SetModel answers nothing.
  SetModel(face_model, faceEntry, nullptr, box, renderbefore);
  render::RenderNode* mesh = FaceMeshNode();
  if (!mesh || !mesh->GetVertexStream()) {
    core::ERROR("facemesh: the face mesh did not load");
    Release();
    return false;
  }
  if (const std::string* blend = faceEntry.asTable()->rawget("blend").asString()) {
    blend_ = LoadTexture(*blend);
    mesh->SetParameter(blendSlot, value::Value(blend_));
  }
  mesh->SetSequence(SEQUENCE);

  root_node = std::make_shared<render::TransNode>();
  root_node->AttachNode(*face_model->node);
  if (!JoinRenderQueue()) {
    Release();
    return false;
  }
  trackingConfig = config->rawget("tracking");
  // Both flags stay false until ReceiveInputDatas has started the services and the tracker, which
  // take their size from a real frame.
  trackInited = false;
  zptInited = false;
  return true;
}

void facetracking::ShowModel(bool shown) {
  show = shown;
  for (const auto& part : models) part->SetShow(shown);
}

std::optional<maths::vector3> facetracking::GetTranslation() const {
  return bilinearTracking ? bilinearTracking->GetTranslation() : std::nullopt;
}

std::optional<detection::TrackedRotation> facetracking::GetRotation() const {
  return bilinearTracking ? bilinearTracking->GetRotation() : std::nullopt;
}

std::optional<float> facetracking::GetScale() const {
  if (!bilinearTracking) return std::nullopt;
  return bilinearTracking->GetScale();
}

std::optional<maths::Matrix44> facetracking::GetModelMat() const {
  return bilinearTracking ? bilinearTracking->GetModelMat() : std::nullopt;
}

void facetracking::SetPosition(const maths::vector3& translation, const maths::Quaternion& rotation) {
  if (!root_node) return;
  root_node->SetLocalPosition(persp ? translation : maths::vector3(translation.x, translation.y, 0.0f));
  root_node->SetLocalRotation(rotation);
}

bool facetracking::InitModel(const std::vector<float>& /*vertices*/, const std::vector<std::int64_t>& indices,
                             const std::vector<float>& uvs) {
  render::RenderNode* mesh = FaceMeshNode();
  if (!mesh || !mesh->render || !mesh->GetVertexStream()) return false;
  auto stream = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  stream->ReserveBuffer(indices.size());
  // An index that does not fit ends the call before ChangeIndexBuffer, so the mesh keeps its old
  // triangles.
  for (const std::int64_t index : indices)
    if (!stream->PushIndicesData(index)) return false;
  mesh->render->ChangeIndexBuffer(stream);

  const tamrixcore::VertexStreamPtr vertices = mesh->GetVertexStream();
  const int uv = vertices->GetAttributeIndex(tamrixcore::ATTRIBUTE_COORDNATE0);
  const auto n = static_cast<std::int64_t>(uvs.size() / 2);
  // The triangles are already replaced here. With no coordinates given that alone counts as
  // success; without a coordinate attribute in the stream the answer is false.
  if (uv < 0 || n == 0) return uv >= 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    // Vertices are numbered from 1 while `uvs` is indexed from 0: i = 3 reads uvs[4] and uvs[5],
    // and (0.25, 0.1) is written as (0.75, 0.9).
    const auto at = static_cast<std::size_t>(2 * (i - 1));
    vertices->ChangeVertexDataWithAttributeFast(
        uv, i, value::Value(maths::vector2(1.0f - uvs[at], 1.0f - uvs[at + 1])));
  }
  vertices->SetReflushInterval(1, n);
  return mesh->render->ChangeVertexBuffer(vertices);
}

std::int64_t WriteTrackedVertices(tamrixcore::VertexStream& stream, std::span<const float> vertices,
                                  float scale) {
  // Only whole vertices count: 3120 floats give n = 1040, while 8 floats give 2 and the last two
  // are left out.
  const auto n = static_cast<std::int64_t>(vertices.size() / 3);
  if (n == 0) return 0;
  if (!stream.ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 3, vertices.first(3 * n), scale))
    return 0;
  stream.SetReflushInterval(1, n);
  return n;
}

void facetracking::UpdateModel(const TrackingResult& result, double /*frameTime*/) {
  render::RenderNode* mesh = FaceMeshNode();
  if (!mesh || !mesh->render) return;
  const tamrixcore::VertexStreamPtr vertices = mesh->GetVertexStream();
  if (!vertices) return;
  // The scale is the tracker's, or 1 without a tracker; the buffer is handed back only when
  // something was written.
  if (WriteTrackedVertices(*vertices, result.vertices, GetScale().value_or(1.0f)) > 0)
    mesh->render->ChangeVertexBuffer(vertices);
}

bool facetracking::_InitZpt(int w, int h) {
  return emoji::StartIrisAndTongue(services_.feed, services_.files, cnnIris, cnnTongue, w, h,
                                   corelib::LogInfo);
}

// Makes and starts the tracker from the `tracking` section. A key that is absent or not a string
// is passed as an empty string, and it is for Init to accept or refuse it. `trackInited` becomes
// true only with a live tracker; on failure the tracker is dropped, so the pose getters answer
// nothing and the next frame with a face tries again.
bool facetracking::_InitTolmiran(const value::Value& tracking) {
  const value::TablePtr section = tracking.asTable();
  bilinearTracking = factory_ ? factory_() : nullptr;
  auto text = [&](const char* key) {
    const std::string* value = section ? section->rawget(key).asString() : nullptr;
    return value ? *value : std::string();
  };
  const bool usePersp = section && section->rawget("use_persp").asBoolean().value_or(false);
  // ReceiveInputDatas sets `imageSize_` before it calls this, so the load's own size serves only a
  // call made before the first frame.
  const maths::vector2 image = imageSize_.x > 0.0f ? imageSize_ : size.value_or(maths::vector2(0.0f));
  if (bilinearTracking && image.x > 0.0f && image.y > 0.0f &&
      bilinearTracking->Init(static_cast<int>(image.x), static_cast<int>(image.y), usePersp, text("config"),
                             text("bin"), text("global"), text("rigid_prior"))) {
    bilinearTracking->EnableDynamicUser(true, false);
    trackInited = true;
    return true;
  }
  core::ERROR("Failed to init tolmiran.");
  bilinearTracking.reset();
  return false;
}

std::optional<TrackingResult> facetracking::ReceiveInputDatas() {
  detection_sources::basevideodetect& source = services_.source.Source();
  const detection::FaceList& faces = source.GetFaces();
  if (faces.empty() || !faces.front()) return std::nullopt;
  const std::optional<detection_sources::FrameSize> frameSize = source.GetVideoSize();
  const tamrixcore::PixelStreamPtr frame = source.GetVideoFrame();
  if (!frameSize || !frame) return std::nullopt;
  const int w = static_cast<int>(frameSize->x), h = static_cast<int>(frameSize->y);
  // The tracker fits the landmarks in the pixels they are measured in: the face record's frame, which
  // a desktop source's smaller detection frame (the video size) does not share.
  const detection::FrameSize space = faces.front()->ConversionSize();
  // The face record's own frame wins when it has a size. With a 640 by 360 video and landmarks
  // measured in 1280 by 720, the services start with 640 by 360 and the tracker fits in 1280 by
  // 720.
  imageSize_ =
      space.x > 0.0f && space.y > 0.0f ? space : maths::vector2(static_cast<float>(w), static_cast<float>(h));
  // `zptInited` guards the dereference of both services in the Gather call below: it is set only
  // after they have started, and a failed start drops both so that a later frame begins afresh.
  if (!zptInited) {
    if (!_InitZpt(w, h)) {
      cnnIris.reset();
      cnnTongue.reset();
      return std::nullopt;
    }
    zptInited = true;
  }
  if (!trackInited && !_InitTolmiran(trackingConfig)) return std::nullopt;

  if (!gatherer_.Gather(source, faces, frame, *cnnIris, *cnnTongue, services_.bridge)) return std::nullopt;
  const FaceInputs& in = gatherer_.Inputs();
  visibility_.assign(in.visibility.begin(), in.visibility.end());
  // The projection is handed over each frame before Track. When there is no camera or the tracker
  // declines the matrix, this is only logged and tracking goes on.
  const bool projected =
      camera && bilinearTracking->SetProjMat(static_cast<int>(imageSize_.x), static_cast<int>(imageSize_.y),
                                             camera->GetProject());
  if (!projected) corelib::LogInfo(kNoProjection);
  if (!bilinearTracking->Track(false, in.euler, in.landmarks, visibility_, in.leftEye, in.rightEye,
                               in.tongue))
    return std::nullopt;
  return TrackingResult{bilinearTracking->GetTrackingVertices()};
}

// Runs on request, after a failed build in ParseConfig and from the destructor, so it may find
// members that were never set or are already gone. Handles are reset along the way so that a
// second run does not destroy them twice.
void facetracking::Release() {
  // This goes first, because the queue's callbacks read the cameras, the quad and the target freed
  // below. The exchange empties the handle before the call.
  if (inserted_) services_.queue.RemoveCameras(std::exchange(inserted_, nullptr));
  for (const auto& part : models) part->Release();
  models.clear();
  face_model.reset();
  emoji::ReleaseLights(direct, ambient);
  if (camera) {
    camera->Deactivate();
    camera->DetachRenderTarget();
    camera->Destroy();
    camera.reset();
  }
  if (blitCamera_) {
    blitCamera_->Deactivate();
    blitCamera_->DetachRenderTarget();
    blitCamera_->Destroy();
    blitCamera_.reset();
  }
  if (blitQuad_) {
    blitQuad_->Destroy();
    blitQuad_.reset();
  }
  target_.reset();
  if (root_node) {
    root_node->Destroy();
    root_node.reset();
  }
  // The global sky box and "ENV_SCALE" stay as this load set them; only the texture handle goes.
  skybox.reset();
  blend_.reset();
  bilinearTracking.reset();
  cnnIris.reset();
  cnnTongue.reset();
  // The flags fall together with the objects they vouch for; left true, the next ReceiveInputDatas
  // would use null services or a null tracker.
  trackInited = zptInited = false;
}

}  // namespace glimmora::avatar::heads
