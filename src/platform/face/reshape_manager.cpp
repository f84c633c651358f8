/*
 * Warps the faces of a frame by drawing a bent grid over each of them. The nodes are made once;
 * then each frame takes two steps in a fixed order: PreUpdateRenderNode hides the grids and stores
 * the landmarks in faces_, and UpdateRenderNode rewrites the vertex streams from them and shows
 * the nodes again. Strengths and stretch offsets are kept between frames, so a change to them
 * appears at the next update. Face i is drawn by node i for that frame alone, with no identity
 * tracked.
 */
#include "platform/face/reshape_manager.h"

#include <string>

#include "platform/face/face_mesh_node.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "value/table.h"

namespace glimmora::face {
namespace {

// The faces of the recognition in pixels, each of 106 landmarks; faces with fewer are left out.
std::vector<std::vector<maths::vector2>> PixelFaces(const vision::RecognitionComponent& recognition) {
  std::vector<std::vector<maths::vector2>> faces;
  const value::TablePtr map = recognition.GetResult().asTable();
  const value::TablePtr list =
      map ? map->get(value::Value::integer(vision::RecognitionComponent::cvFace)).asTable() : nullptr;
  if (!list) return faces;
  for (std::int64_t f = 1; f <= list->length() && faces.size() < ReshapeManager::kMaxFaces; ++f) {
    const value::TablePtr face = list->get(value::Value::integer(f)).asTable();
    if (!face) continue;
    std::vector<maths::vector2> points;
    for (int n = 1; n <= 106; ++n) {
      const std::optional<double> x = face->get(value::Value::integer(2 * n - 1)).asNumber();
      const std::optional<double> y = face->get(value::Value::integer(2 * n)).asNumber();
      if (!x || !y) break;
      points.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
    }
    // A face that gives no usable frame is dropped here too, so it does not take one of the
    // kMaxFaces places from a later face in the list.
    if (points.size() == 106 && PlaceFaceFrame(points)) faces.push_back(std::move(points));
  }
  return faces;
}

}  // namespace

ReshapeManager::~ReshapeManager() {
  ReleaseRenderNode();
}

int ReshapeManager::InitRenderNode(const tamrixcore::ScenePtr& scene, int sequence) {
  ReleaseRenderNode();
  if (!scene) return kNoScene;
  mesh_.Begin(scene, ReshapeTemplate::MeshIndices());
  for (int i = 0; i < kMaxFaces; ++i)
    if (!MakeNode(sequence)) {
      ReleaseRenderNode();
      return kNoNodes;
    }
  return kOk;
}

bool ReshapeManager::MakeNode(int sequence) {
  return mesh_.Add("face reshape ", kMeshMaterial, MakeFaceMeshStream(ReshapeTemplate::kMeshVertices),
                   sequence) != nullptr;
}

void ReshapeManager::SetFaceReshapeStrengthWithType(std::int64_t level, std::int64_t type) {
  const double range = ReshapeTypes::Range(static_cast<int>(type));
  if (range <= 0) return;
  // Level 110 of the eyes gives 110 / 220 = 0.5. Nothing is clamped here: level 280 of the face is
  // kept as 2.0, and ReshapeLenses limits it to 1 when drawing.
  strengths_[static_cast<std::size_t>(type)] = static_cast<double>(level) / range;
}

double ReshapeManager::Strength(int type) const {
  return ReshapeTypes::Range(type) > 0 ? strengths_[static_cast<std::size_t>(type)] : 0.0;
}

void ReshapeManager::SetStretchParams(const std::vector<std::int64_t>& handles,
                                      const std::vector<std::int64_t>& deformIds,
                                      const std::vector<double>& offsets) {
  // Each call replaces the whole set, so a handle it does not name goes back to rest.
  offsets_.fill(maths::vector2(0.0f));
  // Stops at the first handle that lacks both numbers: three handles with five offsets set two. A
  // repeated id keeps its last offset.
  for (std::size_t k = 0; k < handles.size() && 2 * k + 1 < offsets.size(); ++k) {
    const std::int64_t id = handles[k];
    if (id < 0 || id >= ReshapeTemplate::kHandles) continue;
    offsets_[static_cast<std::size_t>(id)] =
        maths::vector2(static_cast<float>(offsets[2 * k]), static_cast<float>(offsets[2 * k + 1]));
  }
  deformIds_ = deformIds;
}

void ReshapeManager::SetShow(bool show) {
  show_ = show;
  // Turning it on shows nothing yet; Draw shows a node at the next update, once its vertices are
  // rewritten.
  if (!show) mesh_.HideAll();
}

int ReshapeManager::PreUpdateRenderNode(const vision::RecognitionComponent* recognition) {
  // Done before the early returns, so a face lost this frame leaves no old warp on screen, and the
  // cleared faces_ make UpdateRenderNode answer kNotPrepared.
  mesh_.HideAll();
  faces_.clear();
  if (mesh_.empty()) return kNotInitialized;
  if (!recognition) return kNoFace;
  faces_ = PixelFaces(*recognition);
  detectSize_ = recognition->DetectSize().value_or(recognition->GetDetectSize());
  return faces_.empty() ? kNoFace : kOk;
}

int ReshapeManager::UpdateRenderNode(const vision::RecognitionComponent* /*recognition*/,
                                     const tamrixcore::TexturePtr& input, int sequence) {
  if (mesh_.empty()) return kNotInitialized;
  if (faces_.empty()) return kNotPrepared;
  if (!input) return kNoInput;
  // The landmarks are pixels of the detected frame; without its size, of the input.
  maths::vector2 size = detectSize_;
  if (!(size.x > 0 && size.y > 0)) size = input->GetSize();
  if (!(size.x > 0 && size.y > 0)) return kNoInput;
  for (std::size_t i = 0; i < faces_.size() && i < mesh_.size(); ++i)
    Draw(i, faces_[i], input, size, sequence);
  return kOk;
}

void ReshapeManager::Draw(std::size_t index, const std::vector<maths::vector2>& landmarks,
                          const tamrixcore::TexturePtr& input, maths::vector2 size, int sequence) {
  auto render = mesh_.RenderAt(index);
  const std::optional<FaceFrame> frame = PlaceFaceFrame(landmarks);
  if (!render || !frame) return;
  const ReshapeMeshPoints mesh = BuildMesh(*frame, offsets_);
  const ReshapeLenses lenses(landmarks, strengths_);
  std::vector<float> positions, coordinates;
  positions.reserve(2 * mesh.moved.size());
  coordinates.reserve(2 * mesh.moved.size());
  for (std::size_t v = 0; v < mesh.moved.size(); ++v) {
    // The vertex is drawn at its moved point but reads the picture from around its resting point,
    // which is what carries the image along with a handle.
    const maths::vector2 at = mesh.moved[v];
    const maths::vector2 from = lenses.Sample(mesh.resting[v]);
    // Pixel y runs down while clip space and texture coordinates run up, hence both flips. In a
    // 720 by 1280 frame the pixel (180, 320) is drawn at (-0.5, 0.5) and, where no lens acts,
    // sampled at (0.25, 0.75).
    positions.push_back(at.x * 2.0f / size.x - 1.0f);
    positions.push_back(1.0f - at.y * 2.0f / size.y);
    coordinates.push_back(from.x / size.x);
    coordinates.push_back(1.0f - from.y / size.y);
  }
  const tamrixcore::VertexStreamPtr& stream = mesh_.StreamAt(index);
  stream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 2, positions);
  stream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_COORDNATE0, 1, 2, coordinates);
  stream->SetReflushInterval(1, ReshapeTemplate::kMeshVertices);
  render->ChangeVertexBuffer(stream);
  render->SetSequence(sequence);
  render->SetParameter("UNIFORM_INPUT_TEXTURE", value::Value(input));
  if (show_) render->SetRenderProperty(tamrixcore::RP_SHOW);
}

void ReshapeManager::ReleaseRenderNode() {
  mesh_.Release();
  faces_.clear();
}

}  // namespace glimmora::face
