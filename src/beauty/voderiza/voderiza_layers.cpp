/*
 * Gives the three lipstick layers their class records, default members and material parameters.
 * The Make functions register the members through LayerClass, and the Describe functions hand them
 * to the class table as factories. At run time the base layer calls UpdateParameters at each
 * update and SetOnceTextures at each mesh build, and both write to the first material of the
 * node's render. The highlight layer also owns a render target and a camera node, which it has to
 * remove from the scene itself.
 */
#include "beauty/voderiza/voderiza_layers.h"

#include "beauty/voderiza/voderiza_highlight_pass.h"
#include "beauty/voderiza/voderiza_layer_defines.h"
#include "beauty/voderiza/voderiza_members.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

namespace defines = voderiza_layer_defines;

// Narrows to float: a code such as 3 stays exact, while an opacity such as 0.1 is rounded to the
// nearest float.
value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}

// Registers the shared members before calling more, which puts them ahead of the layer's own. more
// may be null for a layer without members of its own. It is a plain function pointer, so a lambda
// passed here cannot capture anything.
template <class Layer>
value::ClassPtr LayerClass(runtime::Runtime& runtime, value::ClassTable& classes, std::string_view name,
                           void (*more)(const value::ClassPtr&)) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<Layer>(runtime, classes, name);
  core::MemberRegister(cls, "FaceDetection");
  core::MemberRegister(cls, "Opacity");
  if (more) more(cls);
  return cls;
}

template <class Layer>
void RegisterFile(value::ClassTable& classes, const char* path) {
  core::RegisterBehaviorClassFile<Layer>(path, classes);
}

}  // namespace

namespace {

value::ClassPtr MakeVoderizaShadingLayerRecord(runtime::Runtime& runtime, value::ClassTable& classes) {
  return LayerClass<VoderizaShadingLayer>(
      runtime, classes, "Voderiza_ShadingLayer", [](const value::ClassPtr& cls) {
        core::MemberRegister(cls, "ShaderStyle", voderiza::ChoiceMember(defines::kShaderStyles));
        // The member stores the number and not the label: choosing ColorBurn stores 3, and
        // UpdateParameters sends 3.0 to the material.
        core::MemberRegister(cls, "BlendFirst", voderiza::ChoiceMember(defines::kBlendFirsts));
      });
}

}  // namespace

// The factory keeps references to runtime and classes, so both must live for as long as the table
// may call it. The same holds for the other two Describe functions.
void DescribeVoderizaShadingLayerClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<VoderizaShadingLayer>(
      [&runtime, &classes] { return MakeVoderizaShadingLayerRecord(runtime, classes); });
}

// UpdateParameters uses the same two defaults as fallbacks, so a stored value that is not a number
// acts like an untouched member. Change them in both places together.
VoderizaShadingLayer::VoderizaShadingLayer(runtime::Runtime& runtime) : DescribedBehavior(runtime) {
  rawset("ShaderStyle", value::Int(defines::ShaderStyle::Lut));
  rawset("BlendFirst", value::Int(defines::BlendFirst::Origin));
}

// Reads the members again on every call, so a changed value reaches the material at the next
// update without a rebuild.
bool VoderizaShadingLayer::UpdateParameters() {
  const tamrixcore::RenderPtr render = Render();
  if (!render) return false;
  voderiza::SetFirstMaterialParameter(
      render, "_ShaderStyle",
      Scalar(voderiza::NumberMember(*this, "ShaderStyle", defines::ShaderStyle::Lut)));
  voderiza::SetFirstMaterialParameter(
      render, "_BlendFirst",
      Scalar(voderiza::NumberMember(*this, "BlendFirst", defines::BlendFirst::Origin)));
  voderiza::SetFirstMaterialParameter(render, "_Alpha", Scalar(Opacity()));
  return true;
}

void VoderizaShadingLayer::SetOnceTextures(const tamrixcore::RenderPtr& render) {
  // The texture is made at the first build and kept; a later build only binds it to the material
  // again.
  if (!capture_) {
    capture_ = std::make_shared<tamrixcore::TextureEntity>();
    // The metadata says which device texture the entity refers to, so it is pushed before
    // CreateResource.
    capture_->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
        std::string(engine::DeviceResource::DEVICE_CAPTURE)));
    capture_->CreateResource();
  }
  voderiza::SetFirstMaterialParameter(render, "_MainTex", value::Value(capture_));
}

namespace {

value::ClassPtr MakeVoderizaSelfHLLayerRecord(runtime::Runtime& runtime, value::ClassTable& classes) {
  return LayerClass<VoderizaSelfHLLayer>(
      runtime, classes, "Voderiza_SelfHLLayer", [](const value::ClassPtr& cls) {
        core::MemberRegister(cls, "BlendSecond", voderiza::ChoiceMember(defines::kBlendSeconds));
      });
}

}  // namespace

void DescribeVoderizaSelfHLLayerClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<VoderizaSelfHLLayer>(
      [&runtime, &classes] { return MakeVoderizaSelfHLLayerRecord(runtime, classes); });
}

VoderizaSelfHLLayer::VoderizaSelfHLLayer(runtime::Runtime& runtime) : DescribedBehavior(runtime) {
  // Origin is 2 in this table but 1 in BlendFirst, so a number from one member does not carry over
  // to the other.
  rawset("BlendSecond", value::Int(defines::BlendSecond::SoftLight));
}

// These two parameters are all this layer writes, as it keeps the base's empty SetOnceTextures.
bool VoderizaSelfHLLayer::UpdateParameters() {
  const tamrixcore::RenderPtr render = Render();
  if (!render) return false;
  voderiza::SetFirstMaterialParameter(
      render, "_BlendSecond",
      Scalar(voderiza::NumberMember(*this, "BlendSecond", defines::BlendSecond::SoftLight)));
  voderiza::SetFirstMaterialParameter(render, "_Alpha", Scalar(Opacity()));
  return true;
}

// Keeps the resource folder now, because the mesh is built later, in _OnStart, when the path may
// be a different one. A path "a/b" becomes "a/b/", so the package path can be appended directly.
// An empty path stays empty, which turns off the package fallback in SetOnceTextures.
VoderizaComputeHLLayer::VoderizaComputeHLLayer(runtime::Runtime& runtime) : DescribedBehavior(runtime) {
  std::string folder = runtime_.Get<corelib::IFileSystem>().GetResourcePath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  packageFolder_ = std::move(folder);
}

namespace {

value::ClassPtr MakeVoderizaComputeHLLayerRecord(runtime::Runtime& runtime, value::ClassTable& classes) {
  return LayerClass<VoderizaComputeHLLayer>(runtime, classes, "Voderiza_ComputeHLLayer", nullptr);
}

}  // namespace

void DescribeVoderizaComputeHLLayerClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<VoderizaComputeHLLayer>(
      [&runtime, &classes] { return MakeVoderizaComputeHLLayerRecord(runtime, classes); });
}

bool VoderizaComputeHLLayer::UpdateParameters() {
  const tamrixcore::RenderPtr render = Render();
  if (!render) return false;
  voderiza::SetFirstMaterialParameter(render, "_Alpha", Scalar(Opacity()));
  return true;
}

// Looks for the target description in the project first and in the package folder second, and
// accepts a path only if the file exists. Without a root for "proj:" the project path is not even
// assembled, and resolved stays empty for the fallback.
void VoderizaComputeHLLayer::SetOnceTextures(const tamrixcore::RenderPtr& render) {
  auto& files = runtime_.Get<corelib::IFileSystem>();
  std::optional<std::string> resolved;
  if (!files.GetRoot("proj:").empty()) resolved = files.PathAssembly(kHighlightTargetPath);
  // Outside the editor a package has no project folder: the folder it was read from stands for it.
  if ((!resolved || !files.isFileExist(*resolved)) && !packageFolder_.empty())
    resolved = packageFolder_ + kHighlightTargetInPackage;
  // Cleared before the check, so that after a failed lookup HighlightTarget() returns null and not
  // the target of an earlier build.
  target_ = nullptr;
  if (!resolved || !files.isFileExist(*resolved)) {
    core::ERROR(std::string("[Voderiza_ComputeHLLayer] no highlight target description at ") +
                kHighlightTargetPath);
    return;
  }
  target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
  target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetFileMetadata>(*resolved));
  target_->CreateResource();
  const tamrixcore::TexturePtr colour = target_->GetAttachment(tamrixcore::TA_COLOR_0);
  if (colour) voderiza::SetFirstMaterialParameter(render, "_HighTex", value::Value(colour));
  // A rebuild points the live camera at the new target, so restarting the layer does not add
  // another camera to the scene. A camera is made at the first build, or when the old one has been
  // released, in the scene of the render's node.
  if (camera_ && !camera_->isReleased())
    voderiza::RetargetHighlightCamera(camera_, target_);
  else if (const tamrixcore::NodePtr node = render->GetHostNode())
    camera_ = voderiza::MakeHighlightCamera(node->GetHostScene(), target_);
}

// The camera is a node of the scene, so dropping camera_ alone would leave it there. It may
// already have been released, for which case there is nothing to delete.
void VoderizaComputeHLLayer::_OnDestroy() {
  if (camera_ && !camera_->isReleased())
    if (const tamrixcore::ScenePtr scene = camera_->GetHostScene()) scene->DeleteNode(camera_);
  camera_ = nullptr;
}

// The classes are described before their paths are registered, because RegisterFile gets just the
// table and the path to find a class by.
void RegisterVoderizaLayerFiles(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeVoderizaShadingLayerClass(runtime, classes);
  DescribeVoderizaSelfHLLayerClass(runtime, classes);
  DescribeVoderizaComputeHLLayerClass(runtime, classes);
  RegisterFile<VoderizaShadingLayer>(classes, kVoderizaShadingLayerPath);
  RegisterFile<VoderizaSelfHLLayer>(classes, kVoderizaSelfHLLayerPath);
  RegisterFile<VoderizaComputeHLLayer>(classes, kVoderizaComputeHLLayerPath);
}

}  // namespace glimmora::beauty
