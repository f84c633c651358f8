/*
 * Makes five component kinds known to the engine: morpher, head track, face liquify, screen
 * transform and fluid. InstallModuleComponents registers each kind with its type record and a
 * function that builds the component for a host node, then binds the script-visible fields of
 * three of them into the class table. The head-track component's camera accessors are here too;
 * they share a weak camera reference and a stored function value.
 */
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/face_liquify_component.h"
#include "platform/tamrixcore/fluid_component.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "value/class_builder.h"

namespace glimmora::tamrixcore {

// The CT_ constant given to ComponentFactory must be the one this type is registered under in
// InstallModuleComponents, since it ties the type record to its component kind. The same holds for
// the types below.
const value::NativeTypeRecord& MorpherComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("MorpherComponent", &IComponent::Type(), ComponentFactory(CT_MORPHER));
  return *record;
}

const value::NativeTypeRecord& HeadTrackComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("HeadTrackComponent", &IComponent::Type(), ComponentFactory(CT_HEAD_TRACK));
  return *record;
}

const value::NativeTypeRecord& FaceLiquifyComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("FaceLiquifyComponent", &IComponent::Type(), ComponentFactory(CT_FACELIQUIFY));
  return *record;
}

const value::NativeTypeRecord& ScreenTransformComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("ScreenTransformComponent", &IComponent::Type(), ComponentFactory(CT_SCREENTRANSFORM));
  return *record;
}

const value::NativeTypeRecord& FluidComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("FluidComponent", &IComponent::Type(), ComponentFactory(CT_FLUID));
  return *record;
}

namespace {

// The fluid's stored fields.
void BindFluid(value::ClassTable& classes) {
  using C = FluidComponent;
  // The quoted names are what stored data and scripts refer to, so they must stay as they are even
  // if a C++ member is renamed.
  value::ClassBuilder<C>(classes)
      .Member("Path", &C::Path)
      .Member("Viscosity", &C::Viscosity)
      .Member("Dissipation", &C::Dissipation);
}

// The screen placement's stored fields.
void BindScreenTransform(value::ClassTable& classes) {
  using C = ScreenTransformComponent;
  // CoverScale is bound as a method, so a script calls it, while the two aspects are plain
  // members.
  value::ClassBuilder<C>(classes)
      .Member("WindowAspect", &C::WindowAspect)
      .Member("TexAspect", &C::TexAspect)
      .Method("CoverScale", &C::CoverScale);
}

// The lens's stored fields.
void BindFaceLiquify(value::ClassTable& classes) {
  using C = FaceLiquifyComponent;
  value::ClassBuilder<C>(classes)
      .Member("FaceType", &C::FaceType)
      .Member("CoorMode", &C::CoorMode)
      .Member("Index", &C::Index)
      .Member("IsMirror", &C::IsMirror)
      .Member("FaceIndex", &C::FaceIndex)
      .Member("CoefX", &C::CoefX)
      .Member("CoefY", &C::CoefY)
      .Member("IntensityX", &C::IntensityX)
      .Member("IntensityY", &C::IntensityY)
      .Member("Radius", &C::Radius)
      .Member("CartesianCoor", &C::CartesianCoor)
      .Member("CurrentTriangle", &C::CurrentTriangle)
      .Member("BaryCoef", &C::BaryCoef)
      .Member("PlaneCoef", &C::PlaneCoef);
}

}  // namespace

// The camera is held weakly, so it may have expired, or been released while others still hold it.
// In both cases the answer falls back to hook_, which is an empty value if no function was set.
value::Value HeadTrackComponent::Camera() const {
  if (auto camera = camera_.lock(); camera && !camera->isReleased()) return value::Value(camera);
  return hook_;
}

// Accepts an absent value, a function or a camera component. Anything else returns false and
// leaves both fields untouched.
bool HeadTrackComponent::SetCamera(const value::Value& value) {
  if (value.isAbsent()) {
    camera_.reset();
    hook_ = {};
    return true;
  }
  if (value.isFunction()) {
    // Only hook_ changes here. A camera set earlier stays, and Camera() goes on preferring it
    // while it lives.
    hook_ = value;
    return true;
  }
  auto camera = value.asHandleOf<CameraComponent>();
  if (!camera) return false;
  camera_ = camera;
  // Drops an earlier function, so that Camera() does not bring it back once this camera is gone.
  hook_ = {};
  return true;
}

// Registration takes no class table, whereas the Bind calls write into the given one. A new kind
// needs its Type(), a registration here and, if scripts are to see its fields, a Bind call.
void InstallModuleComponents(value::ClassTable& classes) {
  RegisterComponentType(CT_MORPHER, MorpherComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<MorpherComponent>(host);
  });
  RegisterComponentType(CT_HEAD_TRACK, HeadTrackComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<HeadTrackComponent>(host);
  });
  RegisterComponentType(CT_FACELIQUIFY, FaceLiquifyComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<FaceLiquifyComponent>(host);
  });
  RegisterComponentType(CT_FLUID, FluidComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<FluidComponent>(host);
  });
  RegisterComponentType(
      CT_SCREENTRANSFORM, ScreenTransformComponent::Type(),
      [](const std::shared_ptr<Node>& host) { return std::make_shared<ScreenTransformComponent>(host); });
  BindFaceLiquify(classes);
  BindScreenTransform(classes);
  BindFluid(classes);
}

}  // namespace glimmora::tamrixcore
