#include "avatar/halvine3d/skeleton_loader.h"

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/utility.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr EventId kRootPath = VocabularyEvent(Event::ON_RESOURCE_ROOTPATH);
constexpr EventId kSkeleton = VocabularyEvent(Event::ON_RESOURCE_SKELETON);
constexpr EventId kRelease = VocabularyEvent(Event::ON_RELEASE_RESOURCE);
constexpr EventId kFinished = VocabularyEvent(Event::ON_CREATE_SKELETON_FINISHED);

std::string TextOf(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

std::vector<std::string> TextsOf(const value::Value& list) {
  std::vector<std::string> texts;
  const value::TablePtr t = list.asTable();
  for (std::int64_t i = 1, n = t ? t->length() : 0; i <= n; ++i) texts.push_back(TextOf(t->rawget(i)));
  return texts;
}

// The solver object of an ikconfig: Fabrik when present, else Jacobian; null for neither.
value::TablePtr SolverOf(const value::TablePtr& ik, bool& isJacobian) {
  value::TablePtr solver = ik ? ik->rawget("Fabrik").asTable() : nullptr;
  isJacobian = !solver;
  if (isJacobian && ik) solver = ik->rawget("Jacobian").asTable();
  return solver;
}

double NumberOf(const value::TablePtr& row, std::int64_t position) {
  return row->rawget(position).asNumber().value_or(0.0);
}

}  // namespace

void SkeletonLoader::Register(EventObserver& observer) {
  observer.Register(kRootPath, CreateInovation(this, [](SkeletonLoader* self, const value::Values& p) {
                      self->rootPath_ = EventPayload(p).Text(0);
                    }));
  observer.Register(kSkeleton, CreateInovation(this, [](SkeletonLoader* self, const value::Values& p) {
                      const EventPayload payload(p);
                      self->ParseSkeleton(payload.At(0), payload.Flag(1));
                    }));
  observer.Register(kRelease, CreateInovation(this, [](SkeletonLoader* self, const value::Values&) {
                      self->ReleaseResource();
                    }));
}

void SkeletonLoader::ReleaseResource() {
  rootPath_.clear();
  modelList_ = value::Value();
}

void SkeletonLoader::ParseSkeleton(const value::Value& config, bool needIK) {
  const value::TablePtr skeleton = config.asTable();
  if (!skeleton) return;
  const value::TablePtr scale = skeleton->rawget("scale").asTable();
  const bool hasScale = scale && scale->rawget("hasscale").truthy();
  const value::TablePtr ik = needIK ? skeleton->rawget("ikconfig").asTable() : nullptr;
  LoadSkeleton(rootPath_ + "/" + TextOf(skeleton->rawget("name")), hasScale ? 0 : 1,
               TextOf(skeleton->rawget("rootbone")), TextsOf(skeleton->rawget("spinebone")),
               TextsOf(skeleton->rawget("bonenames")), TextsOf(skeleton->rawget("twistnames")), ik,
               skeleton->rawget("colliderconfig").asTable());
}

std::shared_ptr<SkeletonNode> SkeletonLoader::MakeNode(const std::string& path, int type,
                                                       const std::string& root,
                                                       const std::vector<std::string>& spine,
                                                       const std::vector<std::string>& boneNames,
                                                       const std::vector<std::string>& twistNames) const {
  auto node = std::make_shared<SkeletonNode>();
  node->SetPoseEstimateBoneNames(root, spine, boneNames);
  node->SetBoneTwist(twistNames);
  node->CreateResource(path, type, std::string(), {});
  node->BindPose();
  return node;
}

void SkeletonLoader::SetUpKinematics(SkeletonNode& node, const value::TablePtr& solver, bool isJacobian) {
  const std::vector<std::string> roots = TextsOf(solver->rawget("ikroots"));
  node.CreateIKComponent(isJacobian, roots.empty() ? std::string() : roots.front());
  const value::TablePtr joints = solver->rawget("ikjoints").asTable();
  for (std::int64_t i = 1, n = joints ? joints->length() : 0; i <= n; ++i) {
    const value::TablePtr row = joints->rawget(i).asTable();
    if (!row) continue;
    if (!isJacobian) {
      node.CreateJointFabrik(row);
      continue;
    }
    node.CreateJoint(TextOf(row->rawget(std::int64_t{1})), NumberOf(row, 2), NumberOf(row, 3),
                     NumberOf(row, 4), NumberOf(row, 5), NumberOf(row, 6), NumberOf(row, 7));
  }
  for (const std::string& root : roots) node.SetRootJoint(root);
  const value::TablePtr links = solver->rawget("iklink").asTable();
  for (std::int64_t i = 1, n = links ? links->length() : 0; i <= n; ++i) {
    const std::vector<std::string> pair = TextsOf(links->rawget(i));
    if (pair.size() >= 2) node.LinkJoints(pair[0], pair[1]);
  }
}

void SkeletonLoader::AddColliders(SkeletonNode& node, const value::TablePtr& colliders) {
  if (colliders)
    node.AddColliders(colliders);
  else
    node.AddRigidBodys();
}

void SkeletonLoader::LoadSkeleton(const std::string& path, int type, const std::string& root,
                                  const std::vector<std::string>& spine,
                                  const std::vector<std::string>& boneNames,
                                  const std::vector<std::string>& twistNames, const value::TablePtr& ik,
                                  const value::TablePtr& colliders) {
  const std::shared_ptr<SkeletonNode> skeleton = MakeNode(path, type, root, spine, boneNames, twistNames);
  std::shared_ptr<SkeletonNode> pose;
  bool isJacobian = false;
  if (const value::TablePtr solver = SolverOf(ik, isJacobian)) {
    SetUpKinematics(*skeleton, solver, isJacobian);
    pose = MakeNode(path, type, root, spine, boneNames, twistNames);
    AddColliders(*pose, colliders);
  } else {
    AddColliders(*skeleton, colliders);
  }
  const auto wrap = [](const std::shared_ptr<SkeletonNode>& node) {
    return node ? value::Value(std::make_shared<SkeletonNodeValue>(node)) : value::Value();
  };
  observer_.Fire(kFinished, {PayloadList({value::Bool(type == 0), wrap(skeleton), wrap(pose)})});
}

}  // namespace glimmora::avatar::halvine3d
