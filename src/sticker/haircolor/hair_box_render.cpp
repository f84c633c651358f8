/*
 * Six textured quads share eight named corners, and this code builds them once and then moves them
 * by rewriting positions alone. The constructor fills the streams, loads the pictures and then
 * makes the renders, which need both. Queue or SetCamera has to supply the picking camera before
 * Update can place anything. Update turns the root's world transform and four screen points into
 * eight corners and hands them to UpdateStream, which refreshes every face's stream. Texture
 * coordinates and indices stay as the constructor wrote them.
 */
#include "sticker/haircolor/hair_box_render.h"

#include <cmath>

#include "core/logging.h"
#include "maths/plane.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"

namespace glimmora::sticker {
namespace {

// The margins of the first box around the head model's bind box: below, behind and on each side more
// than above, nothing in front.
const maths::vector3 kMarginBelow(0.02f, 0.1f, 0.03f);
const maths::vector3 kMarginAbove(0.02f, 0.05f, 0.0f);
// Paired by index with a row of kFaceCorners: vertex v takes kCoordinates[v] and corner
// kFaceCorners[side][v], so neither order can change alone. On the front face (0, 0) lands on the
// left top corner and (0, 1) on the left bottom, so the second coordinate grows downwards.
const std::array<maths::vector2, 4> kCoordinates = {maths::vector2(0, 0), maths::vector2(0, 1),
                                                    maths::vector2(1, 0), maths::vector2(1, 1)};
// Two triangles sharing the edge between vertices 1 and 2: top left, bottom left, top right, then
// top right, bottom left, bottom right. Both wind counter-clockwise seen from outside. These
// indices count from 0, unlike the vertex numbers in UpdateStream.
constexpr std::array<std::uint16_t, 6> kIndices = {0, 1, 2, 2, 1, 3};
// The sides in the order the streams are written.
constexpr std::array<HairBoxRender::Side, HairBoxRender::SideCount> kWriteOrder = {
    HairBoxRender::Front,  HairBoxRender::Back, HairBoxRender::Top,
    HairBoxRender::Bottom, HairBoxRender::Left, HairBoxRender::Right};

// The braces fill the array by position, so the eight entries have to follow the Corner enum; the
// front corners take hi.z and the back ones lo.z.
HairBoxRender::Corners CornersOf(const maths::vector3& lo, const maths::vector3& hi) {
  return {maths::vector3(lo.x, lo.y, hi.z), maths::vector3(hi.x, lo.y, hi.z),
          maths::vector3(hi.x, hi.y, hi.z), maths::vector3(lo.x, hi.y, hi.z),
          maths::vector3(lo.x, hi.y, lo.z), maths::vector3(lo.x, lo.y, lo.z),
          maths::vector3(hi.x, hi.y, lo.z), maths::vector3(hi.x, lo.y, lo.z)};
}

// The position attribute is declared with four components, and w = 1 makes the corner a point
// rather than a direction.
value::Value Position(const maths::vector3& corner) {
  return value::Value(maths::vector4(corner, 1.0f));
}

// A picture that cannot be read is logged and its texture returned all the same, so the face still
// gets a non-null map and construction goes on.
tamrixcore::TexturePtr LoadFaceImage(const std::string& path) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, path));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) core::ERROR("HairBoxRender: the face image " + path + " cannot be read");
  return texture;
}

}  // namespace

// Rows follow the Side enum, not kWriteOrder. Each reads top left, bottom left, top right, bottom
// right as seen from outside: on the left face the back edge is therefore on the viewer's left.
// The top face has the back edge uppermost, the bottom face the front edge. Each corner occurs in
// three faces, so moving one means rewriting three vertices.
const std::array<std::array<HairBoxRender::Corner, 4>, HairBoxRender::SideCount> HairBoxRender::kFaceCorners =
    {{
        {back_left_top, back_left_bottom, front_left_top, front_left_bottom},         // left
        {front_right_top, front_right_bottom, back_right_top, back_right_bottom},     // right
        {front_left_top, front_left_bottom, front_right_top, front_right_bottom},     // front
        {back_right_top, back_right_bottom, back_left_top, back_left_bottom},         // back
        {back_left_top, front_left_top, back_right_top, front_right_top},             // top
        {front_left_bottom, back_left_bottom, front_right_bottom, back_right_bottom}  // bottom
    }};

HairBoxRender::HairBoxRender(render::RenderQueue& queue, const tamrixcore::BoundingBox& box,
                             const std::string& material, const FaceImages& images)
    : hair_box(box), queue_(queue) {
  hair_box_node = std::make_shared<render::RenderNode>();
  hair_box_node->SetName("HairBox");
  for (Face& face : faces_) {
    face.node = std::make_shared<render::RenderNode>();
    hair_box_node->AttachNode(*face.node);
  }
  // InitRender passes the streams and maps on to the nodes, so it has to come last.
  InitStream(box);
  InitTexture(images);
  InitRender(material);
}

void HairBoxRender::InitStream(const tamrixcore::BoundingBox& box) {
  // A box from (-0.1, -0.1, -0.1) to (0.1, 0.1, 0.1) starts as corners from (-0.12, -0.2, -0.13)
  // to (0.12, 0.15, 0.1). The margins go into the corners only; hair_box keeps the box as given,
  // and Update takes its centre.
  corners_ = CornersOf(box.min - kMarginBelow, box.max + kMarginAbove);
  for (int side = 0; side < SideCount; ++side) {
    Face& face = faces_[side];
    face.vertexstream = std::make_shared<tamrixcore::VertexStream>();
    face.vertexstream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT,
                                     tamrixcore::DT_HALF_FLOAT, 4);
    face.vertexstream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT,
                                     tamrixcore::DT_HALF_FLOAT, 2);
    face.vertexstream->ReserveBuffer(4);
    for (int v = 0; v < 4; ++v) {
      face.vertexstream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION,
                                        Position(corners_[kFaceCorners[side][v]]));
      face.vertexstream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, value::Value(kCoordinates[v]));
    }
    face.indexstream = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
    face.indexstream->ReserveBuffer(kIndices.size());
    for (std::uint16_t index : kIndices) face.indexstream->PushIndicesData(index);
  }
}

void HairBoxRender::InitTexture(const FaceImages& images) {
  // Listed in Side order, because the loop pairs paths[side] with faces_[side].
  const std::array<const std::string*, SideCount> paths = {&images.left_texture,  &images.right_texture,
                                                           &images.front_texture, &images.back_texture,
                                                           &images.top_texture,   &images.bottom_texture};
  for (int side = 0; side < SideCount; ++side) faces_[side].map = LoadFaceImage(*paths[side]);
}

void HairBoxRender::InitRender(const std::string& material) {
  const int diffuse = render::UniformSlot("TEXTURE_DIFFUSE");
  for (Face& face : faces_) {
    face.node->CreateResource(material, tamrixcore::RM_TRIANGLES, face.vertexstream, face.indexstream);
    face.node->SetCull(false);  // drawn at world positions its own box knows nothing of
    face.node->SetParameter(diffuse, value::Value(face.map));
  }
}

void HairBoxRender::SetRoot(render::VirtualNode& parent) {
  parent.AttachNode(*hair_box_node);
}

// Queue files the faces and not the root, so the flag is set on each face as well.
void HairBoxRender::SetShow(bool show) {
  hair_box_node->SetShow(show);
  for (Face& face : faces_) face.node->SetShow(show);
}

void HairBoxRender::Queue(const render::LayerId& layer) {
  for (Face& face : faces_) queue_.Queue(layer, face.node);
  // This replaces a camera given earlier through SetCamera, so a different picking camera has to
  // be set after queueing.
  camera = queue_.GetCamera(layer);
}

void HairBoxRender::SetSequence(int sequence) {
  for (Face& face : faces_) face.node->SetSequence(sequence);
}

void HairBoxRender::SetCamera(std::shared_ptr<render::CameraNode> pickingCamera) {
  camera = std::move(pickingCamera);
}

// Like the rotation and scale setters, this leaves the streams alone; the slab's corners follow at
// the next Update, which reads the root's world transform.
void HairBoxRender::SetLocalPosition(const maths::vector3& position) {
  hair_box_node->SetLocalPosition(position);
}

void HairBoxRender::SetLocalRotation(const maths::Quaternion& rotation) {
  hair_box_node->SetLocalRotation(rotation);
}

void HairBoxRender::SetLocalScale(const maths::vector3& scale) {
  hair_box_node->SetLocalScale(scale);
}

std::optional<maths::vector3> HairBoxRender::PlaneNormal(const maths::Matrix44& world) const {
  // With w = 0 the translation drops out and only rotation and scale act on the direction.
  const maths::vector3 facing(world * maths::vector4(0.0f, 0.0f, 1.0f, 0.0f));
  const float length = glm::length(facing);
  // Written as a negated comparison so that a NaN length is refused along with a vanishing one.
  if (!(length > 1e-6f)) return std::nullopt;
  const maths::vector3 normal = facing / length;
  const maths::vector3 towardsViewer(0.0f, 0.0f, 1.0f);
  // cos 60° is 0.5. A normal (0.6, 0, 0.8) has dot product 0.8 and is kept. For (0.96, 0, 0.28)
  // the dot product is 0.28, so +z is turned 60 degrees about +y, giving about (0.866, 0, 0.5):
  // the same side, less tilt.
  if (!(glm::dot(towardsViewer, normal) < std::cos(kMostTilt))) return normal;
  const maths::vector3 axis = glm::cross(towardsViewer, normal);
  const float axisLength = glm::length(axis);
  if (!(axisLength > 1e-6f)) return std::nullopt;  // facing exactly away: no side to turn to
  const maths::Quaternion turn = glm::angleAxis(static_cast<float>(kMostTilt), axis / axisLength);
  return glm::normalize(turn * towardsViewer);
}

bool HairBoxRender::Update(const maths::vector2& left_bottom, const maths::vector2& left_top,
                           const maths::vector2& right_bottom, const maths::vector2& right_top) {
  if (!camera) {
    if (!toldNoCamera_) core::ERROR("HairBoxRender: Update without a picking camera; the box stays");
    toldNoCamera_ = true;
    return false;
  }
  const maths::Matrix44 world = hair_box_node->GetWorldTransform();
  const std::optional<maths::vector3> normal = PlaneNormal(world);
  if (!normal) return false;
  const maths::vector3 centre(world * maths::vector4(hair_box.Center(), 1.0f));
  const maths::Plane plane(centre, *normal);
  std::array<maths::vector3, 4> cut;  // through left_bottom, right_top, left_top, right_bottom
  // cut keeps this order, so 0 is left bottom, 1 right top, 2 left top and 3 right bottom; the
  // corner assignments below rely on those indices.
  const std::array<maths::vector2, 4> points = {left_bottom, right_top, left_top, right_bottom};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const tamrixcore::Ray ray = camera->PickRay(points[i]);
    const std::optional<maths::vector3> hit = plane.IntersectPoint(ray.origin, ray.direction);
    // Leaving here, before UpdateStream, means a half-filled cut never reaches corners_ or the
    // streams.
    if (!hit) return false;
    cut[i] = *hit;
  }
  // The offset goes both ways along the unit normal, so the slab is 0.08 thick in world units: for
  // a plane at z = 0 facing +z, the front lies at 0.04 and the back at -0.04.
  const maths::vector3 front = *normal * kThickness;
  Corners corners;
  corners[front_left_bottom] = cut[0] + front;
  corners[front_right_bottom] = cut[3] + front;
  corners[front_right_top] = cut[1] + front;
  corners[front_left_top] = cut[2] + front;
  corners[back_left_top] = cut[2] - front;
  corners[back_left_bottom] = cut[0] - front;
  corners[back_right_top] = cut[1] - front;
  corners[back_right_bottom] = cut[3] - front;
  UpdateStream(corners);
  return true;
}

void HairBoxRender::UpdateStream(const Corners& corners) {
  // Stored first, because the loop below reads corners_ and not the argument.
  corners_ = corners;
  for (Side side : kWriteOrder) {
    Face& face = faces_[side];
    // The Fast call takes the attribute's index within the stream, so it is looked up before the
    // four writes.
    const int position = face.vertexstream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
    for (int v = 0; v < 4; ++v)
      face.vertexstream->ChangeVertexDataWithAttributeFast(position, v + 1,
                                                           Position(corners_[kFaceCorners[side][v]]));
    // Vertices are numbered from 1 here, as in the v + 1 above, so 1 to 4 marks the whole quad as
    // changed.
    face.vertexstream->SetReflushInterval(1, 4);
    // Without a render the stream still holds the new positions; only handing them over is
    // skipped.
    if (face.node->render) face.node->render->ChangeVertexBuffer(face.vertexstream);
  }
}

void HairBoxRender::Clear() {
  // The pointers to the nodes, streams and maps stay set after this.
  hair_box_node->Destroy();
}

}  // namespace glimmora::sticker
