#pragma once
// The parts of a text background: BGPartBehavior sits on each of the nine part nodes of a background
// and rebuilds its node's quad for a size and scale mode; FixedBGPartBehavior is a quad of a fixed
// size (its stored `rect`) that does not follow the text. Both build their two streams (four vertices
// of position and texture coordinate, six 16-bit indices) when they wake and rewrite them in place on
// every ChangeSize, which also hands them to the node's render; until then the part shows the
// template's own mesh. Sizes and texture coordinates are in the text's layout units.
#include <memory>

#include "core/behavior/orvel_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "scenefx/rect_source.h"

namespace glimmora::scenefx {

inline constexpr const char* kBGPartBehaviorPath = "scrs:behavior/sdf_text_behavior/bg_part_behavior";
inline constexpr const char* kFixedBGPartBehaviorPath =
    "scrs:behavior/sdf_text_behavior/fixed_bg_part_behavior";

// The quad of a part: vertices left-top, left-bottom, right-top, right-bottom; triangles 0 1 2, 2 1 3.
class PartQuad {
 public:
  // Takes the node's parent, transform and render and builds the streams at (0, 0) with the corner
  // texture coordinates.
  void Build(const tamrixcore::NodePtr& node);
  // Writes the four vertices and hands the streams to the render.
  void Write(const maths::vector2 (&positions)[4], const maths::vector2 (&uvs)[4]);
  const tamrixcore::VertexStreamPtr& vertexstream() const { return vertexstream_; }
  const tamrixcore::IndicesStreamPtr& indicesstream() const { return indicesstream_; }
  const tamrixcore::NodePtr& rootNode() const { return rootNode_; }
  tamrixcore::TransformComponent* trans() const;

 private:
  tamrixcore::NodePtr node_, rootNode_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
  tamrixcore::VertexStreamPtr vertexstream_;
  tamrixcore::IndicesStreamPtr indicesstream_;
};

// The corner texture coordinates of the four vertices in order.
inline constexpr maths::vector2 kFixedUV[4] = {
    {0.0f, 0.0f}, {0.0f, 100.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}};

class BGPartBehavior : public core::OrvelBehavior {
 public:
  enum ScaleMode { Center = 1, HorizontalSide = 2, VerticalSide = 3, Corner = 4 };
  // Registered as "BGPartBehavior" (base OrvelBehavior).
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  void SetScaleMode(int mode) { scaleMode_ = mode; }
  int scaleMode() const { return scaleMode_; }
  // Rebuilds the quad for the width and height (x, y) in the part's mode.
  void ChangeSize(const maths::vector2& rect);
  void SetLocalPosition(const maths::vector3& position);
  const PartQuad& quad() const { return quad_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double) override {}

 private:
  int scaleMode_ = Corner;
  PartQuad quad_;
};

// Describes the script class of BGPartBehavior in the runtime's class table (when its library installs).
void DescribeBGPartBehaviorClass(value::ClassTable& classes);

class FixedBGPartBehavior : public core::OrvelBehavior, public RectSource {
 public:
  // Registered as "FixedBGPartBehavior" (base OrvelBehavior), with the stored member `rect`.
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  // As a part in the mode Corner.
  void ChangeSize(const maths::vector2& rect);
  maths::vector2 GetMaxRect() override { return rect(); }
  maths::vector2 rect() const;
  const PartQuad& quad() const { return quad_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double) override;

 private:
  maths::vector2 lastSize_{0.0f};
  PartQuad quad_;
};

// Describes the script class of FixedBGPartBehavior in the runtime's class table (when its library installs).
void DescribeFixedBGPartBehaviorClass(value::ClassTable& classes);

// A two-component member of a behaviour, (0, 0) when it holds none.
maths::vector2 StoredRect(const core::Object& behavior, std::string_view name);

// Makes the two behaviour files yield their classes.
void RegisterBGPartBehaviorFiles(value::ClassTable& classes);

}  // namespace glimmora::scenefx
