/*
 * Writes a camera's picture to numbered PNG files, one step per frame update. SetCaptureCamera
 * prepares the camera with a readable target; _OnUpdate later reads that target back, builds the
 * path from the script members, asks MayWrite and saves. The switch and the path parts live as
 * table fields, while the camera reference is a C++ field that GetBound and SetBound expose under
 * its member name.
 */
#include "pages/behaviors/save_png_behavior.h"

#include "core/logging.h"
#include "pages/behaviors/members.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::pages::behaviors {
namespace {

using T = SavePngBehavior;
using value::Value;

constexpr const char* kCamera = "captureCamera";

void Defaults(T& self) {
  self.rawset("PngPreName", Value("pic"));
  self.rawset("SavePngPath", Value("D:\\Png\\"));
  self.rawset("On_Off", value::Bool(false));
}

// Null for a value that holds no node and for a node already released, so callers need one test
// for both.
tamrixcore::NodePtr LiveNode(const Value& v) {
  auto node = v.asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

// The save target at the camera's resolution: one colour attachment the CPU reads back.
tamrixcore::RenderTargetPtr MakeSaveTarget(const maths::vector2& size) {
  using namespace tamrixcore;
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y), size));
  TextureAttachmentDescription colour;
  colour.size = size;
  // Read usage is what lets _OnUpdate fetch the pixels; the attachment has to be described before
  // CreateResource builds the target.
  colour.usage = TU_READ;
  target->MakeTextureAttachment(TA_COLOR_0, colour);
  target->CreateResource();
  return target;
}

}  // namespace

void DescribeSavePngClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<T>([&runtime, &classes] {
    value::ClassPtr cls = DefineRuntimeBehavior<T>(runtime, "SavePngBehavior", &Defaults);
    value::ClassBuilder<T>(classes, cls)
        .Method("SetCaptureCamera", [](T& self, const Value& node) { self.SetCaptureCamera(node); })
        .Method("GetCaptureCamera", [](const T& self) { return self.GetCaptureCamera(); })
        .Method("SetPngPreName", [](T& self, const Value& prefix) { self.SetPngPreName(prefix); })
        .Method("GetPngPreName", [](const T& self) { return self.GetPngPreName(); });
    // Comes after the Method calls above, because ReferenceMember looks both accessors up on the
    // class by name.
    ReferenceMember(classes, cls, kCamera, "Node", "GetCaptureCamera", "SetCaptureCamera");
    for (const char* plain : {"PngPreName", "SavePngPath", "On_Off"}) PlainMember(cls, plain);
    return cls;
  });
}

// A dead or empty value clears the reference. A node without a camera is still stored, and
// _OnUpdate then logs an error. Each call with a camera node builds a new target, sized from the
// resolution at that moment.
void SavePngBehavior::SetCaptureCamera(const Value& given) {
  tamrixcore::NodePtr node = LiveNode(given);
  camera_ = node ? Value(node) : Value();
  if (!node) return;
  auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  if (!camera) return;
  camera->SetClearColor(maths::Color(0.0f, 0.0f, 0.0f, 0.0f));
  camera->AttachRenderTarget(MakeSaveTarget(camera->GetCameraResolution()));
}

bool SavePngBehavior::GetBound(std::string_view name, Value& out) const {
  if (name != kCamera) return false;
  out = camera_;
  return true;
}

// True means the write was taken here; for other names false is returned and nothing is changed.
bool SavePngBehavior::SetBound(std::string_view name, const Value& value) {
  if (name != kCamera) return false;
  SetCaptureCamera(value);
  return true;
}

// A member that is unset or not a string reads as empty text, so that part simply drops out of the
// path.
std::string SavePngBehavior::Text(const char* member) const {
  const Value v = rawget(member);
  if (const std::string* text = v.asString()) return *text;
  return {};
}

bool SavePngBehavior::MayWrite(const std::string& folder, const std::string& path) {
  corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  if (!files.PackageLoaded()) return true;
  // The last refused folder is remembered, so the check, and its logged error, does not repeat
  // every frame. A different folder text is checked afresh. An empty refusedFolder_ means nothing
  // is remembered, so an empty folder goes through the check each time.
  if (!refusedFolder_.empty() && folder == refusedFolder_) return false;
  if (files.ConfinePackageFile(path, "SavePngBehavior")) return true;
  refusedFolder_ = folder;
  return false;
}

void SavePngBehavior::_OnUpdate(double /*frameTime*/) {
  // Only a boolean true switches recording on; an unset member counts as off.
  if (rawget("On_Off").asBoolean() != std::optional<bool>(true)) return;
  tamrixcore::NodePtr node = LiveNode(camera_);
  if (!node || !node->Active()) return;
  // With the default prefix, the first active update moves the counter from 0 to 1 and writes
  // nothing, the second writes pic_1.png and leaves 2. Switching off and on again continues from
  // the number reached.
  if (counter_ == 0) {
    counter_ = 1;
    return;
  }
  auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  if (!camera) {
    core::ERROR("Capture camera is not a valid camera node");
    return;
  }
  tamrixcore::RenderTargetPtr target = camera->GetAttachedRenderTarget();
  if (!target) return;
  tamrixcore::PixelStreamPtr stream = target->GetAttachmentStream(
      runtime_.Get<tamrixcore::Engine>().GetFramework().GetDevice(), tamrixcore::TA_COLOR_0);
  if (!stream) return;
  const std::string folder = Text("SavePngPath");
  const std::string path = folder + Text("PngPreName") + "_" + std::to_string(counter_) + ".png";
  if (!MayWrite(folder, path)) return;
  runtime_.Get<tamrixcore::IGraphicSystem>().SaveToPng(path, *stream);
  // Reached only after the save call; the early returns above keep the number for the next update.
  ++counter_;
}

}  // namespace glimmora::pages::behaviors
