#pragma once
// FeatureModules: the feature modules of one camera entry, one slot per feature. Each slot starts
// as its AbsentFeature; a built feature takes its slot with Install. The slots' table gives the
// start-up order and each module's set-up (main camera, or layer name and resource type).
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "camera/features/feature_module.h"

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
  ResourceType resourceType;
  bool absentLoadAnswer;
};

// In start-up order; those set up by their own entries last.
inline constexpr std::array<FeatureSlot, kFeatureCount> kFeatureSlots{{
    {Feature::Sticker, "glimmora", SetupKind::MainCamera, "", ResourceType::None, true},
    {Feature::SceneLoader, "SceneLoader", SetupKind::None, "", ResourceType::None, true},
    {Feature::LightGame, "lightgame", SetupKind::MainCamera, "", ResourceType::None, true},
    {Feature::Filter, "filter", SetupKind::Layer, "Output", ResourceType::None, true},
    {Feature::Wemba, "wembamanager", SetupKind::MainCamera, "", ResourceType::None, true},
    {Feature::Pupil, "pupilmanager", SetupKind::MainCamera, "", ResourceType::None, true},
    {Feature::QuillMere, "quillmeremanager", SetupKind::MainCamera, "", ResourceType::None, true},
    {Feature::Emoji, "emoji", SetupKind::None, "", ResourceType::None, true},
    {Feature::StylishFilters, "stylishFilters", SetupKind::Layer, "Stylish", ResourceType::None, true},
    {Feature::OmbreaVfx, "ombreavfx", SetupKind::Layer, "Output", ResourceType::None, false},
    {Feature::Bling, "BlingEffect", SetupKind::Layer, "Stylish", ResourceType::None, false},
    {Feature::Line, "LineEffect", SetupKind::Layer, "Stylish", ResourceType::None, false},
    {Feature::PostEffectFilter, "posteffectfilter", SetupKind::Layer, "Stylish", ResourceType::None, false},
    {Feature::EditorScene, "editorscenemanager", SetupKind::Layer, "Sticker", ResourceType::Sticker, true},
    {Feature::EditorMakeup, "editormakeupmanager", SetupKind::Layer, "EditorMakeUp", ResourceType::Makeup,
     false},
    {Feature::EditorStylish, "EditorStyishManager", SetupKind::Layer, "Stylish", ResourceType::Sticker, true},
    {Feature::DetectMagic, "detectmagic", SetupKind::Layer, "Sticker", ResourceType::Sticker, true},
    {Feature::Background, "backgroundmanager", SetupKind::Layer, "Background", ResourceType::Background,
     true},
    {Feature::Makeup, "glimmora_makeup", SetupKind::Own, "MakeUp", ResourceType::None, true},
    {Feature::SkinSmooth, "SkinSmooth", SetupKind::Own, "SkinSmooth", ResourceType::None, true},
    {Feature::FaceBeauty, "FaceBeauty", SetupKind::Own, "FaceBeautify", ResourceType::None, true},
    {Feature::FaceReshape, "FaceReshape", SetupKind::Own, "FaceLift", ResourceType::None, true},
}};

class FeatureModules {
 public:
  FeatureModules();

  FeatureModule& operator[](Feature feature) { return *modules_[Index(feature)]; }
  const FeatureModule& operator[](Feature feature) const { return *modules_[Index(feature)]; }
  // The built module takes the feature's slot (a null module puts the absent one back).
  void Install(Feature feature, std::unique_ptr<FeatureModule> module);
  bool IsAbsent(Feature feature) const;

  // Initialize of every module set up at start-up, in order, each with its slot's set-up.
  void InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera);
  static const FeatureSlot& Slot(Feature feature) { return kFeatureSlots[Index(feature)]; }

 private:
  static std::size_t Index(Feature feature) { return static_cast<std::size_t>(feature); }
  std::array<std::unique_ptr<FeatureModule>, kFeatureCount> modules_;
  std::array<bool, kFeatureCount> absent_{};
};

}  // namespace glimmora::camera
