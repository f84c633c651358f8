#pragma once
// The vocabulary of the 3D avatar assembly (the script module "halvine3d.defined"): one table of
// three entries, `Event` (identifier to event name), `Materials` (material type to the creator
// script) and `DefaultSkeleton` (the skeleton folder the facade loads when given none).
#include <array>
#include <cstdint>
#include <string_view>

#include "value/value.h"

namespace glimmora::avatar::halvine3d {

struct EventName {
  std::string_view identifier;
  std::string_view text;
};

// The events, in the vocabulary's order. ON_CREATE_BULLET_FINISHED carries "OnCreatePhysicsFinished".
inline constexpr std::array<EventName, 21> kEvents{{
    {"ON_INITIALIZE", "OnInitialize"},
    {"ON_RESOURCE_ROOTPATH", "OnResourceRootPath"},
    {"ON_RESOURCE_VERSION", "OnResourceVersion"},
    {"ON_RESOURCE_MODEL_LIST", "OnResourceModelList"},
    {"ON_RESOURCE_MODEL_ITEM", "OnResourceModelItem"},
    {"ON_RESOURCE_BACKGROUND", "OnResourceBackground"},
    {"ON_RESOURCE_SKELETON", "OnResourceSkeleton"},
    {"ON_RESOURCE_MODEL_ITEM_PATH", "OnResourceModelItemPath"},
    {"ON_RELEASE_RESOURCE", "OnReleaseResource"},
    {"ON_CREATE_MESH_NODE", "OnCreateMeshNode"},
    {"ON_CREATE_MESH_NODE_FINISHED", "OnCreateMeshNodeFinished"},
    {"ON_CREATE_SKELETON_FINISHED", "OnCreateSkeletonFinished"},
    {"ON_CREATE_MATERIAL", "OnCreateMaterial"},
    {"ON_CREATE_PHYSICS", "OnCreatePhysics"},
    {"ON_CREATE_BULLET_FINISHED", "OnCreatePhysicsFinished"},
    {"ON_UPDATE", "OnUpdate"},
    {"ON_UPDATE_IK", "OnUpdateIK"},
    {"ON_UPDATE_CL", "OnUpdateCL"},
    {"ON_UPDATE_POSE", "OnUpdatePOSE"},
    {"ON_CREATE_BLENDSHAPE_NODE", "OnCreateBlendshapeNode"},
    {"ON_UPDATE_EXPRESSION", "OnUpdateExpression"},
}};

// The position of an event text in kEvents; the event observer interns the vocabulary first, in this
// order, so the position is the text's interned id. kEvents.size() for a text outside it.
constexpr std::uint32_t VocabularyIndex(std::string_view text) {
  std::uint32_t i = 0;
  while (i < kEvents.size() && kEvents[i].text != text) ++i;
  return i;
}

// The event texts by identifier, for C++ callers.
namespace Event {
inline constexpr std::string_view ON_INITIALIZE = "OnInitialize";
inline constexpr std::string_view ON_RESOURCE_ROOTPATH = "OnResourceRootPath";
inline constexpr std::string_view ON_RESOURCE_VERSION = "OnResourceVersion";
inline constexpr std::string_view ON_RESOURCE_MODEL_LIST = "OnResourceModelList";
inline constexpr std::string_view ON_RESOURCE_MODEL_ITEM = "OnResourceModelItem";
inline constexpr std::string_view ON_RESOURCE_BACKGROUND = "OnResourceBackground";
inline constexpr std::string_view ON_RESOURCE_SKELETON = "OnResourceSkeleton";
inline constexpr std::string_view ON_RESOURCE_MODEL_ITEM_PATH = "OnResourceModelItemPath";
inline constexpr std::string_view ON_RELEASE_RESOURCE = "OnReleaseResource";
inline constexpr std::string_view ON_CREATE_MESH_NODE = "OnCreateMeshNode";
inline constexpr std::string_view ON_CREATE_MESH_NODE_FINISHED = "OnCreateMeshNodeFinished";
inline constexpr std::string_view ON_CREATE_SKELETON_FINISHED = "OnCreateSkeletonFinished";
inline constexpr std::string_view ON_CREATE_MATERIAL = "OnCreateMaterial";
inline constexpr std::string_view ON_CREATE_PHYSICS = "OnCreatePhysics";
inline constexpr std::string_view ON_CREATE_BULLET_FINISHED = "OnCreatePhysicsFinished";
inline constexpr std::string_view ON_UPDATE = "OnUpdate";
inline constexpr std::string_view ON_UPDATE_IK = "OnUpdateIK";
inline constexpr std::string_view ON_UPDATE_CL = "OnUpdateCL";
inline constexpr std::string_view ON_UPDATE_POSE = "OnUpdatePOSE";
inline constexpr std::string_view ON_CREATE_BLENDSHAPE_NODE = "OnCreateBlendshapeNode";
inline constexpr std::string_view ON_UPDATE_EXPRESSION = "OnUpdateExpression";
}  // namespace Event

struct MaterialCreator {
  std::string_view type;
  std::string_view script;
};

// Material type to creator script; types are matched exactly (case matters).
inline constexpr std::array<MaterialCreator, 11> kMaterials{{
    {"Skin", "scrs:halvine3d/model/material/skinmaterial"},
    {"Farbric", "scrs:halvine3d/model/material/farbricmaterial"},
    {"Hair", "scrs:halvine3d/model/material/hairmaterial"},
    {"Simple", "scrs:halvine3d/model/material/defaultmaterial"},
    {"Default", "scrs:halvine3d/model/material/defaultmaterial"},
    {"DollEye", "scrs:halvine3d/model/material/dolleyematerial"},
    {"Standard", "scrs:halvine3d/model/material/standardmaterial"},
    {"Standardibl", "scrs:halvine3d/model/material/standardiblmaterial"},
    {"StandardSkin", "scrs:halvine3d/model/material/standardskinmaterial"},
    {"DollHair", "scrs:halvine3d/model/material/dollhairmaterial"},
    {"Transparent", "scrs:halvine3d/model/material/transparentmaterial"},
}};

// The creator script of a material type; a missing or unknown type takes Default's.
std::string_view MaterialScript(std::string_view type);

inline constexpr std::string_view kDefaultSkeleton = "docs:../../testcase/documents/3dhalvine2/skeleton";

// The vocabulary as one table {Event = {...}, Materials = {...}, DefaultSkeleton = "..."}.
value::Value DefinedTable();

}  // namespace glimmora::avatar::halvine3d
