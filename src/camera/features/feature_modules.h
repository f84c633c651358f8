#pragma once
// FeatureModules: the feature modules of one camera entry, one slot per feature, made from the
// runtime's feature catalogue (the modules its feature libraries registered); a slot no library
// fills holds an AbsentFeature. The slots' table gives the start-up order, each module's set-up (main
// camera, or layer name and resource type) and the package key an absent feature is asked for.
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "feature/feature_module.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::camera {

enum class Feature : int {
  Sticker,           // glimmora
  SceneLoader,       // SceneLoader
  LightGame,         // lightgame
  Filter,            // filter
  Wemba,             // wembamanager
  Pupil,             // pupilmanager
  QuillMere,         // quillmeremanager
  Emoji,             // emoji
  StylishFilters,    // stylishFilters
  OmbreaVfx,         // ombreavfx
  Bling,             // BlingEffect
  Line,              // LineEffect
  PostEffectFilter,  // posteffectfilter
  EditorScene,       // editorscenemanager
  EditorMakeup,      // editormakeupmanager
  EditorStylish,     // EditorStyishManager
  DetectMagic,       // detectmagic
  Background,        // backgroundmanager
  // Set up by their own entries, not at start-up; the frame loop updates them.
  Makeup,       // glimmora_makeup
  SkinSmooth,   // SkinSmooth
  FaceBeauty,   // FaceBeauty
  FaceReshape,  // FaceReshape
  // Serve their entries only; the frame loop does not update them.
  FaceLift,  // FaceLift
  Sharpen,   // Sharpen
  Count
};

inline constexpr std::size_t kFeatureCount = static_cast<std::size_t>(Feature::Count);

// None: Initialize without arguments; Own: not initialised at start-up.
enum class SetupKind { None, MainCamera, Layer, Own };

struct FeatureSlot {
  Feature feature;
  std::string_view name;
  SetupKind setup;
  std::string_view layer;
  feature::ResourceType resourceType;
  bool absentLoadAnswer;
  std::string_view packageKey = {};  // the config.json key the feature reads in the load chain
};

// In start-up order; those set up by their own entries last.
inline constexpr std::array<FeatureSlot, kFeatureCount> kFeatureSlots{{
    {Feature::Sticker, "glimmora", SetupKind::MainCamera, "", feature::ResourceType::None, true},
    {Feature::SceneLoader, "SceneLoader", SetupKind::None, "", feature::ResourceType::None, true, "scene"},
    {Feature::LightGame, "lightgame", SetupKind::MainCamera, "", feature::ResourceType::None, true,
     "lightgame"},
    {Feature::Filter, "filter", SetupKind::Layer, "Output", feature::ResourceType::None, true, "filter"},
    {Feature::Wemba, "wembamanager", SetupKind::MainCamera, "", feature::ResourceType::None, true,
     "cout_out"},
    {Feature::Pupil, "pupilmanager", SetupKind::MainCamera, "", feature::ResourceType::None, true},
    {Feature::QuillMere, "quillmeremanager", SetupKind::MainCamera, "", feature::ResourceType::None, true,
     "QuillMere"},
    {Feature::Emoji, "emoji", SetupKind::None, "", feature::ResourceType::None, true, "blendshape"},
    {Feature::StylishFilters, "stylishFilters", SetupKind::Layer, "Stylish", feature::ResourceType::None,
     true},
    {Feature::OmbreaVfx, "ombreavfx", SetupKind::Layer, "Output", feature::ResourceType::None, false,
     "ombreavfx"},
    {Feature::Bling, "BlingEffect", SetupKind::Layer, "Stylish", feature::ResourceType::None, false},
    {Feature::Line, "LineEffect", SetupKind::Layer, "Stylish", feature::ResourceType::None, false},
    {Feature::PostEffectFilter, "posteffectfilter", SetupKind::Layer, "Stylish", feature::ResourceType::None,
     false},
    {Feature::EditorScene, "editorscenemanager", SetupKind::Layer, "Sticker", feature::ResourceType::Sticker,
     true},
    {Feature::EditorMakeup, "editormakeupmanager", SetupKind::Layer, "EditorMakeUp",
     feature::ResourceType::Makeup, false},
    {Feature::EditorStylish, "EditorStyishManager", SetupKind::Layer, "Stylish",
     feature::ResourceType::Sticker, true},
    {Feature::DetectMagic, "detectmagic", SetupKind::Layer, "Sticker", feature::ResourceType::Sticker, true,
     "DetectMagic"},
    {Feature::Background, "backgroundmanager", SetupKind::Layer, "Background",
     feature::ResourceType::Background, true},
    {Feature::Makeup, "glimmora_makeup", SetupKind::Own, "MakeUp", feature::ResourceType::None, true},
    {Feature::SkinSmooth, "SkinSmooth", SetupKind::Own, "SkinSmooth", feature::ResourceType::None, true},
    {Feature::FaceBeauty, "FaceBeauty", SetupKind::Own, "FaceBeautify", feature::ResourceType::None, true},
    {Feature::FaceReshape, "FaceReshape", SetupKind::Own, "FaceLift", feature::ResourceType::None, true},
    {Feature::FaceLift, "FaceLift", SetupKind::Own, "FaceLift", feature::ResourceType::None, true},
    {Feature::Sharpen, "Sharpen", SetupKind::Own, "Sharpen", feature::ResourceType::None, true},
}};

class FeatureModules {
 public:
  explicit FeatureModules(runtime::Runtime& runtime);

  feature::FeatureModule& operator[](Feature feature) { return *modules_[Index(feature)]; }
  const feature::FeatureModule& operator[](Feature feature) const { return *modules_[Index(feature)]; }
  // The module takes the feature's slot (a null module puts the absent one back).
  void Install(Feature feature, std::unique_ptr<feature::FeatureModule> module);
  bool IsAbsent(Feature feature) const;
  // The capability T of the module in the feature's slot, or null when it has none (an absent feature
  // has none).
  template <class T>
  T* As(Feature feature) {
    return feature::Capability<T>(*modules_[Index(feature)]);
  }

  // Initialize of every module set up at start-up, in order, each with its slot's set-up.
  void InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera);
  static const FeatureSlot& Slot(Feature feature) { return kFeatureSlots[Index(feature)]; }

 private:
  static std::size_t Index(Feature feature) { return static_cast<std::size_t>(feature); }
  runtime::Runtime& runtime_;
  std::array<std::unique_ptr<feature::FeatureModule>, kFeatureCount> modules_;
  std::array<bool, kFeatureCount> absent_{};
};

}  // namespace glimmora::camera
