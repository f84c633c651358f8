/*
 * Keeps a lens patch on one eye by turning each iris detection result into vertex positions, a fan
 * of triangles and two blend parameters. Construct, run by the class's initialiser, sets the
 * member defaults, registers the judge and stores the slot numbers that later updates write to.
 * Each _OnUpdate then sets the detector marks, fetches a result, selects one eye and passes it
 * through UpdateVertex, UpdateIndex and UpdateVisibility in that order. The detector registry
 * belongs to the runtime, so marks set here are seen by whatever else uses the same detectors.
 */
#include "beauty/lenses/cosmetic_contact_lenses.h"

#include "beauty/lenses/defines.h"
#include "beauty/lenses/lens_members.h"
#include "beauty/lenses/lens_platform.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/script_class.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;
constexpr std::int64_t kFace = detection_defined::detectType::Face;

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeClass<CosmeticContactLenses>(
      runtime, core::OrvelBehavior::Class(classes), "CosmeticContactLenses",
      [](CosmeticContactLenses& self, const value::Values&) { self.Construct(); });
  using namespace lens_members;
  RegisterBool(cls, "FaceDetection");
  RegisterBool(cls, "IrisDetection");
  RegisterBool(cls, "UseVideoTexture");
  RegisterChoice(cls, "Type", {{"Left", defines::LT_LEFT}, {"Right", defines::LT_RIGHT}});
  RegisterChoice(cls, "PeopleID", {{"First", 1}, {"Second", 2}, {"Third", 3}});
  RegisterReal(cls, "Opacity");
  RegisterReal(cls, "RadiusScale");
  RegisterChoice(cls, "BlendMode",
                 {{"Normal", defines::Normal},
                  {"Add", defines::Add},
                  {"Lighten", defines::Lighten},
                  {"Multiply", defines::Multiply},
                  {"Overlay", defines::Overlay},
                  {"Screen", defines::Screen},
                  {"Lighter", defines::Lighter}});
  cls->rawset("ModelCenterIndex", value::Int(CosmeticContactLenses::ModelCenterIndex));
  cls->rawset("ModelVertexCount", value::Int(CosmeticContactLenses::ModelVertexCount));
  cls->rawset("KeypointCount", value::Int(CosmeticContactLenses::KeypointCount));
  // Callers of the class table get this constant answer, while the judge bound in Construct calls
  // the C++ method of the same name. Changing the answer means changing both.
  cls->def("_NeedIrisDetect", [](const value::Values&) -> value::Values { return {value::Bool(true)}; });
  return cls;
}

}  // namespace

// The lambda holds both arguments by reference, so the runtime and the class table must outlive
// any later call of it.
void DescribeCosmeticContactLensesClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<CosmeticContactLenses>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterCosmeticContactLensesFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeCosmeticContactLensesClass(runtime, classes);
  core::RegisterBehaviorClassFile<CosmeticContactLenses>(kCosmeticContactLensesPath, classes);
}

CosmeticContactLenses::CosmeticContactLenses(runtime::Runtime& runtime) : runtime_(runtime) {}

void CosmeticContactLenses::Construct() {
  runtime::Runtime& runtime = runtime_;
  detection::faceseg& registry = runtime.Get<detection::faceseg>();
  // The platform is read once and kept, so the detector made here and the way _OnUpdate fetches
  // results always follow the same choice.
  editor_ = CurrentLensPlatform() == LensPlatform::Editor;
  if (editor_) {
    auto detector = std::make_shared<detection::facecnndetect>(runtime);
    detector->SetType(kIris);
    registry.RegisterSeg(kIris, detector);
  }
  rawset("FaceDetection", value::Bool(true));
  rawset("IrisDetection", value::Bool(true));
  rawset("UseVideoTexture", value::Bool(true));
  rawset("Type", value::Int(defines::LT_LEFT));
  rawset("PeopleID", value::Int(1));
  rawset("Opacity", value::Num(0.63));
  rawset("RadiusScale", value::Num(1.0));
  rawset("BlendMode", value::Int(defines::Lighter));
  // The object arrives as a script value, so the judge recovers the behaviour from its table
  // pointer. A value with no table, or with a table of another class, gives a null cast and the
  // answer false.
  judge_ = core::BindFunction("CosmeticContactLenses:_NeedIrisDetect", [](const value::Value& object) {
    const auto* self = dynamic_cast<const CosmeticContactLenses*>(object.tablePointer());
    return self && self->_NeedIrisDetect();
  });
  // The lock succeeds only when a shared pointer already owns this object, which is why the
  // registration is here and not in the constructor. Without an owner the judge is simply not
  // registered.
  if (const value::TablePtr self = weak_from_this().lock())
    registry.RegisterSegJudgeFunc(kIris, value::Value(self), judge_);
  registry.SetSegMark(kIris, true);
  tamrixcore::IMaterialSystem& materials = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::UNIFORM, kTextureBase);
  materials.NewParameterSlot(tamrixcore::UNIFORM, kTextureMask);
  // These two slot numbers are kept because UpdateVisibility writes through them every time; the
  // texture slots above are only registered.
  blendModeSlot_ = materials.NewParameterSlot(tamrixcore::UNIFORM, kBlendMode);
  blendOpacitySlot_ = materials.NewParameterSlot(tamrixcore::UNIFORM, kBlendOpacity);
}

void CosmeticContactLenses::Hide() {
  if (const tamrixcore::RenderPtr render = lens_members::RenderOf(*this))
    render->EraseRenderProperty(tamrixcore::RP_SHOW);
}

void CosmeticContactLenses::_OnUpdate(double /*def*/) {
  detection::faceseg& registry = runtime_.Get<detection::faceseg>();
  // The mark follows the member at every update, so a script that clears IrisDetection takes
  // effect at the next one.
  registry.SetSegMark(kIris, lens_members::Flag(*this, "IrisDetection", true));
  std::optional<detection::KeypointAnswer> answer;
  if (editor_) {
    registry.SetSegMark(kFace, lens_members::Flag(*this, "FaceDetection", true));
    answer = registry.GetSegKeypointArray(kIris);
  } else {
    answer = registry.GetCachedSegKeypointArray(kIris);
  }
  // A missing result and an empty one are treated differently: here the patch keeps its last shape
  // and visibility, while an empty point list below hides it.
  if (!answer || !answer->points) {
    core::LOG("Iris detect result is null");
    return;
  }
  const detection::Points& points = *answer->points;
  if (points.empty()) {
    Hide();
    return;
  }
  // An absent confidence array is replaced by an empty one, so SelectLensEye gets a valid
  // reference either way. The empty one is a named local because the reference must stay valid
  // until that call.
  const detection::Confidences none;
  const detection::Confidences& confidences = answer->confidences ? *answer->confidences : none;
  const bool right = lens_members::Choice(*this, "Type", defines::LT_LEFT) == defines::LT_RIGHT;
  const std::optional<LensEye> eye =
      SelectLensEye(points, confidences, lens_members::Choice(*this, "PeopleID", 1), right);
  if (!eye) {
    Hide();
    core::WARNING("Invalid PeopleID");
    return;
  }
  // UpdateVisibility has to come after UpdateIndex, which switches RP_SHOW on without a condition;
  // in the reverse order a patch hidden for a closed eye would be shown again.
  UpdateVertex(eye->points);
  UpdateIndex();
  UpdateVisibility(eye->flags);
}

void CosmeticContactLenses::UpdateVertex(const LensEyePoints& points) {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  const tamrixcore::VertexStreamPtr stream = render ? render->GetVertexStream() : nullptr;
  if (!stream) return;
  const int position = stream->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  // A negative index means the stream has no position attribute. The count is a lower bound, so a
  // larger patch passes, but only its first 19 vertices are moved.
  if (position < 0 || stream->GetVertexCount() < static_cast<std::size_t>(ModelVertexCount)) {
    core::ERROR("[CosmeticContactLenses] the lens patch needs 19 vertices with positions");
    return;
  }
  const LensVertices vertices = LensVertexPositions(points, lens_members::Real(*this, "RadiusScale", 1.0));
  // The stream's own number of position components is used, so the patch may store its positions
  // in a different width from the computed ones.
  const int components = lens_members::PositionComponents(*stream);
  // The stream numbers its vertices from 1 and the computed array from 0: v = 0 writes vertex 1
  // and v = 18 writes vertex 19. The interval below uses the same numbering, 1 to 19.
  for (int v = 0; v < ModelVertexCount; ++v)
    stream->ChangeVertexDataWithAttributeFast(position, v + 1,
                                              lens_members::PositionValue(components, vertices[v]));
  stream->SetReflushInterval(1, ModelVertexCount);
  render->ChangeVertexBuffer(stream);
}

void CosmeticContactLenses::UpdateIndex() {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  if (!render) return;
  // The fan is made at the first call and kept, since its triangles do not depend on the detected
  // points.
  if (!fan_) {
    fan_ = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
    fan_->SetIndices({LensFanIndices().begin(), LensFanIndices().end()});
  }
  // Comparing the pointers leaves the index buffer alone while the render still holds this fan,
  // and puts the fan back if something else has replaced it.
  if (render->GetIndexStream() != fan_) render->ChangeIndexBuffer(fan_);
  render->SetRenderProperty(tamrixcore::RP_SHOW);
}

void CosmeticContactLenses::UpdateVisibility(const LensEyeFlags& flags) {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  if (!render) return;
  // This has the last word on RP_SHOW for the update. The blend parameters below are written even
  // for a closed eye, so they are current when it opens.
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, LensEyeOpen(flags));
  // The last arguments here and on the next line repeat the values Construct stores, 7 and 0.63,
  // so a changed default has to be changed in both places.
  const auto mode = static_cast<float>(lens_members::Choice(*this, "BlendMode", defines::Lighter));
  const auto opacity = static_cast<float>(lens_members::Real(*this, "Opacity", 0.63));
  render->SetParameter(blendModeSlot_, value::Value(maths::vector1{mode}));
  render->SetParameter(blendOpacitySlot_, value::Value(maths::vector1{opacity}));
}

// Only the detector marks are cleared; the patch, its fan and RP_SHOW stay as the last update left
// them.
void CosmeticContactLenses::_OnDisable() {
  detection::faceseg& registry = runtime_.Get<detection::faceseg>();
  registry.SetSegMark(kIris, false);
  registry.SetSegMark(kFace, false);
}

}  // namespace glimmora::beauty
