#pragma once
// RenderObject: the base of the small render objects (PointRender, LineStripRender, maskRender,
// CircleRender). Unlike the node wrappers, a render object owns a bare native node of the default
// scene with a render component and no transform of its own (CircleRender adds one), and shows
// exactly what its caller last asked: SetShow reaches the engine on every call, with no cached state.
//
// The object owns its node until Destroy, which deletes it from the default scene once; dropping the
// object leaves the node where it is, as the node wrappers do.
#include <memory>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::render {

class RenderObject {
 public:
  virtual ~RenderObject() = default;
  RenderObject(const RenderObject&) = delete;
  RenderObject& operator=(const RenderObject&) = delete;

  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;

  // Sets (true) or erases (false) RP_SHOW.
  void SetShow(bool show);
  void SetSequence(int sequence);
  int GetSequence() const;
  // Deletes the node from the scene of defiend.default_scene_name, unless it is gone already.
  void Destroy();

 protected:
  enum class Culling { Off, AsTheEngineHasIt };
  // Makes the node in the default scene with its render. Objects whose streams hold clip-space
  // positions switch culling off: a view test on them would measure the wrong space.
  explicit RenderObject(Culling culling);

  // The material and the mesh over the streams (vertices MU_DYNAMIC, indices MU_STATIC).
  void PushMaterialAndMesh(const std::string& materialPath, tamrixcore::RenderMode mode,
                           const tamrixcore::VertexStreamPtr& vertices,
                           const tamrixcore::IndicesStreamPtr& indices = nullptr);
  // The render's resource; false (logged with the object's name) when it cannot be made.
  bool CreateRenderResource(const char* objectName);
};

}  // namespace glimmora::render
