/*
 * Computes a mesh's deformed vertices on the CPU and writes them to the render's vertex stream.
 * DeformMesh copies the rest positions and normals from the mesh source, then applies blend
 * shapes, morph channels, skinning and cloth in that order, each step working on the result of the
 * one before. Skinning comes after the shapes because the joint matrices lead from the bind pose,
 * in which the shapes are modelled, to the current pose. Attributes are flat float lists, three
 * per vertex, and an empty list means the mesh lacks that attribute. The source is never changed,
 * so nothing adds up from frame to frame.
 */
#include "platform/tamrixcore/mesh_deformation.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::tamrixcore {
namespace {

maths::vector3 At(const std::vector<float>& v, std::size_t i) {
  return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}
void Put(std::vector<float>& v, std::size_t i, const maths::vector3& p) {
  v[3 * i] = p.x;
  v[3 * i + 1] = p.y;
  v[3 * i + 2] = p.z;
}

// One attribute of three floats a vertex, or empty.
const std::vector<float>& Attribute3(const meshfile::Mesh& mesh, int attribute) {
  // A static, because the function returns a reference and needs an empty list that outlives the
  // call.
  static const std::vector<float> kNone;
  const meshfile::Stream* s = mesh.Find(attribute);
  return s && s->components == 3 ? s->data : kNone;
}

// base + sum of weight * (target - base), for the targets that have the attribute; `values` starts
// as the base, `original`.
void MixTargets(const BlendShapeComponent& blend, int attribute, const std::vector<float>& original,
                std::vector<float>& values) {
  if (values.empty()) return;
  const auto& weights = blend.GetBlendShapeWeights();
  const auto& targets = blend.TargetMeshes();
  // Targets and weights are paired by position, and the shorter list ends the loop, so targets
  // whose meshes are not loaded yet add nothing.
  for (std::size_t t = 0; t < targets.size() && t < weights.size(); ++t) {
    const auto w = static_cast<float>(weights[t]);
    const meshfile::Stream* s = targets[t] ? targets[t]->Find(attribute) : nullptr;
    // A target of another size is left out, since the loop below indexes both lists with the same
    // i.
    if (w == 0.0f || !s || s->data.size() != values.size()) continue;
    // Differences are taken from the untouched base, so the order of the targets does not matter.
    // For a base of 2, a target of 4 at weight 0.5 adds 1 and a target of 3 at weight 1 adds 1,
    // giving 4.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] += w * (s->data[i] - original[i]);
  }
}

// One attribute of a morph target's mesh when it has the size of the values, else null.
const std::vector<float>* TargetAttribute(const std::shared_ptr<const meshfile::Mesh>& mesh, int attribute,
                                          std::size_t size) {
  // The pointer returned points into the mesh, so the mesh must outlive its use.
  const meshfile::Stream* s = mesh ? mesh->Find(attribute) : nullptr;
  return s && s->data.size() == size ? &s->data : nullptr;
}

// The declared morph channels: each adds (its in-between shape at its value) - base, the shape
// passing linearly from the rest pose (at 0) through each target (whole at its weight), held at the
// last target above the last weight.
void MixMorphChannels(const MorpherComponent& morph, int attribute, std::vector<float>& values) {
  if (values.empty()) return;
  const std::vector<MorpherComponent::DrawnChannel> channels = morph.DrawnChannels();
  if (channels.empty()) return;
  // The input, blend shapes included, is frozen as the base of this pass. Channels are then
  // measured against the same shape and do not depend on one another's order.
  const std::vector<float> original = values;
  // Normals can come from a different mesh than positions, so the mesh is chosen by attribute.
  const auto side = [&](const MorpherComponent::DrawnTarget& t) {
    return TargetAttribute(attribute == meshfile::kNormal ? t.normal : t.position, attribute,
                           original.size());
  };
  for (const MorpherComponent::DrawnChannel& channel : channels) {
    const auto& targets = *channel.targets;
    // Finds the first target whose weight reaches the channel's value, or the last one. Weights
    // must rise along the list, and a channel needs at least one target because targets[k] is read
    // in any case.
    std::size_t k = 0;
    while (k + 1 < targets.size() && channel.percent > targets[k].weight) ++k;
    // With targets at 50 and 100 and a value of 75, k is 1, lower is 50, span is 50 and f is 0.5:
    // halfway from the first target to the second. At 120 the clamp holds f at 1. A span of zero
    // takes the target whole, which avoids a division by zero.
    const double lower = k == 0 ? 0.0 : targets[k - 1].weight;
    const double span = targets[k].weight - lower;
    const auto f =
        static_cast<float>(span > 0.0 ? std::min(1.0, std::max(0.0, (channel.percent - lower) / span)) : 1.0);
    const std::vector<float>* to = side(targets[k]);
    const std::vector<float>* from = k == 0 ? &original : side(targets[k - 1]);
    // If either end lacks this attribute the channel is skipped for it, so a target without
    // normals can still move positions.
    if (!to || !from) continue;
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] += (*from)[i] + f * ((*to)[i] - (*from)[i]) - original[i];
  }
}

// A rotation in the real part and half the translation, multiplied by that rotation, in the dual
// part. The default is the identity.
struct DualQuaternion {
  maths::Quaternion real{1.0f, 0.0f, 0.0f, 0.0f};
  maths::Quaternion dual{0.0f, 0.0f, 0.0f, 0.0f};
};

DualQuaternion ToDual(const maths::Matrix44& m) {
  DualQuaternion dq;
  // Scale has no place in a dual quaternion, so this suits joints that rotate and move;
  // SkinComponent::HasScale selects the matrix path for the others.
  dq.real = glm::normalize(glm::quat_cast(maths::Matrix33(m)));
  const maths::vector3 t(m[3]);
  dq.dual = (maths::Quaternion(0.0f, t.x, t.y, t.z) * dq.real) * 0.5f;
  return dq;
}

maths::Quaternion Scaled(const maths::Quaternion& q, float k) {
  return {q.w * k, q.x * k, q.y * k, q.z * k};
}

}  // namespace

void SkinWithMatrices(const meshfile::SkinWeights& skin, std::span<const maths::Matrix44> joints,
                      std::vector<float>& positions, std::vector<float>* normals) {
  // Both skinning functions work in place. A vertex past the end of the influence table keeps its
  // position and normal.
  const std::size_t n = positions.size() / 3;
  for (std::size_t v = 0; v < n && (v + 1) * meshfile::kInfluences <= skin.indices.size(); ++v) {
    maths::Matrix44 m(0.0f);
    float total = 0.0f;
    for (int k = 0; k < meshfile::kInfluences; ++k) {
      const std::size_t at = v * meshfile::kInfluences + static_cast<std::size_t>(k);
      const float w = skin.weights[at];
      // An influence that names a joint outside the list is dropped, and the division by the total
      // further down makes up for its weight.
      if (w == 0.0f || skin.indices[at] >= joints.size()) continue;
      m += joints[skin.indices[at]] * w;
      total += w;
    }
    // A vertex with no usable influence stays where it is; the zero matrix would pull it to the
    // origin.
    if (total <= 0.0f) continue;
    // Weights need not add up to 1: with 0.5 and 0.25 left, dividing by 0.75 makes them two thirds
    // and one third.
    m /= total;
    Put(positions, v, maths::vector3(m * maths::vector4(At(positions, v), 1.0f)));
    // Normals go through the inverse transpose, which keeps them perpendicular to the surface
    // under uneven scale. A scale of 2 along x turns the direction (1, 1, 0) into (0.5, 1, 0)
    // before normalizing.
    if (normals && normals->size() == positions.size())
      Put(*normals, v, glm::normalize(glm::transpose(glm::inverse(maths::Matrix33(m))) * At(*normals, v)));
  }
}

void SkinWithDualQuaternions(const meshfile::SkinWeights& skin, std::span<const maths::Matrix44> joints,
                             std::vector<float>& positions, std::vector<float>* normals) {
  // Converted once per joint up front, as many vertices share a joint. The list is complete before
  // the loop, so the pointer kept in first stays valid.
  std::vector<DualQuaternion> duals;
  for (const maths::Matrix44& m : joints) duals.push_back(ToDual(m));
  const std::size_t n = positions.size() / 3;
  for (std::size_t v = 0; v < n && (v + 1) * meshfile::kInfluences <= skin.indices.size(); ++v) {
    // The zeros are spelled out because the default real part is the identity and would add an
    // unwanted rotation to the blend.
    DualQuaternion sum{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    const DualQuaternion* first = nullptr;
    for (int k = 0; k < meshfile::kInfluences; ++k) {
      const std::size_t at = v * meshfile::kInfluences + static_cast<std::size_t>(k);
      const float w = skin.weights[at];
      if (w == 0.0f || skin.indices[at] >= duals.size()) continue;
      const DualQuaternion& dq = duals[skin.indices[at]];
      // The first influence used sets the sign that the others are matched to.
      if (!first) first = &dq;
      // The shorter way round: quaternions q and -q are one rotation.
      const float sign = glm::dot(first->real, dq.real) < 0.0f ? -w : w;
      sum.real = sum.real + Scaled(dq.real, sign);
      sum.dual = sum.dual + Scaled(dq.dual, sign);
    }
    // Dividing both parts by the length of the real one gives a unit rotation again and also evens
    // out weights that do not add up to 1. A length of zero has no direction, so the vertex is
    // left alone.
    const float length = glm::length(sum.real);
    if (!first || length <= 0.0f) continue;
    const maths::Quaternion r = Scaled(sum.real, 1.0f / length), d = Scaled(sum.dual, 1.0f / length);
    const maths::vector3 rv(r.x, r.y, r.z), dv(d.x, d.y, d.z);
    // Undoes the product made in ToDual: for a translation of (0, 4, 0) without rotation, d.y is 2
    // and this gives back 4.
    const maths::vector3 translation = 2.0f * (r.w * dv - d.w * rv + glm::cross(rv, dv));
    Put(positions, v, r * At(positions, v) + translation);
    if (normals && normals->size() == positions.size()) Put(*normals, v, glm::normalize(r * At(*normals, v)));
  }
}

bool DeformMesh(RenderComponent& render) {
  if (!render.HasMeshSource()) return false;  // the frame asks every render: most have no mesh file
  auto source = render.GetMeshSource();
  NodePtr node = render.GetHostNode();
  auto vertices = render.GetVertexStream();
  if (!source || !node || !vertices) return false;
  auto blend = node->GetComponentAs<BlendShapeComponent>(CT_BLENDSHAPE);
  auto morph = node->GetComponentAs<MorpherComponent>(CT_MORPH);
  // A morph component with nothing to draw counts as absent, so alone it does not cause a rewrite
  // of the vertices.
  if (morph && morph->DrawnChannels().empty()) morph = nullptr;
  auto skin = node->GetComponentAs<SkinComponent>(CT_SKIN);
  auto skeleton = skin ? skin->GetSkeleton() : nullptr;
  // The fallback needs a skin component too, so skin is never null where a skeleton is in use and
  // HasScale can be read below.
  if (skin && !skeleton) skeleton = node->GetComponentAs<SkeletonComponent>(CT_SKELETON);
  if (skeleton && source->skin.empty()) skeleton = nullptr;
  // Returns before anything is written when no shape or skeleton applies; a cloth alone does not
  // get past this point. Loaded blend targets do even at zero weight, so the mesh returns to rest
  // when its weights go back to 0.
  if (!skeleton && !morph && (!blend || blend->TargetMeshes().empty())) return false;

  // Fresh copies of the rest shape, because the steps below change them in place.
  std::vector<float> positions = Attribute3(*source, meshfile::kPosition);
  std::vector<float> normals = Attribute3(*source, meshfile::kNormal);
  if (blend) {
    MixTargets(*blend, meshfile::kPosition, Attribute3(*source, meshfile::kPosition), positions);
    MixTargets(*blend, meshfile::kNormal, Attribute3(*source, meshfile::kNormal), normals);
  }
  if (morph) {
    MixMorphChannels(*morph, meshfile::kPosition, positions);
    MixMorphChannels(*morph, meshfile::kNormal, normals);
  }
  if (skeleton) {
    std::vector<maths::Matrix44> joints;
    // The matrices follow the mesh's own joint list, which the influence indices refer to. A joint
    // unknown to the skeleton gets the identity; leaving it out would shift the indices after it.
    for (const std::string& name : source->skin.joints)
      joints.push_back(skeleton->SkinningMatrix(name).value_or(maths::Matrix44(1.0f)));
    std::vector<float>* n = normals.empty() ? nullptr : &normals;
    if (skin->HasScale)
      SkinWithMatrices(source->skin, joints, positions, n);
    else
      SkinWithDualQuaternions(source->skin, joints, positions, n);
  }
  // A cloth on the node steps towards the deformed positions and is drawn in their place.
  if (auto cloth = node->GetComponentAs<ClothComponent>(CT_CLOTH); cloth && cloth->IsInitialized())
    cloth->Step(positions);
  // The positions are moved out, so they must not be read after this. The normals are those from
  // before the cloth step, and a mesh without normals leaves that attribute of the stream
  // untouched.
  vertices->SetAttributeData(ATTRIBUTE_POSITION, std::move(positions));
  if (!normals.empty()) vertices->SetAttributeData(ATTRIBUTE_NORMAL, std::move(normals));
  return true;
}

}  // namespace glimmora::tamrixcore
