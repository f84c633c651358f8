#pragma once
// ModuleSpec: a feature module's own place in the frame, declared beside the module's name: how the
// camera entry sets it up at start-up, the package key it reads, where it stands in the package load
// chain and in the release order of an unload, and in which phase of the frame it updates. The camera
// entry knows no feature by name: it sorts the specs of the feature catalogue into its orders.
//
// The declared modules below are the slots the camera entry always holds, a module for each or an
// absent feature in its place (which tells a package holding its key that the feature is not built).
// A feature library registers its maker with its slot's record (FeatureCatalogue::Register); a new
// feature declares a record of its own in its library and registers it the same way.
//
// Places are ranks within one order (lower first; 0 is no place). Within an order every place is one
// module's, so an order never depends on how the catalogue happens to list its modules.
#include <array>
#include <string_view>

#include "feature/entry_state.h"
#include "feature/feature_module.h"

namespace glimmora::feature {

// How start-up initialises the module. None: Initialize without arguments; MainCamera: with the main
// camera; Layer: with its layer and resource type; Own: not at start-up (its own entries set it up).
enum class SetupKind { None, MainCamera, Layer, Own };

// The module's part in GlimmoraLoadResource. Chain: one of the loaders asked in turn, the first
// refusal stopping the chain; AfterChain: asked after the chain whatever it answered, its own answer
// enough to load the package (the scripted video effects).
enum class LoadStep { None, Chain, AfterChain };

// The phase of the frame body the module updates in, in frame order. Makeup: before the makeup mask;
// Beauty: after it, before the package block; Package: the package block, only while a package is
// loaded; Stylised: after the package block, every frame.
enum class UpdatePhase { None, Makeup, Beauty, Package, Stylised };
inline constexpr std::size_t kUpdatePhaseCount = 5;

// The time an update is given: the frame's, or zero (the effects that keep their own clock).
enum class UpdateTime { Frame, Zero };

// Whether the module updates this frame; null for every frame of its phase.
using UpdateGate = bool (*)(const EntryState& state);

struct ModuleSpec {
  std::string_view slot = {};  // the module's name, unique in a runtime
  SetupKind setup = SetupKind::None;
  std::string_view layer = {};  // the render-queue layer it draws in (Layer set-up)
  ResourceType resourceType = ResourceType::None;
  std::string_view packageKey = {};  // the config.json key it reads in the load chain ("" for none)
  bool absentLoadAnswer = true;      // LoadConfig's answer while the feature is not built
  int startPlace = 0;                // start-up order, also the order entries are bound in
  LoadStep load = LoadStep::None;
  int loadPlace = 0;     // within its load step
  int releasePlace = 0;  // the unload's release order
  UpdatePhase phase = UpdatePhase::None;
  int updatePlace = 0;                // within its phase
  std::string_view updateScope = {};  // the profiler scope of its update ("" for none)
  UpdateTime time = UpdateTime::Frame;
  UpdateGate when = nullptr;

  bool operator==(const ModuleSpec&) const = default;
};

// The declared modules, in start-up order.
namespace modules {

// clang-format off
inline constexpr ModuleSpec kSticker{.slot = "glimmora", .setup = SetupKind::MainCamera, .startPlace = 10,
    .load = LoadStep::Chain, .loadPlace = 10, .releasePlace = 10,
    .phase = UpdatePhase::Package, .updatePlace = 10, .updateScope = "glimmora:Update"};
inline constexpr ModuleSpec kSceneLoader{.slot = "SceneLoader", .packageKey = "scene", .startPlace = 20,
    .load = LoadStep::Chain, .loadPlace = 70, .releasePlace = 90,
    .phase = UpdatePhase::Package, .updatePlace = 90, .updateScope = "SceneLoader:UpdateSticker"};
inline constexpr ModuleSpec kLightGame{.slot = "lightgame", .setup = SetupKind::MainCamera,
    .packageKey = "lightgame", .startPlace = 30, .load = LoadStep::Chain, .loadPlace = 20, .releasePlace = 20,
    .phase = UpdatePhase::Package, .updatePlace = 30, .updateScope = "lightgame:Update"};
inline constexpr ModuleSpec kFilter{.slot = "filter", .setup = SetupKind::Layer, .layer = "Output",
    .packageKey = "filter", .startPlace = 40, .load = LoadStep::Chain, .loadPlace = 30, .releasePlace = 30,
    .phase = UpdatePhase::Package, .updatePlace = 40, .updateScope = "filter:Update"};
inline constexpr ModuleSpec kVideoTemplates{.slot = "wembamanager", .setup = SetupKind::MainCamera,
    .packageKey = "cout_out", .startPlace = 50, .load = LoadStep::Chain, .loadPlace = 50, .releasePlace = 60,
    .phase = UpdatePhase::Package, .updatePlace = 60, .updateScope = "wemba:Update"};
inline constexpr ModuleSpec kPupils{.slot = "pupilmanager", .setup = SetupKind::MainCamera, .startPlace = 60,
    .releasePlace = 40, .phase = UpdatePhase::Package, .updatePlace = 50, .updateScope = "pupil:Update"};
inline constexpr ModuleSpec kPhotoTemplates{.slot = "quillmeremanager", .setup = SetupKind::MainCamera,
    .packageKey = "QuillMere", .startPlace = 70, .load = LoadStep::Chain, .loadPlace = 40, .releasePlace = 50,
    .phase = UpdatePhase::Package, .updatePlace = 70, .updateScope = "quillmere:Update"};
inline constexpr ModuleSpec kEmoji{.slot = "emoji", .packageKey = "blendshape", .startPlace = 80,
    .load = LoadStep::Chain, .loadPlace = 60, .releasePlace = 70,
    .phase = UpdatePhase::Package, .updatePlace = 20, .updateScope = "blendshape:Update"};
inline constexpr ModuleSpec kStylishFilters{.slot = "stylishFilters", .setup = SetupKind::Layer,
    .layer = "Stylish", .startPlace = 90,
    .phase = UpdatePhase::Stylised, .updatePlace = 10, .updateScope = "stylishFilter:Update"};
inline constexpr ModuleSpec kVideoEffects{.slot = "ombreavfx", .setup = SetupKind::Layer, .layer = "Output",
    .packageKey = "ombreavfx", .absentLoadAnswer = false, .startPlace = 100,
    .load = LoadStep::AfterChain, .loadPlace = 10, .releasePlace = 80,
    .phase = UpdatePhase::Package, .updatePlace = 80, .updateScope = "ombreavfx:Update"};
inline constexpr ModuleSpec kBling{.slot = "BlingEffect", .setup = SetupKind::Layer, .layer = "Stylish",
    .absentLoadAnswer = false, .startPlace = 110, .phase = UpdatePhase::Stylised, .updatePlace = 20,
    .updateScope = "blingeffect:Update", .time = UpdateTime::Zero};
inline constexpr ModuleSpec kLine{.slot = "LineEffect", .setup = SetupKind::Layer, .layer = "Stylish",
    .absentLoadAnswer = false, .startPlace = 120, .phase = UpdatePhase::Stylised, .updatePlace = 30,
    .updateScope = "lineeffect:Update", .time = UpdateTime::Zero};
inline constexpr ModuleSpec kPostEffectFilter{.slot = "posteffectfilter", .setup = SetupKind::Layer,
    .layer = "Stylish", .absentLoadAnswer = false, .startPlace = 130,
    .phase = UpdatePhase::Stylised, .updatePlace = 40, .updateScope = "posteffectfilter:Update"};
inline constexpr ModuleSpec kEditorScene{.slot = "editorscenemanager", .setup = SetupKind::Layer,
    .layer = "Sticker", .resourceType = ResourceType::Sticker, .startPlace = 140};
inline constexpr ModuleSpec kEditorMakeup{.slot = "editormakeupmanager", .setup = SetupKind::Layer,
    .layer = "EditorMakeUp", .resourceType = ResourceType::Makeup, .absentLoadAnswer = false,
    .startPlace = 150, .phase = UpdatePhase::Beauty, .updatePlace = 10, .updateScope = "editormakeup:Update",
    .when = [](const EntryState& state) { return state.isedimakeup; }};
inline constexpr ModuleSpec kEditorStylish{.slot = "EditorStyishManager", .setup = SetupKind::Layer,
    .layer = "Stylish", .resourceType = ResourceType::Sticker, .startPlace = 160,
    .phase = UpdatePhase::Stylised, .updatePlace = 50, .updateScope = "EditorStylish:Update"};
inline constexpr ModuleSpec kComic{.slot = "detectmagic", .setup = SetupKind::Layer, .layer = "Sticker",
    .resourceType = ResourceType::Sticker, .packageKey = "DetectMagic", .startPlace = 170,
    .load = LoadStep::Chain, .loadPlace = 80, .releasePlace = 100,
    .phase = UpdatePhase::Package, .updatePlace = 100, .updateScope = "detectmagic:Update"};
inline constexpr ModuleSpec kBackground{.slot = "backgroundmanager", .setup = SetupKind::Layer,
    .layer = "Background", .resourceType = ResourceType::Background, .startPlace = 180,
    .phase = UpdatePhase::Beauty, .updatePlace = 50,
    .when = [](const EntryState& state) { return state.isbackground; }};
// Set up by their own entries; the frame updates them.
inline constexpr ModuleSpec kMakeup{.slot = "glimmora_makeup", .setup = SetupKind::Own, .layer = "MakeUp",
    .startPlace = 190, .phase = UpdatePhase::Makeup, .updatePlace = 10, .updateScope = "makeup:Update",
    .when = [](const EntryState& state) { return state.isMakeup; }};
inline constexpr ModuleSpec kSkinSmooth{.slot = "SkinSmooth", .setup = SetupKind::Own, .layer = "SkinSmooth",
    .startPlace = 200, .phase = UpdatePhase::Beauty, .updatePlace = 20};
inline constexpr ModuleSpec kFaceBeauty{.slot = "FaceBeauty", .setup = SetupKind::Own, .layer = "FaceBeautify",
    .startPlace = 210, .phase = UpdatePhase::Beauty, .updatePlace = 30, .updateScope = "main:UpdateFaceBeauty"};
inline constexpr ModuleSpec kFaceReshape{.slot = "FaceReshape", .setup = SetupKind::Own, .layer = "FaceLift",
    .startPlace = 220, .phase = UpdatePhase::Beauty, .updatePlace = 40, .updateScope = "main:UpdateFaceReshape",
    .when = [](const EntryState& state) { return state.facereshapeversion > 0; }};
// Set up by their own entries; they serve their entries only.
inline constexpr ModuleSpec kFaceLift{.slot = "FaceLift", .setup = SetupKind::Own, .layer = "FaceLift",
    .startPlace = 230};
inline constexpr ModuleSpec kSharpen{.slot = "Sharpen", .setup = SetupKind::Own, .layer = "Sharpen",
    .startPlace = 240};
// clang-format on

}  // namespace modules

inline constexpr std::array<const ModuleSpec*, 24> kDeclaredModules{
    &modules::kSticker,          &modules::kSceneLoader,    &modules::kLightGame,
    &modules::kFilter,           &modules::kVideoTemplates, &modules::kPupils,
    &modules::kPhotoTemplates,   &modules::kEmoji,          &modules::kStylishFilters,
    &modules::kVideoEffects,     &modules::kBling,          &modules::kLine,
    &modules::kPostEffectFilter, &modules::kEditorScene,    &modules::kEditorMakeup,
    &modules::kEditorStylish,    &modules::kComic,          &modules::kBackground,
    &modules::kMakeup,           &modules::kSkinSmooth,     &modules::kFaceBeauty,
    &modules::kFaceReshape,      &modules::kFaceLift,       &modules::kSharpen,
};

}  // namespace glimmora::feature
