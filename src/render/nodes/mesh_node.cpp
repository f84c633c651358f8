/*
 * Builds a mesh render in a fixed order: main material, held-back textures, optional outline
 * material, mesh file, then the optional skeleton and animation. OutlineDescription::FromValue
 * turns a loosely typed record into checked settings, which CreateOutline writes into the
 * outline's material. The animation component made here is the one the playback controls drive,
 * and its interval is clamped against the frame count that CreateResource stores.
 */
#include "render/nodes/mesh_node.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

// Empty when the key yields no number, which lets the caller tell a missing value from 0 and pick
// its own default.
std::optional<double> Number(const value::Table& t, const char* key) {
  return t.rawget(key).asNumber();
}

}  // namespace

std::optional<OutlineDescription> OutlineDescription::FromValue(const value::Value& record) {
  // A record that is not a table leaves this null, and the guarded lookups below then lead to the
  // same logged refusal as a missing key.
  value::TablePtr t = record.asTable();
  const value::Value materialValue = t ? t->rawget("material") : value::Value();
  const std::string* material = materialValue.asString();
  value::TablePtr color = t ? t->rawget("color").asTable() : nullptr;
  const auto width = t ? Number(*t, "width") : std::nullopt;
  if (!material || !color || !width) {
    corelib::LogError("outline: material, color and width are required");
    return std::nullopt;
  }
  OutlineDescription out;
  out.material = *material;
  // Table keys count from 1 and the vector from 0. A missing channel becomes 0, so a colour of
  // three numbers gets alpha 0, not the struct's default of 1.
  for (int i = 0; i < 4; ++i)
    out.color[i] = static_cast<float>(color->rawget(i + 1).asNumber().value_or(0.0));
  out.width = *width;
  // A width of 3 without a minwidth gives 1.5.
  out.minwidth = Number(*t, "minwidth").value_or(out.width / 2.0);
  out.rangedis = Number(*t, "rangedis").value_or(2.0);
  out.offsetscale = Number(*t, "offsetscale").value_or(1.0);
  return out;
}

bool MeshNode::CreateResource(const std::string& meshpath, const std::string& materialpath,
                              const std::string& skeletonPath, const std::string& animationpath,
                              double frames, int aniType, tamrixcore::MemoryUsage mu,
                              const std::optional<OutlineDescription>& outline) {
  if (!render) return false;
  SetName(meshpath);
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(materialpath));
  // Material slots count from 1. The textures go in before the outline adds its material and
  // before the render's resource is created.
  if (tamrixcore::MaterialPtr first = render->GetMaterial(1))
    for (const TextureEntry& entry : ToCreateTexCache)
      first->PushTextureMetadata(entry.slot, entry.description);
  if (outline) CreateOutline(*outline);
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshFileMetadate>(mu, meshpath));
  bool result = render->CreateResource();
  if (!animationpath.empty()) {
    skeleton =
        std::dynamic_pointer_cast<tamrixcore::SkeletonComponent>(CreateComponent(tamrixcore::CT_SKELETON));
    aniCom =
        std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(CreateComponent(tamrixcore::CT_ANIMATION));
    if (skeleton)
      skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonFileMetaData>(aniType, 0, skeletonPath));
    if (aniCom)
      aniCom->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(aniType, 1, animationpath));
    // The short circuit skips the skeleton's creation when the render failed, and the animation's
    // when either failed. The components themselves stay attached and the interval is still set.
    result = result && skeleton && skeleton->CreateResource();
    result = result && aniCom && aniCom->CreateResource();
    // The count must be stored before the interval is set, because SetAnimationInterval clamps
    // against it; 30 frames give 0 to 29.
    frameCount = frames;
    SetAnimationInterval(0, frames - 1);
  }
  return result;
}

void MeshNode::CreateOutline(const OutlineDescription& outline) {
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::INTERNAL, "INTERNAL_COLOR0");
  const auto uniform = [&materials](std::string_view name) {
    return materials.NewParameterSlot(tamrixcore::UNIFORM, name);
  };
  const int color = uniform("Main_Color"), width = uniform("EDGE_WIDTH"), offset = uniform("OFFSET_SCALE"),
            minWidth = uniform("MIN_WIDTH"), range = uniform("RANGE_DISTANCE");
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(outline.material));
  // Slots count from 1, so the current count names the material just pushed: slot 2 after a single
  // main material.
  tamrixcore::MaterialPtr second =
      render->GetMaterial(static_cast<std::int64_t>(render->MaterialEntities().size()));
  if (!second) return;
  second->SetParameter(color, value::Value(outline.color));
  second->SetParameter(width, value::Value::number(outline.width));
  second->SetParameter(minWidth, value::Value::number(outline.minwidth));
  second->SetParameter(range, value::Value::number(outline.rangedis));
  second->SetParameter(offset, value::Value::number(outline.offsetscale));
}

void MeshNode::SetAnimationInterval(double from, double to) {
  if (!aniCom) return;
  // With 30 frames, a request for -5 to 100 becomes 0 to 29.
  aniCom->SetAnimationInterval(std::max(from, 0.0), std::min(to, frameCount - 1));
}

void MeshNode::AttachNodeToJoint(const std::string& jointName, const VirtualNode& other) {
  // The skeleton exists only after CreateResource was given an animation path; a skeleton path
  // alone does not make one, and the call is then ignored.
  if (skeleton && other.node) skeleton->AttachNodeToJoint(jointName, other.node);
}

}  // namespace glimmora::render
