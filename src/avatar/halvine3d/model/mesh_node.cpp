/*
 * Collects a mesh's files, textures and uniforms on the render component, then deforms the mesh
 * from expression weights. The order matters: SetMaterialPath supplies the material that the
 * texture methods need, and CreateResource applies the uniforms recorded up to then. The two
 * Attach methods also fill the name maps through which UpdateExpression finds the target or
 * channel of a weight.
 */
#include "avatar/halvine3d/model/mesh_node.h"

#include "core/logging.h"
#include "platform/tamrixcore/mesh_deformation.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// The first element of a list value, or nothing.
value::Value First(const value::Value& list) {
  const value::TablePtr table = list.asTable();
  return table ? table->rawget(1) : value::Value();
}

std::int64_t Length(const value::TablePtr& list) {
  return list ? list->length() : 0;
}

// A target's position or normal as the engine takes it: the name of a target of the morph model.
std::string TargetName(const value::Value& v) {
  if (const std::string* text = v.asString()) return *text;
  // Targets may be named by whole numbers: 7 becomes "7". Other kinds of value give an empty name.
  if (const std::optional<std::int64_t> n = v.asInteger()) return std::to_string(*n);
  return {};
}

}  // namespace

const value::NativeTypeRecord& MeshNode::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.MeshNode", nullptr);
  return *record;
}

void MeshNode::SetMaterialPath(const std::string& path) {
  if (!render) return;
  const std::size_t before = render->MaterialEntities().size();
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
  // The new entity is recognised by the grown count. If the push added none, material keeps its
  // earlier value instead of picking up an unrelated last entry.
  if (render->MaterialEntities().size() > before) material = render->MaterialEntities().back();
  core::LOG("SET MAT PATH " + path);
}

void MeshNode::SetMeshPath(const std::string& path, tamrixcore::MemoryUsage usage) {
  if (render) render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>(usage, path));
}

bool MeshNode::CreateResource() {
  core::LOG("CREATE RESOURCE");
  if (!render) return false;
  const bool made = render->CreateResource();
  // Runs after the resource call and whatever its result; absent values are passed over, so they
  // leave their slot alone.
  for (const auto& [slot, value] : uniforms)
    if (!value.isAbsent()) render->SetParameter(slot, value);
  return made;
}

bool MeshNode::PushFileTexture(int slot, const std::string& path, bool mipmap,
                               std::optional<tamrixcore::TextureWrap> wrap) {
  if (!material) {
    core::ERROR("halvine3d: the texture " + path + " comes before the mesh node's material");
    return false;
  }
  // One wrap mode serves both directions, and repeat is the default.
  const tamrixcore::TextureWrap both = wrap.value_or(tamrixcore::TW_REPEAT);
  return material->PushTextureMetadata(
      slot, std::make_shared<const tamrixcore::TextureFileMetadata>(
                tamrixcore::TT_TEXTURE2D, tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, mipmap, 0, both,
                both, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR_MIPMAP_LINEAR, path));
}

bool MeshNode::PushTextureMetadata(int slot, const std::string& path,
                                   std::optional<tamrixcore::TextureWrap> wrap) {
  return PushFileTexture(slot, path, false, wrap);
}

bool MeshNode::PushTextureMetadataUsingMipmap(int slot, const std::string& path,
                                              std::optional<tamrixcore::TextureWrap> wrap) {
  return PushFileTexture(slot, path, true, wrap);
}

bool MeshNode::PushTextureMetadataWithMipmap(int slot, const std::string& path, int level) {
  core::LOG("ADD TEXTURE 2 " + path);
  if (!material) {
    core::ERROR("halvine3d: the texture " + path + " comes before the mesh node's material");
    return false;
  }
  // Unlike the other texture methods, this one hands on the caller's level and has a fixed repeat
  // wrap.
  return material->PushTextureMetadata(
      slot, std::make_shared<const tamrixcore::TextureFileMetadata>(
                tamrixcore::TT_TEXTURE2D, tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, true, level,
                tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT, tamrixcore::TF_LINEAR,
                tamrixcore::TF_LINEAR_MIPMAP_LINEAR, path));
}

bool MeshNode::AttachBlendshape(const std::string& dir, const std::vector<std::string>& names) {
  blendshape =
      std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(CreateComponent(tamrixcore::CT_BLENDSHAPE));
  if (!blendshape) return false;
  blendshapeNames.clear();
  int position = 0;
  for (const std::string& name : names) {
    // Positions count from 1 in the order the files are pushed: for "smile" and "blink", blink
    // gets 2 and its weight later goes to index 1. A name given twice keeps its last position, and
    // the earlier target's weight stays 0.
    blendshapeNames[name] = ++position;
    blendshape->PushMetadata(
        std::make_shared<tamrixcore::FileVertexMetadata>(tamrixcore::MU_STATIC, dir + name + ".mesh"));
  }
  return blendshape->CreateResource();
}

bool MeshNode::AttachMorpher(const std::string& dir, const value::Value& config) {
  const value::TablePtr table = config.asTable();
  const value::TablePtr clip = First(table ? table->rawget("morpher") : value::Value()).asTable();
  const value::TablePtr model = First(clip ? clip->rawget("modellist") : value::Value()).asTable();
  morph = std::dynamic_pointer_cast<tamrixcore::MorpherComponent>(CreateComponent(tamrixcore::CT_MORPH));
  if (!morph) return true;
  const std::string* path = model ? model->rawget("path").asString() : nullptr;
  morph->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(dir + (path ? *path : std::string())));
  // Attaching again starts from empty maps, so no channel of a former configuration is left to be
  // driven.
  channelMap.clear();
  groupMap.clear();
  const value::TablePtr groups = model ? model->rawget("group").asTable() : nullptr;
  for (std::int64_t g = 1; g <= Length(groups); ++g) {
    const value::TablePtr group = groups->rawget(g).asTable();
    if (!group) continue;
    const std::string* groupName = group->rawget("name").asString();
    // Later calls use the index returned here, not the configured gid, which falls back to 0 when
    // missing.
    const std::int64_t groupIndex = morph->CreateGroup(group->rawget("gid").asInteger().value_or(0),
                                                       groupName ? *groupName : std::string());
    const value::TablePtr channels = group->rawget("channels").asTable();
    for (std::int64_t c = 1; c <= Length(channels); ++c) {
      const value::TablePtr channel = channels->rawget(c).asTable();
      if (!channel) continue;
      const value::TablePtr positions = channel->rawget("position").asTable();
      const value::TablePtr normals = channel->rawget("normal").asTable();
      const value::TablePtr weights = channel->rawget("weights").asTable();
      const std::int64_t count = Length(positions);
      // The three lists are read in parallel, one target per position, so they must have equal
      // lengths. With 3 positions, 3 normals and 2 weights the channel is logged and left out,
      // while the rest of its group still loads.
      if (!positions || !normals || !weights || Length(normals) != count || Length(weights) != count) {
        core::ERROR("size not equal " + std::to_string(count) +
                    " fail == " + std::to_string(Length(weights)));
        continue;
      }
      const std::string* name = channel->rawget("name").asString();
      const std::string channelName = name ? *name : std::string();
      const std::int64_t channelIndex =
          morph->CreateChannel(groupIndex, channel->rawget("cid").asInteger().value_or(0), channelName);
      // The maps are keyed by channel name alone, without the group; for a name used in two groups
      // the later entry replaces the earlier one.
      channelMap[channelName] = channelIndex;
      groupMap[channelName] = groupIndex;
      for (std::int64_t t = 1; t <= count; ++t)
        morph->AddChannelTarget(groupIndex, channelIndex, TargetName(positions->rawget(t)),
                                TargetName(normals->rawget(t)), weights->rawget(t).asNumber().value_or(0.0));
    }
  }
  // Comes after the loops, when all groups, channels and targets have been handed over.
  morph->CreateResource();
  morph->OnDeserializeFinished();
  return true;
}

void MeshNode::UpdateExpression(const value::Value& data) {
  const value::TablePtr record = data.asTable();
  const value::TablePtr weights = record ? record->rawget("weights_dict").asTable() : nullptr;
  // Without a weights_dict the mesh keeps its present shape; an empty one, by contrast, sets the
  // weights to 0.
  if (!weights) return;
  const auto weightOf = [&](const std::string& name) {
    // A name missing from the data counts as 0, so an update describes the whole expression and
    // not a change to the last one.
    return weights->rawget(name).asNumber().value_or(0.0);
  };
  if (blendshape) {
    // Sized by the targets the component reports, not by the names requested; the range test below
    // drops a position beyond that size.
    std::vector<double> list(blendshape->GetTargets().size(), 0.0);
    for (const auto& [name, position] : blendshapeNames)
      if (position >= 1 && static_cast<std::size_t>(position) <= list.size())
        list[static_cast<std::size_t>(position - 1)] = weightOf(name);
    blendshape->SetBlendShapeWeights(list);
    blendshape->Update(0);
    Deform();
    // A blend shape takes precedence: when the node has one, its morph component is not updated.
    return;
  }
  if (morph) {
    // AttachMorpher fills both maps together, so the group lookup finds an existing entry for each
    // channel name.
    for (const auto& [name, channel] : channelMap)
      morph->SetChannelPercents(groupMap[name], channel, weightOf(name));
    // The component takes in the new percentages before Deform reworks the rendered mesh.
    morph->Update(0);
    Deform();
  }
}

void MeshNode::Deform() {
  if (render) tamrixcore::DeformMesh(*render);
}

}  // namespace glimmora::avatar::halvine3d
