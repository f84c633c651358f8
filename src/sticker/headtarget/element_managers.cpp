/*
 * Turns a ManagerRequest into an element through a table of builders indexed by ElementKind. The
 * constructor fills each slot from DefaultBuilder, Set swaps a single slot, and Make calls the
 * slot of the requested kind. Builders only construct: the caller still has to call ParseConfig on
 * what it gets. StandInManager takes the place of a manager wherever a builder yields none.
 */
#include "sticker/headtarget/element_managers.h"

#include "runtime/runtime.h"
#include "sticker/deformation/deformation.h"
#include "sticker/facechange/facechange.h"
#include "sticker/haircolor/haircolor.h"
#include "sticker/headtarget/stand_in_manager.h"
#include "sticker/model3d/threesticker3.h"
#include "sticker/particle/particle3_new.h"
#include "sticker/soundeffect/sound_element.h"
#include "sticker/sticker2d/facesticker2d.h"

namespace glimmora::sticker {

// The type is reported for makeup requests only, so that the request's default of 0 is not taken
// for a makeup type on other kinds.
std::optional<std::int64_t> StandInManager::GetMakeuptype() const {
  if (request_.kind != ElementKind::Makeup) return std::nullopt;
  return request_.makeuptype;
}

// Answers true so that the container's combined parse result is unaffected; the ignored key is
// passed to UnbuiltFeatures when there is one.
bool StandInManager::ParseConfig(const value::Value&, ParseParameters&) {
  if (unbuilt_) unbuilt_->Ignore(ClassName(), PackageKeyOf(request_.kind));
  return true;
}

// FaceMorph and Makeup share a key, so the key alone does not identify the kind.
std::string_view PackageKeyOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::FaceMorph:
    case ElementKind::Makeup:
      return "faceMorph";
    case ElementKind::Parts:
      return "parts";
    case ElementKind::Sound:
      return "soundParts";
    case ElementKind::Deformations:
      return "deformations";
    case ElementKind::Models:
      return "parts3d.modelList";
    case ElementKind::Particle:
      return "parts3d.particleList";
    case ElementKind::HairColor:
      return "change_hair_color";
    case ElementKind::Count:
      break;
  }
  return "";
}

// The builders capture the runtime as a raw pointer, so the runtime must outlive each builder and
// its copies. Lambdas that choose between two classes spell out their return type, because the
// branches return different shared_ptr types.
ManagerBuilder DefaultBuilder(ElementKind kind, runtime::Runtime& runtime) {
  runtime::Runtime* owner = &runtime;
  switch (kind) {
    case ElementKind::FaceMorph:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        if (request.version3) return std::make_shared<facechange3>(*owner, request.camera);
        return std::make_shared<facechange>(*owner, request.camera);
      };
    case ElementKind::Makeup:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        return std::make_shared<facechangemakeup>(*owner, request.camera, request.makeuptype,
                                                  request.isallpoint);
      };
    case ElementKind::Deformations:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        if (request.version3) return std::make_shared<deformation3>(*owner, request.camera);
        return std::make_shared<deformation>(*owner, request.camera);
      };
    case ElementKind::Parts:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        if (request.version3) return std::make_shared<facesticker2d3>(*owner, request.camera);
        return std::make_shared<facesticker2d>(*owner, request.camera);
      };
    case ElementKind::Sound:
      return [owner](const ManagerRequest& request) {
        // One class serves both versions here and receives the version as a flag.
        return std::make_shared<SoundElement>(*owner, request.version3);
      };
    case ElementKind::Models:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        if (request.version3) return std::make_shared<model3d::threesticker3>(*owner);
        return std::make_shared<model3d::threesticker>(*owner);
      };
    case ElementKind::HairColor:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        // version3 plays no part in this choice. headBox is passed on even when it is empty, and
        // the element's own parse then decides.
        return std::make_shared<haircolor>(*owner, request.headBox);
      };
    case ElementKind::Particle:
      return [owner](const ManagerRequest& request) -> std::shared_ptr<StickerElement> {
        if (request.version3) return std::make_shared<particle3New>(*owner, request.camera);
        return std::make_shared<particle>(*owner, request.camera);
      };
    case ElementKind::Count:
      break;
  }
  // Reached only for Count or a value outside the enum, as the kinds above have all returned by
  // now.
  core::UnbuiltFeatures* unbuilt = &runtime.Get<core::UnbuiltFeatures>();
  return
      [unbuilt](const ManagerRequest& request) { return std::make_shared<StandInManager>(request, unbuilt); };
}

// The cast relies on ElementKind running from 0 without gaps, with Count as the array size.
ElementManagers::ElementManagers(runtime::Runtime& runtime) : runtime_(&runtime) {
  for (std::size_t i = 0; i < builders_.size(); ++i)
    builders_[i] = DefaultBuilder(static_cast<ElementKind>(i), runtime);
}

// at() throws std::out_of_range for Count: its value 8 is one past the last slot, 7.
void ElementManagers::Set(ElementKind kind, ManagerBuilder builder) {
  builders_.at(static_cast<std::size_t>(kind)) =
      builder ? std::move(builder) : DefaultBuilder(kind, *runtime_);
}

std::shared_ptr<StickerElement> ElementManagers::Make(const ManagerRequest& request) const {
  std::shared_ptr<StickerElement> made = builders_.at(static_cast<std::size_t>(request.kind))(request);
  return made ? made : std::make_shared<StandInManager>(request, &runtime_->Get<core::UnbuiltFeatures>());
}

}  // namespace glimmora::sticker
