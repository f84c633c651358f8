#pragma once
// GpuRenderDevice: the engine's render device on a GPU device. The engine's frame drawer hands it
// the cameras in drawing order with the renders each one draws (culling by sequence and layer mask
// already applied); the device turns them into the GPU frame (each camera's clear colour and flags,
// its render target attached last or the device's output, the part of it that the camera's
// viewport and fixed resolution give, its enabled post effects in queue order with Original, Scene
// and Output chained) and draws it when the frame ends. Every material drawn is handed the lights of
// its camera's scene (scene_lights.h) and its shadow, drawn by a depth pass before the cameras
// (scene_shadows.h). Engine resources get their GPU copies on
// first use; materials are compiled when the engine builds them. Paths of materials, shaders and images are
// resolved through the core file service, so every prefix it knows reaches files.
//
// Install puts the device into the framework and its post-effect host into the post-effect
// service; Uninstall puts the null device back. Post effects made ready before Install start when
// their camera first draws.
// The GPU device is used by reference: Uninstall (or Engine::Reset) before it is destroyed.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/gpu/frame_renderer.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/gpu_engine/post_effect_bridge.h"
#include "platform/gpu_engine/scene_lights.h"
#include "platform/gpu_engine/scene_shadows.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_device.h"

namespace glimmora::gpu_engine {

class GpuRenderDevice : public tamrixcore::IRenderDevice {
 public:
  // Post effects are found among the built-in ones, then in the catalogue (none: built-ins only).
  // The device is bound to the runtime's services (device_services.h) while this lives.
  GpuRenderDevice(gpu::IDevice& device, tamrixcore::Engine& engine, const gpu::DeviceServices& services,
                  const PostEffectCatalogue* catalogue = nullptr);
  ~GpuRenderDevice() override;

  // Makes the device the engine framework's and its host the post-effect service's; answers the
  // device. Uninstall puts the null device back.
  static std::shared_ptr<GpuRenderDevice> Install(tamrixcore::Engine& engine, gpu::IDevice& device,
                                                  const gpu::DeviceServices& services,
                                                  const PostEffectCatalogue* catalogue = nullptr);
  static void Uninstall(tamrixcore::Engine& engine);
  // The same on the current runtime's engine, with the runtime's post-effect catalogue when an
  // installed library provides one (hosts and tests that hold no engine of their own).
  static std::shared_ptr<GpuRenderDevice> Install(gpu::IDevice& device);
  static void Uninstall();

  bool IsUsingOpenGL() const override { return device_.IsUsingOpenGL(); }
  // Compiles the material now: one whose shaders fail answers false (logged with its path and the
  // driver's message) and its renders are not created.
  bool BuildMaterial(const tamrixcore::MaterialEntity& material) override;
  // What the compiled shader declares decides: a value of another kind, or a vector array of another
  // element type or longer than the shader's array, is refused (each fault logged once).
  bool AcceptsParameter(const tamrixcore::MaterialEntity& material, int slot,
                        const value::Value& value) override {
    return resources_.AcceptsParameter(material, slot, value);
  }
  void BeginFrame() override;
  void BeginCamera(const tamrixcore::CameraComponent& camera,
                   const tamrixcore::RenderTargetEntity* target) override;
  void DrawRender(const tamrixcore::CameraComponent& camera, const tamrixcore::RenderComponent& render,
                  const maths::Matrix44& world) override;
  void EndCamera(const tamrixcore::CameraComponent& camera) override;
  void RunPostEffect(const tamrixcore::CameraComponent& camera,
                     tamrixcore::PostEffectEntity& effect) override;
  void EndFrame() override;
  bool MaterialHasUniform(const tamrixcore::MaterialEntity& material, std::string_view name) override;
  // Read from the target's GPU copy (made, cleared, when the target has not drawn yet); null, logged,
  // when the GPU cannot read it.
  tamrixcore::PixelStreamPtr ReadAttachment(const tamrixcore::RenderTargetEntity& target,
                                            tamrixcore::TargetAttachment attachment) override;
  std::uint32_t NativeTextureId(const tamrixcore::TextureEntity& texture) override;

  gpu::IDevice& Device() { return device_; }
  EngineResources& Resources() { return resources_; }
  const std::shared_ptr<GpuPostEffectScriptHost>& PostEffects() const { return postEffects_; }
  // The GPU target that an engine target draws into (made when first asked).
  gpu::RenderTargetHandle TargetOf(const tamrixcore::RenderTargetEntity& target) {
    return resources_.Target(target);
  }
  // Whether the last frame drew without faults, and the names of its cameras in drawing order.
  bool LastFrameDrawn() const { return drawn_; }
  const std::vector<std::string>& LastFrameCameras() const { return frame_.LastFrameCameras(); }
  // What the GPU drew during the last frame (draws, full-screen passes, clears).
  const gpu::DeviceStats& LastFrameStats() const { return frame_.LastFrameStats(); }
  // The frame's pass economy (on by default; off draws every pass as the cameras hand it).
  void SetPassEconomy(bool on) { frame_.SetPassEconomy(on); }

 private:
  gpu::IDevice& device_;
  tamrixcore::Engine& engine_;
  EngineResources resources_;
  std::shared_ptr<GpuPostEffectScriptHost> postEffects_;
  gpu::FrameRenderer frame_;
  SceneShadows shadows_;
  std::vector<gpu::SceneView> cameras_;  // one view per camera, in drawing order
  const tamrixcore::CameraComponent* current_ = nullptr;
  std::optional<SceneLights> lights_;  // the current camera's, found when it first draws
  std::set<std::uintptr_t> reported_;  // cameras whose empty viewport was logged
  bool inFrame_ = false;
  bool drawn_ = false;
};

}  // namespace glimmora::gpu_engine
