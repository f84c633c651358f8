/*
 * Builds the script class of the sticker behaviour and does its work for each frame. Registered
 * members and script methods go through the same getters and setters to the same C++ fields, and
 * _OnUpdate reads those fields afresh, so a changed setting shows at the next update. The sticker
 * node is held apart from them, in the object's raw "sticker" field. An update first pushes
 * settings into the segmentation, then reads the mask and rectangle back, and only then writes
 * render parameters. The look-up-table image is the one input prepared outside the update:
 * SetBlendMode leaves it in lutMapTex.
 */
#include "beauty/face_parts/feed_face_sticker_behavior.h"

#include <string>

#include "beauty/face_parts/blend_modes.h"
#include "beauty/face_parts/face_part_members.h"
#include "beauty/face_parts/face_part_rect.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/kept_texture.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/face_tracking_utility.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

using B = FeedFaceStickerBehavior;
namespace m = face_part_members;

value::Value BlendModeChoice() {
  // The choice asks the instance for the names each time it is shown.
  auto choices = core::BindFunction("funcGetComboData", [](const value::Value& instance) {
    value::TablePtr map = value::Table::Make();
    const value::Values names = core::CallMethod(instance, "GetBlendModes");
    // An empty result, or one that holds no table, leaves the list null; the loop then runs zero
    // times and the choice gets an empty map.
    const value::TablePtr list = names.empty() ? nullptr : names.front().asTable();
    // The list counts from 1 and the combo's keys from 0, so the first name gets key 0 and the
    // last of n names gets key n - 1.
    for (std::int64_t i = 1, n = list ? list->length() : 0; i <= n; ++i)
      map->rawset(value::Int(i - 1), list->at(i));
    return map;
  });
  return value::Value(core::Construct(
      core::types::ScriptTypes().ComboType,
      {value::Value(choices), m::Getter<B>(&B::GetBlendMode), m::Setter<B>(&B::SetBlendMode, m::Whole)}));
}

// The script versions of GetRender and SetRender pass the raw "sticker" field through untouched,
// whereas the C++ pair goes through NodeField and SetNodeField. Both reach the same field name, so
// renaming it means changing both pairs and the registered member.
void DefAccessors(runtime::Runtime& runtime, const value::ClassPtr& cls) {
  core::Describe<B>(*cls)
      .Method("GetBlendModes", [](B& self) { return self.GetBlendModes(); })
      .Method("GetRender", [](const B& self) { return self.rawget("sticker"); })
      .Method("SetRender", [](B& self, const value::Value& render) { self.rawset("sticker", render); });
  m::DefGetter(cls, "GetOpacity", &B::GetOpacity);
  m::DefGetter(cls, "GetRenderOrder", &B::GetRenderOrder);
  m::DefGetter(cls, "GetFaceID", &B::GetFaceID);
  m::DefGetter(cls, "GetHFlip", &B::GetHFlip);
  m::DefGetter(cls, "GetVFlip", &B::GetVFlip);
  m::DefGetter(cls, "GetBlendMode", &B::GetBlendMode);
  m::DefGetter(cls, "GetFeathering", &B::GetFeathering);
  m::DefGetter(cls, "GetMaskContourVal", &B::GetMaskContourVal);
  m::DefGetter(cls, "GetAutoZ", &B::GetAutoZ);
  m::DefGetter(cls, "GetUV2D", &B::GetUV2D);
  m::DefGetter(cls, "GetTracking3D", &B::GetTracking3D);
  m::DefSetter(cls, "SetOpacity", &B::SetOpacity, m::Real);
  m::DefSetter(cls, "SetRenderOrder", &B::SetRenderOrder, m::Whole);
  m::DefSetter(cls, "SetFaceID", &B::SetFaceID, m::Whole);
  m::DefSetter(cls, "SetHFlip", &B::SetHFlip, m::Flag);
  m::DefSetter(cls, "SetVFlip", &B::SetVFlip, m::Flag);
  m::DefSetter(cls, "SetBlendMode", &B::SetBlendMode, m::Whole);
  m::DefSetter(cls, "SetFeathering", &B::SetFeathering, m::Real);
  m::DefSetter(cls, "SetMaskContourVal", &B::SetMaskContourVal, m::Real);
  m::DefSetter(cls, "SetAutoZ", &B::SetAutoZ, m::Flag);
  m::DefSetter(cls, "SetTracking3D", &B::SetTracking3D, m::Flag);
  // SetUV2D receives the whole value because it accepts several shapes and sorts them out itself.
  // LoadTexture ignores its first argument and takes the path from the second. The closure holds
  // the runtime by reference, so the runtime has to outlive the class.
  core::Describe<B>(*cls)
      .Method("SetUV2D", [](B& self, const value::Value& uv) { self.SetUV2D(uv); })
      .Function("LoadTexture", [&runtime](const value::Value&, const value::Value& given) -> value::Values {
        // A value that is not a string gives a null path here, and the script then gets an empty
        // value back, just as for an image that fails to load.
        const std::string* path = given.asString();
        tamrixcore::TexturePtr texture =
            path ? B::LoadTexture(runtime.Get<corelib::IFileSystem>(), *path) : nullptr;
        return {texture ? value::Value(std::static_pointer_cast<value::NativeObject>(texture))
                        : value::Value()};
      });
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<B>(runtime, classes, "FeedFaceStickerBehavior");
  const value::Value hidden("none");
  core::MemberRegister(cls, "sticker", m::ReferenceMember(tamrixcore::Node::Type()), hidden);
  core::MemberRegister(cls, "Render Order", m::WholeMember<B>(&B::GetRenderOrder, &B::SetRenderOrder));
  core::MemberRegister(cls, "FaceID", m::FaceChoiceMember<B>(&B::GetFaceID, &B::SetFaceID));
  core::MemberRegister(
      cls, "horizontal",
      m::ImageButtonMember<B>({"Flip", "comm:documents/icons/Horizon.png", "horizontal", false}, &B::GetHFlip,
                              &B::SetHFlip));
  core::MemberRegister(cls, "vertical",
                       m::ImageButtonMember<B>({"", "comm:documents/icons/Vertical.png", "vertical", true},
                                               &B::GetVFlip, &B::SetVFlip));
  core::MemberRegister(cls, "BlendMode", BlendModeChoice());
  core::MemberRegister(cls, "Opacity", m::RealMember<B>(&B::GetOpacity, &B::SetOpacity));
  core::MemberRegister(cls, "Expand/Shrink", m::RealMember<B>(&B::GetMaskContourVal, &B::SetMaskContourVal));
  core::MemberRegister(cls, "Feathering", m::RealMember<B>(&B::GetFeathering, &B::SetFeathering));
  core::MemberRegister(cls, "Auto Z", m::CheckMember<B>(&B::GetAutoZ, &B::SetAutoZ));
  core::MemberRegister(cls, "Tracking3D", m::CheckMember<B>(&B::GetTracking3D, &B::SetTracking3D));
  core::MemberRegister(cls, "UV2D", m::TupleListMember<B>(2, &B::GetUV2D, &B::SetUV2D), hidden);
  DefAccessors(runtime, cls);
  return cls;
}

// Wraps a float as a one-component vector, the form in which _OnUpdate hands its single numbers
// and switches to the render; a flag becomes 1 or 0.
value::Value V1(float x) {
  return value::Value(maths::vector1{x});
}

}  // namespace

// The closure captures the runtime and the class table by reference, so both must still exist
// whenever the table runs it to make the class.
void DescribeFeedFaceStickerBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<FeedFaceStickerBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterFeedFaceStickerBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The class is described before its file is registered, because the file yields the class out of
  // the same table.
  DescribeFeedFaceStickerBehaviorClass(runtime, classes);
  core::RegisterBehaviorClassFile<FeedFaceStickerBehavior>(kFeedFaceStickerBehaviorPath, classes);
}

FeedFaceStickerBehavior::FeedFaceStickerBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

tamrixcore::NodePtr FeedFaceStickerBehavior::GetRender() const {
  return NodeField(*this, "sticker");
}

void FeedFaceStickerBehavior::SetRender(const tamrixcore::NodePtr& sticker) {
  SetNodeField(*this, "sticker", sticker);
}

// With the default UV2D the result is {{0.5, 0.5}}: the outer list holds a single pair, the shape
// that SetUV2D unwraps again.
value::Value FeedFaceStickerBehavior::GetUV2D() const {
  return value::Value(
      value::Table::List({value::Value(value::Table::List({value::Num(UV2D.x), value::Num(UV2D.y)}))}));
}

void FeedFaceStickerBehavior::SetUV2D(const value::Value& uv) {
  if (const maths::vector2* v = uv.as<maths::vector2>()) {
    UV2D = *v;
    return;
  }
  value::TablePtr list = uv.asTable();
  // A nested list such as {{0.2, 0.7}} is replaced by its first pair and further pairs are
  // ignored; a flat {0.2, 0.7} starts with a number and stays as it is.
  if (list && list->at(1).isTable()) list = list->at(1).asTable();
  const auto u = list ? list->at(1).asNumber() : std::nullopt;
  const auto v = list ? list->at(2).asNumber() : std::nullopt;
  // Both halves must be numbers. A list with one of them missing changes nothing, so UV2D never
  // ends up half updated.
  if (u && v) UV2D = {static_cast<float>(*u), static_cast<float>(*v)};
}

// Makes a new list on each call straight from the blend mode rows, so reordering those rows also
// changes which name stands at which position.
value::Value FeedFaceStickerBehavior::GetBlendModes() const {
  value::Values names;
  for (const BlendModeRow& row : BlendModeValues()) names.push_back(value::Value(std::string(row.name)));
  return value::Value(value::Table::List(names));
}

void FeedFaceStickerBehavior::SetBlendMode(std::int64_t mode) {
  // The mode is stored before the image is tried and whatever comes of it, so the blend factors of
  // the new mode apply even when the load fails. A new object already has mode 0 but no image,
  // since the field's default does not pass through here.
  BlendMode = mode;
  const std::string path = std::string(kBlendLutFolder) + std::string(BlendModeRowOf(mode).lut);
  if (tamrixcore::TexturePtr texture = LoadTexture(runtime_.Get<corelib::IFileSystem>(), path))
    lutMapTex = std::move(texture);
}

tamrixcore::TexturePtr FeedFaceStickerBehavior::LoadTexture(const corelib::IFileSystem& files,
                                                            std::string_view path) {
  // The path is resolved to a real file first; one that cannot be resolved ends with null before
  // any image is read.
  const std::optional<std::string> file = files.PathAssembly(path);
  if (!file) return nullptr;
  return tamrixcore::LoadKeptTexture(*file);
}

void FeedFaceStickerBehavior::_OnUpdate(double /*frameTime*/) {
  const tamrixcore::NodePtr node = BehaviorNode(*this);
  // The face, feathering and contour are handed over in every update, ahead of the mask and
  // rectangle being read, so the setters need not notify the segmentation themselves.
  const auto segment = FedSegment(runtime_, node, {FaceID, feathering, MaskContourVal});
  if (!segment) return;
  const value::NativePtr mask = segment->GetMask();
  const std::optional<FacePartRect> rect = ReadFacePartRect(*segment);
  if (!rect) return;

  // Stays 1 when the tracked head is the sticker's own face, when either size is unknown, and when
  // there is no head tracker.
  double scaleFactor = 1.0;
  // Without a root neither branch runs, and isFixedSize, HeadID and Tracking3D keep the values of
  // the previous update.
  if (const tamrixcore::NodePtr root = RootOf(node)) {
    if (auto head = LiveComponent<tamrixcore::HeadTrackComponent>(root, tamrixcore::CT_HEAD_TRACK)) {
      isFixedSize = false;
      HeadID = head->HeadID();
      // HeadID counts from 0 and FaceID from 1, hence the + 1: head 0 is face 1. If head 0 has
      // size 200 and face 2 has size 100, a sticker cut from face 2 is scaled by 2.
      if (HeadID + 1 != FaceID) {
        const double headSize = segment->GetSizebyID(HeadID + 1);
        const double faceSize = segment->GetSizebyID(FaceID);
        if (headSize != 0.0 && faceSize != 0.0) scaleFactor = headSize / faceSize;
      }
    } else {
      isFixedSize = true;
      // This writes the same field as the "Tracking3D" check box, so as long as the root has no
      // head tracker, unchecking it lasts only until the next update.
      Tracking3D = true;
    }
  }

  const tamrixcore::NodePtr sticker = GetRender();
  const tamrixcore::RenderPtr render = RenderOf(sticker);
  const std::optional<maths::vector2> detect = segment->GetDetectSize();
  if (!render || !detect) return;
  render->SetParameter("_MainTex", value::Value(mask));

  maths::vector2 size = rect->size, pivot = rect->pivot;
  // The rectangle is enlarged or shrunk to half the detection width with its aspect kept, and the
  // pivot moves in proportion. With a width of 720, a 200 x 100 part with pivot (50, 20) becomes
  // 360 x 180 with pivot (90, 36). The tests for positive sides guard the divisions; a part with
  // an empty side keeps its own size.
  if (isFixedSize && rect->size.x > 0.0f && rect->size.y > 0.0f) {
    size.x = detect->x * 0.5f;
    size.y = size.x * rect->size.y / rect->size.x;
    pivot = rect->pivot / rect->size * size;
  }
  render->SetParameter("_MainSize", value::Value(size));
  render->SetParameter("_MainPivot", value::Value(pivot));
  render->SetParameter("_VideoSize", value::Value(*detect));
  render->SetParameter("_Opacity", V1(static_cast<float>(Opacity)));

  // The row is looked up from the stored mode in each update, while its image was loaded once in
  // SetBlendMode.
  const BlendModeRow& row = BlendModeRowOf(BlendMode);
  render->SetParameter("_BlendSrc", V1(static_cast<float>(row.source)));
  render->SetParameter("_BlendDst", V1(static_cast<float>(row.destination)));
  render->SetParameter("_BlendMode", V1(static_cast<float>(row.shader)));
  // With no image loaded yet, the render's own _LutMap is left as it is.
  if (lutMapTex) render->SetParameter("_LutMap", value::Value(lutMapTex));

  const tamrixcore::TransformComponent* transform = node->GetTransform();
  // Ending here leaves the new mask, size and blend values in the render, but the anchor, scale,
  // rotation, flips, render order and layer stay those of an earlier update.
  if (!transform) return;
  if (Tracking3D) {
    render->SetParameter("_Use3DAnchor", V1(1.0f));
    render->SetParameter("_AnchorPoint", value::Value(transform->GetWorldPosition()));
  } else {
    // The result is a table with one point per face, numbered from 1, so head 0 reads entry 1.
    // HeadID comes from the tracker here, or is the stored one when the node has no root.
    const value::TablePtr points =
        vision::FaceTrackingUtility::GetTrackingPoint(segment.get(), UV2D).asTable();
    const value::TablePtr point = points ? points->rawget(value::Int(HeadID + 1)).asTable() : nullptr;
    // The middle of the detection image serves as the anchor unless both coordinates of the
    // tracked point are numbers; for 720 x 1280 that is (360, 640).
    maths::vector2 anchor = *detect * 0.5f;
    if (point && point->at(1).asNumber() && point->at(2).asNumber())
      anchor = {static_cast<float>(*point->at(1).asNumber()), static_cast<float>(*point->at(2).asNumber())};
    render->SetParameter("_Use3DAnchor", V1(0.0f));
    render->SetParameter("_AnchorPoint", value::Value(maths::vector3(anchor, 0.0f)));
  }
  // Only x and y of the world scale count, multiplied by the head-to-face factor: a node scale of
  // 1.5 with a factor of 2 gives 3.
  const maths::vector3 scale = transform->GetWorldScale();
  render->SetParameter("_Scale",
                       value::Value(maths::vector2(scale.x, scale.y) * static_cast<float>(scaleFactor)));
  // glm returns the angles in radians, in the order pitch, yaw, roll.
  render->SetParameter("_Rotation", value::Value(glm::eulerAngles(transform->GetWorldRotation())));
  render->SetParameter("_HorizontalFlip", V1(Hflip ? 1.0f : 0.0f));
  render->SetParameter("_VerticalFlip", V1(Vflip ? 1.0f : 0.0f));
  render->SetRenderOrder(static_cast<int>(RenderOrder));
  ApplyLayerRule(*node, *sticker);
}

}  // namespace glimmora::beauty
