#pragma once
// ElementManagers: how a container builds the manager of each package key (the kind-to-manager
// table). A service of the runtime (runtime::Current().Get<ElementManagers>()): each kind has one
// builder, which makes the version-1 or the version "3.0" class as the request says (the 2D parts:
// facesticker2d, facesticker2d3). Kinds whose managers are not built yet are served by StandInManager, which
// parses nothing and answers true, so that packages without those keys are unaffected; a real manager
// replaces its stand-in in DefaultBuilder, kind by kind. Set replaces a builder in this runtime only (tests,
// hosts).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/helpers/unbuilt_features.h"
#include "platform/tamrixcore/bounding_box.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/headtarget/sticker_element.h"

namespace glimmora::sticker {

// The package keys a container builds managers for, in the order a parse builds them.
enum class ElementKind : std::uint8_t {
  FaceMorph,     // faceMorph: face overlays
  Parts,         // parts: 2D frame-sequence stickers
  Sound,         // each entry of soundParts
  Deformations,  // deformations: face warps
  Models,        // parts3d.modelList: 3D models
  Particle,      // each entry of parts3d.particleList
  HairColor,     // change_hair_color, head target 1 only
  Makeup,        // faceMorph through the makeup operations
  Count
};

struct ManagerClassNames {
  std::string_view version1, version3;
};
inline constexpr std::array<ManagerClassNames, static_cast<std::size_t>(ElementKind::Count)> kManagerClasses =
    {{
        {"facechange", "facechange3"},
        {"facesticker2d", "facesticker2d3"},
        {"soundeffect", "soundeffect3New"},
        {"deformation", "deformation3"},
        {"threesticker", "threesticker3"},
        {"particle", "particle3New"},
        {"haircolor", "haircolor"},
        {"facechangemakeup", "facechangemakeup"},
    }};

// The class a kind is built with for a version.
constexpr std::string_view ManagerClassName(ElementKind kind, bool version3) {
  const ManagerClassNames& names = kManagerClasses[static_cast<std::size_t>(kind)];
  return version3 ? names.version3 : names.version1;
}

// What a builder is given.
struct ManagerRequest {
  ElementKind kind = ElementKind::Parts;
  bool version3 = false;                           // the config's version is "3.0"
  std::shared_ptr<render::CameraNode> camera;      // for the kinds built with the camera
  std::optional<tamrixcore::BoundingBox> headBox;  // hair colour: the occluder head's bounding box
  std::int64_t makeuptype = 0;                     // makeup overlays
  bool isallpoint = false;
};

using ManagerBuilder = std::function<std::shared_ptr<StickerElement>(const ManagerRequest&)>;

class ElementManagers {
 public:
  explicit ElementManagers(runtime::Runtime& runtime);

  // Replaces the builder of a kind; an empty builder brings the default back.
  void Set(ElementKind kind, ManagerBuilder builder);
  // A new manager for the request; never null.
  std::shared_ptr<StickerElement> Make(const ManagerRequest& request) const;

 private:
  runtime::Runtime* runtime_;
  std::array<ManagerBuilder, static_cast<std::size_t>(ElementKind::Count)> builders_;
};

// The builder a kind has in a fresh runtime, its managers built over that runtime; a stand-in says its
// ignored keys to the runtime's UnbuiltFeatures.
ManagerBuilder DefaultBuilder(ElementKind kind, runtime::Runtime& runtime);
// The package key a kind is read from ("parts3d.particleList", "change_hair_color", ...).
std::string_view PackageKeyOf(ElementKind kind);

}  // namespace glimmora::sticker
