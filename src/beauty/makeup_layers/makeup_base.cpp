/*
 * Drives a makeup layer from setup to the mesh update of each frame. Registration describes the
 * class with its two choice members and ties it to the behaviour file. BInitialParameters then
 * sets up the material, and _OnLateUpdate looks up what is still missing, runs the variant's hook
 * and writes the face mesh. These steps share render_, recognition_ and faceMeshType_: the getters
 * fill the first two as a side effect, and the mesh is written only while all three are there.
 */
#include "beauty/makeup_layers/makeup_base.h"

#include "beauty/detection_feed.h"
#include "beauty/makeup_layers/makeup_choice_member.h"
#include "beauty/makeup_layers/makeup_common.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/node.h"
#include "platform/vision/recognition_utility.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

template <class C>
bool Alive(const std::shared_ptr<C>& c) {
  // A pointer can outlive the release of its component, so being non-null is not enough.
  return c && !c->isReleased();
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<MakeupBase>(runtime, classes, "makeup_base");
  core::MemberRegister(
      cls, "MakeupType",
      MakeupChoiceMember<MakeupBase>(makeup_common::makeup_types(), &MakeupBase::BGetMakeupType,
                                     &MakeupBase::BSetMakeupType));
  core::MemberRegister(cls, "FaceID",
                       MakeupChoiceMember<MakeupBase>(makeup_common::faceId(), &MakeupBase::BGetFaceID,
                                                      &MakeupBase::BSetFaceID));
  cls->rawset("NODE_RIGHT_IRIS", value::Int(NODE_RIGHT_IRIS));
  cls->rawset("NODE_LEFT_IRIS", value::Int(NODE_LEFT_IRIS));
  cls->rawset("NODE_CAMERA", value::Int(NODE_CAMERA));
  return cls;
}

}  // namespace

void DescribeMakeupBaseClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The lambda holds references, so the runtime and the table must still exist whenever it is
  // called.
  classes.DescribeScriptClass<MakeupBase>([&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterMakeupBaseFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeMakeupBaseClass(runtime, classes);
  core::RegisterBehaviorClassFile<MakeupBase>(kMakeupBasePath, classes);
}

MakeupBase::MakeupBase(runtime::Runtime& runtime) : runtime_(runtime) {}

MakeupMaskRegistry MakeupBase::Registry() const {
  return MakeupMaskRegistry(runtime_.Get<engine::SceneManagerExtension>(), runtime_.Get<value::ClassTable>());
}

std::string MakeupBase::MakeupName() const {
  return makeup_common::DisplayName(MakeupType);
}

tamrixcore::NodePtr MakeupBase::Node() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return Alive(node) ? node : nullptr;
}

void MakeupBase::BSetMakeupType(std::int64_t region) {
  // Stored before the initialisation below, which reads MakeupType to find the region's box.
  MakeupType = region;
  // A bundle sets its members before the behaviour has its node: the awakening initialises then.
  if (Node()) BInitialParameters();
}

tamrixcore::RenderPtr MakeupBase::BGetRender() {
  if (Alive(render_)) return render_;
  render_ = nullptr;
  const tamrixcore::NodePtr node = Node();
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!Alive(render)) {
    core::ERROR("[makeup_base]" + MakeupName() + ": We Have No Render Component!");
    return nullptr;
  }
  render_ = render;
  return render_;
}

std::shared_ptr<vision::RecognitionComponent> MakeupBase::BGetRecongnition() {
  const tamrixcore::NodePtr node = Node();
  auto recognition =
      node ? node->GetComponentAs<vision::RecognitionComponent>(vision::CT_CV_RECOGNITION) : nullptr;
  // A failed lookup clears the member too, so _OnLateUpdate skips the mesh instead of using an old
  // component.
  recognition_ = Alive(recognition) ? recognition : nullptr;
  if (!recognition_) {
    core::ERROR("[makeup_base]" + MakeupName() + ": We Have No Recognition Component!");
    return nullptr;
  }
  // A component of a bundle detects on the runtime's detection input unless the host feeds it.
  if (!recognition_->HostFed() && !recognition_->HasDetector())
    recognition_->SetDetector(DetectionFeed(runtime_));
  return recognition_;
}

bool MakeupBase::SetFirstMaterialParameter(std::string_view name, value::Value value) {
  const tamrixcore::RenderPtr render = BGetRender();
  if (!render || render->MaterialEntities().empty() || !render->MaterialEntities().front()) return false;
  render->MaterialEntities().front()->SetParameter(name, std::move(value));
  return true;
}

bool MakeupBase::BInitialParameters() {
  const bool result = IInitialParameters();
  // Set whatever the hook answered: a false result is passed to the caller, but late updates do
  // not retry the initialisation.
  hasInit_ = true;
  const tamrixcore::RenderPtr render = BGetRender();
  // NONE has no row, so its material gets no _MaskInfo. CHEEK (3) has row 2, which gives the box
  // 88, 485, 820, 546.
  const std::optional<makeup_common::UvOffset> row = makeup_common::RegionRow(MakeupType);
  if (render && row && !render->MaterialEntities().empty() && render->MaterialEntities().front())
    render->MaterialEntities().front()->SetParameter("_MaskInfo", value::Value(row->box()));
  return result;
}

void MakeupBase::BUpdateFaceData() {
  // Once a type is known, neither component is fetched here again, which is why _OnLateUpdate
  // checks that both are still alive.
  if (faceMeshType_) return;
  BGetRender();
  BGetRecongnition();
  if (!recognition_ || MakeupType == makeup_common::NONE) return;
  if (const std::optional<makeup_common::UvOffset> row = makeup_common::RegionRow(MakeupType))
    faceMeshType_ = row->faceMeshType;
}

void MakeupBase::_OnLateUpdate(double /*frameTime*/) {
  if (!hasInit_) {
    BInitialParameters();
    return;
  }
  // Runs before the hook, so that a variant's IUpdateParameters finds the components and the mesh
  // type already looked up.
  BUpdateFaceData();
  IUpdateParameters();
  if (Alive(render_) && Alive(recognition_) && faceMeshType_)
    vision::RecognitionUtility::UpdateMakeupVertex(*recognition_, *render_, *faceMeshType_, FaceID);
}

}  // namespace glimmora::beauty
