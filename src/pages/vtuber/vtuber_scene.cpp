// The avatar app's entry: the scene switch, the configuration and the avatar operations, each handed
// to the scene's managers by name.
#include <string_view>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "feature/script_garbage.h"
#include "pages/vtuber/avatar_test_root.h"
#include "pages/vtuber/blendshape_text.h"
#include "pages/vtuber/main_vtuber.h"
#include "pages/vtuber/vtuber_operations.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::pages::vtuber {
namespace {

using avatarhub::vtuber_msg_hub;

constexpr const char* kSceneFile = "scene.json";
// Shared by the view set after a scene switch and by the default of GameModeKey, so both name the
// same configuration.
constexpr const char* kPrepare = "Prepare";

// The one test for a usable manager or controller: whatever truthy() rejects counts as missing,
// not just an absent value.
bool Present(const value::Value& v) {
  return v.truthy();
}

// Whether JSON text holds an object (a list decodes to a table as well).
bool IsObjectText(std::string_view text) {
  // Skips JSON's four whitespace characters and looks at the first other one: " {}" passes and
  // "[1]" does not. Empty or blank text finds no such character and is refused before text is
  // indexed.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

// The script components of the node's descendants, depth first in the engine's order of children
// (the node's own not taken).
void CollectScripts(const tamrixcore::Node& node,
                    std::vector<std::shared_ptr<tamrixcore::ScriptComponent>>& out) {
  for (const tamrixcore::NodePtr& child : node.GetChildrens()) {
    if (!child) continue;
    // A child's own script component goes in before those of its descendants. FindManagers depends
    // on this order when several scripts match.
    if (auto scripts = child->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
      out.push_back(std::move(scripts));
    CollectScripts(*child, out);
  }
}

}  // namespace

void main_vtuber::BindSceneOperations() {
  using Op = feature::VtuberMainEntry;
  using Text = std::optional<std::string>;
  using V = const value::Value&;
  Bind(Op::SwitchScene,
       [this](const Text& sandbox, const Text& bundle) { return SwitchScene(sandbox, bundle); });
  Bind(Op::SetRootPath, [this](const Text& scenePath) { return SetRootPath(scenePath); });
  Bind(Op::SetConfig, [this](V config) { return SetConfig(config); });
  Bind(Op::SetConfigStr, [this](V text) { return SetConfigStr(text); });
  Bind(Op::String2Config, [this](V text) { return String2Config(text); });
  Bind(Op::GetConfig, [this] { return GetConfig(); });
  Bind(Op::GetConfigStr, [this] { return GetConfigStr(); });
  Bind(Op::SetSignalFlag, [this](V flag) { return SetSignalFlag(flag); });
  // A call without a mode counts as mode 0, which GameModeKey maps to Prepare.
  Bind(Op::SwitchGameMode,
       [this](std::optional<std::int64_t> mode) { return SwitchGameMode(mode.value_or(0)); });
  Bind(Op::SwitchViewConfig, [this](V key, V time) { return SwitchViewConfig(key, time); });
  Bind(Op::SwitchModel, [this](V path, V index) { return SwitchModel(path, index); });
  Bind(Op::PlayAnimation, [this](V index) { return PlayAnimation(index); });
  Bind(Op::KneadFaceConfig, [this](V attr) { return KneadFaceConfig(attr); });
  Bind(Op::EnterEditFaceMode, [this] { return EnterEditFaceMode(); });
  Bind(Op::ExitEditFaceMode, [this] { return ExitEditFaceMode(); });
  Bind(Op::KneadFace, [this](V key, V value) { return KneadFace(key, value); });
  Bind(Op::TakePhoto, [this](V config, V width, V height) { return TakePhoto(config, width, height); });
  Bind(Op::GetTextureStream, [this] { return GetTextureStream(); });
  Bind(Op::SwitchCameraType, [this](V type) { SwitchCameraType(type); });
  Bind(Op::Sleep, [this](V flag) { return Sleep(flag); });
  Bind(Op::SetTracking, [this](V flag) { return SetTracking(flag); });
  Bind(Op::GetBlendShapeWeights, [this] { return GetBlendShapeWeights(); });
  Bind(Op::GetBlendShapeNum, [this] { return GetBlendShapeNum(); });
  Bind(Op::GetVtuberSendingMsg, [this] { return GetVtuberSendingMsg(); });
  // An absent message is logged and stops here, so the hub is not asked to decode it and
  // PutVtuberReceivingMsg can rely on having a text.
  Bind(Op::PutVtuberReceivingMsg, [this](const Text& msg) {
    if (!msg) {
      core::ERROR("main_vtuber PutVtuberReceivingMsg needs a message text");
      return;
    }
    PutVtuberReceivingMsg(*msg);
  });
}

// The single gate for calls into the scene's scripts. It looks the operation up before calling it,
// so a scene whose manager lacks one costs a log line and an empty result, not a failed call. A
// value that is no table gives nothing without a log line, so callers that want a message must
// write their own.
std::optional<value::Values> main_vtuber::Ask(const value::Value& manager, const char* name,
                                              value::Values args) {
  const value::Table* table = manager.tablePointer();
  if (!table) return std::nullopt;
  if (!table->get(name).isFunction()) {
    core::ERROR(std::string("main_vtuber: the scene's manager offers no ") + name);
    return std::nullopt;
  }
  return core::CallMethod(manager, name, std::move(args));
}

// Reduces an answer to its first value. A missing operation and an operation that returned no
// values both become an empty value, so callers cannot tell the two apart.
value::Value main_vtuber::First(const value::Value& manager, const char* name, value::Values args) {
  const std::optional<value::Values> answer = Ask(manager, name, std::move(args));
  return answer && !answer->empty() ? answer->front() : value::Value();
}

// The controller is asked for anew on each use and not kept in the entry, so after a scene switch
// no controller of the former scene can be used by mistake. FaceManager works the same way.
value::Value main_vtuber::ViewController() {
  return Present(vtuberManager) ? First(vtuberManager, "GetViewController") : value::Value();
}

value::Value main_vtuber::FaceManager() {
  return Present(vtuberManager) ? First(vtuberManager, "GetFaceMgr") : value::Value();
}

// Replaces the current scene and everything the entry holds from it. The answer tells whether an
// avatar manager was found, while isloaded keeps the loader's own answer; the two can differ, for
// instance for a scene that loads but carries no manager script.
bool main_vtuber::SwitchScene(const std::optional<std::string>& sandboxPath,
                              const std::optional<std::string>& bundlePath) {
  runtime::RuntimeScope scope(Runtime());
  // This check comes before any state is changed, so a call without a folder leaves the present
  // scene and its managers working.
  if (!bundlePath) {
    core::ERROR("main_vtuber SwitchScene needs a scene folder; the scene stays");
    core::WARNING("main_vtuber SwitchScene vtuberManager is nil");
    return false;
  }
  // The two parts are joined with no separator, so the prefix must bring its own: "/data/" and
  // "avatars/a" give "/data/avatars/a", and the file loaded is "/data/avatars/a/scene.json".
  const std::string folder = sandboxPath ? *sandboxPath + *bundlePath : *bundlePath;
  // Both managers are dropped before the load. If it fails, or the new scene has none, later calls
  // then find no manager and do not reach scripts of the scene that was replaced.
  vtuberManager = {};
  photoManager = {};
  scenefx::SceneLoader& loader = Runtime().Get<scenefx::SceneLoader>();
  isloaded = loader.LoadAsSticker(folder + "/" + kSceneFile);
  // The native scene is taken from the loader's list under the sticker layer. When no entry is
  // there, defScene and rootNode become null, and both the output and the manager search are
  // skipped.
  const auto held = loader.sceneList().find(scenefx::kStickerKind.layer);
  const tamrixcore::ScenePtr scene = held != loader.sceneList().end() ? held->second->nativeScene() : nullptr;
  defScene = scene;
  rootNode = scene ? scene->GetRootNode() : nullptr;
  if (scene) {
    // Each switch brings a new main camera, so the host's target has to be attached again.
    AttachOutput();
    FindManagers();
  }
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber SwitchScene vtuberManager is nil");
    return false;
  }
  // Needs the manager found just above, since the view controller comes from it. The time is 0
  // here, against 0.5 in SwitchGameMode. The result is not used: a manager without a view
  // controller still makes the switch a success.
  SwitchViewConfig(value::Value(std::string(kPrepare)), value::Num(0.0));
  return true;
}

// Picks the managers by script path, not by node name. Scripts are visited in the order
// CollectScripts gathered them and a later match replaces an earlier one, so with two avatar
// manager scripts the last visited is kept.
void main_vtuber::FindManagers() {
  if (!rootNode) return;
  std::vector<std::shared_ptr<tamrixcore::ScriptComponent>> scripts;
  CollectScripts(*rootNode, scripts);
  for (const auto& component : scripts) {
    for (const auto& [path, instance] : *component->Instances()) {
      // Instances are keyed by path; a key that is no string cannot be matched and is passed over.
      const std::string* text = path.asString();
      if (!text) continue;
      // The avatar manager's name is tested first, so a path containing both names would count as
      // the avatar manager only.
      if (text->find(kAvatarManagerScript) != std::string::npos) {
        vtuberManager = instance;
        core::WARNING("Initialize get vtuberManager");
      } else if (text->find(kPhotoManagerScript) != std::string::npos) {
        photoManager = instance;
        core::WARNING("Initialize get vtuberPhotoMgr");
      }
    }
  }
}

// The path is used whole, with no sandbox prefix. An absent path is logged as empty text and then
// refused by SwitchScene, which keeps the current scene.
bool main_vtuber::SetRootPath(const std::optional<std::string>& scenePath) {
  core::WARNING("main_vtuber SetRootPath: " + scenePath.value_or(""));
  return SwitchScene(std::nullopt, scenePath);
}

// Writes straight into the table it is given. Keys the host sent under the same names are replaced
// outright, not merged: a "dress" object from the host loses its other entries too.
void main_vtuber::PutDesktopKeys(value::Table& config) {
  const AvatarTestRoot& root = Runtime().Get<AvatarTestRoot>();
  // Puts the test beginning before the rest and lets the test root assemble the full path; when
  // that gives nothing, the key is set with an empty value.
  auto path = [&root](std::string_view rest) {
    const std::optional<std::string> full =
        root.Assemble(std::string(kAvatarTestBeginning) + std::string(rest));
    return full ? value::Value(*full) : value::Value();
  };
  config.rawset("basemodel", path("vtuberscene/"));
  value::TablePtr dress = value::Table::Make();
  dress->rawset("cloth", path("dress/upperbase/"));
  dress->rawset("skirt", path("dress/skirt/"));
  dress->rawset("socks", path("dress/siwa/"));
  dress->rawset("shoes", path("dress/shoes/"));
  config.rawset("dress", value::Value(dress));
  value::TablePtr hair = value::Table::Make();
  hair->rawset("wholehair", path("hair/shorthair0/"));
  config.rawset("hair", value::Value(hair));
  value::TablePtr eyes = value::Table::Make();
  // Components are fractions of 255: 0.98039 is 250 and 0.15686 is 40, so the first is (250, 40,
  // 40) and the second (21, 0, 86), both with a fourth component of 1.
  eyes->rawset("_Color0", value::Value(maths::vector4(0.98039f, 0.15686f, 0.15686f, 1.0f)));
  eyes->rawset("_Color1", value::Value(maths::vector4(0.08235f, 0.0f, 0.33725f, 1.0f)));
  config.rawset("eyematatt", value::Value(eyes));
  value::TablePtr face = value::Table::Make();
  face->rawset("face_thin_fat", value::Int(1));
  config.rawset("facebsatt", value::Value(face));
}

// The order matters: the scene is switched first, because the switch replaces vtuberManager and
// the configuration must go to the manager of the new scene.
bool main_vtuber::SetConfig(const value::Value& config) {
  runtime::RuntimeScope scope(Runtime());
  const value::TablePtr table = config.asTable();
  if (!table) {
    core::ERROR("main_vtuber setConfig needs a configuration object");
    return false;
  }
  const value::Value basescene = table->rawget("basescene");
  // An empty scenecache differs from every name, so the first configuration naming a scene
  // switches to it. A configuration without a text basescene keeps the scene and only goes to the
  // manager.
  if (const std::string* scene = basescene.asString(); scene && scenecache != *scene) {
    const value::Value sandbox = table->rawget("sandbox");
    const std::string* prefix = sandbox.asString();
    SwitchScene(prefix ? std::optional<std::string>(*prefix) : std::nullopt, *scene);
    scenecache = *scene;
  }
  // The switch's own answer is not looked at; this check covers a switch that found no manager as
  // well as a configuration that came before any scene.
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber setConfig vtuberManager is nil");
    return false;
  }
  // Must come before LoadConfig: the keys go into the table behind config, which is how the
  // manager gets to see them.
  if (desktop_) PutDesktopKeys(*table);
  // The manager's answer is not passed on, so true means the configuration was handed over, not
  // that the manager accepted it.
  Ask(vtuberManager, "LoadConfig", {config});
  return true;
}

bool main_vtuber::SetConfigStr(const value::Value& text) {
  // The collection runs before decoding, so the new configuration's table does not exist yet while
  // it works.
  Runtime().Get<feature::ScriptGarbage>().Collect();
  const value::Value config = String2Config(text);
  // String2Config has already dealt with the reason, so no second message is written.
  if (config.isAbsent()) return false;
  return SetConfig(config);
}

value::Value main_vtuber::String2Config(const value::Value& text) {
  runtime::RuntimeScope scope(Runtime());
  if (text.isAbsent()) {
    core::ERROR("main_vtuber String2Config: no configuration text");
    return {};
  }
  const value::Value decoded = Runtime().Get<core::OrvelJson>().LoadJsonString(text);
  if (decoded.isAbsent()) return {};  // the decoder said why
  // Both tests are needed. The text "5" decodes but is no table, and "[1, 2]" decodes to a table
  // but does not start with a brace; both are refused.
  if (!decoded.isTable() || !IsObjectText(*text.asString())) {
    core::ERROR("main_vtuber String2Config: the configuration text is no JSON object");
    return {};
  }
  return decoded;
}

// Two kinds of failure look different to the host: false when there is no avatar manager, an empty
// value when the manager offers no such operation or returns nothing. GetConfigStr and
// SetSignalFlag follow the same pattern.
value::Value main_vtuber::GetConfig() {
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber vtuberManager is nil");
    return value::Bool(false);
  }
  return First(vtuberManager, "GetVtuberConfig");
}

value::Value main_vtuber::GetConfigStr() {
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber vtuberManager is nil");
    return value::Bool(false);
  }
  return First(vtuberManager, "GetVtuberConfigStr");
}

value::Value main_vtuber::SetSignalFlag(const value::Value& flag) {
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber SetSignalFlag vtuberManager is nil");
    return value::Bool(false);
  }
  return First(vtuberManager, "SetSignalFlag", {flag});
}

// The returned text is a constant that lives as long as the program, so callers may keep the
// pointer and must not free it.
const char* main_vtuber::GameModeKey(std::int64_t mode) {
  switch (mode) {
    case 100:
      return "Dressing";
    case 101:
      return "FaceEdit";
    case 200:
      return "ViewBG";
    case 1000:
      return "Living";
    default:
      return kPrepare;
  }
}

// Answers true even when the view could not be switched; a missing manager shows only in the log
// line of SwitchViewConfig.
bool main_vtuber::SwitchGameMode(std::int64_t mode) {
  SwitchViewConfig(value::Value(std::string(GameModeKey(mode))), value::Num(kGameModeTime));
  return true;
}

// True means a view controller was found. Whether it knows the key, or offers the operation at
// all, does not change the answer.
bool main_vtuber::SwitchViewConfig(const value::Value& key, const value::Value& time) {
  if (!Present(vtuberManager)) {
    core::WARNING("SwitchViewConfig failed, vtuberManager == nil !");
    return false;
  }
  const value::Value controller = ViewController();
  if (!Present(controller)) return false;
  Ask(controller, "SwitchViewConfig", {key, time});
  return true;
}

value::Value main_vtuber::SwitchModel(const value::Value& modelPath, const value::Value& index) {
  // Only the index decides whether there is work to do: after a load with index 3, a call with
  // index 3 answers true at once, even if its path is another one. The test comes before the
  // manager check, so such a repeat succeeds without a manager as well.
  if (index == modelIndex) return value::Bool(true);
  if (!Present(vtuberManager)) return value::Bool(false);
  const value::Value loaded = First(vtuberManager, "LoadModel", {modelPath});
  modelIndex = index;
  return loaded;
}

value::Value main_vtuber::PlayAnimation(const value::Value& aniIdx) {
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber PlayAnimation vtuberManager is nil");
    return value::Bool(false);
  }
  const std::optional<double> index = aniIdx.asNumber();
  // Refuses a value that is no number as well as a negative one; 0 is a valid index. No upper
  // bound is checked here, so that is left to the manager.
  if (!index || *index < 0) {
    core::WARNING("main_vtuber PlayAnimation aniIdx error");
    return value::Bool(false);
  }
  return First(vtuberManager, "ChangeAnimation", {aniIdx});
}

// The common path of the four face operations: avatar manager, then its face manager, then the
// named call. False means one of the two managers is missing; the called operation's own answer is
// dropped.
bool main_vtuber::OnFaceManager(const char* name, value::Values args) {
  if (!Present(vtuberManager)) return false;
  const value::Value face = FaceManager();
  if (!Present(face)) return false;
  Ask(face, name, std::move(args));
  return true;
}

bool main_vtuber::KneadFaceConfig(const value::Value& faceAttr) {
  return OnFaceManager("LoadConfig", {faceAttr});
}

bool main_vtuber::EnterEditFaceMode() {
  return OnFaceManager("EnterEditFaceMode", {});
}

bool main_vtuber::ExitEditFaceMode() {
  return OnFaceManager("ExitEditFaceMode", {});
}

bool main_vtuber::KneadFace(const value::Value& key, const value::Value& value) {
  return OnFaceManager("SetFaceValue", {key, value});
}

value::Value main_vtuber::TakePhoto(const value::Value& configstr, const value::Value& width,
                                    const value::Value& height) {
  core::WARNING("vtuber main TakePhoto");
  // Checked before the text is decoded, so without a photo manager no decoding is done.
  if (!Present(photoManager)) {
    core::WARNING("vtuber main TakePhoto photoManager is nil");
    return value::Bool(false);
  }
  // The photo manager is given the decoded object, not the text. A text that is no object ends the
  // call with false, and String2Config leaves the message.
  const value::Value config = String2Config(configstr);
  if (config.isAbsent()) return value::Bool(false);
  return First(photoManager, "TakePhoto", {config, width, height});
}

value::Value main_vtuber::GetTextureStream() {
  core::WARNING("vtuber main GetTextureStream");
  if (!Present(photoManager)) {
    core::WARNING("vtuber main GetTextureStream photoManager is nil");
    return value::Bool(false);
  }
  return First(photoManager, "GetTextureStream");
}

void main_vtuber::SwitchCameraType(const value::Value& typeidx) {
  core::WARNING("main_vtuber: SwitchCameraType " + value::ToText(typeidx));
}

bool main_vtuber::Sleep(const value::Value& isSleep) {
  if (!Present(vtuberManager)) {
    core::WARNING("main_vtuber Sleep vtuberManager is nil");
    return false;
  }
  // All three operations get the same flag, in this order. One that the manager lacks is logged by
  // Ask and the rest still run, so the answer is true whenever a manager exists.
  for (const char* step : {"DisplayIcon", "IsResetBones", "IsCloseEye"}) Ask(vtuberManager, step, {isSleep});
  return true;
}

// Switches tracking by activating or deactivating the node that hosts the manager's Recognition
// component, so the whole node is affected, not just that component.
bool main_vtuber::SetTracking(const value::Value& isActive) {
  const value::Table* manager = vtuberManager.tablePointer();
  if (!manager) return false;
  // Each link may be missing: the field, a component behind it, or its host node. Any gap leads to
  // a null host and the answer false, with nothing changed.
  const auto recognition = manager->get("Recognition").asHandleOf<tamrixcore::IComponent>();
  const tamrixcore::NodePtr host = recognition ? recognition->GetHostNode() : nullptr;
  if (!host) return false;
  host->SetActive(isActive.truthy());
  return true;
}

// Empty text stands for no manager as well as for an answer that is no table, so the host has no
// separate error value to test for.
std::string main_vtuber::GetBlendShapeWeights() {
  if (!Present(vtuberManager)) return {};
  const value::Value weights = First(vtuberManager, "GetBlendShapeWeights");
  const value::Table* map = weights.tablePointer();
  return map ? BlendShapeText(*map) : std::string();
}

std::int64_t main_vtuber::GetBlendShapeNum() {
  if (!Present(vtuberManager)) return 0;
  // Asks the manager again and does not reuse the answer behind GetBlendShapeWeights, so the count
  // and the text come from two separate calls.
  const value::Value weights = First(vtuberManager, "GetBlendShapeWeights");
  const value::Table* map = weights.tablePointer();
  return map ? BlendShapeCount(*map) : 0;
}

// Reads the hub's sending message directly, so it needs neither a loaded scene nor a manager.
std::string main_vtuber::GetVtuberSendingMsg() {
  return Runtime().Get<vtuber_msg_hub>().Serialize(vtuber_msg_hub::SendingId);
}

void main_vtuber::PutVtuberReceivingMsg(const std::string& msg) {
  // A message that cannot be decoded is only logged; the operation returns nothing, so the host is
  // not told.
  if (!Runtime().Get<vtuber_msg_hub>().Deserialize(vtuber_msg_hub::ReceivingId, msg))
    core::ERROR(
        "main_vtuber PutVtuberReceivingMsg: the message is no avatar message; the receiving one stays");
}

}  // namespace glimmora::pages::vtuber
