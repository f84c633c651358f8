/*
 * Checks a physics record, finds the proxy mesh and skeleton it needs, and builds and announces
 * one soft body. The root path event must come before the physics event, because LoadPhysics
 * refuses every file while rootPath_ is empty. The node manager may be the native class or another
 * object offering the same members, and the helpers below hide that difference. The loader keeps
 * no reference to what it builds: the body goes out with the event and as the return value.
 */
#include "avatar/halvine3d/bullet_loader.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/node_manager.h"
#include "avatar/halvine3d/utility.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "script/core_services.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr EventId kRootPath = VocabularyEvent(Event::ON_RESOURCE_ROOTPATH);
constexpr EventId kCreatePhysics = VocabularyEvent(Event::ON_CREATE_PHYSICS);
constexpr EventId kFinished = VocabularyEvent(Event::ON_CREATE_BULLET_FINISHED);

// A member of the node manager, whether a script table or a native object holds it.
value::Value MemberOf(const value::Value& object, std::string_view name) {
  if (const value::TablePtr table = object.asTable()) return table->rawget(std::string(name));
  // A released native object is not asked for members; it gives nil, like a member that was not
  // found.
  if (const value::NativePtr native = object.asHandle(); native && !native->isReleased()) {
    bool found = false;
    value::Value member = script::services::NativeMember(*native, name, found);
    if (found) return member;
  }
  return value::Value();
}

// The node manager's mesh node n of an item type (its GetMeshNode, called as a method of another
// manager, such as a script's).
MeshNodePtr MeshNodeOf(const value::Value& nodeManager, const std::string& type, double n) {
  // The native manager is called directly, and a node that is not a MeshNode becomes null through
  // the cast.
  if (const std::shared_ptr<NodeManager> manager = NodeManagerOf(nodeManager))
    return std::dynamic_pointer_cast<MeshNode>(manager->GetMeshNode(type, static_cast<int>(n)));
  const value::Value method = MemberOf(nodeManager, "GetMeshNode");
  if (!method.isFunction()) return nullptr;
  // The manager goes in as the first argument because the function is a method and expects its own
  // object there.
  return value::CallFirst(method, {nodeManager, value::Value(type), value::Num(n)}).asHandleOf<MeshNode>();
}

// Compares whole path components, not text. "/p/a/x.json" against "/p/a" gives "x.json" and is
// inside; "/p/ab/x.json" gives "../ab/x.json" and is outside, though its text begins with the same
// letters. An empty result means that no relative path exists, and counts as outside.
bool Within(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void Bulletloader::Register(EventObserver& observer) {
  observer.Register(kRootPath, CreateInovation(this, [](Bulletloader* self, const value::Values& p) {
                      self->rootPath_ = EventPayload(p).Text(0);
                    }));
  observer.Register(kCreatePhysics, CreateInovation(this, [](Bulletloader* self, const value::Values& p) {
                      const EventPayload payload(p);
                      self->LoadPhysics(payload.At(0), payload.At(1));
                    }));
}

std::optional<std::string> Bulletloader::InsidePackage(const std::string& path) const {
  const std::optional<std::string> file = files_.PathAssembly(path);
  // Without a root path there is no folder to compare with, so the file is refused.
  const std::optional<std::string> folder =
      rootPath_.empty() ? std::nullopt : files_.PathAssembly(rootPath_ + "/");
  if (file && folder) {
    std::error_code error;
    // Links and ".." parts are resolved before the comparison, so a path that only looks as if it
    // stays in the folder is judged by where it leads. The file itself need not exist for this.
    const auto fileFull = std::filesystem::weakly_canonical(*file, error);
    const auto folderFull = std::filesystem::weakly_canonical(*folder, error);
    if (!error && Within(fileFull, folderFull)) return file;
  }
  core::ERROR("Bulletloader: the soft-body file " + path + " lies outside the package folder " + rootPath_ +
              "; no soft body is built");
  return std::nullopt;
}

std::shared_ptr<Bulletnode> Bulletloader::LoadPhysics(const value::Value& config,
                                                      const value::Value& nodeManager) {
  const value::TablePtr record = config.asTable();
  if (!record) return nullptr;
  const std::string* physics = record->rawget("physics").asString();
  const std::string* mesh = record->rawget("mesh").asString();
  const std::optional<double> index = record->rawget("meshidx").asNumber();
  if (!physics || !mesh || !index) {
    core::ERROR("Bulletloader: a physics record needs physics, mesh and meshidx");
    return nullptr;
  }
  const MeshNodePtr meshNode = MeshNodeOf(nodeManager, *mesh, *index);
  const std::shared_ptr<NodeManager> manager = NodeManagerOf(nodeManager);
  const std::shared_ptr<SkeletonNode> skeleton =
      manager ? manager->skeletonNode : SkeletonNodeOf(MemberOf(nodeManager, "skeletonNode"));
  if (!meshNode || !skeleton) return nullptr;
  // The resolved path serves only as the test; Initialize receives the path as the record writes
  // it.
  const std::optional<std::string> baked = InsidePackage(*physics);
  if (!baked) return nullptr;
  auto node = std::make_shared<Bulletnode>(json_);
  if (!node->Initialize(*physics, meshNode, skeleton)) return nullptr;
  // Fired only after Initialize has succeeded, so receivers get a body that is already bound and
  // anchored.
  observer_.Fire(kFinished, {value::Value(node)});
  return node;
}

}  // namespace glimmora::avatar::halvine3d
