/*
 * Builds one mesh for the eye openings and moves its vertices onto the detected landmarks at each
 * update. Construct fixes the platform, and that choice decides the triangle list, the vertex
 * layout and which landmark array is read, so the three always agree. The first _OnUpdate with a
 * render component fills the streams through BuildMesh, and later ones only rewrite positions
 * through PlacePoints. Outside the editor the behaviour also holds a share of its scene's mask
 * target, which keeps that target alive.
 */
#include "beauty/lenses/cosmetic_contact_lenses_mask.h"

#include "beauty/landmark_frame_size.h"
#include "beauty/lenses/lens_mask_target.h"
#include "beauty/lenses/lens_members.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/script_class.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr std::int64_t kFace = detection_defined::detectType::Face;

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeClass<CosmeticContactLensesMask>(
      runtime, core::OrvelBehavior::Class(classes), "CosmeticContactLensesMask",
      [](CosmeticContactLensesMask& self, const value::Values&) { self.Construct(); });
  // Only this member gets a typed registration, as it is the one _OnUpdate reads.
  lens_members::RegisterBool(cls, "FaceDetection");
  lens_members::RegisterPlain(cls, "IrisDetection");
  lens_members::RegisterPlain(cls, "UseVideoTexture");
  cls->def("_NeedFaceDetect", [](const value::Values&) -> value::Values { return {value::Bool(true)}; });
  return cls;
}

}  // namespace

void DescribeCosmeticContactLensesMaskClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<CosmeticContactLensesMask>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterCosmeticContactLensesMaskFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeCosmeticContactLensesMaskClass(runtime, classes);
  core::RegisterBehaviorClassFile<CosmeticContactLensesMask>(kCosmeticContactLensesMaskPath, classes);
}

CosmeticContactLensesMask::CosmeticContactLensesMask(runtime::Runtime& runtime) : runtime_(runtime) {}

void CosmeticContactLensesMask::Construct() {
  runtime::Runtime& runtime = runtime_;
  platform_ = CurrentLensPlatform();
  if (platform_ == LensPlatform::Editor) {
    detection::faceseg& registry = runtime.Get<detection::faceseg>();
    auto detector = std::make_shared<detection::facecnndetect>(runtime);
    detector->SetType(kFace);
    registry.RegisterSeg(kFace, detector);
    // The judge finds the behaviour through the value's table pointer and answers false if that is
    // null or of another class.
    judge_ = core::BindFunction("CosmeticContactLensesMask:_NeedFaceDetect", [](const value::Value& object) {
      const auto* self = dynamic_cast<const CosmeticContactLensesMask*>(object.tablePointer());
      return self && self->_NeedFaceDetect();
    });
    // This needs a shared pointer that already owns the object, so Construct cannot be called from
    // the constructor without losing the judge.
    if (const value::TablePtr self = weak_from_this().lock())
      registry.RegisterSegJudgeFunc(kFace, value::Value(self), judge_);
    registry.SetSegMark(kFace, true);
  }
  rawset("FaceDetection", value::Bool(true));
  // The list depends on platform_, so it is made after the platform is read. BuildMesh later
  // copies it into the index stream.
  triangles_ = MaskIndices(platform_);
  runtime.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM,
                                                                         "TEXTURE_DIFFUSE");
}

// Streams already on the render are reused and cleared, and new ones are made only where none
// exist. What the node's mesh held before is therefore replaced, not added to.
void CosmeticContactLensesMask::BuildMesh(tamrixcore::RenderComponent& render) {
  using namespace tamrixcore;
  IndicesStreamPtr indices = render.GetIndexStream();
  if (!indices) indices = std::make_shared<IndicesStream>(IT_UINT16);
  indices->Clear();
  indices->ReserveBuffer(triangles_.size());
  for (std::uint16_t index : triangles_) indices->PushIndicesData(index);
  render.ChangeIndexBuffer(indices);

  VertexStreamPtr vertices = render.GetVertexStream();
  if (!vertices) vertices = std::make_shared<VertexStream>();
  vertices->Clear();
  // An attribute is declared only if the stream lacks it, so a reused stream keeps its own vertex
  // format.
  if (vertices->GetAttributeIndex(ATTRIBUTE_COORDNATE0) < 0)
    vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  if (vertices->GetAttributeIndex(ATTRIBUTE_POSITION) < 0)
    vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 4);
  const int count = MaskLayoutFor(platform_).vertexCount();
  // The width is asked after the attributes are settled: it is 4 for a position declared just
  // above, but a reused stream may have another.
  const std::vector<float> origin(static_cast<std::size_t>(lens_members::PositionComponents(*vertices)),
                                  0.0f);
  vertices->ReserveBuffer(static_cast<std::size_t>(count));
  // These vertices only reserve places. PlacePoints overwrites positions but adds no vertices, and
  // it gives up if the stream holds fewer than the layout needs.
  for (int v = 0; v < count; ++v) {
    vertices->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{0.0f, 0.0f});
    vertices->PushVertexData(ATTRIBUTE_POSITION, origin);
  }
  render.ChangeVertexBuffer(vertices);
}

void CosmeticContactLensesMask::_OnUpdate(double /*def*/) {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  if (!render) return;
  // The flag is set once and never cleared, so the mesh is built a single time, and not before the
  // node has a render component.
  if (!built_) {
    BuildMesh(*render);
    built_ = true;
  }
  // While no target is held this is tried again at each update, which covers a node that has no
  // host scene yet.
  if (!target_ && platform_ != LensPlatform::Editor) TakeMaskTarget();
  runtime_.Get<detection::faceseg>().SetSegMark(kFace, lens_members::Flag(*this, "FaceDetection", true));
  PlacePoints(*render);
}

void CosmeticContactLensesMask::TakeMaskTarget() {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!node || node->isReleased()) return;
  target_ = LensMaskTarget::Of(runtime_, node->GetHostScene());
  // Take changes the mask's render only once a target exists; until then the node keeps its own
  // resource type.
  if (target_) target_->Take(*node);
}

void CosmeticContactLensesMask::PlacePoints(tamrixcore::RenderComponent& render) {
  runtime::Runtime& runtime = runtime_;
  detection_sources::basevideodetect& source = runtime.Get<detection_sources::videodecet>().Source();
  const std::optional<detection_sources::PixelPoints> faces = source.GetPixelFacekeypointArray();
  // The ordinary landmark array decides visibility on every platform, including phones, where the
  // positions come from the extra array instead.
  if (!faces || faces->size() <= 1) {
    render.EraseRenderProperty(tamrixcore::RP_SHOW);
    return;
  }
  render.SetRenderProperty(tamrixcore::RP_SHOW);
  std::optional<detection_sources::PixelPoints> extra;
  if (platform_ == LensPlatform::Phone) extra = source.GetExtraPixelFacekeypointArray();
  const detection_sources::PixelPoints none;
  // The inner choice applies to phones only: the extra landmarks if the source has them, otherwise
  // an empty list. Other platforms use the array already checked above.
  const detection_sources::PixelPoints& landmarks =
      platform_ == LensPlatform::Phone ? extra ? *extra : none : *faces;

  const std::optional<maths::vector2> frame = LandmarkFrameSize(runtime);
  const tamrixcore::VertexStreamPtr vertices = render.GetVertexStream();
  // RP_SHOW is already set at this point, so without a frame size the mesh stays visible where it
  // last was, or at the origin if it was never placed.
  if (!frame || !vertices) return;
  const MaskLayout layout = MaskLayoutFor(platform_);
  const int position = vertices->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  if (position < 0 || vertices->GetVertexCount() < static_cast<std::size_t>(layout.vertexCount())) return;
  const std::vector<maths::vector4> positions = MaskPositions(layout, landmarks, frame->x, frame->y);
  const int components = lens_members::PositionComponents(*vertices);
  // The stream counts vertices from 1, so positions[0] goes to vertex 1. The upload interval below
  // starts at 1 for the same reason and covers the whole layout.
  for (std::size_t v = 0; v < positions.size(); ++v)
    vertices->ChangeVertexDataWithAttributeFast(position, static_cast<std::int64_t>(v) + 1,
                                                lens_members::PositionValue(components, positions[v]));
  vertices->SetReflushInterval(1, layout.vertexCount());
  render.ChangeVertexBuffer(vertices);
}

// The mesh, built_ and the mask target are kept, so a behaviour that is enabled again goes on with
// the same streams.
void CosmeticContactLensesMask::_OnDisable() {
  runtime_.Get<detection::faceseg>().SetSegMark(kFace, false);
}

}  // namespace glimmora::beauty
