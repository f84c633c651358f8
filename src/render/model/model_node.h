#pragma once
// ModelNode: a TransNode that loads a 3D model from a model folder (model_folder.h): one MeshNode a
// mesh entry under its node, each with its material, textures and bind box, skinned either by a
// skeleton of its own (first layout) or by one shared SkeletonNode (the others). Render operations
// go to every mesh; animation operations to the shared skeleton or to every mesh.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/mesh_components.h"
#include "render/model/model_folder.h"
#include "render/nodes/mesh_node.h"
#include "render/nodes/skeleton_node.h"
#include "render/nodes/trans_node.h"
#include "value/value.h"

namespace glimmora::render {

class ModelNode : public TransNode {
 public:
  // A TransNode named "ModelNode" with a bind component.
  ModelNode();

  std::map<std::string, std::shared_ptr<MeshNode>> nodes;
  std::shared_ptr<SkeletonNode> skeletonNode;
  bool isSkined = false;
  std::optional<int> version;
  std::vector<std::shared_ptr<tamrixcore::SkinComponent>> skincoms;
  std::shared_ptr<tamrixcore::BindComponent> bindbox;
  bool keepsource = false;
  int sequence = 0;
  bool isShow = true;
  std::optional<bool> isCaster;

  void KeepSource(bool iskeepsource) { keepsource = iskeepsource; }
  // True only when every mesh loaded; false with no mesh made when the config cannot be read. A
  // version-2 folder goes to CreateResource2, versions 3 and 4 to the third layout's loader, any
  // other version to the first layout's.
  bool CreateResource(const std::string& rootpath,
                      const std::optional<std::string>& defmaterial = std::nullopt,
                      tamrixcore::MemoryUsage memoryuseage = tamrixcore::MU_STATIC,
                      const std::optional<std::string>& retarget_rootpath = std::nullopt);
  // The loader of a version-2 folder; a model that loads that version its own way replaces it.
  virtual bool CreateResource2(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                               tamrixcore::MemoryUsage memoryuseage,
                               const std::optional<std::string>& retarget_rootpath);
  std::shared_ptr<MeshNode> GetMeshNode(const std::string& meshPath) const;

  void SetSequence(int s);
  void SetShow(bool isshow);
  void SetShadowCaster(bool iscaster);
  void SetParameter(int slot, const value::Value& value);
  void SetBindBox(const tamrixcore::BoundingBox& aabb);
  tamrixcore::BoundingBox GetBindBox() const;
  using TransNode::RigidBodyComponent;
  void RigidBodyComponent(tamrixcore::CollisionShapeType shape, double mass);

  tamrixcore::AnimationState UpdateAnimation(double frameTime);
  void SetLoop(bool loop);
  void Play();
  void Stop();
  void Reset(std::optional<double> frame = std::nullopt);
  void SetAnimationInterval(double from, double to);
  double GetFrameCount() const;

  // Forwarded to the shared skeleton; without one they do nothing and answer none.
  std::shared_ptr<SkeletonNode> GetSkinNode() const { return skeletonNode; }
  void AddRetarget(const ModelNode& modelTarget);
  std::shared_ptr<TransNode> GetJoint(const std::string& name) const;
  std::optional<std::vector<std::string>> GetJointNames() const;
  std::optional<std::vector<std::string>> GetBoneRoots() const;
  std::optional<bool> CreateJoint(const std::string& name, double rotlimlow, double rotlimup);
  std::optional<bool> SetTarget(const std::string& name, const maths::vector3& t);
  std::optional<bool> CreateEffector(const std::string& name);
  std::optional<bool> SetRootJoint(const std::string& name);
  std::optional<bool> LinkJoints(const std::string& j1, const std::string& j2);
  void BuildKinematics();
  std::optional<bool> UpdateKinematics();

 private:
  bool LoadFolder(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                  tamrixcore::MemoryUsage memoryuseage, const std::optional<std::string>& retarget_rootpath);
  bool SkeletonPlays() const { return (version == 2 || version == 3) && skeletonNode; }
  template <class Call>
  void Route(Call call);
  void MakeSharedSkeleton(const ModelFolder& folder, const std::optional<std::string>& retarget_rootpath);
  bool LoadMesh(const ModelFolder& folder, const ModelMeshEntry& entry, const std::string& material,
                tamrixcore::MemoryUsage mu, bool loadedSoFar, tamrixcore::BoundingBox& box);
  void PushTextures(MeshNode& mesh, const ModelMeshEntry& entry);
  void Skin(MeshNode& mesh, const std::shared_ptr<tamrixcore::SkeletonComponent>& skeleton, bool hasScale);
};

}  // namespace glimmora::render
