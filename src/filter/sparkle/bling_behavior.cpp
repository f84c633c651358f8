/*
 * Exposes the sparkle effect to scripts and the editor, and runs it on a camera node. Script
 * writes pass through Setter into the C++ accessors, which store an accepted value and, once the
 * effect is built, rebuild it whole. _OnAwake resolves the texture paths, _OnStart finds the
 * camera and its resolution, and _OnUpdate draws, rebuilding first when the resolution has
 * changed. The shared switch is initialized_: while it is false, setters only store and updates do
 * nothing.
 */
#include "filter/sparkle/bling_behavior.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "engine/resources/device_resource.h"
#include "filter/runtime_behavior.h"
#include "filter/sparkle/sparkle_draw.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::filter {
namespace {

using B = BlingBehavior;

// Answers null when the object is not a BlingBehavior, so the accessors below test the result
// before using it.
std::shared_ptr<B> Self(const value::Value& object) {
  return std::dynamic_pointer_cast<B>(object.asTable());
}

// R picks the conversion at compile time, so a getter returning anything but a string, a double or
// a std::int64_t needs a branch of its own here. An object of another class reads as an empty
// value.
template <class R>
value::Value Getter(R (B::*get)() const) {
  return value::Value(core::BindFunction("get", [get](const value::Value& object) {
    auto self = Self(object);
    if (!self) return value::Value();
    if constexpr (std::is_same_v<R, std::string>) return value::Value(((*self).*get)());
    if constexpr (std::is_same_v<R, double>) return value::Num(((*self).*get)());
    if constexpr (std::is_same_v<R, std::int64_t>) return value::Int(((*self).*get)());
  }));
}

// A value the member cannot take (a text for a path, a number within the member's type otherwise)
// answers false.
template <class V>
value::Value Setter(void (B::*set)(V)) {
  return value::Value(
      core::BindFunction("set", [set](const value::Value& object, const value::Value& v) -> value::Values {
        auto self = Self(object);
        if (!self) return {value::Bool(false)};
        using Plain = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<Plain, std::string>) {
          const std::string* text = v.asString();
          if (!text) return {value::Bool(false)};
          ((*self).*set)(*text);
        } else if constexpr (std::is_integral_v<Plain>) {
          const std::optional<double> number = v.asNumber();
          // A fraction is cut; a number beyond the member's integers is refused.
          const double whole = number ? std::trunc(*number) : 0.0;
          // The upper test is >= against 2^digits because the largest std::int64_t has no exact
          // double: it would round up to 2^63, which is already out of range. The lower bound,
          // -2^63, is exact and stays allowed. So 7.9 stores 7 and -0.5 stores 0, while 2^63,
          // infinity and NaN answer false and leave the member as it was.
          if (!number || !std::isfinite(*number) ||
              whole < static_cast<double>(std::numeric_limits<Plain>::min()) ||
              whole >= std::ldexp(1.0, std::numeric_limits<Plain>::digits))
            return {value::Bool(false)};
          ((*self).*set)(static_cast<Plain>(*number));
        } else {
          const std::optional<double> number = v.asNumber();
          if (!number) return {value::Bool(false)};
          ((*self).*set)(static_cast<Plain>(*number));
        }
        // Success answers no values, not true. A value that the C++ setter itself ignores, such as
        // a negative curve order, also ends here, so a caller cannot tell it from an accepted one.
        return {};
      }));
}

// Without a TextureEntity type in the class table the filter is an empty value, and the path
// member is still made.
value::Value TextureFilter(const value::ClassTable& classes) {
  value::NativeTypePtr type = classes.GetRttiShared("TextureEntity");
  return type ? value::Value(type) : value::Value();
}

value::Value PathMember(const value::ClassTable& classes, std::string (B::*get)() const,
                        void (B::*set)(const std::string&)) {
  return value::Value(core::Construct(core::types::ScriptTypes().FilePathType,
                                      {TextureFilter(classes), Getter(get), Setter(set)}));
}

// The bounds go only into the script type; Setter never sees them. R is deduced from both
// accessors, so the getter and the setter must agree on the member's type.
template <class R>
value::Value RangeMember(const value::ClassPtr& type, double low, double high, R (B::*get)() const,
                         void (B::*set)(R)) {
  return value::Value(core::Construct(type, {value::Num(low), value::Num(high), Getter(get), Setter(set)}));
}

// Builds a script array, counted from 1, of key and value pairs. Each value is the name's index
// plus one: "Overlay" at i = 4 gets 5. Build passes that number on as BLEND_MODE, so reordering
// the names would put a different label on a stored number.
value::Value BlendChoices() {
  static constexpr std::array<const char*, 7> kNames = {"Normal",  "Add",    "Lighten", "Multiply",
                                                        "Overlay", "Screen", "Lighter"};
  value::TablePtr choices = value::Table::Make();
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    value::TablePtr pair = value::Table::Make();
    pair->rawset("key", value::Value(kNames[i]));
    pair->rawset("value", value::Int(static_cast<std::int64_t>(i) + 1));
    choices->rawset(value::Int(static_cast<std::int64_t>(i) + 1), value::Value(pair));
  }
  return value::Value(
      core::Construct(core::types::ScriptTypes().ComboType,
                      {value::Value(choices), Getter(&B::GetBlendMode), Setter(&B::SetBlendMode)}));
}

// The frame size and the number of textures have C++ accessors but are not registered here, so
// scripts get no member for them.
value::ClassPtr MakeClass(value::ClassTable& classes, runtime::Runtime& runtime) {
  value::ClassPtr cls = DefineRuntimeBehavior<B>(classes, runtime, "BlingBehavior");
  const auto& t = core::types::ScriptTypes();
  core::MemberRegister(cls, "texture_path", PathMember(classes, &B::GetTexturePath, &B::SetTexturePath));
  core::MemberRegister(cls, "second_texture_path",
                       PathMember(classes, &B::GetSecondTexturePath, &B::SetSecondTexturePath));
  core::MemberRegister(cls, "patch_size",
                       RangeMember(t.IntType, 1, 1024, &B::GetPatchSize, &B::SetPatchSize));
  core::MemberRegister(cls, "max_bling_size",
                       RangeMember(t.IntType, 1, 1024, &B::GetMaxBlingSize, &B::SetMaxBlingSize));
  core::MemberRegister(cls, "max_bling_num",
                       RangeMember(t.IntType, 0, 1000, &B::GetMaxBlingNum, &B::SetMaxBlingNum));
  core::MemberRegister(cls, "intensity_threshold",
                       RangeMember(t.IntType, 0, 255, &B::GetIntensityThreshold, &B::SetIntensityThreshold));
  core::MemberRegister(
      cls, "intensity_delta_threshold",
      RangeMember(t.IntType, 0, 255, &B::GetIntensityDeltaThreshold, &B::SetIntensityDeltaThreshold));
  core::MemberRegister(
      cls, "neighbor_count_threshold",
      RangeMember(t.FloatType, 0, 1, &B::GetNeighborCountThreshold, &B::SetNeighborCountThreshold));
  core::MemberRegister(cls, "second_texture_ratio",
                       RangeMember(t.FloatType, 0, 1, &B::GetSecondTextureRatio, &B::SetSecondTextureRatio));
  core::MemberRegister(
      cls, "bling_size_curve_order",
      RangeMember(t.FloatType, 0, 10, &B::GetBlingSizeCurveOrder, &B::SetBlingSizeCurveOrder));
  core::MemberRegister(cls, "bling_size_min_scale",
                       RangeMember(t.FloatType, 0, 10, &B::GetBlingSizeMinScale, &B::SetBlingSizeMinScale));
  core::MemberRegister(cls, "bling_size_max_scale",
                       RangeMember(t.FloatType, 0, 10, &B::GetBlingSizeMaxScale, &B::SetBlingSizeMaxScale));
  core::MemberRegister(cls, "bling_duration",
                       RangeMember(t.IntType, 1, 100, &B::GetBlingDuration, &B::SetBlingDuration));
  core::MemberRegister(cls, "instant_bling_ratio",
                       RangeMember(t.FloatType, 0, 1, &B::GetInstantBlingRatio, &B::SetInstantBlingRatio));
  core::MemberRegister(cls, "blend_mode", BlendChoices());
  return cls;
}

// The patch-pass layers of the runtime's live behaviours, taken in turn.
tamrixcore::LayerMask NextPassLayer(runtime::Runtime& runtime) {
  // Only the address of key matters: it identifies this counter in the runtime's local storage,
  // where it starts at 0.
  static const char key = 0;
  int& next = runtime.Local<int>(&key, [] { return 0; });
  static constexpr std::array<int, 5> kBits = {52, 53, 54, 58, 59};
  // The first five calls give bits 52, 53, 54, 58 and 59; on the sixth next is 5, 5 % 5 is 0, and
  // bit 52 comes round again. A layer is not handed back when its behaviour ends.
  return tamrixcore::LayerMask{1} << kBits[static_cast<std::size_t>(next++) % kBits.size()];
}

}  // namespace

// The lambda holds the runtime by reference, so the runtime has to be alive whenever the class
// table calls it.
void DescribeBlingBehaviorClass(runtime::Runtime& runtime) {
  runtime.Get<value::ClassTable>().DescribeScriptClass<BlingBehavior>(
      [&runtime](value::ClassTable& classes) { return MakeClass(classes, runtime); });
}

const value::ClassPtr& BlingBehavior::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<BlingBehavior>();
}

void RegisterBlingBehaviorFile(runtime::Runtime& runtime) {
  DescribeBlingBehaviorClass(runtime);
  core::RegisterBehaviorClassFile<BlingBehavior>(kBlingBehaviorPath, runtime.Get<value::ClassTable>());
}

// The services are kept as references, so the runtime must outlive the behaviour.
BlingBehavior::BlingBehavior(runtime::Runtime& runtime)
    : runtime_(runtime),
      files_(runtime.Get<corelib::IFileSystem>()),
      engine_(runtime.Get<tamrixcore::Engine>()) {}

BlingBehavior::~BlingBehavior() = default;

// A path the file service cannot resolve is kept as written, so the caller gets some path in
// either case.
std::string BlingBehavior::Absolute(const std::string& path) const {
  return files_.PathAssembly(path).value_or(path);
}

// The resolved path must be set before Store, because Store may call Build at once and Build reads
// texturePathAbs_, not texture_path_. In the other order the rebuilt node would show the previous
// texture.
void BlingBehavior::SetTexturePath(const std::string& path) {
  texturePathAbs_ = Absolute(path);
  Store(texture_path_, path);
}

void BlingBehavior::SetSecondTexturePath(const std::string& path) {
  secondTexturePathAbs_ = Absolute(path);
  Store(second_texture_path_, path);
}

void BlingBehavior::SetBlingSizeCurveOrder(double value) {
  if (value < 0.0) return;
  Store(bling_size_curve_order_, value);
}

// Keeps the minimum at or below the maximum without depending on which is set first. With both at
// 1, a minimum of 2 is only remembered; a later maximum of 3 is stored and then calls back here
// with 2, which now fits.
void BlingBehavior::SetBlingSizeMinScale(double value) {
  if (value > bling_size_max_scale_) {
    refusedMinScale_ = value;
    return;
  }
  // An accepted value replaces any older refused one, so that one cannot return later. Clearing it
  // before the call below also ends the mutual recursion: the other setter finds nothing left to
  // retry.
  refusedMinScale_.reset();
  const std::optional<double> refusedMax = refusedMaxScale_;
  Store(bling_size_min_scale_, value);
  if (refusedMax && *refusedMax >= value) SetBlingSizeMaxScale(*refusedMax);
}

// Mirror of SetBlingSizeMinScale: a maximum below the current minimum waits until a lower minimum
// is accepted.
void BlingBehavior::SetBlingSizeMaxScale(double value) {
  if (value < bling_size_min_scale_) {
    refusedMaxScale_ = value;
    return;
  }
  refusedMaxScale_.reset();
  const std::optional<double> refusedMin = refusedMinScale_;
  Store(bling_size_max_scale_, value);
  if (refusedMin && *refusedMin <= value) SetBlingSizeMinScale(*refusedMin);
}

// Gives null for a missing or released node and for a missing or released camera alike, so
// _OnStart needs a single test.
std::shared_ptr<tamrixcore::CameraComponent> BlingBehavior::Camera() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!node || node->isReleased()) return nullptr;
  auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  return camera && !camera->isReleased() ? camera : nullptr;
}

// The default paths never pass through the setters, so they are resolved here before the first
// Build.
void BlingBehavior::_OnAwake() {
  texturePathAbs_ = Absolute(texture_path_);
  secondTexturePathAbs_ = Absolute(second_texture_path_);
}

void BlingBehavior::_OnStart() {
  camera_ = Camera();
  if (!camera_) {
    core::ERROR("BlingBehavior: its node has no camera; no sparkles");
    return;
  }
  const maths::vector2 resolution = camera_->GetCameraResolution();
  // The fraction is cut here just as in _OnUpdate; the two must convert alike, or the comparison
  // there would see a change on every update.
  frame_width_ = static_cast<std::int64_t>(resolution.x);
  frame_height_ = static_cast<std::int64_t>(resolution.y);
  core::LOG("BlingBehavior: sparkles over a frame of " + std::to_string(frame_width_) + " x " +
            std::to_string(frame_height_));
  Build();
}

// Reads the fields afresh for each Build. The texture paths and the blend mode are not part of it;
// Build gives those to the node.
blingeffect::BlingEffectConfig BlingBehavior::Config() const {
  blingeffect::BlingEffectConfig config;
  config.SetFrameWidth(static_cast<int>(frame_width_));
  config.SetFrameHeight(static_cast<int>(frame_height_));
  config.SetPatchSize(static_cast<int>(patch_size_));
  config.SetMaxBlingSize(static_cast<int>(max_bling_size_));
  config.SetMaxBlingNum(static_cast<int>(max_bling_num_));
  config.SetIntensityThreshold(static_cast<int>(intensity_threshold_));
  config.SetIntensityDeltaThreshold(static_cast<int>(intensity_delta_threshold_));
  config.SetNeighborCountThreshold(neighbor_count_threshold_);
  config.SetBlingTextureNum(static_cast<int>(bling_texture_num_));
  config.SetSecondTextureRatio(second_texture_ratio_);
  config.SetBlingSizeCurveOrder(bling_size_curve_order_);
  config.SetBlingSizeMinScale(bling_size_min_scale_);
  config.SetBlingSizeMaxScale(bling_size_max_scale_);
  config.SetBlingDuration(static_cast<int>(bling_duration_));
  config.SetInstantBlingRatio(instant_bling_ratio_);
  config.SetManualBlend(manual_blend);
  return config;
}

// Replaces everything built before, so it can be called repeatedly. Without a camera it stops
// after TearDown and leaves the effect unbuilt.
void BlingBehavior::Build() {
  TearDown();
  if (!camera_) return;
  const blingeffect::BlingEffectConfig config = Config();
  // Taken on the first build and kept for later ones, so a rebuild does not use up another turn.
  // Zero means not yet taken.
  if (!passLayer_) passLayer_ = NextPassLayer(runtime_);
  sparkles_.MakeDetector(engine_.GetFramework(), config, kPatchSequence, passLayer_);
  const auto node = std::make_shared<render::RenderNode>();
  sparkles_.rendernode = node;
  node->SetLayer(camera_->GetLayerMask());
  if (core::Flags().editor)
    node->SetSequence(camera_->GetSequence());
  else
    node->SetResourceType(camera_->GetResourceType());
  node->SetCull(false);
  tamrixcore::IMaterialSystem& materials = engine_.GetMaterialSystem();
  const int point = render::UniformSlot(materials, "POINT_TEXTURE"),
            second = render::UniformSlot(materials, "SECOND_POINT_TEXTURE");
  render::UniformSlot(materials, "FRAME_TEXTURE");
  const int blend = render::UniformSlot(materials, "BLEND_MODE");
  node->SetName("bling stream node");
  node->PushTextureMetadata(point, texturePathAbs_);
  node->PushTextureMetadata(second, secondTexturePathAbs_);
  // The room is sized from the configured maximum, so a new max_bling_num needs a new stream and
  // not just a new detector setting.
  sparkles_.dummy_stream = BillboardRoom(config.GetMaxBlingNum(), /*twoTextures=*/true);
  node->SetShow(false);
  node->CreateResource(kMaterial, tamrixcore::RM_TRIANGLES, sparkles_.dummy_stream);
  node->SetParameter(blend, value::Num(static_cast<double>(blend_mode_)));
  sparkles_.subMesh = node->render->CreateSubMesh();
  CameraInput = std::make_shared<tamrixcore::TextureEntity>();
  CameraInput->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
      std::string(engine::DeviceResource::DEVICE_CAPTURE)));
  CameraInput->CreateResource();
  // Set last, so the setters and _OnUpdate treat the effect as built only when the node, the
  // submesh and the camera input exist.
  initialized_ = true;
  ++builds_;
}

void BlingBehavior::TearDown() {
  sparkles_.TearDown();
  initialized_ = false;
}

void BlingBehavior::_OnUpdate(double) {
  if (!initialized_) return;
  // camera_ is not null here: initialized_ becomes true only past the camera test in Build, and
  // _OnDestroy clears it before dropping the camera.
  const maths::vector2 resolution = camera_->GetCameraResolution();
  if (static_cast<std::int64_t>(resolution.x) != frame_width_ ||
      static_cast<std::int64_t>(resolution.y) != frame_height_) {
    // Both sizes are assigned directly, not through their setters, since each setter would rebuild
    // on its own and the first rebuild would mix the new width with the old height.
    frame_width_ = static_cast<std::int64_t>(resolution.x);
    frame_height_ = static_cast<std::int64_t>(resolution.y);
    Build();
    if (!initialized_) return;
  }
  sparkles_.Draw(CameraInput, /*show=*/true);
}

// After TearDown a late setter call only stores its value, so it does not reach Build.
void BlingBehavior::_OnDestroy() {
  TearDown();
  camera_ = nullptr;
}

}  // namespace glimmora::filter
