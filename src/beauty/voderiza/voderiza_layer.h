#pragma once
// VoderizaLayer: what the three lipstick layers share (voderiza_layers.h). A layer is a behaviour
// (base OrvelBehavior) on a node whose render component draws the mouth mesh of three faces
// (voderiza_mouth_mesh.h) with a lipstick material.
//
//   construction     desktops: a new Face detector with this layer as its judge, switched on; the
//                    defaults FaceDetection true and Opacity 1; the mesh layout of the platform.
//   ChangeDataOnce   (vertex count: 144 on desktops, 276 on phones) with a render component: a new
//                    index stream of the triangles, a new vertex stream of texture coordinate 0
//                    (template point + offset), texture coordinate 1 (0, 0) and position (0, 0, 0, 0)
//                    per vertex, then the layer's once-only textures. Without one nothing is built.
//   UpdateParameters the layer's every-frame parameters on the first material.
//   _OnUpdate        UpdateParameters; the layers that build on their first update build then; the
//                    Face detector switched by FaceDetection (on phones only when one is registered:
//                    the host detects there); then, with a detection size and a render component,
//                    the vertices are moved onto the faces and the mesh shown when the array tested
//                    (desktops the 106 landmarks, phones the 134 extra ones) holds more than one
//                    point, else the mesh is hidden and the image utility not called. Without a
//                    detection size the mesh is hidden.
//   _OnDisable       switches the Face detector off (as _OnUpdate switches it).
#include <cstdint>

#include "beauty/voderiza/voderiza_mouth_mesh.h"
#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::beauty {

class VoderizaLayer : public core::OrvelBehavior {
 public:
  // The mesh's vertex count on this platform.
  std::int64_t VertexCount() const { return static_cast<std::int64_t>(mesh_.vertexCount()); }
  const voderiza::MouthMesh& Mesh() const { return mesh_; }
  // True when the mesh was built on a render component.
  bool ChangeDataOnce(std::int64_t count);
  // False without a render component (nothing set).
  virtual bool UpdateParameters() = 0;
  bool _NeedFaceDetect() const { return true; }
  // How many times the mesh was built.
  int Builds() const { return builds_; }

 protected:
  explicit VoderizaLayer(runtime::Runtime& runtime);  // the runtime its class is described in
  // The once-only textures, set when the mesh is built.
  virtual void SetOnceTextures(const tamrixcore::RenderPtr& render) { (void)render; }
  // Whether the layer builds its mesh in _OnStart (else on its first update).
  virtual bool BuildsOnStart() const { return false; }
  tamrixcore::RenderPtr Render() const;
  // The stored Opacity (1 when it is not a number).
  double Opacity() const;

  void _OnStart() override;
  void _OnUpdate(double frameTime) override;
  void _OnDisable() override;

  runtime::Runtime& runtime_;

 private:
  void SwitchFace(bool on);
  void MoveVertices(tamrixcore::RenderComponent& render);

  value::TablePtr judgeOwner_ = value::Table::Make();
  value::FunctionPtr judge_;
  bool phone_;
  voderiza::MouthMesh mesh_;
  bool updated_ = false;
  int builds_ = 0;
};

}  // namespace glimmora::beauty
