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

// The events, in the vocabulary's order, listed once as X(identifier, text): they give the table
// kEvents and the constants Event::identifier. ON_CREATE_BULLET_FINISHED carries
// "OnCreatePhysicsFinished".
#define GLIMMORA_HALVINE3D_EVENTS(X)                          \
  X(ON_INITIALIZE, "OnInitialize")                            \
  X(ON_RESOURCE_ROOTPATH, "OnResourceRootPath")               \
  X(ON_RESOURCE_VERSION, "OnResourceVersion")                 \
  X(ON_RESOURCE_MODEL_LIST, "OnResourceModelList")            \
  X(ON_RESOURCE_MODEL_ITEM, "OnResourceModelItem")            \
  X(ON_RESOURCE_BACKGROUND, "OnResourceBackground")           \
  X(ON_RESOURCE_SKELETON, "OnResourceSkeleton")               \
  X(ON_RESOURCE_MODEL_ITEM_PATH, "OnResourceModelItemPath")   \
  X(ON_RELEASE_RESOURCE, "OnReleaseResource")                 \
  X(ON_CREATE_MESH_NODE, "OnCreateMeshNode")                  \
  X(ON_CREATE_MESH_NODE_FINISHED, "OnCreateMeshNodeFinished") \
  X(ON_CREATE_SKELETON_FINISHED, "OnCreateSkeletonFinished")  \
  X(ON_CREATE_MATERIAL, "OnCreateMaterial")                   \
  X(ON_CREATE_PHYSICS, "OnCreatePhysics")                     \
  X(ON_CREATE_BULLET_FINISHED, "OnCreatePhysicsFinished")     \
  X(ON_UPDATE, "OnUpdate")                                    \
  X(ON_UPDATE_IK, "OnUpdateIK")                               \
  X(ON_UPDATE_CL, "OnUpdateCL")                               \
  X(ON_UPDATE_POSE, "OnUpdatePOSE")                           \
  X(ON_CREATE_BLENDSHAPE_NODE, "OnCreateBlendshapeNode")      \
  X(ON_UPDATE_EXPRESSION, "OnUpdateExpression")
#define GLIMMORA_HALVINE3D_EVENT_NAME(identifier, text) EventName{#identifier, text},
#define GLIMMORA_HALVINE3D_EVENT_TEXT(identifier, text) inline constexpr std::string_view identifier = text;
inline constexpr auto kEvents = std::to_array({GLIMMORA_HALVINE3D_EVENTS(GLIMMORA_HALVINE3D_EVENT_NAME)});

// The position of an event text in kEvents; the event observer interns the vocabulary first, in this
// order, so the position is the text's interned id. kEvents.size() for a text outside it.
constexpr std::uint32_t VocabularyIndex(std::string_view text) {
  std::uint32_t i = 0;
  while (i < kEvents.size() && kEvents[i].text != text) ++i;
  return i;
}

// The event texts by identifier, for C++ callers.
namespace Event {
GLIMMORA_HALVINE3D_EVENTS(GLIMMORA_HALVINE3D_EVENT_TEXT)
}  // namespace Event
#undef GLIMMORA_HALVINE3D_EVENT_TEXT
#undef GLIMMORA_HALVINE3D_EVENT_NAME
#undef GLIMMORA_HALVINE3D_EVENTS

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
