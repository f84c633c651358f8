#pragma once
// MeshNode: one mesh of an avatar item (a garment, the hair, the head, an eye), a render node in the
// default scene that draws a mesh file with the material a material creator gives it by path. Its
// uniforms are recorded (SetupUniforms) and set on the render only when its resource is made
// (CreateResource), in recording order. A blend-shape component (AttachBlendshape) or a morph
// component (AttachMorpher) lets an expression record drive it by blend-shape name
// (UpdateExpression); a node with both is driven through its blend shapes only.
//
// The node is a native object, so that the assembly's events carry it in their payloads.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avatar/halvine3d/model/skined_render_node.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/morpher_component.h"
#include "render/nodes/render_node.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class MeshNode : public render::RenderNode, public ItemMeshUpdate, public value::NativeObject {
 public:
  MeshNode() = default;

  // (parameter slot, value), applied by CreateResource.
  std::vector<std::pair<int, value::Value>> uniforms;
  // The material of the latest SetMaterialPath.
  tamrixcore::MaterialPtr material;
  std::shared_ptr<tamrixcore::BlendShapeComponent> blendshape;
  // Blend-shape name -> its position (from 1) in the list AttachBlendshape was given.
  std::map<std::string, int> blendshapeNames;
  std::shared_ptr<tamrixcore::MorpherComponent> morph;
  // Channel name -> channel index, and channel name -> group index.
  std::map<std::string, std::int64_t> channelMap;
  std::map<std::string, std::int64_t> groupMap;

  // A material on the render from the file; logs "SET MAT PATH " + path.
  void SetMaterialPath(const std::string& path);
  void SetMaterialBuffer(const value::Value&) {}
  void SetMeshPath(const std::string& path, tamrixcore::MemoryUsage usage = tamrixcore::MU_STATIC);
  void SetupUniforms(int slot, value::Value value) { uniforms.emplace_back(slot, std::move(value)); }
  // Logs "CREATE RESOURCE", makes the render's resource, then sets the recorded uniforms in order
  // (a pair without a value sets nothing); the render's answer.
  bool CreateResource();

  // A file texture for the slot on the node's material: TU_STATIC, PF_AUTO, 1, mipmaps off (on for
  // the UsingMipmap form), wrap both ways (TW_REPEAT unless given), TF_LINEAR then
  // TF_LINEAR_MIPMAP_LINEAR. False, logged, without a material.
  bool PushTextureMetadata(int slot, const std::string& path,
                           std::optional<tamrixcore::TextureWrap> wrap = std::nullopt);
  bool PushTextureMetadataUsingMipmap(int slot, const std::string& path,
                                      std::optional<tamrixcore::TextureWrap> wrap = std::nullopt);
  // Mip level `level` of the slot's 2D texture from its own file; logs "ADD TEXTURE 2 " + path.
  bool PushTextureMetadataWithMipmap(int slot, const std::string& path, int level);

  void Update(const value::Value&) override {}

  // The blend-shape component over dir + name + ".mesh" for each name, in order (dir ends in "/");
  // the component's success.
  bool AttachBlendshape(const std::string& dir, const std::vector<std::string>& names);
  // The morph component from a morph configuration (its first clip's first model, whose path joins
  // dir); channels whose target lists are missing or of unequal lengths are skipped, logged.
  // Answers true.
  bool AttachMorpher(const std::string& dir, const value::Value& config);

  // Drives the blend shapes (or else the morph channels) from an EmojiValue record's weights_dict,
  // by name, 0 for a name it lacks, and deforms the mesh; anything but a record does nothing.
  void UpdateExpression(const value::Value& data);

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }

 private:
  bool PushFileTexture(int slot, const std::string& path, bool mipmap,
                       std::optional<tamrixcore::TextureWrap> wrap);
  void Deform();
};

using MeshNodePtr = std::shared_ptr<MeshNode>;

}  // namespace glimmora::avatar::halvine3d
