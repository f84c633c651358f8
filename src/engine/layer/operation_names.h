#pragma once
// The names of the operations that C++ binds, replaces and calls by name on engine objects (scenes,
// nodes, components and script instances). A binding and its calls use the same constant, so they
// cannot drift apart, and a call passes the name as it is: operations are looked up by
// std::string_view, nothing is built per call.
namespace glimmora::engine::ops {

// The frame, on scenes, nodes, components and script instances.
inline constexpr char kAwake[] = "Awake";
inline constexpr char kStart[] = "Start";
inline constexpr char kUpdate[] = "Update";
inline constexpr char kLateUpdate[] = "LateUpdate";
inline constexpr char kAfterRender[] = "AfterRender";
inline constexpr char kDestroy[] = "Destroy";

// Scenes.
inline constexpr char kGetActivedScriptComponents[] = "GetActivedScriptComponents";
inline constexpr char kOnStart[] = "OnStart";
inline constexpr char kOnUpdate[] = "OnUpdate";
inline constexpr char kOnLateUpdate[] = "OnLateUpdate";
inline constexpr char kOnAfterUpdate[] = "OnAfterUpdate";
inline constexpr char kOnPreRender[] = "OnPreRender";
inline constexpr char kOnAfterRender[] = "OnAfterRender";
inline constexpr char kGetUpdateTime[] = "GetUpdateTime";
inline constexpr char kSetSequence[] = "SetSequence";
inline constexpr char kCreateNode[] = "CreateNode";
inline constexpr char kDeleteNode[] = "DeleteNode";
inline constexpr char kGetNode[] = "GetNode";
inline constexpr char kCreateGenericNode[] = "CreateGenericNode";
inline constexpr char kCreateTextNode[] = "CreateTextNode";
inline constexpr char kCreateSDFTextNode[] = "CreateSDFTextNode";

// Nodes.
inline constexpr char kDeleteComponent[] = "DeleteComponent";
inline constexpr char kSetPrefabPath[] = "SetPrefabPath";
inline constexpr char kSetHostPrefabPath[] = "SetHostPrefabPath";
inline constexpr char kSetHostPrefabPathInEdSc[] = "SetHostPrefabPathInEdSc";
inline constexpr char kSetPrefabPathInEdSc[] = "SetPrefabPathInEdSc";
inline constexpr char kClone[] = "Clone";
inline constexpr char kOnDeserializeFinished[] = "OnDeserializeFinished";
inline constexpr char kOnSerializeStarted[] = "OnSerializeStarted";
inline constexpr char kOnSerializeFinished[] = "OnSerializeFinished";

// The event-producing components: forgetting what the last update pushed.
inline constexpr char kResetCached[] = "ResetCached";

// The recognition component's queries for one face.
inline constexpr char kGetFace106[] = "GetFace106";
inline constexpr char kGetAdvance134[] = "GetAdvance134";
inline constexpr char kGetTongue[] = "GetTongue";
inline constexpr char kGetIris[] = "GetIris";
// The detection components' conversions of one result type's data into records.
inline constexpr char kStructFaceData[] = "_StructFaceData";
inline constexpr char kStructIrisData[] = "_StructIrisData";
inline constexpr char kStructAdvanceData[] = "_StructAdvanceData";
inline constexpr char kStructFaceAttributeData[] = "_StructFaceAttributeData";
inline constexpr char kStructFaceIdData[] = "_StructFaceIdData";

}  // namespace glimmora::engine::ops
