#pragma once
// PostEffectEntity: a full-screen effect on one camera. It takes its script as a PathMetadata;
// CreateResource initialises it through the post-effect service (true once initialised). Effects of
// one camera run in ascending queue order after the camera has drawn, the enabled ones only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/resource_entity.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

class CameraComponent;

class PostEffectEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  PostEffectEntity();

  // The script path, and the name the effect is found by: the file name without folder and extension.
  const std::string& GetScriptPath() const { return scriptPath_; }
  const std::string& GetName() const { return name_; }
  // The handle by which the service's script agent finds this effect.
  std::int64_t GetPostEffectHandle() const { return handle_; }

  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool Active() const { return enabled_ && isReady(); }
  bool isEnabled() const { return enabled_; }
  void SetQueue(std::int64_t queue) { queue_ = queue; }
  std::int64_t Queue() const { return queue_; }

  // The parameters of the effect's script, by name (held for the script host).
  const value::TablePtr& Parameters() const { return parameters_; }
  // Replaces every parameter: each entry of the table is set as SetParameter sets one.
  void SetParameters(const value::TablePtr& parameters);
  // Sets a parameter of the effect's script: kept in Parameters and handed to the script host once
  // the effect is initialised (an effect initialised later finds it in Parameters). An absent value
  // removes the parameter.
  void SetParameter(std::string_view name, const value::Value& value);
  value::Value GetParameter(std::string_view name) const { return parameters_->rawget(name); }

  // Materials the effect made (through its host), in order.
  const std::vector<MaterialPtr>& GetMaterials() const { return materials_; }
  // The material of that path, with or without its prefix, or null.
  MaterialPtr GetMaterial(std::string_view path) const;
  void AddMaterial(const MaterialPtr& material);

  std::shared_ptr<CameraComponent> GetCamera() const { return camera_.lock(); }
  void SetCamera(const std::shared_ptr<CameraComponent>& camera) { camera_ = camera; }

  void Release() override;

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;

 private:
  std::string scriptPath_;
  std::string name_;
  std::int64_t handle_;
  bool enabled_ = true;
  std::int64_t queue_ = 0;
  value::TablePtr parameters_;
  std::vector<MaterialPtr> materials_;
  std::weak_ptr<CameraComponent> camera_;
};

using PostEffectPtr = std::shared_ptr<PostEffectEntity>;

}  // namespace glimmora::tamrixcore
