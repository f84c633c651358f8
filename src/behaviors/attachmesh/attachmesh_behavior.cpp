/*
 * Pins a host node to the nearest vertex of another node's mesh and turns it along that vertex's
 * normal. Setup supplies the two nodes; each update then calls Positioning, which takes a
 * reference point from the host, searches the mesh once for the closest vertex, and afterwards
 * follows that vertex by index. The reference point drives this: clearing it, as a drag or a
 * failed update does, makes the next Positioning call take a new point and search again. The host
 * is shown only while running and placed.
 */
#include "behaviors/attachmesh/attachmesh_behavior.h"

#include <cmath>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "maths/rotations.h"
#include "platform/editor/imgui_function.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::attachmesh {
namespace {

using T = AttachmeshBehavior;
using tamrixcore::RenderComponent;
using tamrixcore::TransformComponent;

// Rounding both sides of the vertex search the same way keeps tiny differences from deciding
// between vertices.
maths::vector3 FourPlaces(const maths::vector3& v) {
  return maths::vector3(static_cast<float>(attachmesh::FourPlaces(v.x)),
                        static_cast<float>(attachmesh::FourPlaces(v.y)),
                        static_cast<float>(attachmesh::FourPlaces(v.z)));
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, "AttachmeshBehavior");
  value::ClassBuilder<T>(classes, cls)
      .Method("SetRun", [](T& self, bool run) { self.SetRun(run); })
      .Method("running", [](const T& self) { return self.running(); })
      .Method("Positioning", [](T& self) { return self.Positioning(); })
      .Method("SetShow", [](T& self, bool show) { self.SetShow(show); })
      .Method("GetAttachIdx", [](const T& self) { return self.GetAttachIdx(); })
      .Method("getCoord", [](const T& self) {
        const AttachmeshBehavior::Coord c = self.getCoord();
        value::TablePtr record = value::Table::Make();
        // Unset parts are left out of the record, so a script sees nil for them; idx can be
        // missing while x, y and z are there.
        if (c.x) record->rawset("x", value::Num(*c.x));
        if (c.y) record->rawset("y", value::Num(*c.y));
        if (c.z) record->rawset("z", value::Num(*c.z));
        if (c.idx) record->rawset("idx", value::Int(*c.idx));
        return value::Value(record);
      });
  return cls;
}

}  // namespace

// Rounds to four decimals, with halves going up: 1.23456 becomes 12345.6, plus 0.5 and floored is
// 12346, giving 1.2346.
double FourPlaces(double v) {
  return std::floor(v * 1e4 + 0.5) / 1e4;
}

void RegisterAttachmeshBehavior(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<AttachmeshBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
  core::RegisterBehaviorFile(kAttachmeshBehaviorPath, [&classes] {
    // The check runs when the file is loaded, not at registration, so outside the editor a load
    // logs an error and gets an absent value.
    if (!core::Flags().editor) {
      core::ERROR("imguifunction: the editor's UI binding exists only in the editor");
      return value::Value();
    }
    return value::Value(std::static_pointer_cast<value::Table>(AttachmeshBehavior::Class(classes)));
  });
}

// A host given to Setup takes precedence over the behaviour's own Node. A released node counts as
// none.
tamrixcore::NodePtr AttachmeshBehavior::Host() const {
  tamrixcore::NodePtr host = host_ ? host_ : rawget("Node").asHandleOf<tamrixcore::Node>();
  return host && !host->isReleased() ? host : nullptr;
}

bool AttachmeshBehavior::Setup(tamrixcore::NodePtr host, const tamrixcore::NodePtr& attach) {
  host_ = std::move(host);
  // The cached components belong to the previous host, so they are dropped and looked up again on
  // next use.
  transform_ = nullptr;
  render_ = nullptr;
  attachRender_ = attach ? attach->GetComponentAs<RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  attachTransform_ = attach ? attach->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  return host_ && attachRender_ && attachTransform_;
}

void AttachmeshBehavior::SetAttachrender(std::shared_ptr<RenderComponent> render) {
  attachRender_ = std::move(render);
  core::LOG("SET ATTACH RENDER");
}

AttachmeshBehavior::Coord AttachmeshBehavior::getCoord() const {
  if (!reference_) return {};
  return {FourPlaces(reference_->x), FourPlaces(reference_->y), FourPlaces(reference_->z), attachIdx_};
}

// The cached transform is kept until it is released, then fetched again from the present host.
// GetRender works the same way.
std::shared_ptr<TransformComponent> AttachmeshBehavior::GetTransform() {
  if (!transform_ || transform_->isReleased()) {
    const tamrixcore::NodePtr host = Host();
    transform_ = host ? host->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  }
  if (!transform_) core::ERROR("WE HAVE NO TRANSFORM COMPOENENT!");
  return transform_;
}

std::shared_ptr<RenderComponent> AttachmeshBehavior::GetRender() {
  if (!render_ || render_->isReleased()) {
    const tamrixcore::NodePtr host = Host();
    render_ = host ? host->GetComponentAs<RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  }
  if (!render_) core::ERROR("WE HAVE NO RENDER COMPOENENT!");
  return render_;
}

void AttachmeshBehavior::SetShow(bool show) {
  if (shown_ == show) return;
  const auto render = GetRender();
  if (!render) return;
  // Recorded only once a render component is found, so a failed attempt is tried again on the next
  // call instead of being taken as done.
  shown_ = show;
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, show);
}

bool AttachmeshBehavior::Positioning() {
  const auto transform = GetTransform();
  if (!transform) return false;
  // The host's own world position is the search point. It is read before the host is moved, and
  // kept so that later calls do not search from the place the host was moved to.
  if (!reference_) {
    reference_ = transform->GetWorldPosition();
    searchDue_ = true;
  }
  if (!attachRender_ || attachRender_->isReleased()) {
    core::ERROR("NO ATTACH RENDER");
    return false;
  }
  if (!attachRender_->isRenderProperty(tamrixcore::RP_SHOW)) {
    core::ERROR("NOT A RENDER");
    return false;
  }
  if (!attachTransform_ || attachTransform_->isReleased()) {
    core::ERROR("No Attach Transform");
    return false;
  }
  const tamrixcore::VertexStreamPtr stream = attachRender_->GetVertexStream();
  if (!stream) {
    core::ERROR("fail to get vtxstream");
    return false;
  }
  const std::optional<std::vector<maths::vector3>> vertices = stream->GetVertexData();
  if (!vertices) {
    core::ERROR("fail to get vtxdata");
    return false;
  }
  if (searchDue_) {
    const maths::Quaternion r = attachTransform_->GetWorldRotation();
    const maths::vector3 p = FourPlaces(attachTransform_->GetWorldPosition());
    const maths::vector3 reference = FourPlaces(*reference_);
    // A vertex farther than 100 from the reference is never chosen, and then no index is set. On
    // equal distances the later vertex wins: distances 5, 2, 2 give index 3, counted from 1.
    double best = 100.0;
    std::optional<std::int64_t> candidate;
    for (std::size_t v = 0; v < vertices->size(); ++v) {
      const maths::vector3 world = r * FourPlaces((*vertices)[v]) + p;
      const double distance = glm::distance(world, reference);
      if (distance <= best) {
        best = distance;
        candidate = static_cast<std::int64_t>(v) + 1;
      }
    }
    attachIdx_ = candidate;
    // Cleared only after a completed search, so an earlier return for a missing mesh leaves the
    // search due for the next call.
    searchDue_ = false;
  }
  // The index may outlive the mesh it was found in; if the vertex count has since shrunk below it,
  // placing fails.
  if (!attachIdx_ || *attachIdx_ > static_cast<std::int64_t>(vertices->size())) return false;
  const auto at = static_cast<std::size_t>(*attachIdx_ - 1);
  const std::optional<std::vector<maths::vector3>> normals = stream->GetNormalData();
  // Without a normal for this vertex the +Z axis is used, so the host keeps its start rotation.
  const maths::vector3 normal =
      normals && at < normals->size() ? (*normals)[at] : maths::vector3(0.0f, 0.0f, 1.0f);
  // Captured once, before the first rotation is written. Reading it on each call would stack the
  // turn on top of the one applied before.
  if (!startRotation_) startRotation_ = transform->GetLocalRotation();
  // The vertex is read anew on each call, so the host follows a mesh that changes shape without
  // another search.
  transform->SetLocalPosition((*vertices)[at]);
  transform->SetLocalRotation(maths::AxisToAxis(maths::vector3(0.0f, 0.0f, 1.0f), normal) * *startRotation_);
  return true;
}

bool AttachmeshBehavior::Dragging() const {
  const editor::imguifunction& ui = runtime_.Get<editor::imguifunction>();
  if (!ui.IsMouseDown(0)) return false;
  const std::optional<maths::vector4> region = ui.GetContentsRegionRectbyName("Scene");
  if (!region) return false;
  const maths::vector2 mouse = ui.GetMousePos();
  // The region holds two corners, x and y the lower bounds, z and w the upper ones. A mouse
  // exactly on the border is outside.
  return mouse.x > region->x && mouse.x < region->z && mouse.y > region->y && mouse.y < region->w;
}

void AttachmeshBehavior::_OnUpdate(double /*frameTime*/) {
  // While the drag lasts the reference is dropped on each update, so the nearest vertex is
  // searched again from wherever the host has been moved.
  if (Dragging() && run_) reference_.reset();
  const bool placed = Positioning();
  if (placed && run_) {
    SetShow(true);
  } else {
    SetShow(false);
    // Dropping the reference makes the next attempt start from the host's position at that time,
    // and getCoord returns an empty record until then.
    reference_.reset();
  }
}

}  // namespace glimmora::behaviors::attachmesh
