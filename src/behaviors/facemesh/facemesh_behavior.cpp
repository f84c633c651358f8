/*
 * Drives a face mesh from per-frame tracking and exposes the same steps to scripts through the
 * method table built in MakeClass. On each update _OnUpdate reads a face into face_, hands it to
 * tracker_, and then lets Positioning and UpdateMesh read the pose and vertices back out of that
 * tracker. Those two therefore show the result of the latest Track call, and tracker_ must have
 * been made by Init before the projection or a face can go in. Components of the host node are
 * cached and looked up again once released. The visibility last sent is remembered in shown_.
 */
#include "behaviors/facemesh/facemesh_behavior.h"

#include <string>

#include "behaviors/members.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::facemesh {
namespace {

using T = FacemeshBehavior;
using tamrixcore::RenderComponent;
using tamrixcore::TransformComponent;
using tracking::Handle;

// The render's vertex stream; null, logged, when it has none.
tamrixcore::VertexStreamPtr StreamOf(RenderComponent& render) {
  tamrixcore::VertexStreamPtr stream = render.GetVertexStream();
  if (!stream) core::ERROR("fail to get vtxstream");
  return stream;
}

// The numbers of a list (from 1) of a tracking-data table's entry.
template <class N>
std::vector<N> Numbers(const value::TablePtr& data, const char* key) {
  std::vector<N> out;
  // A null `data` or an entry that is no table leaves `list` null, so the loop ends at once and
  // the result is empty.
  const value::Table* list = data ? data->rawget(key).tablePointer() : nullptr;
  for (std::int64_t i = 1; list && i <= list->length(); ++i)
    if (const auto n = list->at(i).asNumber()) out.push_back(static_cast<N>(*n));
  return out;
}

// Points of the face data (x, y pairs; the advanced ones only when present, -1 stays absent) from
// pixels of the detected frame to pixels of the camera's resolution.
void ScaleToResolution(FaceData& face, const maths::vector2& factor) {
  // Without advanced points the loop stops after at most 212 floats, which is 106 pairs, so the -1
  // markers behind them are not multiplied into other values.
  const std::size_t end =
      face.useAdv ? face.landmarks.size() : std::min<std::size_t>(212, face.landmarks.size());
  // The test on p + 1 keeps a trailing unpaired float out. With a frame of 1440 x 2560 and a
  // resolution of 720 x 1280 the factor is (0.5, 0.5), and a point (400, 600) becomes (200, 300).
  for (std::size_t p = 0; p + 1 < end; p += 2) {
    face.landmarks[p] *= factor.x;
    face.landmarks[p + 1] *= factor.y;
  }
  face.leftEye *= factor;
  face.rightEye *= factor;
}

// The host node's component of that type, kept in `cached` until it is released; logged when there
// is none.
template <class C, class Host, class Type>
std::shared_ptr<C> HostComponent(std::shared_ptr<C>& cached, const Host& host, Type type,
                                 const char* missing) {
  // `host` is a callable, so the node is fetched only when the cache is empty or released. A
  // failed lookup stores null, which makes the next call search again.
  if (!cached || cached->isReleased()) {
    const tamrixcore::NodePtr node = host();
    cached = node ? node->template GetComponentAs<C>(type) : nullptr;
  }
  if (!cached) core::LOG(missing);
  return cached;
}

// Scripts see components as Handle objects and pass mesh data as one table. UpdateMesh reads its
// "vertices" list, InitMesh its "indices" and "uvs", and Numbers turns each into a C++ vector.
value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "FacemeshBehavior");
  tracking::CameraRecognitionMembers<T>(classes, cls);
  value::ClassBuilder<T>(classes, cls)
      .Method("GetCamera", [](const T& self) { return Handle(self.GetCamera()); })
      .Method("GetRecongnition", [](const T& self) { return Handle(self.GetRecongnition()); })
      .Method("SetCamera", &T::SetCamera)
      .Method("SetRecongnition", &T::SetRecongnition)
      .Method("Init", [](T& self) { return self.Init(); })
      .Method("Positioning", [](T& self) { return self.Positioning(); })
      .Method("SetShow", [](T& self, bool show) { self.SetShow(show); })
      .Method("GetResolution", [](const T& self) { return self.GetResolution(); })
      .Method("GetTransform", [](T& self) { return Handle(self.GetTransform()); })
      .Method("GetRender", [](T& self) { return Handle(self.GetRender()); })
      .Method("UpdateMesh",
              [](T& self, const value::TablePtr& data) { self.UpdateMesh(Numbers<float>(data, "vertices")); })
      .Method("InitMesh", [](T& self, const value::TablePtr& data) {
        self.InitMesh(Numbers<std::uint32_t>(data, "indices"), Numbers<float>(data, "uvs"));
      });
  return cls;
}

}  // namespace

// The file's loader holds `cls` by shared pointer and answers that same class table on each call,
// while the describing callback refers to `classes` itself and does not copy it.
void RegisterFacemeshBehavior(value::ClassTable& classes) {
  value::ClassPtr cls =
      classes.DescribeScriptClass<FacemeshBehavior>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorFile(kFacemeshBehaviorPath,
                             [cls] { return value::Value(std::static_pointer_cast<value::Table>(cls)); });
}

// A released node is answered as null, so callers need only one test.
tamrixcore::NodePtr FacemeshBehavior::Host() const {
  tamrixcore::NodePtr host = rawget("Node").asHandleOf<tamrixcore::Node>();
  return host && !host->isReleased() ? host : nullptr;
}

std::optional<maths::vector2> FacemeshBehavior::GetResolution() const {
  const auto camera = GetCamera();
  if (!camera) return std::nullopt;
  return camera->GetCameraResolution();
}

// A missing camera returns before tracker_ or initialised_ is touched. Otherwise the previous
// tracker is replaced before the new one is known to work, so after a refusal tracker_ is set
// while initialised_ is false. Use initialised_, not the pointer, to tell whether tracking can
// run.
bool FacemeshBehavior::Init() {
  const std::optional<maths::vector2> resolution = GetResolution();
  if (!resolution) return false;
  tracker_ = std::make_unique<detection::BilinearTracking>();
  if (tracker_->Init(static_cast<int>(resolution->x), static_cast<int>(resolution->y), true,
                     kFacemeshConfigFile, kFacemeshModelFile, kFacemeshGlobalFile)) {
    tracker_->EnableDynamicUser(true, false);
    core::LOG("[Bilinear]: INIT DONE");
    initialised_ = true;
    return true;
  }
  initialised_ = false;
  core::ERROR("[Bilinear]: fail to init bilinear tracking.");
  return false;
}

bool FacemeshBehavior::ReadFace() {
  const auto recognition = GetRecongnition();
  // `recognition` is dereferenced after this line, which relies on ReadFirstFace answering false
  // when it is given null.
  if (!tracking::ReadFirstFace(recognition.get(), face_)) return false;
  const std::optional<maths::vector2> detected = recognition->DetectSize();
  const std::optional<maths::vector2> resolution = GetResolution();
  // Positive sizes keep the division below from dividing by zero, and equal sizes skip a scaling
  // by 1. If either size is unknown the points stay as they were read.
  if (detected && resolution && detected->x > 0.0f && detected->y > 0.0f && resolution->x > 0.0f &&
      resolution->y > 0.0f && *detected != *resolution)
    ScaleToResolution(face_, *resolution / *detected);
  return true;
}

std::optional<FaceData> FacemeshBehavior::GetFaceData() {
  if (!ReadFace()) return std::nullopt;
  return face_;
}

std::shared_ptr<TransformComponent> FacemeshBehavior::GetTransform() {
  return HostComponent(
      transform_, [this] { return Host(); }, tamrixcore::CT_TRANSFORM,
      "[Bilinear]: WE HAVE NO TRANSFORM COMPOENENT!");
}

std::shared_ptr<RenderComponent> FacemeshBehavior::GetRender() {
  return HostComponent(
      render_, [this] { return Host(); }, tamrixcore::CT_RENDER, "[Bilinear]: WE HAVE NO RENDER COMPOENENT!");
}

void FacemeshBehavior::SetShow(bool show) {
  // shown_ starts empty, which equals neither true nor false, so the first call goes through even
  // for false. It is stored only after a render component was found, so a call that found none is
  // tried again next time.
  if (shown_ == show) return;
  const auto render = GetRender();
  if (!render) return;
  shown_ = show;
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, show);
}

// False means only that the tracker has no pose. A node without a transform is logged by
// GetTransform and still gives true, so the frame goes on to the mesh.
bool FacemeshBehavior::Positioning() {
  const std::optional<maths::vector3> translation = tracker_ ? tracker_->GetTranslation() : std::nullopt;
  const std::optional<detection::TrackedRotation> rotation =
      tracker_ ? tracker_->GetRotation() : std::nullopt;
  if (!translation || !rotation) return false;
  if (const auto transform = GetTransform()) {
    const auto camera = GetCamera();
    // Only the camera's position is added, and its rotation is not applied. A translation of (0,
    // 0, -50) with the camera at (0, 0, 60) puts the node at (0, 0, 10).
    transform->SetLocalPosition(*translation + (camera ? camera->GetPosition() : maths::vector3(0.0f)));
    transform->SetLocalRotation(rotation->ToQuaternion());
  }
  return true;
}

void FacemeshBehavior::UpdateMesh(const std::vector<float>& vertices) {
  const auto render = GetRender();
  if (!render) return;
  const tamrixcore::VertexStreamPtr stream = StreamOf(*render);
  if (!stream) return;
  // Whole vertices only: 3120 floats give 1040, and one or two left over are dropped by the
  // division.
  const auto count = static_cast<std::int64_t>(vertices.size() / 3);
  const auto meshCount = static_cast<std::int64_t>(stream->GetVertexCount());
  if (count != meshCount)
    core::ERROR("FacemeshBehavior: the mesh has " + std::to_string(meshCount) + " vertices, the tracker " +
                std::to_string(count) + ": the first of them are written");
  // The smaller count bounds both the reads from `vertices` and the writes to the stream. With
  // 1040 tracked vertices and a mesh of 1000, vertices 1 to 1000 are written.
  const std::int64_t written = std::min(count, meshCount);
  const int position = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  const float s = tracker_ ? tracker_->GetScale() : 1.0f;
  // The stream counts vertices from 1 and the array from 0, so k = 2 reads floats 3, 4 and 5.
  for (std::int64_t k = 1; k <= written; ++k) {
    const float* v = vertices.data() + (k - 1) * 3;
    stream->ChangeVertexDataWithAttributeFast(position, k,
                                              maths::vector4(v[0] * s, v[1] * s, v[2] * s, 1.0f));
  }
  // An empty update marks no refresh range, since 1 to 0 would not be one.
  if (written > 0) stream->SetReflushInterval(1, written);
  render->ChangeVertexBuffer(stream);
}

void FacemeshBehavior::InitMesh(const std::vector<std::uint32_t>& indices, const std::vector<float>& uvs) {
  const auto render = GetRender();
  if (!render) return;
  const tamrixcore::VertexStreamPtr stream = StreamOf(*render);
  // Returning here comes before the index buffer is touched, so a render without a vertex stream
  // keeps its old indices too.
  if (!stream) return;
  auto buffer = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
  // Refused indices leave the current index buffer in place, and the texture coordinates below are
  // still written.
  if (buffer->SetIndices(indices)) render->ChangeIndexBuffer(buffer);
  const int coordinates = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_COORDNATE0);
  const auto pairs = static_cast<std::int64_t>(uvs.size() / 2);
  for (std::int64_t k = 1; k <= pairs; ++k) {
    const float u = uvs[static_cast<std::size_t>(k - 1) * 2],
                v = uvs[static_cast<std::size_t>(k - 1) * 2 + 1];
    // Both axes are mirrored: the pair (0.25, 0.1) is stored as (0.75, 0.9).
    stream->ChangeVertexDataWithAttributeFast(coordinates, k, maths::vector4(1.0f - u, 1.0f - v, 0.0f, 0.0f));
  }
  if (pairs > 0) stream->SetReflushInterval(1, pairs);
  render->ChangeVertexBuffer(stream);
}

// Needs tracker_ to exist, which _OnUpdate ensures by running Init first. A refused matrix is only
// logged, and tracking continues.
void FacemeshBehavior::TakeProjection(const tamrixcore::CameraComponent& camera) {
  const maths::vector2 resolution = camera.GetCameraResolution();
  if (!tracker_->SetProjMat(static_cast<int>(resolution.x), static_cast<int>(resolution.y),
                            camera.GetProject()))
    core::LOG("[Bilinear]: Use default projection matrix of Bilinear Model.");
}

void FacemeshBehavior::_OnUpdate(double /*timespan*/) {
  // While initialised_ is false each frame tries Init again, and the frame ends here without
  // changing the node's visibility.
  if (!initialised_ && !Init()) return;
  if (!ReadFace()) {
    core::ERROR("[Bilinear]: fail to get face data.");
    // The reset is only noted here and done on the next frame that has both a face and a camera.
    // Ten frames without a face therefore cause one Reset, not ten.
    resetPending_ = true;
    SetShow(false);
    return;
  }
  const auto camera = GetCamera();
  if (!camera) {
    SetShow(false);
    return;
  }
  if (resetPending_) {
    tracker_->Reset();
    resetPending_ = false;
  }
  // Sent each frame ahead of Track, so a changed camera resolution or projection is in place for
  // the fit.
  TakeProjection(*camera);
  // A failed Track does not set resetPending_, so the next frame tracks on without a Reset.
  if (!tracker_->Track(face_.useAdv, face_.euler, face_.landmarks, face_.visibility, face_.leftEye,
                       face_.rightEye, face_.tongue)) {
    SetShow(false);
    core::ERROR("[Bilinear]: fail to track.");
    return;
  }
  if (!Positioning()) {
    SetShow(false);
    core::ERROR("[Bilinear]: fail to set mesh location.");
    return;
  }
  UpdateMesh(tracker_->GetTrackingVertices());
  // Showing comes last, so a node that was hidden reappears with this frame's pose and vertices
  // already written.
  SetShow(true);
}

}  // namespace glimmora::behaviors::facemesh
