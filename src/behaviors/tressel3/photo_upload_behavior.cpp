/*
 * Publishes a picture as a device texture and replaces it with whatever the user picks through the
 * host. Control runs from _OnAwake (publish a cached or default picture, then open a request with
 * the text of RequestData) through _OnStart (send an event awake held back) and _Ready (take an
 * answer) to _OnDestroy (close the request, cache the path). A picked path goes through Publish
 * and then RecallImageChange, which tells the node tree. stickerPath_ has to be set before
 * RequestData runs, since it is both the cache key and the root of the suggested paths.
 */
#include "behaviors/tressel3/photo_upload_behavior.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "behaviors/tressel3/screen_image_behaviors.h"
#include "behaviors/tressel3/transaction_ids.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/defaults/defined.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using T = PhotoUpload;
namespace bd = blueprint_defined;
using Json = nlohmann::ordered_json;

void Defaults(T& self, const value::Values&) {
  self.rawset("TextureType", value::Int(0));
  self.rawset("SizeLimit", value::Bool(true));
  // The order is width min, width max, height min, height max; RequestData reads x, y, z and w by
  // that order.
  self.rawset("SizeRange", value::Value(maths::vector4(360.0f, 99999.0f, 480.0f, 99999.0f)));
  self.rawset("AspectLimit", value::Bool(true));
  self.rawset("AspectRange", value::Value(maths::vector2(1.0f / 5.0f, 5.0f)));
  self.rawset("FaceLimit", value::Bool(false));
  self.rawset("TextureNum", value::Int(1));
  self.rawset("DefaultTexturePathSet",
              value::Value(value::Table::List({value::Value(tamrixcore::kBlankTexture)})));
  // A list holding one empty list, so RequestData finds a table at index 1 and writes an empty
  // rec_source.
  self.rawset("RecommendTexturePathSet",
              value::Value(value::Table::List({value::Value(value::Table::Make())})));
}

// Builds the script-visible class: the members Defaults fills, then the methods scripts may call.
// A member added to Defaults needs its line here too.
value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineRuntimeClass<T>(runtime, core::OrvelBehavior::Class(classes), "PhotoUpload", &Defaults);
  ComboMember(cls, "TextureType",
              value::Value(ChoiceList({{"photo", value::Int(bd::RequestType::PHOTO)},
                                       {"video", value::Int(bd::RequestType::VIDEO)},
                                       {"photovideo", value::Int(bd::RequestType::PHOTO_VIDEO)}})));
  for (const char* name : {"SizeLimit", "SizeRange", "AspectLimit", "AspectRange", "FaceLimit", "TextureNum",
                           "DefaultTexturePathSet", "RecommendTexturePathSet"})
    PlainMember(cls, name);
  value::ClassBuilder<T>(classes, cls)
      .Method("RequestData", [](const T& self) { return self.RequestData(); })
      .Method("_CreateTransactionId", [](const T& self) { return self._CreateTransactionId(); })
      .Method("_IsTimeOut", [](T& self, double ms) { return self._IsTimeOut(ms); })
      .Method("_TimeOut", [](T& self) { self._TimeOut(); })
      .Method("_Ready", [](T& self, const std::string& json) { return self._Ready(json); })
      .Method("RecallImageChange",
              [](const T&, const value::Value& node, const value::Value& tex, const std::string& name) {
                T::RecallImageChange(recognition::LiveAs<tamrixcore::Node>(node),
                                     tex.asHandleOf<tamrixcore::TextureEntity>(), name);
              });
  return cls;
}

// A member that yields no number falls back to 0 and so counts as off.
bool Flag(const value::Value& v) {
  return NumberOr(v, 0) != 0;
}

// A member's number as written in the request: whole numbers as integers, others by their shortest
// decimal form (so 1/5 is written 0.2, not the float's binary expansion).
Json Number(float f) {
  // The magnitude test comes first so that the cast to a 64-bit integer stays in range; 360.0f
  // becomes 360. NaN and infinity fail it and take the text route below.
  if (std::abs(f) < 1e15f && f == std::trunc(f)) return Json(static_cast<std::int64_t>(f));
  char text[32];
  // Widening 0.2f straight to double would print 0.20000000298023224. The shortest text that reads
  // back as the same float is "0.2", and parsing that as a double makes the JSON show 0.2.
  const auto written = std::to_chars(text, text + sizeof(text), f);
  return Json(std::stod(std::string(text, written.ptr)));
}

// The texts of a list, in order (what is no text skipped).
std::vector<std::string> Texts(const value::Value& list) {
  std::vector<std::string> texts;
  const value::Table* table = list.tablePointer();
  if (!table) return texts;
  // Script lists count from 1, so the loop includes length() itself.
  for (std::int64_t i = 1; i <= static_cast<std::int64_t>(table->length()); ++i)
    if (const value::Value entry = table->rawget(i); const std::string* text = entry.asString())
      texts.push_back(*text);
  return texts;
}

// The second non-empty piece of a path split at ":", the part after its prefix; empty when none.
std::string AfterPrefix(const std::string& path) {
  // Counts only non-empty pieces: "proj:tex/a.png" gives "tex/a.png", "a:b:c" gives "b", and
  // "a.png" has just one piece and gives an empty string.
  int piece = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    // With no further colon, find answers npos; clamping it to the size makes the rest of the path
    // the last piece, and the next start then ends the loop.
    const std::size_t colon = std::min(path.find(':', start), path.size());
    if (colon > start && ++piece == 2) return path.substr(start, colon - start);
    start = colon + 1;
  }
  return {};
}

// The search resumes at the same position after each replacement, so longer runs shrink fully:
// "a///b" becomes "a//b" and then "a/b".
std::string WithoutDoubleSlashes(std::string path) {
  for (std::size_t at = path.find("//"); at != std::string::npos; at = path.find("//", at))
    path.replace(at, 2, "/");
  return path;
}

// The shader a material draws with: its shader path, or for a material read from a file the file's.
std::string ShaderPathOf(const tamrixcore::MaterialEntity& material) {
  return material.GetShaderPath().empty() ? material.GetPath() : material.GetShaderPath();
}

// Only the material's path has its slashes collapsed; the defined sticker path is compared as it
// stands. Without a defined text no material matches.
bool IsHeadTrackedSticker(const tamrixcore::MaterialEntity& material) {
  const value::Value sticker = engine::defined()->rawget("htStickerShader");
  return sticker.asString() && WithoutDoubleSlashes(ShaderPathOf(material)) == *sticker.asString();
}

void RecallScreenImage(const tamrixcore::ScriptComponent& script, const char* path,
                       const tamrixcore::TexturePtr& tex, const std::string& name) {
  // The cast gives null both when no script is filed under the path and when the script is of
  // another class, so such nodes are passed over.
  if (auto picture = std::dynamic_pointer_cast<ScreenPicture>(script.GetScript(path).asTable()))
    picture->PhotoUploadRecall(tex, name);
}

}  // namespace

PhotoUpload::PhotoUpload(runtime::Runtime& runtime) : runtime_(runtime) {}

// The result is never null: a failed load is only logged, and callers publish the texture anyway.
// Code that divides by its size must therefore check the size first.
tamrixcore::TexturePtr PhotoUpload::CreateTexEntity(const std::string& path) const {
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The engine's file description has no place for the two trailing file-texture options.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR,
      files.PathAssembly(path).value_or(path)));
  texture->SetKeepSource(true);
  texture->SetJobType(tamrixcore::JT_ASYNCHRONOUS);
  if (!texture->CreateResource()) core::ERROR("[PhotoUpload] the picture " + path + " cannot be read");
  return texture;
}

// Builds the text from the current members on each call. With the defaults it holds an empty
// rec_source, a size entry (360, 99999, 480, 99999) and a ratio entry (0.2, 5). The ordered JSON
// type keeps the keys in the order they are inserted.
std::string PhotoUpload::RequestData() const {
  Json request = Json::object();
  Json sources = Json::array();
  const value::Value recommended = rawget("RecommendTexturePathSet");
  const value::Table* lists = recommended.tablePointer();
  // Only the first list is offered. Each prefix is swapped for the package folder, so
  // "proj:tex/a.png" becomes stickerPath_ followed by "tex/a.png".
  if (lists)
    for (const std::string& path : Texts(lists->rawget(1)))
      sources.push_back(stickerPath_ + AfterPrefix(path));
  request["rec_source"] = std::move(sources);
  Json restrictions = Json::array();
  if (Flag(rawget("SizeLimit"))) {
    const value::Value range = rawget("SizeRange");
    // A member of another type sends zeros instead of dropping the restriction.
    const maths::vector4 size =
        range.as<maths::vector4>() ? *range.as<maths::vector4>() : maths::vector4(0.0f);
    restrictions.push_back({{"type", "size"},
                            {"restrict", Json::array({{{"width_min", Number(size.x)},
                                                       {"width_max", Number(size.y)},
                                                       {"height_min", Number(size.z)},
                                                       {"height_max", Number(size.w)}}})}});
  }
  if (Flag(rawget("AspectLimit"))) {
    const value::Value range = rawget("AspectRange");
    const maths::vector2 aspect =
        range.as<maths::vector2>() ? *range.as<maths::vector2>() : maths::vector2(0.0f);
    restrictions.push_back(
        {{"type", "ratio"},
         {"restrict", Json::array({{{"min", Number(aspect.x)}, {"max", Number(aspect.y)}}})}});
  }
  // Unlike size and ratio, whose "restrict" is a list with one object, the face entry holds the
  // object directly.
  if (Flag(rawget("FaceLimit")))
    restrictions.push_back({{"type", "face"}, {"restrict", Json::object({{"exists", true}})}});
  request["restrictions"] = std::move(restrictions);
  const std::string text = request.dump();
  core::ERROR("PhotoUpload " + text);
  return text;
}

// Handles the node itself before its children. A null node or texture ends the walk, so callers
// may pass the result of HostNode unchecked.
void PhotoUpload::RecallImageChange(const tamrixcore::NodePtr& node, const tamrixcore::TexturePtr& tex,
                                    const std::string& redirectName) {
  if (!node || !tex) return;
  if (auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT)) {
    RecallScreenImage(*script, kScreenImagePath, tex, redirectName);
    RecallScreenImage(*script, kScreenImageBGPath, tex, redirectName);
  }
  if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)) {
    const tamrixcore::MaterialPtr first = render->GetMaterial(1);
    if (first && IsHeadTrackedSticker(*first)) {
      // Kept in a local because the iterator below points into its values.
      const tamrixcore::RenderComponent::UniformParameters held = render->GetUniformParameter(1);
      const auto main = held.values.find("_MainTex");
      const maths::vector2 size = tex->GetSize();
      // The name test leaves stickers showing some other picture alone. The height test avoids a
      // division by zero when the file failed to load. A 1080 x 1920 picture gives 0.5625.
      if (main != held.values.end() && PictureName(main->second) == redirectName && size.y > 0)
        render->SetParameter("_TexAspect", value::Value(maths::vector1{size.x / size.y}));
    }
  }
  for (const tamrixcore::NodePtr& child : node->GetChildrens()) RecallImageChange(child, tex, redirectName);
}

// Gives -1 when no free id was found, which _OnAwake treats as a reason to send no request.
std::int64_t PhotoUpload::_CreateTransactionId() const {
  return FreeTransactionId(runtime_.Get<blueprint_events::TransactionCenter>(),
                           runtime_.Get<core::SharedRandom>());
}

tamrixcore::NodePtr PhotoUpload::HostNode() const {
  return recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
}

// Returns the texture it pushed, so that RecallImageChange measures the very object that was
// published.
tamrixcore::TexturePtr PhotoUpload::Publish(const std::string& path) {
  tamrixcore::TexturePtr texture = CreateTexEntity(path);
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_PHOTOUPLOAD1,
                                             value::Value(texture));
  return texture;
}

// The answer tells whether the event really went out, which _OnStart uses to decide if it is still
// owed. The event carries an empty table, so listeners learn only that a picture arrived.
bool PhotoUpload::PushResponseEvent() {
  auto& bus = runtime_.Get<blueprint_events::EventDispatcher>();
  const value::Value source = rawget("_hostID");
  const value::Value type(std::string(bd::Event::PhotoUploadResponse));
  if (source.isAbsent() || !bus.HasCompListener(source) || !bus.HasEventListener(source, type)) return false;
  bus.PushEvent({source, type, value::Value(value::Table::Make())});
  return true;
}

void PhotoUpload::_OnAwake() {
  runtime::Runtime& rt = runtime_;
  corelib::IFileSystem& files = rt.Get<corelib::IFileSystem>();
  auto& cache = rt.Get<tamrixcore::OrvelCache>();
  // Comes first, since the cache lookup below and RequestData further down both read it.
  stickerPath_ = files.PathAssembly("proj:").value_or(std::string());
  const std::vector<std::string> cached = cache.GetStickerTexCache(stickerPath_);
  if (!cached.empty()) {
    cachePath_ = cached.front();
    // The entry is used up here; _OnDestroy stores the path again if the transaction was opened.
    cache.ClearStickerTexCache(stickerPath_);
    files.NameHostFile(cachePath_);  // the host's pick, wherever it lies
    RecallImageChange(HostNode(), Publish(cachePath_),
                      std::string(engine::DeviceResource::DEVICE_PHOTOUPLOAD1));
    // The event is left to _OnStart instead of being pushed during awake.
    needPushEvent_ = true;
  } else {
    const std::vector<std::string> defaults = Texts(rawget("DefaultTexturePathSet"));
    // cachePath_ stays empty on this branch, so a default picture is never cached as if the user
    // had picked it. No event is owed either.
    Publish(defaults.empty() ? std::string(tamrixcore::kBlankTexture) : defaults.front());
  }
  // The editor gets its picture but opens no transaction, so transactionId_ stays empty and
  // _OnDestroy has nothing to close.
  if (core::Flags().editor) return;
  const std::int64_t id = _CreateTransactionId();
  if (id == -1) {
    core::ERROR(kPhotoUploadIdError);
    return;
  }
  // Stored before the request is made, so the id is already in place should the centre call back
  // at once.
  transactionId_ = id;
  // shared_from_this needs an object already owned by a shared pointer, so this cannot move into
  // the constructor.
  auto self = std::dynamic_pointer_cast<blueprint_events::TransactionWaiter>(shared_from_this());
  const std::int64_t type = static_cast<std::int64_t>(NumberOr(rawget("TextureType"), 0));
  rt.Get<blueprint_events::TransactionCenter>().Request(self, id, type, 0, RequestData());
}

void PhotoUpload::_OnStart() {
  // The flag is cleared only after a successful push; without a listener it stays set.
  if (needPushEvent_ && PushResponseEvent()) needPushEvent_ = false;
}

// Handles one answer. Text that is no table, a missing path and a path to no file all end in the
// same warning, with the present picture and cachePath_ left as they were.
bool PhotoUpload::_Ready(const std::string& json) {
  runtime::Runtime& rt = runtime_;
  const value::Value answer = core::LoadJsonString(value::Value(json));
  const value::Table* record = answer.tablePointer();
  // Held in a local because path points into it.
  const value::Value given = record ? record->rawget("path") : value::Value();
  const std::string* path = given.asString();
  corelib::IFileSystem& files = rt.Get<corelib::IFileSystem>();
  if (!path || !files.isFileExist(*path)) {
    core::WARNING("[PhotoUpload] the answer names no picture that exists: " + json);
    return true;
  }
  cachePath_ = *path;
  files.NameHostFile(cachePath_);
  // Arguments are evaluated before the call, so the new texture is published before any node hears
  // of it.
  RecallImageChange(HostNode(), Publish(cachePath_),
                    std::string(engine::DeviceResource::DEVICE_PHOTOUPLOAD1));
  PushResponseEvent();
  return true;
}

void PhotoUpload::_OnDestroy() {
  // Without a transaction there is nothing to clear, and the path is not cached either.
  if (!transactionId_) return;
  runtime::Runtime& rt = runtime_;
  rt.Get<blueprint_events::TransactionCenter>().Clear(*transactionId_);
  if (!cachePath_.empty()) rt.Get<tamrixcore::OrvelCache>().PushStickerTexCache(stickerPath_, cachePath_);
}

value::Values PhotoUpload::GetResourceDependencies() {
  value::Values paths;
  corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  // Adds the path as written, prefix included, with its description directly behind it. Repeats
  // are not removed, so a path in two lists appears twice.
  const auto take = [&paths, &files](const std::string& path) {
    paths.push_back(value::Value(path));
    if (std::optional<std::string> meta = blueprint::BlueUtility::GetTextureMeta(files, path))
      paths.push_back(value::Value(path + ".meta"));
  };
  for (const std::string& path : Texts(rawget("DefaultTexturePathSet"))) take(path);
  const value::Value recommended = rawget("RecommendTexturePathSet");
  // Walks every recommended list, whereas RequestData offers only the first.
  if (const value::Table* lists = recommended.tablePointer())
    for (std::int64_t i = 1; i <= static_cast<std::int64_t>(lists->length()); ++i)
      for (const std::string& path : Texts(lists->rawget(i))) take(path);
  return paths;
}

void RegisterPhotoUpload(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The lambda holds both arguments by reference, so they must outlive every use the class table
  // makes of it.
  classes.DescribeScriptClass<PhotoUpload>([&runtime, &classes] { return MakeClass(runtime, classes); });
  core::RegisterBehaviorClassFile<PhotoUpload>(kPhotoUploadPath, classes);
}

}  // namespace glimmora::behaviors::tressel3
