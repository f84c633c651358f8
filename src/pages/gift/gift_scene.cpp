/*
 * Turns one gift's bundle into an engine scene and drives it through its life. LoadConfig walks
 * the node tree once and keeps its cameras, blueprint instances and two script behaviours, and the
 * later operations work from those lists instead of searching the scene again. LoadAttributeConfig
 * supplies the attribute and size tables, so it has to succeed before SetAttribute or a size
 * change has any effect. SetAttribute writes materials and notes which avatars are given, and
 * DisplayPass, run by HideAvatar and Update, turns those notes into node visibility. Playback and
 * preview calls are forwarded to the controller behaviour, and Release drops what the load
 * collected.
 */
#include "pages/gift/gift_scene.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "bundle_loading/bundle_loader.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_property.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::pages::gift {
namespace {

using tamrixcore::CameraComponent;
using value::Value;

// TakeBehaviours compares an instance's type name with these exactly. Without a match config_ or
// controller_ stays nil, and then SetAttribute changes nothing or Forward calls nothing.
constexpr const char* kConfigType = "CustomGiftConfigBehavior";
constexpr const char* kControllerType = "CustomGiftControllerBehavior";
// A camera on a node of this name enters neither camera list, so it is never given the output
// target, cleared or resized here.
constexpr const char* kShadowNode = "Shadow";

// Writing at length + 1 gives a list counted from 1 in the vector's order. The table is new on
// each call, so a script that edits it does not change the vector.
template <class Item>
Value ListOf(const std::vector<Item>& items) {
  value::TablePtr list = value::Table::Make();
  for (const Item& item : items) list->rawset(list->length() + 1, Value(item));
  return Value(list);
}

// A null handle becomes nil, so a script sees an absent value rather than an empty handle.
template <class Handle>
Value Held(const Handle& handle) {
  return handle ? Value(handle) : Value();
}

}  // namespace

// Release sets newAvatars_ from false and oldAvatars_ from true. The two then differ, so the next
// DisplayPass cannot take its early return.
value::TablePtr GiftScene::Setting(bool given) {
  value::TablePtr setting = value::Table::Make();
  setting->rawset("avatar_1", value::Bool(given));
  setting->rawset("avatar_2", value::Bool(given));
  return setting;
}

// A refused path yields an empty result, so it fails through the same branch as a bundle that does
// not load. That branch returns before any member is changed.
bool GiftScene::LoadConfig(const std::string& bundlePath) {
  const std::optional<std::string> path = runtime_.Get<corelib::IFileSystem>().PathAssembly(bundlePath);
  const bundle_loading::LoadResult read =
      path ? runtime_.Get<bundle_loading::BundleLoader>().DeserializeFromPath(
                 *path, core::bundle::DeserializeMode::Scene)
           : bundle_loading::LoadResult{};
  const tamrixcore::ScenePtr scene = read.scene.asHandleOf<tamrixcore::Scene>();
  if (!scene) {
    core::ERROR("Load scene failed!!!");
    return false;
  }
  scene->SetName("GiftScene");
  scene->SetSequence(static_cast<int>(sequence_));
  // Visit only appends, so the lists are emptied before the walk; otherwise a second load would
  // keep entries of the earlier scene.
  outputs_.clear();
  cameras_.clear();
  blueprints_.clear();
  if (const tamrixcore::NodePtr root = scene->GetRootNode()) Visit(root);
  // Output cameras clear to transparent black, and their nodes stay off until SetOutputTarget
  // attaches a target and switches them on.
  for (const auto& camera : outputs_) {
    camera->SetClearColor(maths::Color(0.0f, 0.0f, 0.0f, 0.0f));
    const tamrixcore::NodePtr node = camera->GetHostNode();
    if (node) node->SetActive(false);
    core::WARNING("Camera node: " + (node ? node->GetName() : std::string()) + "Clear color(0,0,0,0)");
  }
  scene_ = scene;
  // path holds a value here: without one the result was empty and the function has already
  // returned.
  scenePath_ = *path;
  root_ = scene->GetRootNode();
  return true;
}

// Walks depth first, a node before its children. Behaviours are taken before the camera because
// TakeCamera asks controller_ for the capture camera. The controller must therefore sit on the
// camera's own node or on one visited earlier to be consulted.
void GiftScene::Visit(const tamrixcore::NodePtr& node) {
  TakeBehaviours(*node);
  if (auto camera = node->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA);
      camera && node->GetName() != kShadowNode)
    TakeCamera(camera);
  // Kept so that Release can call Destroy on them before the scene is deleted.
  if (auto blueprints = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT);
      blueprints && blueprints->Instances())
    for (const auto& [key, instance] : *blueprints->Instances()) blueprints_.push_back(instance);
  // A copy: a behaviour woken by the walk may add or drop children.
  const std::vector<tamrixcore::NodePtr> children = node->GetChildrens();
  for (const tamrixcore::NodePtr& child : children)
    if (child) Visit(child);
}

// A later match replaces an earlier one, so with several behaviours of one type the last in walk
// order is used.
void GiftScene::TakeBehaviours(const tamrixcore::Node& node) {
  auto script = node.GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  if (!script || !script->Instances()) return;
  for (const auto& [key, instance] : *script->Instances()) {
    const std::string type = core::GetTypeNameText(instance);
    if (type == kConfigType) config_ = instance;
    if (type == kControllerType) controller_ = instance;
  }
}

// Sorts a camera into the lists: cameras_ takes each one passed in and governs resizing, while
// outputs_ takes only those that will receive the gift's output target. A camera that already
// renders into its own target, or that the controller names as its capture camera, is resized with
// the rest but never redirected.
void GiftScene::TakeCamera(const std::shared_ptr<CameraComponent>& camera) {
  camera->SetSequenceCulling(false);
  tamrixcore::NodePtr capture;
  if (controller_.isTable()) {
    const value::Values answer = core::CallMethod(controller_, "GetCaptureCamera");
    if (!answer.empty()) capture = answer.front().asHandleOf<tamrixcore::Node>();
  }
  // The test for a null capture comes first, since two null handles would compare equal.
  const bool isCapture = capture && capture == camera->GetHostNode();
  if (!camera->GetAttachedRenderTarget() && !isCapture) outputs_.push_back(camera);
  camera->FixedResolution(camera->GetCameraResolution());
  cameras_.push_back(camera);
}

// The existence check comes first so that a missing file and an unreadable one log different
// errors. Attributes and Size are both required, and both are checked before returning, so a file
// lacking the two reports both at once.
bool GiftScene::LoadAttributeConfig(const std::string& path) {
  if (!runtime_.Get<corelib::IFileSystem>().isFileExist(path)) {
    core::ERROR("Custom config json do not exist!!!");
    return false;
  }
  const value::TablePtr document = runtime_.Get<core::OrvelJson>().LaodJsonFile(path).asTable();
  if (!document) {
    core::ERROR("GiftScene: the custom config json " + path + " does not read as a JSON object");
    return false;
  }
  attributes_ = document->rawget("Attributes");
  sizes_ = document->rawget("Size");
  if (sizes_.isNil()) core::ERROR("Config Error!! Can't find the viewport size config");
  if (attributes_.isNil()) core::ERROR("Config Error!! Can't find the attribute config");
  return !sizes_.isNil() && !attributes_.isNil();
}

// Undoes the switch-off made by LoadConfig: each output camera gets the target first and only then
// has its node activated. The logged number counts from 1, matching the outputCamera list that
// scripts read.
void GiftScene::SetOutputTarget(const tamrixcore::RenderTargetPtr& target) {
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    core::WARNING("GiftScene:SetOutputTarget" + std::to_string(i + 1) + "," + value::ToText(Held(target)));
    outputs_[i]->AttachRenderTarget(target);
    if (const tamrixcore::NodePtr node = outputs_[i]->GetHostNode()) node->SetActive(true);
  }
}

namespace {

// An entry of a configuration list under `key`, as a list.
value::TablePtr ListAt(const value::Table& entry, const char* key) {
  // Null when the key is absent or holds something other than a table; the loops over the result
  // test for that.
  return entry.rawget(key).asTable();
}

// An index of the configuration as a key of the behaviour's lists.
Value IndexKey(const Value& index) {
  // The lists are looked up by integer keys, so a fractional number is cut: 2.7 becomes 2. A value
  // that is no number gives nil, which callers treat as not found.
  if (const auto whole = index.asInteger()) return value::Int(*whole);
  if (const auto number = index.asNumber()) return value::Int(static_cast<std::int64_t>(*number));
  return {};
}

// The first answer of the behaviour's operation.
Value Ask(const Value& behaviour, std::string_view operation, value::Values args = {}) {
  // An operation that answers nothing gives nil, so a caller can convert the result without
  // checking for an empty list.
  const value::Values answer = core::CallMethod(behaviour, operation, std::move(args));
  return answer.empty() ? Value() : answer.front();
}

// The avatar attributes' display keys.
const char* DisplayKey(std::string_view name) {
  // Maps the attribute name to the key used in the avatar settings, avatar1 to avatar_1. Null for
  // any other name, which makes SetOnNode stop after the material work.
  if (name == "avatar1") return "avatar_1";
  if (name == "avatar2") return "avatar_2";
  return nullptr;
}

// A colour from RRGGBB (alpha 255) or AARRGGBB; none, logged, for another text.
std::optional<maths::vector4> Colour(const std::string& text) {
  // The length is checked before parsing because it decides the format. FF8000 gives red 1.0,
  // green 128/255 or about 0.50, blue 0.0 and alpha 1.0; 80FF8000 gives the same colour with alpha
  // about 0.50.
  if (text.size() != 6 && text.size() != 8) {
    core::ERROR("color " + text + " len not 6 or 8");
    return std::nullopt;
  }
  std::uint32_t bits = 0;
  for (const char c : text) {
    // The cast matters because isdigit and isxdigit are undefined for negative char values. A
    // letter is lowered and offset, so C becomes 'c' - 'a' + 10 = 12.
    const int digit = std::isdigit(static_cast<unsigned char>(c))    ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                     : -1;
    if (digit < 0) {
      core::ERROR("_SetupAttributeValue, not a Hex number " + text);
      return std::nullopt;
    }
    // Each digit adds four bits, so the eight digits allowed by the length check fill the 32 bits
    // exactly and nothing is shifted out.
    bits = bits << 4 | static_cast<std::uint32_t>(digit);
  }
  const auto channel = [bits](int shift) { return static_cast<float>((bits >> shift) & 0xFFu) / 255.0f; };
  // With six digits the top byte is zero, and reading it as alpha would make the colour fully
  // transparent.
  const float alpha = text.size() == 8 ? channel(24) : 1.0f;
  return maths::vector4(channel(16), channel(8), channel(0), alpha);
}

// Makes a new texture entity on each call; nothing is cached by path. The metadata carries the
// file path, so it is pushed before CreateResource.
Value TextureFrom(const std::string& path) {
  using namespace tamrixcore;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, path));
  texture->CreateResource();
  return Value(std::static_pointer_cast<TextureEntity>(texture));
}

}  // namespace

// Asks the config behaviour for the attribute's type and its node and slot lists, then applies the
// text to the nodes named by matching configuration entries. The answer is true on every path,
// even for a gift without such an attribute, so the manager, which stops at the first false, goes
// on to the remaining gifts.
bool GiftScene::SetAttribute(const std::string& name, const std::string& text) {
  const value::TablePtr attributes = attributes_.asTable();
  if (!attributes || !config_.isTable()) return true;
  const Value typeKey = IndexKey(Ask(config_, "GetAttributeTypeByName", {Value(name)}));
  const std::optional<std::int64_t> type = typeKey.asInteger();
  if (!type) return true;
  const value::TablePtr nodes = Ask(config_, "GetNodeList").asTable();
  // Only textures and colours have slot lists. For another type slots is null, and SetOnNode then
  // sets no parameter.
  const value::TablePtr slots = *type == tamrixcore::VT_TEXTURE2D
                                    ? Ask(config_, "GetTextureSlotList").asTable()
                                : *type == tamrixcore::VT_COLOR ? Ask(config_, "GetColorSlotList").asTable()
                                                                : nullptr;
  for (std::int64_t i = 1; i <= attributes->length(); ++i) {
    const value::TablePtr entry = attributes->rawget(i).asTable();
    // The loop goes on after a match, so several entries with the same name are all applied.
    if (!entry || value::ToText(entry->rawget("AttributeName")) != name) continue;
    const value::TablePtr list = ListAt(*entry, "NodeList");
    for (std::int64_t k = 1; list && k <= list->length(); ++k)
      if (const value::TablePtr node = list->rawget(k).asTable())
        SetOnNode(name, static_cast<int>(*type), text, *node, nodes, slots);
  }
  return true;
}

// The entry holds indices only: Index picks a node from the behaviour's node list, and each
// SlotList index picks a slot whose first item is the material parameter and whose second says
// whether it is enabled. Slots without a true second item are skipped. A node without a render
// component gets no parameter but can still be recorded as an avatar node below.
void GiftScene::SetOnNode(const std::string& name, int type, const std::string& text,
                          const value::Table& entry, const value::TablePtr& nodes,
                          const value::TablePtr& slots) {
  const Value index = entry.rawget("Index");
  const Value key = IndexKey(index);
  const tamrixcore::NodePtr node =
      nodes && !key.isNil() ? nodes->rawget(key).asHandleOf<tamrixcore::Node>() : nullptr;
  if (!node) {
    core::WARNING("Can't find node! Attrname is: " + name + "Node index is: " + value::ToText(index));
    return;
  }
  const auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  const value::TablePtr slotList = ListAt(entry, "SlotList");
  for (std::int64_t k = 1; slotList && k <= slotList->length(); ++k) {
    const value::TablePtr slotEntry = slotList->rawget(k).asTable();
    const Value slotKey = slotEntry ? IndexKey(slotEntry->rawget("Index")) : Value();
    const value::TablePtr slot = slots && !slotKey.isNil() ? slots->rawget(slotKey).asTable() : nullptr;
    if (!slot || slot->rawget(2).asBoolean() != std::optional<bool>(true) || !render) continue;
    const std::string parameter = value::ToText(slot->rawget(1));
    // There are three outcomes. A usable text replaces the parameter, an empty one puts the
    // authored value back, and a text that gives no value, such as a five-digit colour, leaves the
    // parameter as it was.
    if (const Value made = MakeValue(type, text); !made.isNil()) {
      // Has to run before SetParameter, which would overwrite the value being saved. Once a value
      // is held under the attribute's name it is not taken again, so later changes do not replace
      // it.
      if (defaults_->rawget(name).isNil()) TakeAuthored(name, type, *render, parameter);
      render->SetParameter(parameter, made);
    } else if (text.empty()) {
      if (const Value held = Authored(name, type); !held.isNil())
        render->SetParameter(parameter, held);
      else
        core::WARNING("SetAttribute, " + name + " default not ready");
    }
  }
  const char* display = DisplayKey(name);
  if (type != tamrixcore::VT_TEXTURE2D || !display) return;
  // avatars_ maps a node name to a table of object ID to node. Keying by ID means that setting the
  // same attribute twice overwrites one entry instead of adding a duplicate.
  value::TablePtr byId = avatars_->rawget(node->GetName()).asTable();
  if (!byId) {
    byId = value::Table::Make();
    avatars_->rawset(node->GetName(), Value(byId));
  }
  byId->rawset(std::to_string(node->GetObjectID()), Value(node));
  // Only notes whether the avatar is given; the nodes themselves are switched by the next
  // DisplayPass.
  newAvatars_->rawset(display, value::Bool(!text.empty()));
}

// Nil covers an empty text, an unsupported type and an unreadable colour alike, so SetOnNode
// checks the text itself to tell a restore from a failure.
Value GiftScene::MakeValue(int type, const std::string& text) const {
  if (text.empty()) return {};
  if (type == tamrixcore::VT_TEXTURE2D) return TextureFrom(text);
  if (type == tamrixcore::VT_COLOR) {
    const std::optional<maths::vector4> colour = Colour(text);
    return colour ? Value(*colour) : Value();
  }
  return {};
}

// Reads the value the material holds now and stores it under the attribute name. On any failed
// check it logs the reason and stores nothing.
void GiftScene::TakeAuthored(const std::string& name, int type, const tamrixcore::RenderComponent& render,
                             const std::string& parameter) {
  const tamrixcore::MaterialPtr material = render.GetMaterial(1);
  if (!material) {
    core::ERROR("SetAttribute, materials = 0");
    return;
  }
  const Value found = material->GetParameter(std::string_view(parameter));
  const tamrixcore::TexturePtr texture = found.asHandleOf<tamrixcore::TextureEntity>();
  if (found.isNil()) {
    core::ERROR("SetAttribute, slot[1] is null " + parameter);
    return;
  }
  if (type == tamrixcore::VT_TEXTURE2D) {
    if (!texture) {
      core::ERROR("SetAttribute, slot[1] not tex " + parameter + "," + value::ToText(found));
      return;
    }
    // Only the path is stored, and Authored builds a new texture from it later, so a texture with
    // no file behind it could not be restored.
    if (!runtime_.Get<corelib::IFileSystem>().isFileExist(texture->GetPath())) {
      core::ERROR("SetAttribute, file not exit " + texture->GetPath());
      return;
    }
    defaults_->rawset(name, Value(texture->GetPath()));
    return;
  }
  const maths::vector4* colour = found.as<maths::vector4>();
  if (!colour) {
    core::ERROR("SetAttribute, slot[1] not color " + parameter + "," + value::ToText(found));
    return;
  }
  defaults_->rawset(name, Value(*colour));
}

// A held texture is a path and becomes a new texture here, while a colour is returned as stored.
// Nil means that no authored value was taken.
Value GiftScene::Authored(const std::string& name, int type) const {
  const Value held = defaults_->rawget(name);
  if (held.isNil()) return {};
  if (type == tamrixcore::VT_TEXTURE2D) return held.asString() ? TextureFrom(*held.asString()) : Value();
  return held;
}

namespace {

// These serve both as node names, the keys SetOnNode writes into avatars_, and as keys of
// newSetting_. The first two are for a single avatar, the last two for both together.
constexpr const char* kDisplayNodes[] = {"avatar_1", "avatar_2", "avatar2_1", "avatar2_2"};

// An absent or non-boolean value counts as not given.
bool Given(const value::Table& setting, const char* key) {
  return setting.rawget(key).asBoolean() == std::optional<bool>(true);
}

// Whether the two settings hold the same value under every key either has: as many keys, and each of
// the first's held the same by the second (a table holds no absent value).
bool SameSetting(const value::Table& a, const value::Table& b) {
  if (a.count() != b.count()) return false;
  for (const auto& [key, held] : a)
    if (!(b.rawget(key) == held)) return false;
  return true;
}

// Animations reset, particles reset and played, on the node and all its descendants.
void Replay(const tamrixcore::Node& node) {
  if (auto animation = node.GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION))
    animation->Reset();
  if (auto particle = node.GetComponentAs<tamrixcore::ParticleComponent>(tamrixcore::CT_PARTICLE)) {
    particle->Reset();
    particle->Play();
  }
  for (const tamrixcore::NodePtr& child : node.GetChildrens())
    if (child) Replay(*child);
}

}  // namespace

// Empty texts restore the authored textures and mark both avatars as not given. The display pass
// runs at once, so the avatar nodes need not wait for the first Update to be hidden.
void GiftScene::HideAvatar() {
  SetAttribute("avatar1", "");
  SetAttribute("avatar2", "");
  DisplayPass();
}

// Returns early while the settings are unchanged; otherwise each frame would restart the
// animations and particles of the visible nodes. With only avatar1 given, avatar_1 is on and the
// rest off. With both given, avatar2_1 and avatar2_2 are on instead, and with none all four are
// off.
void GiftScene::DisplayPass() {
  if (SameSetting(*newAvatars_, *oldAvatars_)) return;
  const bool one = Given(*newAvatars_, "avatar_1"), two = Given(*newAvatars_, "avatar_2");
  // A new table instead of an edit in place, so one already handed out by StartCapture keeps its
  // contents.
  newSetting_ = value::Table::Make();
  newSetting_->rawset("avatar_1", value::Bool(one && !two));
  newSetting_->rawset("avatar_2", value::Bool(two && !one));
  newSetting_->rawset("avatar2_1", value::Bool(one && two));
  newSetting_->rawset("avatar2_2", value::Bool(one && two));
  // Copied key by key because SetOnNode edits newAvatars_ in place. If both members shared one
  // table, they would always compare equal and no later change would be shown.
  oldAvatars_ = value::Table::Make();
  for (const auto& [key, given] : *newAvatars_) oldAvatars_->rawset(key, given);
  for (const char* name : kDisplayNodes) {
    const value::TablePtr nodes = avatars_->rawget(name).asTable();
    if (!nodes) continue;
    const bool on = Given(*newSetting_, name);
    for (const auto& [id, held] : *nodes) {
      const tamrixcore::NodePtr node = held.asHandleOf<tamrixcore::Node>();
      // avatars_ can still list a node that has since been released, so each one is checked before
      // use.
      if (!node || node->isReleased()) continue;
      // The node is switched on before its effects are replayed; a node being switched off is not
      // replayed.
      node->SetActive(on);
      if (on) Replay(*node);
    }
  }
}

// GetOrCreateScene answers the gift's scene while it lives (the operation made once per load), the
// operation in force before put back on every way out.
class GiftScene::OwnScene {
 public:
  // Installs the gift's operation and keeps the one it replaces in the same step. Guards nested in
  // one another must end in reverse order, as local variables do, for each to put the right one
  // back.
  OwnScene(engine::SceneManagerExtension& scenes, const value::FunctionPtr& own)
      : scenes_(scenes), previous_(scenes.SetGetOrCreateSceneOperation(own)) {}
  ~OwnScene() { scenes_.SetGetOrCreateSceneOperation(std::move(previous_)); }
  // A copy would put the previous operation back a second time.
  OwnScene(const OwnScene&) = delete;
  OwnScene& operator=(const OwnScene&) = delete;

 private:
  engine::SceneManagerExtension& scenes_;
  value::FunctionPtr previous_;
};

// Reuses the function until scene_ is no longer the scene it was made for, so a frame normally
// creates none. It captures the scene weakly, because a strong handle inside the cached function
// would keep a released scene alive.
const value::FunctionPtr& GiftScene::OwnSceneOperation() {
  if (!ownScene_ || ownSceneFor_.lock() != scene_) {
    std::weak_ptr<tamrixcore::Scene> weak = scene_;
    ownSceneFor_ = scene_;
    ownScene_ = value::MakeFunction(
        "GetOrCreateScene", [weak](const value::Values&) -> value::Values { return {Value(weak.lock())}; });
  }
  return ownScene_;
}

// The guard is a named local so that it lasts through both calls; a temporary would end at once.
// DisplayPass runs before the engine update, so an avatar set since the last frame is shown in
// this one.
void GiftScene::Update(double frameTime) {
  const OwnScene owner(runtime_.Get<engine::SceneManagerExtension>(), OwnSceneOperation());
  DisplayPass();
  if (scene_) engine::Update(scene_, frameTime);
}

// Without a controller the call is dropped silently, and the controller's answers are ignored
// either way.
void GiftScene::Forward(std::string_view operation, value::Values args) const {
  if (controller_.isTable()) core::CallMethod(controller_, operation, std::move(args));
}

// Resizes each camera in cameras_, including those that render into their own target. A PlaySize
// of Width 720 and Height 1280 gives a resolution of (720, 1280). A missing size entry leaves the
// cameras alone, whereas a missing Width or Height inside one counts as 0.
void GiftScene::ApplyViewSize(std::string_view which) {
  const value::TablePtr sizes = sizes_.asTable();
  const value::TablePtr size = sizes ? sizes->rawget(which).asTable() : nullptr;
  if (!size) return;
  const maths::vector2 resolution(static_cast<float>(size->rawget("Width").asNumber().value_or(0.0)),
                                  static_cast<float>(size->rawget("Height").asNumber().value_or(0.0)));
  for (const auto& camera : cameras_) camera->ChangeResolution(resolution);
}

// The root is activated last, after the controller has been told and the play size applied. The
// answer is always true, so the manager goes on to the next gift.
bool GiftScene::PlayGift() {
  Forward("PlayGift");
  ApplyViewSize("PlaySize");
  Active();
  return true;
}

// Follows the same steps as PlayGift but takes the preview size, so switching between the two also
// changes the camera resolution.
bool GiftScene::PreviewGift() {
  Forward("PreviewGift");
  ApplyViewSize("PreviewSize");
  Active();
  return true;
}

void GiftScene::ZoomGift(double zoom) {
  Forward("PreviewSetZoom", {value::Num(zoom)});
}

void GiftScene::RotateGift(double x, double y) {
  // The controller takes three angles; the third is fixed at 0.
  Forward("PreviewSetRotation", {value::Num(x), value::Num(y), value::Num(0.0)});
}

void GiftScene::ResetGift() {
  Forward("PreviewReset");
}

void GiftScene::StartCapture() {
  // Passes the table from the last DisplayPass, so an attribute set after that pass is not yet
  // reflected in it.
  Forward("StartCapture", {Value(newSetting_)});
}

// Release does not clear root_, so the isReleased test keeps a later call off a node that is gone.
// SetActive is called only when the state would change.
void GiftScene::Active() {
  if (root_ && !root_->isReleased() && !root_->Active()) root_->SetActive(true);
}

void GiftScene::DeActive() {
  if (root_ && !root_->isReleased() && root_->Active()) root_->SetActive(false);
}

// False leaves the clear flags as they are; it does not undo an earlier true.
void GiftScene::SetClearRT(bool flag) {
  if (!flag) return;
  for (const auto& camera : outputs_) camera->SetClearFlag(tamrixcore::CF_COLOR_DEPTH_STENCIL);
}

// The order matters: blueprint instances get their Destroy while the scene still exists, then the
// scene is deleted, then the handles are dropped. On a second call the blueprint list is empty and
// scene_ is null, so nothing is destroyed or deleted twice.
void GiftScene::Release() {
  DeActive();
  for (const Value& blueprint : blueprints_) {
    const value::TablePtr instance = blueprint.asTable();
    // Destroy is optional, and an instance without it is skipped.
    if (instance && instance->get("Destroy").isFunction()) core::CallMethod(blueprint, "Destroy");
  }
  // The scene may already have been released elsewhere, in which case it is not deleted again.
  if (scene_ && !scene_->isReleased()) runtime_.Get<engine::SceneManagerExtension>().DeleteScene(scene_);
  scene_ = nullptr;
  scenePath_.reset();
  outputs_.clear();
  cameras_.clear();
  blueprints_.clear();
  attributes_ = Value();
  sizes_ = Value();
  config_ = Value();
  controller_ = Value();
  avatars_ = value::Table::Make();
  newAvatars_ = Setting(false);
  oldAvatars_ = Setting(true);
}

// Answers a script's read of a property from the current members. The names are what scripts use,
// so their spelling has to stay, controlerBehavior included. Camera and blueprint lists are fresh
// copies, but avatarConfig, the avatar settings and attributeDefaultValue are the live tables, so
// a script that writes to them changes this gift's state. False means the name is not one of
// these.
bool GiftScene::GetBound(std::string_view name, Value& out) const {
  if (name == "sceneSequence") {
    out = value::Int(sequence_);
  } else if (name == "nativeScene") {
    out = Held(scene_);
  } else if (name == "scenePath") {
    out = scenePath_ ? Value(*scenePath_) : Value();
  } else if (name == "sceneRoot") {
    out = Held(root_);
  } else if (name == "outputCamera") {
    out = ListOf(outputs_);
  } else if (name == "allCameraList") {
    out = ListOf(cameras_);
  } else if (name == "bluePrints") {
    out = ListOf(blueprints_);
  } else if (name == "configBehavior") {
    out = config_;
  } else if (name == "controlerBehavior") {
    out = controller_;
  } else if (name == "attributeList") {
    out = attributes_;
  } else if (name == "viewportSizeConfig") {
    out = sizes_;
  } else if (name == "attributeDefaultValue") {
    out = Value(defaults_);
  } else if (name == "avatarConfig") {
    out = Value(avatars_);
  } else if (name == "newavatarSetting") {
    out = Value(newAvatars_);
  } else if (name == "oldavatarSetting") {
    out = Value(oldAvatars_);
  } else if (name == "newSetting") {
    out = Value(newSetting_);
  } else {
    return false;
  }
  return true;
}

// Sets up the script class in two steps: the factory makes the object, then new reads the sequence
// and calls Construct. The lambdas hold the runtime and class table by reference, so both must
// outlive the class.
void DescribeGiftSceneClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  using T = GiftScene;
  classes.DescribeScriptClass<T>([&runtime, &classes] {
    value::ClassPtr cls = core::Extend(core::ObjectClass());
    cls->setFactory([&runtime] { return std::make_shared<T>(runtime); });
    cls->defDirect("new", [](value::Args args, value::Results&) {
      // The first argument is the object itself and the second the sequence. A float such as
      // 1001.0 becomes 1001, and a missing or non-numeric one becomes 0.
      if (args.empty()) return;
      auto self = std::dynamic_pointer_cast<T>(args.front().asTable());
      if (!self) return;
      const Value sequence = args.size() > 1 ? args[1] : Value();
      self->Construct(
          sequence.asInteger().value_or(static_cast<std::int64_t>(sequence.asNumber().value_or(0.0))));
    });
    value::ClassBuilder<T>(classes, cls)
        .Method("LoadConfig", [](T& self, const std::string& path) { return self.LoadConfig(path); })
        .Method("LoadAttributeConfig",
                [](T& self, const std::string& path) { return self.LoadAttributeConfig(path); })
        .Method("SetOutputTarget",
                [](T& self, const Value& target) {
                  // A value that is not a render target arrives as a null handle.
                  self.SetOutputTarget(target.asHandleOf<tamrixcore::RenderTargetEntity>());
                })
        .Method("SetAttribute",
                [](T& self, const std::string& name, const std::optional<std::string>& text) {
                  // A nil text counts as empty, so a script restores the authored value by leaving
                  // the text out.
                  return self.SetAttribute(name, text.value_or(""));
                })
        .Method("HideAvatar", [](T& self) { self.HideAvatar(); })
        .Method("Update",
                [](T& self, std::optional<double> frameTime) { self.Update(frameTime.value_or(0.0)); })
        .Method("PlayGift", [](T& self) { return self.PlayGift(); })
        .Method("PreviewGift", [](T& self) { return self.PreviewGift(); })
        .Method("ZoomGift", [](T& self, double zoom) { self.ZoomGift(zoom); })
        .Method("RotateGift", [](T& self, double x, double y) { self.RotateGift(x, y); })
        .Method("ResetGift", [](T& self) { self.ResetGift(); })
        .Method("StartCapture", [](T& self) { self.StartCapture(); })
        .Method("Active", [](T& self) { self.Active(); })
        .Method("DeActive", [](T& self) { self.DeActive(); })
        .Method("SetClearRT", [](T& self, const Value& flag) { self.SetClearRT(flag.truthy()); })
        .Method("Release", [](T& self) { self.Release(); });
    return cls;
  });
  // Under its path and under its dotted name, as scripts `require` it.
  std::string dotted = kGiftSceneModule;
  // Turns a/b/c into a.b.c. Both names are registered with the same class value, so either form of
  // require reaches the same class.
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  const Value module(std::static_pointer_cast<value::Table>(classes.ScriptClass<T>()));
  scripts.RegisterModule(kGiftSceneModule, module);
  scripts.RegisterModule(dotted, module);
}

}  // namespace glimmora::pages::gift
