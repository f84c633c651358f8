#pragma once
// MeshNode: a RenderNode that draws one mesh file with one material, optionally with a skeleton and
// a key-frame animation of its own (the skinned-mesh form) and a second, outline material pass over
// the same mesh. The animation controls clamp the playing interval to the animation's frames and
// pass the rest to the animation component; a mesh without animation answers AS_STOP and ignores
// them.
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "render/nodes/animation_controls.h"
#include "render/nodes/render_node.h"
#include "value/value.h"

namespace glimmora::render {

// The outline pass: its material, "Main_Color", "EDGE_WIDTH", "MIN_WIDTH" (width / 2 unless given),
// "RANGE_DISTANCE" (2 unless given) and "OFFSET_SCALE" (1 unless given).
struct OutlineDescription {
  std::string material;
  maths::vector4 color{0.0f, 0.0f, 0.0f, 1.0f};
  double width = 0.0;
  double minwidth = 0.0;
  double rangedis = 2.0;
  double offsetscale = 1.0;
  // From a record with `material`, `color` (four numbers) and `width` (required) and the optional
  // `minwidth`, `rangedis` and `offsetscale`; none (logged) when a required key is missing.
  static std::optional<OutlineDescription> FromValue(const value::Value& record);
};

class MeshNode : public RenderNode, public AnimationControls<MeshNode> {
 public:
  MeshNode() = default;
  // Under the parent node (VirtualNode's form under a parent).
  explicit MeshNode(const tamrixcore::NodePtr& parent) : RenderNode(parent) {}

  std::shared_ptr<tamrixcore::SkeletonComponent> skeleton;
  std::shared_ptr<tamrixcore::AnimationComponent> aniCom;
  double frameCount = 0;

  // Names the node after the mesh, makes the material (with the held-back textures), the outline
  // material when given, then the render from the mesh file; with an animation, the skeleton and
  // animation components, each created only while everything before succeeded, and the playing
  // interval 0 .. frameCount - 1. True when every resource made was created.
  bool CreateResource(const std::string& meshpath, const std::string& materialpath,
                      const std::string& skeletonPath = {}, const std::string& animationpath = {},
                      double frameCount = 0, int aniType = 0,
                      tamrixcore::MemoryUsage mu = tamrixcore::MU_STATIC,
                      const std::optional<OutlineDescription>& outline = std::nullopt);

  // The component of the playback controls (UpdateAnimation, SetLoop, Reset, Play, Stop).
  tamrixcore::AnimationComponent* PlayedAnimation() const { return aniCom.get(); }
  void SetAnimationInterval(double from, double to);
  double GetFrameCount() const { return frameCount; }
  void AttachNodeToJoint(const std::string& jointName, const VirtualNode& other);

 private:
  void CreateOutline(const OutlineDescription& outline);
};

}  // namespace glimmora::render
