/*
 * Connects script members and frame callbacks to the runtime's shared FaceBeauty. The first half
 * builds the member descriptors, whose get and set find the behaviour behind a script object and
 * call its accessors. Those accessors read straight from FaceBeauty, but write both there and into
 * the behaviour's own copy. Initialize takes one driver on FaceBeauty and replays the copy,
 * _OnUpdate runs PreUpdate and then Update, and _OnDestroy gives the driver back.
 */
#include "beauty/face_beauty_behavior.h"

#include "beauty/face_beauty.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

// Null when the value's table is not a FaceBeautyBehavior, which is why the accessors below test
// the result before using it.
std::shared_ptr<FaceBeautyBehavior> Self(const value::Value& object) {
  return std::dynamic_pointer_cast<FaceBeautyBehavior>(object.asTable());
}

// The descriptor's accessors: get (object) -> value; set (object, value) answers false when it
// cannot take the value.
template <class F>
value::Value Function(std::string name, F body) {
  return value::Value(core::BindFunction(std::move(name), std::move(body)));
}

// The texture type, which the editor offers the files of.
value::Value TextureFilter(const value::ClassTable& classes) {
  // Without a registered TextureEntity type the filter is an empty value and the member is still
  // made.
  value::NativeTypePtr type = classes.GetRttiShared("TextureEntity");
  return type ? value::Value(type) : value::Value();
}

using PathGet = std::string (FaceBeautyBehavior::*)() const;
using PathSet = void (FaceBeautyBehavior::*)(const std::string&);
using RealGet = double (FaceBeautyBehavior::*)() const;
using RealSet = void (FaceBeautyBehavior::*)(double);

// Taking the accessors as member pointers lets one helper serve all three paths. A set on a wrong
// object or with something other than a string answers false and changes nothing; a set that
// worked returns no values at all.
value::Value PathMember(const value::ClassTable& classes, PathGet get, PathSet set) {
  return value::Value(core::Construct(
      core::types::ScriptTypes().FilePathType,
      {TextureFilter(classes),
       Function("get",
                [get](const value::Value& object) {
                  auto self = Self(object);
                  return self ? value::Value(((*self).*get)()) : value::Value();
                }),
       Function("set", [set](const value::Value& object, const value::Value& given) -> value::Values {
         auto self = Self(object);
         const std::string* text = given.asString();
         if (!self || !text) return {value::Bool(false)};
         ((*self).*set)(*text);
         return {};
       })}));
}

// The 0 and 1 go to the FloatType descriptor; the setter here passes the number on as given. A
// value that is no number answers false and leaves the strength as it was.
value::Value RealMember(RealGet get, RealSet set) {
  return value::Value(core::Construct(
      core::types::ScriptTypes().FloatType,
      {value::Num(0.0), value::Num(1.0),
       Function("get",
                [get](const value::Value& object) {
                  auto self = Self(object);
                  return self ? value::Num(((*self).*get)()) : value::Value();
                }),
       Function("set", [set](const value::Value& object, const value::Value& given) -> value::Values {
         auto self = Self(object);
         const std::optional<double> number = given.asNumber();
         if (!self || !number) return {value::Bool(false)};
         ((*self).*set)(*number);
         return {};
       })}));
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineRuntimeBehavior<FaceBeautyBehavior>(runtime, classes, "FaceBeautyBehavior");
  using B = FaceBeautyBehavior;
  core::MemberRegister(cls, "mask_texture_path",
                       PathMember(classes, &B::GetMaskTexturePath, &B::SetMaskTexturePath));
  core::MemberRegister(cls, "teeth_lookup_texture_path",
                       PathMember(classes, &B::GetTeethLookupTexturePath, &B::SetTeethLookupTexturePath));
  core::MemberRegister(cls, "eye_mask_texture_path",
                       PathMember(classes, &B::GetEyeMaskTexturePath, &B::SetEyeMaskTexturePath));
  core::MemberRegister(cls, "bright_eye_strength",
                       RealMember(&B::GetBrightEyeStrength, &B::SetBrightEyeStrength));
  core::MemberRegister(cls, "nasolabial_strength",
                       RealMember(&B::GetNasolabialStrength, &B::SetNasolabialStrength));
  core::MemberRegister(cls, "eyebag_strength", RealMember(&B::GetEyeBagStrength, &B::SetEyeBagStrength));
  core::MemberRegister(cls, "whiten_teeth_strength",
                       RealMember(&B::GetWhitenTeethStrength, &B::SetWhitenTeethStrength));
  return cls;
}

// The strength tables are keyed by integer and a scoped enum does not convert by itself:
// BRIGHT_EYE becomes key 1.
constexpr std::int64_t Type(beauty_typeid type) {
  return static_cast<std::int64_t>(type);
}

}  // namespace

void DescribeFaceBeautyBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The callback captures the runtime and the class table by reference, so both must still exist
  // whenever it runs.
  classes.DescribeScriptClass<FaceBeautyBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterFaceBeautyBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeFaceBeautyBehaviorClass(runtime, classes);
  core::RegisterBehaviorClassFile<FaceBeautyBehavior>(kFaceBeautyBehaviorPath, classes);
}

// Keeps a reference, so the runtime's FaceBeauty must outlive the behaviour. No driver is taken
// yet; that waits for Initialize.
FaceBeautyBehavior::FaceBeautyBehavior(runtime::Runtime& runtime) : beauty_(runtime.Get<FaceBeauty>()) {}

// Looked up anew on each call instead of being stored, so a node or camera released since the last
// frame is noticed. A shared pointer can still be held after the release, hence the isReleased
// tests beside the null tests.
std::shared_ptr<tamrixcore::CameraComponent> FaceBeautyBehavior::Camera() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!node || node->isReleased()) return nullptr;
  auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  return camera && !camera->isReleased() ? camera : nullptr;
}

std::string FaceBeautyBehavior::GetMaskTexturePath() const {
  return Beauty().GetMaskTexturePath();
}
void FaceBeautyBehavior::SetMaskTexturePath(const std::string& value) {
  // An optional tells a path that was never set from one set to an empty string; ApplyStored
  // replays only paths that were set.
  mask_ = value;
  Beauty().SetMaskTexturePath(value);
}
std::string FaceBeautyBehavior::GetTeethLookupTexturePath() const {
  return Beauty().GetTeethLookupTexturePath();
}
void FaceBeautyBehavior::SetTeethLookupTexturePath(const std::string& value) {
  teeth_ = value;
  Beauty().SetTeethLookupTexturePath(value);
}
std::string FaceBeautyBehavior::GetEyeMaskTexturePath() const {
  return Beauty().GetEyeMaskTexturePath();
}
void FaceBeautyBehavior::SetEyeMaskTexturePath(const std::string& value) {
  eye_ = value;
  Beauty().SetEyeMaskTexturePath(value);
}

// Reads the shared table, not strengths_, so a strength written by another driver shows here too.
double FaceBeautyBehavior::Strength(std::int64_t type) const {
  return Beauty().GetBeautyStrength(type);
}
void FaceBeautyBehavior::SetStrength(std::int64_t type, double strength) {
  strengths_[type] = strength;
  Beauty().SetBeautyStrength(type, strength);
}

double FaceBeautyBehavior::GetBrightEyeStrength() const {
  return Strength(Type(beauty_typeid::BRIGHT_EYE));
}
void FaceBeautyBehavior::SetBrightEyeStrength(double strength) {
  SetStrength(Type(beauty_typeid::BRIGHT_EYE), strength);
}
double FaceBeautyBehavior::GetNasolabialStrength() const {
  return Strength(Type(beauty_typeid::NASOLABIAL));
}
void FaceBeautyBehavior::SetNasolabialStrength(double strength) {
  SetStrength(Type(beauty_typeid::NASOLABIAL), strength);
}
double FaceBeautyBehavior::GetEyeBagStrength() const {
  return Strength(Type(beauty_typeid::EYEBAG));
}
void FaceBeautyBehavior::SetEyeBagStrength(double strength) {
  SetStrength(Type(beauty_typeid::EYEBAG), strength);
}
double FaceBeautyBehavior::GetWhitenTeethStrength() const {
  return Strength(Type(beauty_typeid::WHITEN_TEETH));
}
void FaceBeautyBehavior::SetWhitenTeethStrength(double strength) {
  SetStrength(Type(beauty_typeid::WHITEN_TEETH), strength);
}

// Replays only what was set through this behaviour. If FaceBeauty is already running with bright
// eye 0.7 and eyebag 0.2, and strengths_ holds only {1: 0.4}, bright eye becomes 0.4 and eyebag
// stays 0.2.
void FaceBeautyBehavior::ApplyStored() {
  FaceBeauty& beauty = Beauty();
  if (mask_) beauty.SetMaskTexturePath(*mask_);
  if (teeth_) beauty.SetTeethLookupTexturePath(*teeth_);
  if (eye_) beauty.SetEyeMaskTexturePath(*eye_);
  for (const auto& [type, strength] : strengths_) beauty.SetBeautyStrength(type, strength);
}

void FaceBeautyBehavior::Initialize() {
  // A second Create would add a driver that the single Destroy in _OnDestroy does not take off.
  if (initialized) return;
  const std::shared_ptr<tamrixcore::CameraComponent> camera = Camera();
  // Nothing has been changed at this point, so Initialize can be called again once the node has a
  // camera.
  if (!camera) return;
  Beauty().Create(camera->GetSequence(), nullptr);
  // Has to come after Create, which would otherwise wipe the replayed values.
  ApplyStored();
  CameraInput = std::make_shared<tamrixcore::TextureEntity>();
  // The texture refers to its source by name; the metadata must be in place before CreateResource.
  CameraInput->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
      std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE)));
  CameraInput->CreateResource();
  initialized = true;
}

void FaceBeautyBehavior::_OnUpdate(double /*frameTime*/) {
  if (!initialized) {
    core::LOG("[FaceBeautyBehavior] not initialized");
    return;
  }
  FaceBeauty& beauty = Beauty();
  // Runs before the camera is looked up, so that a frame without a camera still gets the passes
  // hidden. The frame time is not handed on: PreUpdate gets its default of 0.
  if (!beauty.PreUpdate()) {
    core::LOG("[FaceBeautyBehavior] no need to render");
    return;
  }
  const std::shared_ptr<tamrixcore::CameraComponent> camera = Camera();
  if (!camera) {
    core::LOG("[FaceBeautyBehavior] camera is nil");
    return;
  }
  // The sequence is read from the camera each frame, so the passes follow it when it changes. The
  // answer is not used, since false is also returned when only face items were drawn.
  beauty.Update(camera->GetSequence(), CameraInput);
}

void FaceBeautyBehavior::_OnDestroy() {
  // Gives back a driver only if Initialize took one. Clearing the flag afterwards keeps a second
  // call from taking off another driver's count; the stored members remain for a later Initialize.
  if (!initialized) return;
  Beauty().Destroy();
  initialized = false;
}

}  // namespace glimmora::beauty
