#pragma once
// IResourceEntity: a resource is made empty, described with PushMetadata, then made by
// CreateResource. The stand-in makes every resource when CreateResource is called, whatever the job
// type, so a synchronous job is ready when the call returns and an asynchronous one is no later.
#include <memory>
#include <vector>

#include "platform/tamrixcore/content.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

class Engine;

class IResourceEntity : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // A resource of the engine that makes it: its slots, resources, device and files are that engine's,
  // whichever runtime is current when it is used.
  explicit IResourceEntity(Engine& engine) : engine_(engine) {}
  // The bare form (a test's or a bench's resource, or one made by type name): the current runtime's
  // engine, taken when it is made.
  IResourceEntity();

  // False, with a message, for a description this kind of resource does not take.
  bool PushMetadata(const MetadataPtr& metadata);
  const std::vector<MetadataPtr>& Metadata() const { return metadata_; }

  void SetJobType(JobType type) { jobType_ = type; }
  JobType GetJobType() const { return jobType_; }
  void SetKeepSource(bool keep) { keepSource_ = keep; }
  bool GetKeepSource() const { return keepSource_; }

  // Makes the resource from its descriptions; answers whether it is ready.
  bool CreateResource();
  bool isReady() const { return ready_ && !isReleased(); }
  // Drops what the resource holds; it can be made again with CreateResource.
  void Discard();

  void Release() override;

  // The engine that made the resource: its systems serve whatever works with the resource.
  Engine& GetEngine() const { return engine_; }

 protected:
  virtual bool Accepts(const IMetadata& metadata) const = 0;
  virtual bool Build() = 0;
  virtual void OnDiscard() {}
  // The last pushed description of type T, or null.
  template <class T>
  std::shared_ptr<const T> Last() const {
    for (auto it = metadata_.rbegin(); it != metadata_.rend(); ++it)
      if (auto m = std::dynamic_pointer_cast<const T>(*it)) return m;
    return nullptr;
  }

 private:
  Engine& engine_;
  std::vector<MetadataPtr> metadata_;
  JobType jobType_ = JT_ASYNCHRONOUS;
  bool keepSource_ = false;
  bool ready_ = false;
};

}  // namespace glimmora::tamrixcore
