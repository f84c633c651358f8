/*
 * Keeps the proportions that shaders and screen transforms work with in step with the window and
 * with the picture shown. ScreenPicture measures both on every update and, in the editor, writes
 * the results to the edit view's copies as well; PhotoUploadRecall does a similar job at once when
 * a new picture is published under a name. StickerQuad only maintains the ratio of its main
 * texture. All of them find shader parameters through one set of slots per runtime, and sizes pass
 * through PictureSize or Measurable before anything is divided by them.
 */
#include "behaviors/tressel3/screen_image_behaviors.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "behaviors/tressel3/edit_view.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using tamrixcore::RenderComponent;
using tamrixcore::ScreenTransformComponent;

using Slots = PictureSlots;
// Slots are created by the runtime's own material system and kept with that runtime, so two
// runtimes do not share them. Only the address of key matters, as an identity for the stored
// object. The names fill PictureSlots by position, so their order must follow its fields.
const Slots& ParameterSlots(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<Slots>(&key, [&runtime] {
    tamrixcore::IMaterialSystem& m = runtime.Get<tamrixcore::Engine>().GetMaterialSystem();
    const auto slot = [&m](const char* name) { return m.NewParameterSlot(tamrixcore::UNIFORM, name); };
    return Slots{slot("_BlendTex"), slot("_MainTex"), slot("_WindowRatio"),  slot("_TextureRatio"),
                 slot("_XRepeat"),  slot("_YRepeat"), slot("_GaussianStep"), slot("_TexAspect")};
  });
}
constexpr const char* kHostCamera = "hostCamera";
// Stands in for a background picture that cannot be measured. On a 1080 x 1920 window it gives
// repeats of 54 and 96 and a picture ratio of 1.
const maths::vector2 kFallbackPicture(20.0f, 20.0f);

// Narrows to float, so a value read back may differ from the double that was written; comparisons
// must allow for that.
value::Value Real(double d) {
  return value::Value(maths::vector1{static_cast<float>(d)});
}

// A one-component value (or a plain number) as a number.
std::optional<double> RealOf(const value::Value& v) {
  if (const maths::vector1* one = v.as<maths::vector1>()) return one->x;
  return v.asNumber();
}

// A size both of whose sides are positive (a texture whose file failed has none).
bool Measurable(const maths::vector2& size) {
  return size.x > 0 && size.y > 0;
}

// Shares ownership, so the component outlives the call even if the node lets go of it. A released
// component counts as missing.
template <class C>
std::shared_ptr<C> LiveComponent(const tamrixcore::Node& node, tamrixcore::ComponentType type) {
  auto c = node.GetComponentAs<C>(type);
  return c && !c->isReleased() ? c : nullptr;
}

// The same component borrowed from the node that holds it (what GetComponentAs answers, no count taken).
template <class C>
C* LiveComponentOf(const tamrixcore::Node& node, tamrixcore::ComponentType type) {
  // The first component of the type decides: if it is released or of another class, the answer is
  // null and later ones are not tried. The pointer is good only while the node keeps the
  // component.
  for (const tamrixcore::ComponentPtr& c : node.GetComponents()) {
    if (c->GetComponentType() != type) continue;
    auto* typed = dynamic_cast<C*>(c.get());
    return typed && !typed->isReleased() ? typed : nullptr;
  }
  return nullptr;
}

// The live node a behaviour's "Node" field refers to, borrowed from that value.
const tamrixcore::Node* LiveNodeOf(const value::Value& reference) {
  // Takes no ownership, so the caller must keep the value alive for as long as it uses the node.
  const auto* node = dynamic_cast<const tamrixcore::Node*>(reference.handlePointer());
  return node && !node->isReleased() ? node : nullptr;
}

// The size of the picture the render's first material shows under the slot: what PictureSize
// measures of GetUniformValue's answer (the render's own value of the slot, else the material's
// texture, else the material's value), without making a value of the texture.
std::optional<maths::vector2> ShownPictureSize(const RenderComponent& render, int slot) {
  const tamrixcore::MaterialPtr material = render.GetMaterial(1);
  // Slot 0 is treated as no slot.
  if (!material || slot == 0) return std::nullopt;
  value::Value held = render.GetParameter(slot);
  if (held.isAbsent()) {
    if (const tamrixcore::TexturePtr texture = material->GetTexture(slot)) {
      const maths::vector2 size = texture->GetSize();
      // A material texture that cannot be measured ends the search; the material's own parameter
      // is read only when there is no texture at all.
      return Measurable(size) ? std::optional<maths::vector2>(size) : std::nullopt;
    }
    held = material->GetParameter(slot);
  }
  return PictureSize(held);
}

// The render of a node and the edit view's copy of it (null outside editor mode).
struct Renders {
  // A borrowed pointer, valid only while the node is held; the edit copy is owned because it comes
  // from another lookup.
  RenderComponent* own;
  std::shared_ptr<RenderComponent> edit;
  // The value is moved into the render's own copy: one value made per write outside the editor.
  void Set(int slot, value::Value v) const {
    // The copy has to be written first, since the next line moves the value away.
    if (edit) edit->SetParameter(slot, v);
    own->SetParameter(slot, std::move(v));
  }
};

// The same pairing for the screen transform: both sides receive the same ratio, and a missing edit
// copy is skipped.
struct Screens {
  ScreenTransformComponent* own;
  std::shared_ptr<ScreenTransformComponent> edit;
  void SetWindow(double aspect) const {
    own->WindowAspect = aspect;
    if (edit) edit->WindowAspect = aspect;
  }
  void SetTexture(double aspect) const {
    own->TexAspect = aspect;
    if (edit) edit->TexAspect = aspect;
  }
};

// Turns a null pointer into an absent value instead of a handle to nothing.
template <class C>
value::Value Handle(const std::shared_ptr<C>& c) {
  return c ? value::Value(c) : value::Value();
}

// Shared by the plain and the background class, which differ here only in type and name. Assigning
// the camera member goes through SetCamera, the same path as the script method.
template <class T>
value::ClassPtr MakeScreenPictureClass(runtime::Runtime& runtime, value::ClassTable& classes,
                                       const char* name) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, name);
  ReferenceMember(cls, kHostCamera, NativeTypeNamed(classes, "CameraComponent"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetCamera(v.asHandleOf<tamrixcore::CameraComponent>());
                  }));
  value::ClassBuilder<T>(classes, cls)
      .Method("GetCamera", [](const T& self) { return Handle(self.GetCamera()); })
      .Method("SetCamera", [](T& self, std::shared_ptr<tamrixcore::CameraComponent> c) { self.SetCamera(c); })
      .Method("GetHostCameraResolution", [](const T& self) { return self.GetHostCameraResolution(); })
      .Method("PhotoUploadRecall",
              [](T& self, std::shared_ptr<tamrixcore::TextureEntity> tex, const std::string& redirectName) {
                self.PhotoUploadRecall(tex, redirectName);
              });
  return cls;
}

value::ClassPtr MakeStickerQuadClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  return core::DefineRuntimeBehavior<StickerQuad>(runtime, classes, "StickerQuad");
}

template <class T>
void FileBehavior(value::ClassTable& classes, const char* path) {
  core::RegisterBehaviorClassFile<T>(path, classes);
}

}  // namespace

// Measures a texture directly and a render target by its first colour attachment, or by the target
// itself when it has none. Any other value, or a size with a side of zero or less, gives no size,
// so callers may divide by what they get.
std::optional<maths::vector2> PictureSize(const value::Value& picture) {
  std::optional<maths::vector2> size;
  if (auto texture = picture.asHandleOf<tamrixcore::TextureEntity>()) {
    size = texture->GetSize();
  } else if (auto target = picture.asHandleOf<tamrixcore::RenderTargetEntity>()) {
    tamrixcore::TexturePtr colour = target->GetAttachment(tamrixcore::TA_COLOR_0);
    size = colour ? colour->GetSize() : target->GetSize();
  }
  return size && Measurable(*size) ? size : std::nullopt;
}

// Only textures have a name here; a render target or an absent value gives an empty string.
std::string PictureName(const value::Value& picture) {
  auto texture = picture.asHandleOf<tamrixcore::TextureEntity>();
  return texture ? texture->GetReferenceName() : std::string();
}

// ---------------------------------------------------------------- ScreenPicture

ScreenPicture::ScreenPicture(runtime::Runtime& runtime, bool background)
    : runtime_(runtime), background_(background) {}

std::shared_ptr<tamrixcore::CameraComponent> ScreenPicture::GetCamera() const {
  // The field may still hold a released camera; callers see null in that case.
  return camera_ && !camera_->isReleased() ? camera_ : nullptr;
}

// Tries the live host camera first, then in the editor the scene's default render target, and last
// the framework. The result is not checked, so callers test it with Measurable before dividing.
maths::vector2 ScreenPicture::GetHostCameraResolution() const {
  if (camera_ && !camera_->isReleased()) return camera_->GetCameraResolution();
  runtime::Runtime& rt = runtime_;
  if (core::Flags().editor) {
    if (tamrixcore::ScenePtr scene =
            rt.Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene"))
      if (auto target = scene->GetDefaultRenderTarget())
        if (std::optional<maths::vector2> size = PictureSize(value::Value(target))) return *size;
    // Nothing to measure the preview by: the framework's resolution, as outside the editor.
  }
  return rt.Get<tamrixcore::Engine>().GetFramework().GetResolution();
}

// Runs in a fixed order: find the components, write the window ratio, measure the picture, then
// write what depends on it. Each early return leaves the later values as they were, so the window
// ratio is kept current even without a picture.
void ScreenPicture::_OnUpdate(double /*frameTime*/) {
  const value::Value reference = rawget("Node");  // holds the node while it is borrowed
  const tamrixcore::Node* node = LiveNodeOf(reference);
  if (!node) return;
  auto* ownRender = LiveComponentOf<RenderComponent>(*node, tamrixcore::CT_RENDER);
  auto* ownScreen = LiveComponentOf<ScreenTransformComponent>(*node, tamrixcore::CT_SCREENTRANSFORM);
  if (!ownRender || !ownScreen) return;
  const bool editor = core::Flags().editor;
  // The scene manager is fetched only in the editor. Elsewhere both copies stay null and the
  // borrowed pointers are enough, with no shared ones made.
  const auto* scenes = editor ? &runtime_.Get<engine::SceneManagerExtension>() : nullptr;
  auto editRender =
      scenes ? EditViewCopyAs(*scenes, node->GetComponentAs<RenderComponent>(tamrixcore::CT_RENDER))
             : nullptr;
  auto editScreen =
      scenes ? EditViewCopyAs(*scenes,
                              node->GetComponentAs<ScreenTransformComponent>(tamrixcore::CT_SCREENTRANSFORM))
             : nullptr;
  const Renders r{ownRender, std::move(editRender)};
  const Screens s{ownScreen, std::move(editScreen)};

  // Looked up once per object and then reused, which relies on the runtime keeping the slots at
  // the same address.
  if (!slots_) slots_ = &ParameterSlots(runtime_);
  const Slots& slots = *slots_;
  const maths::vector2 resolution = GetHostCameraResolution();
  if (!Measurable(resolution)) return;
  // Width over height, so 1080 x 1920 gives 0.5625. The cast makes the division run in double.
  const double window = static_cast<double>(resolution.x) / resolution.y;
  r.Set(slots.windowRatio, Real(window));
  s.SetWindow(window);

  std::optional<maths::vector2> size = ShownPictureSize(*r.own, slots.blendTex);
  if (!size && background_) size = kFallbackPicture;
  if (!size) return;  // a screen image without a picture to measure keeps its proportion
  const double aspect = static_cast<double>(size->x) / size->y;
  // Only the transform's ratio is compared, and it stands for the shader parameter too. Code that
  // changes one of the two must change the other, or the parameter stays stale until the picture's
  // ratio changes.
  if (aspect != s.own->TexAspect) {
    s.SetTexture(aspect);
    r.Set(slots.textureRatio, Real(aspect));
  }
  if (!background_) return;
  // How many times the picture fits across the window at its own pixel size: a 540 x 480 picture
  // on 1080 x 1920 gives 2 and 4.
  r.Set(slots.xRepeat, Real(static_cast<double>(resolution.x) / size->x));
  r.Set(slots.yRepeat, Real(static_cast<double>(resolution.y) / size->y));
  // The share of the window one pixel takes in each direction, 1/1080 and 1/1920 in the same
  // example.
  r.Set(slots.gaussianStep, value::Value(maths::vector2(1.0f / resolution.x, 1.0f / resolution.y)));
}

// Applies a new picture's ratio without waiting for the next update. It acts only when the texture
// in the blend slot goes by redirectName, so images showing something else keep their proportion.
void ScreenPicture::PhotoUploadRecall(const tamrixcore::TexturePtr& tex, const std::string& redirectName) {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (!node || !tex) return;
  const auto render = LiveComponent<RenderComponent>(*node, tamrixcore::CT_RENDER);
  const auto screen = LiveComponent<ScreenTransformComponent>(*node, tamrixcore::CT_SCREENTRANSFORM);
  if (!render || !screen) return;
  const Slots& slots = ParameterSlots(runtime_);
  const value::Value picture = render->GetUniformValue(1, slots.blendTex);
  if (PictureName(picture) != redirectName) return;
  const maths::vector2 texSize = tex->GetSize();
  const maths::vector2 resolution = GetHostCameraResolution();
  // Both sizes are checked before the first write, so a picture that failed to load changes
  // nothing.
  if (!Measurable(texSize) || !Measurable(resolution)) return;
  const double aspect = static_cast<double>(texSize.x) / texSize.y;
  render->SetParameter(slots.textureRatio, Real(aspect));
  screen->TexAspect = aspect;
  const double window = static_cast<double>(resolution.x) / resolution.y;
  render->SetParameter(slots.windowRatio, Real(window));
  screen->WindowAspect = window;
  if (!background_) return;
  // The fallback guarantees sides above zero for the two divisions below.
  const maths::vector2 size = PictureSize(picture).value_or(kFallbackPicture);
  render->SetParameter(slots.xRepeat, Real(static_cast<double>(resolution.x) / size.x));
  render->SetParameter(slots.yRepeat, Real(static_cast<double>(resolution.y) / size.y));
}

std::span<const BoundField<ScreenPicture>> ScreenPicture::BoundFields() {
  // Ties the script name hostCamera to camera_. The table is static because the returned span only
  // points at it.
  static constexpr BoundField<ScreenPicture> kFields[] = {bound::Field<&ScreenPicture::camera_>(kHostCamera)};
  return kFields;
}

// ---------------------------------------------------------------- StickerQuad

StickerQuad::StickerQuad(runtime::Runtime& runtime) : runtime_(runtime) {}

// Measures the main texture on each update but writes only when the ratio has changed. Without a
// live node, a render or a measurable picture the old value stays.
void StickerQuad::_OnUpdate(double /*frameTime*/) {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (!node) return;
  const auto render = LiveComponent<RenderComponent>(*node, tamrixcore::CT_RENDER);
  if (!render) return;
  const Slots& slots = ParameterSlots(runtime_);
  const std::optional<maths::vector2> size = PictureSize(render->GetUniformValue(1, slots.mainTex));
  if (!size) return;
  const double aspect = static_cast<double>(size->x) / size->y;
  // The stored value is a float, so the new ratio is narrowed before comparing. For 1000 x 1500
  // the double 0.666... never equals its float form, and without the cast the parameter would be
  // written on every update.
  if (RealOf(render->GetUniformValue(1, slots.texAspect)) ==
      std::optional<double>(static_cast<float>(aspect)))
    return;
  render->SetParameter(slots.texAspect, Real(aspect));
  // The edit view's copy gets the same value when there is one.
  if (auto edit = EditViewCopyAs(runtime_.Get<engine::SceneManagerExtension>(), render))
    edit->SetParameter(slots.texAspect, Real(aspect));
}

// Describes each class and then files it under its path. RecallImageChange looks up screen images
// by these same path constants, so the two uses must stay in step. The lambdas keep references to
// both arguments, which must outlive them.
void RegisterScreenImageBehaviors(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<ScreenImage>(
      [&runtime, &classes] { return MakeScreenPictureClass<ScreenImage>(runtime, classes, "ScreenImage"); });
  classes.DescribeScriptClass<ScreenImageBG>([&runtime, &classes] {
    return MakeScreenPictureClass<ScreenImageBG>(runtime, classes, "ScreenImageBG");
  });
  classes.DescribeScriptClass<StickerQuad>(
      [&runtime, &classes] { return MakeStickerQuadClass(runtime, classes); });
  FileBehavior<ScreenImage>(classes, kScreenImagePath);
  FileBehavior<ScreenImageBG>(classes, kScreenImageBGPath);
  FileBehavior<StickerQuad>(classes, kStickerQuadPath);
}

}  // namespace glimmora::behaviors::tressel3
