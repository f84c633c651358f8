/*
 * Draws the beauty items with a fixed pool of face nodes that is made once and reused every frame.
 * Each frame, PreUpdate hides the pool and turns the recognised landmarks into clip-space points
 * in faces_; Update then writes those points into the vertex streams, binds textures and
 * strengths, and shows the nodes it used. Update draws whatever faces_ holds, so PreUpdate has to
 * run before it. Nodes beyond the number of faces stay hidden because of PreUpdate's sweep.
 */
#include "platform/face/brisquel_face_beauty.h"

#include <string>

#include "platform/face/face_item_mesh.h"
#include "platform/face/face_mesh_node.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "value/table.h"

namespace glimmora::face {
namespace {

// Indexed by item type: entry i receives strengths_[i], so the order here has to match the type
// numbers given to SetFaceBeautyStrengthWithType.
constexpr const char* kStrengthNames[BrisquelFaceBeauty::kItemTypes] = {
    "UNIFORM_HIGHLIGHT_STRENGTH", "UNIFORM_BRIGHT_EYE_STRENGTH", "UNIFORM_NASOLABIAL_STRENGTH",
    "UNIFORM_EYEBAG_STRENGTH", "UNIFORM_WHITEN_TEETH_STRENGTH"};
// Same order as images_ is filled in InitFaceBeautyRenderNode; MakeNode pairs the two by index.
constexpr const char* kImageNames[4] = {"UNIFORM_HIGHLIGHT_MASK_TEXTURE", "UNIFORM_FACE_MASK_TEXTURE",
                                        "UNIFORM_TEETH_LUT_TEXTURE", "UNIFORM_EYE_MASK_TEXTURE"};

bool Loaded(const tamrixcore::TexturePtr& texture) {
  return texture && texture->isReady();
}

// The faces of a recognition result in clip space (x right, y up), each of kFaceItemVertices points;
// faces with fewer points are left out.
std::vector<std::vector<maths::vector2>> ClipFaces(const vision::RecognitionComponent& recognition) {
  std::vector<std::vector<maths::vector2>> faces;
  const value::TablePtr map = recognition.GetResult().asTable();
  const value::TablePtr list =
      map ? map->get(value::Value::integer(vision::RecognitionComponent::cvFace)).asTable() : nullptr;
  const maths::vector2 size = recognition.DetectSize().value_or(recognition.GetDetectSize());
  // The size divides every coordinate below, so a zero or negative one ends here with no faces.
  if (!list || size.x <= 0 || size.y <= 0) return faces;
  // The limit counts accepted faces, not list entries, so an incomplete face does not use up a
  // place and a later complete one can still get in.
  for (std::int64_t f = 1; f <= list->length() && faces.size() < BrisquelFaceBeauty::kMaxFaces; ++f) {
    const value::TablePtr face = list->get(value::Value::integer(f)).asTable();
    if (!face) continue;
    std::vector<maths::vector2> points;
    points.reserve(kFaceItemVertices);
    for (int n = 1; n <= kFaceItemVertices; ++n) {
      // Point n has its x at key 2n - 1 and its y at key 2n: point 1 reads keys 1 and 2, point 106
      // reads 211 and 212.
      const std::optional<double> x = face->get(value::Value::integer(2 * n - 1)).asNumber();
      const std::optional<double> y = face->get(value::Value::integer(2 * n)).asNumber();
      if (!x || !y) break;
      // Maps pixels to -1..1 and flips y. With a size of 200 by 100, the point (50, 25) gives x =
      // 100 / 200 - 1 = -0.5 and y = 1 - 50 / 100 = 0.5.
      points.emplace_back(static_cast<float>(*x * 2.0 / size.x - 1.0),
                          static_cast<float>(1.0 - *y * 2.0 / size.y));
    }
    if (points.size() == static_cast<std::size_t>(kFaceItemVertices)) faces.push_back(std::move(points));
  }
  return faces;
}

}  // namespace

BrisquelFaceBeauty::~BrisquelFaceBeauty() {
  ReleaseFaceBeautyRenderNode();
}

int BrisquelFaceBeauty::InitFaceBeautyRenderNode(const tamrixcore::ScenePtr& scene,
                                                 const tamrixcore::TexturePtr& highlight_mask,
                                                 const tamrixcore::TexturePtr& face_mask,
                                                 const tamrixcore::TexturePtr& teeth_lut,
                                                 const tamrixcore::TexturePtr& eye_mask, int sequence) {
  // Releasing first keeps a repeated init from leaving a second set of nodes in the scene; it also
  // means that a failed init leaves none.
  ReleaseFaceBeautyRenderNode();
  images_ = {highlight_mask, face_mask, teeth_lut, eye_mask};
  for (const tamrixcore::TexturePtr& image : images_)
    if (!Loaded(image)) return kMissingImage;
  if (!scene) return kNoNodes;
  mesh_.Begin(scene, FaceItemIndices());
  for (int i = 0; i < kMaxFaces; ++i)
    if (!MakeNode(sequence)) {
      // All or nothing: Initialized() tests only whether the pool is empty, so a partly filled one
      // must not remain.
      ReleaseFaceBeautyRenderNode();
      return kNoNodes;
    }
  return kOk;
}

bool BrisquelFaceBeauty::MakeNode(int sequence) {
  const tamrixcore::RenderPtr render =
      mesh_.Add("face beauty items ", kItemMaterial,
                MakeFaceMeshStream(kFaceItemVertices, FaceItemTexCoords()), sequence);
  if (!render) return false;
  // The face images are bound once, here; the textures that change per frame are bound in Draw.
  for (int i = 0; i < 4; ++i)
    render->SetParameter(kImageNames[i], value::Value(images_[static_cast<std::size_t>(i)]));
  return true;
}

void BrisquelFaceBeauty::SetFaceBeautyShow(bool is_show) {
  is_show_ = is_show;
  // Switching on shows nothing by itself: the nodes return with the next successful update.
  if (!is_show) mesh_.HideAll();
}

void BrisquelFaceBeauty::SetFaceBeautyStrengthWithType(double strength, int type) {
  if (type < 0 || type >= kItemTypes) return;
  strengths_[static_cast<std::size_t>(type)] = strength;
}

double BrisquelFaceBeauty::Strength(int type) const {
  return type >= 0 && type < kItemTypes ? strengths_[static_cast<std::size_t>(type)] : 0.0;
}

int BrisquelFaceBeauty::PreUpdateFaceBeautyRenderNode(const vision::RecognitionComponent* recognition,
                                                      const vision::ClassifyComponent* /*classify*/) {
  // Hiding comes before the checks, so an early return cannot leave the last frame's faces on
  // screen.
  mesh_.HideAll();
  faces_.clear();
  if (mesh_.empty()) return kNotInitialized;
  if (!recognition) return kNoFace;
  faces_ = ClipFaces(*recognition);
  return faces_.empty() ? kNoFace : kOk;
}

int BrisquelFaceBeauty::UpdateFaceBeautyRenderNode(const tamrixcore::TexturePtr& input,
                                                   const tamrixcore::TexturePtr& scaled,
                                                   const tamrixcore::TexturePtr& blurred, int sequence) {
  if (mesh_.empty()) return kNotInitialized;
  if (faces_.empty()) return kNotPrepared;
  if (!input || !scaled || !blurred) return kNoInput;
  const maths::vector2 size = input->GetSize();
  if (size.x <= 0 || size.y <= 0) return kNoInput;
  for (std::size_t i = 0; i < faces_.size() && i < mesh_.size(); ++i)
    Draw(i, faces_[i], input, scaled, blurred, sequence);
  return kOk;
}

void BrisquelFaceBeauty::Draw(std::size_t index, const std::vector<maths::vector2>& points,
                              const tamrixcore::TexturePtr& input, const tamrixcore::TexturePtr& scaled,
                              const tamrixcore::TexturePtr& blurred, int sequence) {
  auto render = mesh_.RenderAt(index);
  // A node that was released elsewhere has no render, and its face is skipped.
  if (!render) return;
  const tamrixcore::VertexStreamPtr& stream = mesh_.StreamAt(index);
  std::vector<float> positions;
  positions.reserve(2 * points.size());
  for (const maths::vector2& p : points) {
    positions.push_back(p.x);
    positions.push_back(p.y);
  }
  stream->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 2, positions);
  stream->SetReflushInterval(1, kFaceItemVertices);
  render->ChangeVertexBuffer(stream);
  render->SetSequence(sequence);
  render->SetParameter("UNIFORM_INPUT_TEXTURE", value::Value(input));
  render->SetParameter("UNIFORM_SCALED_TEXTURE", value::Value(scaled));
  render->SetParameter("UNIFORM_BLUR_TEXTURE", value::Value(blurred));
  for (int i = 0; i < kItemTypes; ++i)
    render->SetParameter(
        kStrengthNames[i],
        value::Value(maths::vector1{static_cast<float>(strengths_[static_cast<std::size_t>(i)])}));
  // This only ever shows. With the switch off, the node still gets its new data but stays hidden.
  if (is_show_) render->SetRenderProperty(tamrixcore::RP_SHOW);
}

// The strengths and the show switch are kept, so they still apply after another init.
void BrisquelFaceBeauty::ReleaseFaceBeautyRenderNode() {
  mesh_.Release();
  faces_.clear();
}

}  // namespace glimmora::face
