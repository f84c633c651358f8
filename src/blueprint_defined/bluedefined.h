#pragma once
// bluedefined: the blueprint vocabulary. One read-only set of named constants shared by the blueprint
// runtime, the engine components that feed its event bus, the entry scripts and the scene-bundle
// code. It depends on nothing else in the system, so that the core runtime can read it without the
// blueprint runtime. Constants marked "stored" travel in scene bundles or to the host: they stay fixed
// once files exist. Code refers to each constant by name, never by its value.
//
// Groups are namespaces (Event::AnimationEvent::Play, RequestType::PHOTO), so later parts of the
// blueprint runtime add their constants beside the ones here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace glimmora::blueprint_defined {

// Version and switches.
inline constexpr std::int64_t VERSION = 1;  // stored as a blueprint's _version
inline constexpr bool LEAK_DEBUG = false;   // creation and collection logs of blueprint objects
inline constexpr bool STRICT_MODE = false;  // the checking compile (never on outside the editor)

// Keys, paths and fixed texts.
inline constexpr std::string_view THIS = "SelfObj ";  // one trailing blank
inline constexpr std::string_view BaseClass = "BaseClass";
inline constexpr std::string_view SpecData = "SpecData";
inline constexpr std::string_view CLASS_PATH_KEY = "luaPath";
inline constexpr std::string_view SCRIPT_EXTENSION = ".lua";
inline constexpr std::string_view BlueprintScriptPath = "comm:script/bluecore/blueprint";
inline constexpr std::string_view ScenePath = "comm:script/bluecore/core/blue_scene";
// The keys of a blueprint component's Instances map: the script paths with the script extension.
inline constexpr std::string_view BlueprintInstanceKey = "comm:script/bluecore/blueprint.lua";
inline constexpr std::string_view SceneInstanceKey = "comm:script/bluecore/core/blue_scene.lua";
inline constexpr std::string_view NilTexPath = "comm:documents/texture/material/defnormal.png";
inline constexpr std::string_view EMPTY_STRING = " ";  // one blank
inline constexpr std::string_view SIGNATURE = "Blue_";
// ECMAScript search pattern that finds SIGNATURE anywhere in a text: an id carrying it is a class id.
inline constexpr std::string_view REGULAR = "Blue_";
inline constexpr std::string_view RefVarName = "RefVarId";
inline constexpr std::string_view EVENT_PREFIX = "CustomEvent_";
inline constexpr std::string_view FUNC_PREFIX = "NewFunction_";
inline constexpr std::string_view DISPATHER_PREFIX = "NewDispatcher_";
inline constexpr std::string_view BPCLASS_PREFIX = "BP_";
inline constexpr std::string_view BPCLASSVAR_PREFIX = "V_";  // exactly two characters
inline constexpr std::string_view BPFUNCVAR_PREFIX = "L_";   // exactly two characters

// Node types (a node class's nodeType), numbered from 1.
enum : std::int64_t {
  EVENT_FUNCTION_NODE = 1,
  MEMBER_FUNCTION_NODE,
  STATIC_FUNCTION_NODE,
  COMMENT_NODE,
  NO_EXEC_FUNCTION_NODE,
  VARIABLE_NODE,
  COMPONENT_NODE,
  REF_NODE,
  USER_INTERFACE_NODE,
  COMPONENT_CONTENT_NODE,
  FUNCTION_INTERFACE_NODE,
  FUNCTION_CALL_NODE = 13,  // 12 is retired
  GLOBAL_CALL_NODE,
  EVENT_CALL_NODE,
  CUSTOM_EVENT_NODE,
  EVENT_DISPATCH_NODE,
  DISPATCHER_CALL_NODE,
  REF_BLUEPRINT
};

// Pin kinds (stored with every pin record and pin info), numbered from 1.
enum : std::int64_t { PIN_DATA_INPUT = 1, PIN_DATA_OUTPUT, PIN_EXEC_INPUT, PIN_EXEC_OUTPUT };

// Link record keys (stored); they replace "uid", "startPinUid" and "endPinUid" of old assets.
inline constexpr std::string_view LINK_UID = "linkUid";
inline constexpr std::string_view LINK_START = "linkStart";
inline constexpr std::string_view LINK_END = "linkEnd";

// Member names of per-instance pin infos (stored).
inline constexpr std::string_view INPUTS_INFO = "inputsInfo";
inline constexpr std::string_view OUTPUTS_INFO = "outputsInfo";
inline constexpr std::string_view EXEC_INPUTS_INFO = "execInputsInfo";
inline constexpr std::string_view EXEC_OUTPUTS_INFO = "execOutputsInfo";

// Extensible pins.
inline constexpr std::string_view MORE_INPUT = "moreInput";
inline constexpr std::string_view MORE_OUTPUT = "moreOutput";
inline constexpr std::string_view MORE_EXEC_INPUT = "moreExecInput";
inline constexpr std::string_view MORE_EXEC_OUTPUT = "moreExecOutput";
inline constexpr std::string_view OP_ADD = "AddPin";
inline constexpr std::string_view OP_DEL = "DeletePin";

// Enumerations, each numbered from 1.
namespace EventType {
enum : std::int64_t { Normal = 1, RegisterCallback };
}  // namespace EventType
namespace FuncType {  // stored as a call node's ftnType
enum : std::int64_t { LOCAL = 1, GLOBAL, EVENT, DISPATCHER };
}  // namespace FuncType
namespace FuncInfoProp {
enum : std::int64_t { Name = 1, BaseType, Value };
}  // namespace FuncInfoProp
namespace VarProp {
enum : std::int64_t { Name = 1, BaseType, IsArray };
}  // namespace VarProp
namespace Catalog {
enum : std::int64_t { VAR = 1, OTHER };
}  // namespace Catalog
namespace COMPONENT_CONTENT {  // display names
inline constexpr std::string_view SCRIPT_INS = "Script Instance";
inline constexpr std::string_view CAMERA_POSTEFFECT = "Camera PostEffect";
}  // namespace COMPONENT_CONTENT
inline constexpr std::string_view BLUE_MGR_INPUT = "__input";
inline constexpr std::string_view BLUE_MGR_OUTPUT = "__output";
inline constexpr std::string_view BLUE_MGR_DIR = "__dir";

// Compile hints shown beside a node.
namespace EHINT {
inline constexpr std::string_view PIN_1_EMPTY = "the first input is not linked";
inline constexpr std::string_view NOT_LINK_TO_COMP = "the first input is not linked to a component";
inline constexpr std::string_view COMP_LOST = "the component no longer exists";
inline constexpr std::string_view NOT_ENABLE = "the detection type is not enabled on the component";
inline constexpr std::string_view ERROR_PARA = "no parameter chosen";
inline constexpr std::string_view ANI_NOT_EXIST = "the animation does not exist";
inline constexpr std::string_view POSTEFFECT_NOT_EXIST = "the post effect does not exist";
inline constexpr std::string_view INS_NOT_EXIST = "the script instance does not exist";
}  // namespace EHINT

// Event sources and event types of the global event bus.
namespace Event {
inline constexpr std::string_view TouchGlobalPath = "Event.TouchGlobal";
namespace TouchGlobalEvent {
inline constexpr std::string_view TOUCH_PRESS = "TouchPress";
inline constexpr std::string_view TOUCH_MOVE = "TouchMove";
inline constexpr std::string_view TOUCH_RELEASE = "TouchRelease";
}  // namespace TouchGlobalEvent
inline constexpr std::string_view GestureScalePath = "Event.GestureScale";
inline constexpr std::string_view GestureRotatePath = "Event.GestureRotate";
namespace GestureGlobalEvent {
inline constexpr std::string_view GESTURE_BEGIN = "GestureBegin";
inline constexpr std::string_view GESTURE_KEEP = "GestureKeep";
inline constexpr std::string_view GESTURE_END = "GestureEnd";
}  // namespace GestureGlobalEvent
inline constexpr std::string_view ScreenRotationChangePath = "Event.ScreenRotationChange";
namespace ScreenRotationEvent {
inline constexpr std::string_view SCREEN_ROTATION_CHANGE = "ScreenRotationChange";
}
inline constexpr std::string_view RecordComponent = "Event.RecordComponent";
namespace RecordEvent {
inline constexpr std::string_view Start = "RecordStart";
inline constexpr std::string_view Stop = "RecordStop";
}  // namespace RecordEvent
inline constexpr std::string_view UserEventComponent = "Event.UserEventComponent";
namespace AnimationEvent {
inline constexpr std::string_view Play = "AnimationPlay";
inline constexpr std::string_view Stop = "AnimationStop";
inline constexpr std::string_view End = "AnimationEnd";
inline constexpr std::string_view Trigger = "AnimationTrigger_";  // followed by the frame in decimal
}  // namespace AnimationEvent
namespace FrameAnimationEvent {
inline constexpr std::string_view Play = "FrameAnimationPlay";
inline constexpr std::string_view Stop = "FrameAnimationStop";
inline constexpr std::string_view End = "FrameAnimationEnd";
}  // namespace FrameAnimationEvent
namespace CollisionEvent {
inline constexpr std::string_view Enter = "CollisionEnter";
inline constexpr std::string_view BeginOverlay = "CollisionBeginOverlay";
inline constexpr std::string_view KeepOverlay = "CollisionKeepOverlay";
inline constexpr std::string_view EndOverlay = "CollisionEndOverlay";
}  // namespace CollisionEvent
namespace VirtualEvent {
inline constexpr std::string_view HasFace = "VirtualHasFace";
inline constexpr std::string_view HasCat = "VirtualHasCat";
inline constexpr std::string_view HasPlane = "VirtualHasPlane";
}  // namespace VirtualEvent
inline constexpr std::string_view PhotoUploadResponse = "PhotoUploadResponse";

// The frame-trigger event type of frame f: Trigger followed by f in decimal.
std::string FrameTrigger(std::int64_t frame);
}  // namespace Event

// Request types sent to the host, numbered from 1.
namespace RequestType {
enum : std::int64_t {
  VIBRATE = 1,
  PHOTO,
  VIDEO,
  PHOTO_VIDEO,
  UN_LOAD,
  REFRESH_FRAME,
  NICK_NAME,
  EMOJI,
  BIRTH_DAY
};
}  // namespace RequestType

// The BluePrint editing operations that the editor's command wrapper exposes.
inline constexpr std::array<std::string_view, 7> BluePrintExportFtnArray = {
    "LinkPinToPin",  "DeleteBlueLink",     "DeleteBlueNode", "AddNodePin",
    "DeleteNodePin", "SetInputPinLiteral", "CreateVariable"};

}  // namespace glimmora::blueprint_defined
