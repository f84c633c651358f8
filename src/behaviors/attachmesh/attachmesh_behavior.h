#pragma once
// AttachmeshBehavior: an editor-side behaviour that pins its node to one vertex of another node's mesh
// (the attach mesh): it picks the vertex nearest to the node's world position and then every frame
// puts the node on that vertex (local position) and turns the node's z axis along the vertex normal
// (AxisToAxis((0, 0, 1), normal) x the node's local rotation at its first placement). While the user
// drags in the editor's "Scene" window (button 0 held strictly inside its content region) and the
// attachment runs, the vertex is picked again every frame. No members; its caller (the editor's panel
// of the tracking component) sets it up with Setup and SetRun and shows getCoord.
//
// Registered as "AttachmeshBehavior" (base OrvelBehavior) behind "scrs:behavior/attachmesh_behavior",
// which loads only in the editor (it needs the editor's UI binding, imguifunction); elsewhere
// LoadBehavior logs "error to load script " and the path, and no instance exists.
//
// The search: the reference, the attach transform's world position P and every vertex put to four
// places (floor(v x 10^4 + 0.5) / 10^4); each vertex at R(vertex) + P with R the world rotation; the
// best distance starts at 100.0 and a vertex not farther than the best wins, so on ties the later one.
// Failures log each frame ("NO ATTACH RENDER", "NOT A RENDER", "No Attach Transform", "fail to get
// vtxstream", "fail to get vtxdata"), hide the node and clear the reference.
#include <memory>
#include <optional>

#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::attachmesh {

inline constexpr const char* kAttachmeshBehaviorPath = "scrs:behavior/attachmesh_behavior";

// v to four decimal places, halves up.
double FourPlaces(double v);

class AttachmeshBehavior : public core::DescribedBehavior<AttachmeshBehavior, core::NativeStartBehavior> {
 public:
  explicit AttachmeshBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  struct Coord {
    std::optional<double> x, y, z;
    std::optional<std::int64_t> idx;
  };

  bool Setup(tamrixcore::NodePtr host, const tamrixcore::NodePtr& attach);
  void SetAttachrender(std::shared_ptr<tamrixcore::RenderComponent> render);
  std::shared_ptr<tamrixcore::RenderComponent> GetAttachrender() const { return attachRender_; }
  std::shared_ptr<tamrixcore::TransformComponent> GetAttachtransform() const { return attachTransform_; }
  // The attach vertex, from 1.
  std::optional<std::int64_t> GetAttachIdx() const { return attachIdx_; }
  void SetRun(bool run) { run_ = run; }
  bool running() const { return run_; }
  Coord getCoord() const;
  bool Positioning();
  void SetShow(bool show);
  std::shared_ptr<tamrixcore::TransformComponent> GetTransform();
  std::shared_ptr<tamrixcore::RenderComponent> GetRender();

  // The editor's drag: button 0 held strictly inside the "Scene" window's content region.
  bool Dragging() const;

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  tamrixcore::NodePtr Host() const;

  runtime::Runtime& runtime_;
  tamrixcore::NodePtr host_;
  std::shared_ptr<tamrixcore::RenderComponent> attachRender_;
  std::shared_ptr<tamrixcore::TransformComponent> attachTransform_;
  bool run_ = false;
  std::optional<maths::vector3> reference_;
  bool searchDue_ = false;
  std::optional<std::int64_t> attachIdx_;
  std::optional<maths::Quaternion> startRotation_;
  std::optional<bool> shown_;
  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
};

// Describes the script class, and registers its behaviour file (editor only).
void RegisterAttachmeshBehavior(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::attachmesh
