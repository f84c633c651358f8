#pragma once
// The device under the engine: what a frame asks to be drawn. The frame drawer walks the cameras and
// calls the device; the GPU backend implements it to draw for real, the null device ignores every
// call (logic-only runs) and the recording device keeps the calls so that tests can assert what
// would be drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class MaterialEntity;
class RenderComponent;
class RenderTargetEntity;
class PostEffectEntity;
class TextureEntity;

class IRenderDevice {
 public:
  virtual ~IRenderDevice() = default;
  // Whether drawing goes through an OpenGL (ES) context.
  virtual bool IsUsingOpenGL() const = 0;
  // A material being made, its path or text already set: whether the device can draw with it. A
  // device that compiles materials does so here, so that a material whose shaders fail answers
  // false from CreateResource. Devices that draw nothing take every material.
  virtual bool BuildMaterial(const MaterialEntity& material) {
    (void)material;
    return true;
  }
  // Whether a value may go into a slot of the material (a render's parameter or the material's own):
  // a device that knows what the material's shader declares refuses a value that does not fit it
  // (and logs the fault, once), and the slot keeps what it held. Devices that draw nothing take every value.
  virtual bool AcceptsParameter(const MaterialEntity& material, int slot, const value::Value& value) {
    (void)material, (void)slot, (void)value;
    return true;
  }
  virtual void BeginFrame() {}
  // A camera starts drawing into its target (null: the default output), cleared as its flags say.
  virtual void BeginCamera(const CameraComponent& camera, const RenderTargetEntity* target) = 0;
  // One render, with its node's world transform.
  virtual void DrawRender(const CameraComponent& camera, const RenderComponent& render,
                          const maths::Matrix44& world) = 0;
  virtual void EndCamera(const CameraComponent& camera) = 0;
  // A post effect of the camera, after the camera's renders, in queue order.
  virtual void RunPostEffect(const CameraComponent& camera, PostEffectEntity& effect) = 0;
  virtual void EndFrame() {}
  // Whether the material's shaders declare the uniform of that name; devices that compile nothing
  // know of none.
  virtual bool MaterialHasUniform(const MaterialEntity& material, std::string_view name) {
    (void)material;
    (void)name;
    return false;
  }
  // What a colour attachment of the target holds now, RGBA8, rows top first. A device that draws
  // nothing never fills a target: it answers the cleared content, transparent black at the target's
  // size.
  virtual PixelStreamPtr ReadAttachment(const RenderTargetEntity& target, TargetAttachment attachment);
  // The native id of the texture that shows the entity on this device (what a host samples it by in
  // the shared context): a device that draws with OpenGL answers its GL texture, made first when
  // needed; others the host's own id, 0 for a texture the host did not give.
  virtual std::uint32_t NativeTextureId(const TextureEntity& texture);
};

class NullRenderDevice : public IRenderDevice {
 public:
  bool IsUsingOpenGL() const override { return false; }
  void BeginCamera(const CameraComponent&, const RenderTargetEntity*) override {}
  void DrawRender(const CameraComponent&, const RenderComponent&, const maths::Matrix44&) override {}
  void EndCamera(const CameraComponent&) override {}
  void RunPostEffect(const CameraComponent&, PostEffectEntity&) override {}
};

class RecordingRenderDevice : public IRenderDevice {
 public:
  enum class Kind { BeginCamera, Draw, EndCamera, PostEffect };
  struct Entry {
    Kind kind;
    const CameraComponent* camera = nullptr;
    const RenderComponent* render = nullptr;
    const RenderTargetEntity* target = nullptr;
    const PostEffectEntity* effect = nullptr;
    int sequence = 0;  // the camera's
    maths::Matrix44 world{1.0f};
  };

  bool IsUsingOpenGL() const override { return false; }
  void BeginCamera(const CameraComponent& camera, const RenderTargetEntity* target) override;
  void DrawRender(const CameraComponent& camera, const RenderComponent& render,
                  const maths::Matrix44& world) override;
  void EndCamera(const CameraComponent& camera) override;
  void RunPostEffect(const CameraComponent& camera, PostEffectEntity& effect) override;

  const std::vector<Entry>& Entries() const { return entries_; }
  // The renders drawn by one camera, in draw order.
  std::vector<const RenderComponent*> DrawnBy(const CameraComponent& camera) const;
  // The cameras that began drawing, in order.
  std::vector<const CameraComponent*> Cameras() const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace glimmora::tamrixcore
