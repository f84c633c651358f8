/*
 * Runs the nodes that exchange pictures and notices with the host application. Each body first
 * asks OnDesktop: on Windows the editor stands in for the host, mostly through a file dialog, and
 * elsewhere the call goes to the host bridge. Every service is looked up when the node runs, and a
 * missing one is logged and leaves the node with empty or zero outputs. The picture outputs keep
 * one order on all paths: x, y, width, height, texture and, if asked for, the pixel stream.
 */
#include "blueprint_nodes/user/bridge_nodes.h"

#include <string>

#include "blueprint_nodes/user/texture_stream.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/editor/editor_services.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_device.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace tx = tamrixcore;

// Windows alone counts as desktop here; every other platform takes the bridge path.
bool OnDesktop() {
  return core::Flags().On(core::Platform::Windows);
}

// The bridge's AI object when it offers `operation`; null otherwise (logged).
host::AI* BridgeAI(runtime::Runtime& rt, host::AIOperation operation, const char* node, const char* name) {
  // Provides is asked before Get, so a runtime without the bridge module ends in the error below.
  // RequireAI may also give null, hence the test before Offers. The caller does not own the
  // pointer.
  host::AI* ai = rt.Provides<host::BridgeModule>() ? rt.Get<host::BridgeModule>().RequireAI() : nullptr;
  if (ai && ai->Offers(operation)) return ai;
  core::ERROR(std::string(node) + ": the host bridge offers no " + name);
  return nullptr;
}

// The pointer refers to the service held by the runtime and must not be deleted; null means the
// error has been logged.
editor::EditorServices* Services(runtime::Runtime& rt, const char* node) {
  if (rt.Provides<editor::EditorServices>()) return &rt.Get<editor::EditorServices>();
  core::ERROR(std::string(node) + ": the editor's services are not installed");
  return nullptr;
}

// The folder the editor's table names under `key`, resolved by the file service (empty when none).
std::string Folder(runtime::Runtime& rt, const editor::EditorServices& services, const std::string& key) {
  return rt.Get<corelib::IFileSystem>().PathAssembly(services.SystemDirectory(key)).value_or(std::string());
}

// An empty list stands both for missing services and for a dialog that returned no file, so
// callers need only one test. The filter also serves as a message: PublishImage and TriggerNotify
// pass their data in it and ignore the chosen files.
std::vector<std::string> OpenDialog(runtime::Runtime& rt, const char* node, const std::string& filter,
                                    const std::string& folderKey) {
  editor::EditorServices* services = Services(rt, node);
  if (!services) return {};
  return services->OpenFileDialog(filter, Folder(rt, *services, folderKey));
}

// keepSource picks both the readable usage and the kept source pixels; the two go together.
// GetImage sets it when the node also has a stream output.
tx::TexturePtr StreamTexture(const tx::PixelStream& stream, bool keepSource) {
  auto texture = std::make_shared<tx::TextureEntity>();
  auto meta = std::make_shared<tx::TextureBufferMetadata>(
      keepSource ? tx::TU_READ : tx::TU_STATIC, 1, false, tx::TW_CLAMP_TO_EDGE, tx::TW_CLAMP_TO_EDGE,
      tx::TF_NEAREST, tx::TF_NEAREST, stream.size, stream.pixels);
  meta->Format = stream.format;
  texture->PushMetadata(meta);
  texture->SetKeepSource(keepSource);
  // The synchronous job type has to be set before CreateResource, which then does the work within
  // the call, so the texture can be used as soon as it is returned.
  texture->SetJobType(tx::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Like StreamTexture, but the pixel format is left to the file. Loading is synchronous because
// DesktopFileImage reads the size right after this returns.
tx::TexturePtr FileTexture(const std::string& path) {
  auto texture = std::make_shared<tx::TextureEntity>();
  texture->PushMetadata(std::make_shared<tx::TextureFileMetadata>(tx::TU_STATIC, tx::PF_AUTO, 1, false,
                                                                  tx::TW_CLAMP_TO_EDGE, tx::TW_CLAMP_TO_EDGE,
                                                                  tx::TF_NEAREST, tx::TF_NEAREST, path));
  texture->SetJobType(tx::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// The handle shares ownership of the texture. A null texture becomes an empty Value, not a handle
// around null.
value::Value Handle(const tx::TexturePtr& texture) {
  return texture ? value::Value(std::static_pointer_cast<value::NativeObject>(texture)) : value::Value();
}

value::Value StreamValue(const tx::PixelStreamPtr& stream) {
  return stream ? value::Value(
                      std::static_pointer_cast<value::NativeObject>(std::make_shared<TextureStream>(stream)))
                : value::Value();
}

// Fills the same outputs as a success would, so later nodes find a value in each numbered place:
// five outputs, and an empty sixth for the stream.
void NoPicture(value::Values& outputs, bool withStream) {
  outputs.assign({value::Num(0), value::Num(0), value::Int(0), value::Int(0), value::Value()});
  if (withStream) outputs.emplace_back();
}

// Sizes lose any fraction, so 640.0 becomes 640. It fills five outputs only; a caller with a
// stream appends the sixth afterwards, since assign discards what was there.
void Placed(value::Values& outputs, double x, double y, maths::vector2 size, const tx::TexturePtr& texture) {
  outputs.assign({value::Num(x), value::Num(y), value::Int(static_cast<std::int64_t>(size.x)),
                  value::Int(static_cast<std::int64_t>(size.y)), Handle(texture)});
}

void DesktopFileImage(runtime::Runtime& rt, value::Values& outputs) {
  core::WARNING("GetImage, blocked");
  const std::vector<std::string> chosen = OpenDialog(rt, "GetImage", "png,jpg", "scene_asset");
  // Guards the front() calls below; only the first chosen file is used.
  if (chosen.empty()) return NoPicture(outputs, false);
  core::WARNING("select file " + chosen.front());
  const tx::TexturePtr texture = FileTexture(chosen.front());
  Placed(outputs, 0.5, 0.5, texture->GetSize(), texture);  // taken to sit at the centre of the screen
}

// Each lookup depends on the one before, so missing services, a missing Preview plugin and a
// plugin without a video texture all end in the same error and empty outputs.
void DesktopPreviewImage(runtime::Runtime& rt, value::Values& outputs) {
  editor::EditorServices* services = Services(rt, "GetImage");
  const editor::EditorPlugin* preview = services ? services->FindPlugin("Preview") : nullptr;
  const tx::TexturePtr texture = preview ? preview->videoTexture : nullptr;
  if (!texture) {
    core::ERROR("GetImage: failed to get texture");
    return NoPicture(outputs, true);
  }
  // The pixels must still be held by the texture; if its source stream is empty there is nothing
  // to hand out, and even the texture output is left empty.
  const std::vector<std::uint8_t>& pixels = texture->GetSourceStream();
  if (pixels.empty()) {
    core::ERROR("GetImage: failed to get texture stream");
    return NoPicture(outputs, true);
  }
  auto stream = std::make_shared<tx::PixelStream>();
  stream->size = texture->GetSize();
  stream->pixels = pixels;
  Placed(outputs, 0.5, 0.5, stream->size, texture);
  outputs.push_back(StreamValue(stream));
}

std::string Number(double number) {
  return value::NumberText(number);
}

}  // namespace

// On the bridge path a picture without a stream gives an empty texture, yet its position and size
// are still passed on. Width and height are the numbers the host reports, not the size of the
// created texture.
void BridgeBodies::GetImage(const value::Values&, value::Values& outputs, bool withStream) const {
  if (OnDesktop()) return withStream ? DesktopPreviewImage(rt, outputs) : DesktopFileImage(rt, outputs);
  host::AI* ai = BridgeAI(rt, host::AIOperation::GetImageCB, "GetImage", "GetImageCB");
  if (!ai) return NoPicture(outputs, withStream);
  const host::HostImage image = ai->GetImageCB();
  const tx::TexturePtr texture = image.stream ? StreamTexture(*image.stream, withStream) : nullptr;
  core::WARNING("GetImage, (" + Number(image.x) + " " + Number(image.y) + "), (" +
                std::to_string(image.width) + "," + std::to_string(image.height) + ")), te " +
                value::ToText(Handle(texture)));
  outputs.assign({value::Num(image.x), value::Num(image.y), value::Int(image.width), value::Int(image.height),
                  Handle(texture)});
  if (withStream) outputs.push_back(StreamValue(image.stream));
}

// Without a texture on the pin, width, height and id stay 0 and are published all the same. The id
// also stays 0 when the texture resolves to nothing, though the size is then still sent.
void BridgeBodies::PublishImage(const value::Values& args, value::Values& outputs) const {
  outputs.clear();
  std::int64_t width = 0, height = 0, id = 0;
  if (const auto texture = InputAt(args, 1).asHandleOf<tx::TextureEntity>()) {
    const maths::vector2 size = texture->GetSize();
    width = static_cast<std::int64_t>(size.x);
    height = static_cast<std::int64_t>(size.y);
    // The native id of the texture that shows it: a named texture (the camera frame's
    // "DEVICE_CAPTURE") gives the one bound to its name, and the device the id it draws it by.
    if (const auto shown = texture->Resolve())
      id = rt.Get<tx::Engine>().GetFramework().GetDevice().NativeTextureId(*shown);
  }
  if (!OnDesktop()) {
    if (host::AI* ai = BridgeAI(rt, host::AIOperation::PublishImageCB, "PublishImage", "PublishImageCB"))
      ai->PublishImageCB(width, height, id);
    return;
  }
  // The dialog shows what would have been published: a 640 by 480 texture with id 7 gives the
  // filter text "640_480_7".
  core::WARNING("PublishImage, blocked");
  OpenDialog(rt, "PublishImage",
             std::to_string(width) + "_" + std::to_string(height) + "_" + std::to_string(id), "scene_asset");
}

// An input that does not read as an integer is sent to the host as 0. On the desktop the value is
// not used.
void BridgeBodies::TriggerNotify(const value::Values& args, value::Values& outputs) const {
  outputs.clear();
  if (!OnDesktop()) {
    if (host::AI* ai = BridgeAI(rt, host::AIOperation::OnTriggerCB, "TriggerNotify", "OnTriggerCB"))
      ai->OnTriggerCB(InputAt(args, 1).asInteger().value_or(0));
    return;
  }
  core::WARNING("TriggerNotify notify, blocked");
  OpenDialog(rt, "TriggerNotify", "notify", "assets");
}

void BridgeBodies::GiftNotify(const value::Values&, value::Values& outputs) const {
  outputs.clear();
  core::WARNING("GiftNotify:_OnUpdate!!");
  if (!OnDesktop()) {
    core::WARNING("Notyfy Client Gift shoule be released!!");
    host::Dovrapp* bridge =
        rt.Provides<host::BridgeModule>() ? rt.Get<host::BridgeModule>().Require() : nullptr;
    // Goes through the bridge object itself rather than its AI object, so BridgeAI does not serve
    // here; a missing module, bridge or proxy all reach the one error below.
    host::GiftInvokerProxy* gift = bridge ? bridge->GetGiftInvokerProxy() : nullptr;
    if (gift)
      gift->CallGiftFinishFunction();
    else
      core::ERROR("GiftNotify: the host bridge offers no GiftInvokerProxy");
    return;
  }
  core::WARNING("TriggerNotify notify, blocked");
  const std::string project = rt.Get<corelib::IFileSystem>().PathAssembly("proj:").value_or(std::string());
  core::WARNING(std::string(45, '*') + project);
  // Calls the services directly because OpenDialog takes a key of the editor's folder table, while
  // this folder is the already resolved project path.
  if (editor::EditorServices* services = Services(rt, "GiftNotify"))
    services->OpenFileDialog("notify", project);
}

}  // namespace glimmora::blueprint
