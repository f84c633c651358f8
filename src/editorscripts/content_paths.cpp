/*
 * Turns a piece of text into a node or component of a scene, and a node back into its path.
 * FindContent splits the text at slashes; if the first segment is kRootSegment it walks down by
 * names, otherwise it compares the whole text with the static ids in the tree. ContentCache puts a
 * one-entry memory in front of that walk, checked against the scene's version counters. NodePath
 * writes the form FindContent reads, but siblings of the same name share one path, and the lookup
 * returns the first of them.
 */
#include "editorscripts/content_paths.h"

#include <vector>

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::editorscripts {
namespace {

// Component type numbers run from CT_TRANSFORM up; the modules' own lie below this bound.
constexpr int kLastComponentNumber = 1024;

// The parts are views into `path`, so its text must outlive them. "scene/lamp" gives "scene" and
// "lamp", "scene//lamp" has an empty part in the middle, and "scene/" gives just "scene". Text
// that is not empty yields at least one part, which FindContent relies on when it reads
// parts.front().
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// Among children of the same name the first that is not released wins.
tamrixcore::NodePtr ChildNamed(const tamrixcore::Node& node, std::string_view name) {
  for (const tamrixcore::NodePtr& child : node.GetChildrens())
    if (child && !child->isReleased() && child->GetName() == name) return child;
  return nullptr;
}

tamrixcore::ComponentPtr ComponentNamed(const tamrixcore::Node& node, std::string_view className) {
  for (const tamrixcore::ComponentPtr& c : node.GetComponents())
    if (c && !c->isReleased() && c->GetTypeName() == className) return c;
  return nullptr;
}

// Walks the whole subtree, testing each node before its components; the cost grows with the size
// of the scene.
value::Value ById(const tamrixcore::Node& root, std::string_view id) {
  for (const tamrixcore::NodePtr& node : const_cast<tamrixcore::Node&>(root).Subtree()) {
    if (node->GetStaticID() == id) return value::Value(value::NativePtr(node));
    for (const tamrixcore::ComponentPtr& c : node->GetComponents())
      if (c && !c->isReleased() && c->GetStaticID() == id) return value::Value(value::NativePtr(c));
  }
  return {};
}

}  // namespace

value::Value FindContent(const tamrixcore::Scene& scene, std::string_view idOrPath) {
  const tamrixcore::NodePtr root = scene.GetRootNode();
  if (!root || idOrPath.empty()) return {};
  const std::vector<std::string_view> parts = Segments(idOrPath);
  if (parts.front() == kRootSegment) {
    tamrixcore::NodePtr node = root;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (tamrixcore::NodePtr child = ChildNamed(*node, parts[i])) {
        node = child;
        continue;
      }
      // Only the last segment may name a component. In "scene/lamp/LightComponent" the last one
      // has i = 2 of 3 parts and is tried as a class name; if "lamp" itself is missing, i = 1 is
      // not the last and the answer is absent.
      if (i + 1 != parts.size()) return {};
      tamrixcore::ComponentPtr component = ComponentNamed(*node, parts[i]);
      return component ? value::Value(value::NativePtr(component)) : value::Value();
    }
    return value::Value(value::NativePtr(node));
  }
  return ById(*root, idOrPath);
}

value::Value ContentCache::Find(const tamrixcore::ScenePtr& scene, std::string_view path) {
  if (!scene) return {};
  const tamrixcore::SceneVersions& versions = *scene->Versions();
  // The stored scene is a weak pointer, so a scene that is gone locks to null and cannot match the
  // live one passed in. A match whose content has since been released falls through to a new
  // lookup.
  if (tree_ == versions.tree && names_ == versions.names && path_ == path && scene_.lock() == scene)
    if (value::NativePtr held = found_.lock(); held && !held->isReleased()) return value::Value(held);
  value::Value found = FindContent(*scene, path);
  // Static ids are kept out of the cache, because the hit test above watches only the tree and
  // name versions.
  const bool byNames = path.substr(0, path.find('/')) == kRootSegment;
  if (value::NativePtr handle = found.asHandle(); handle && byNames) {
    scene_ = scene;
    tree_ = versions.tree;
    names_ = versions.names;
    path_.assign(path);
    found_ = handle;
  } else {
    // Dropping found_ is enough to disable the entry: the other fields may still match, but the
    // lock then gives null.
    found_.reset();
  }
  return found;
}

// Climbs from the node to the root and joins the names in reverse. For a cube under a lamp under
// the root, names is {"cube", "lamp"} and the result "scene/lamp/cube". The root's own name is
// never collected; kRootSegment stands in for it, so the root node alone gives "scene".
std::string NodePath(const tamrixcore::Node& node) {
  std::vector<std::string> names;
  const tamrixcore::Node* at = &node;
  for (tamrixcore::NodePtr parent = at->GetParent(); parent; parent = parent->GetParent()) {
    names.push_back(at->GetName());
    at = parent.get();
  }
  std::string path(kRootSegment);
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + *it;
  return path;
}

// Tries each number up to and including the bound and skips those without a record, so gaps in the
// numbering do no harm. A class numbered above the bound would not be found.
std::optional<tamrixcore::ComponentType> ComponentTypeNamed(std::string_view className) {
  for (int number = tamrixcore::CT_TRANSFORM; number <= kLastComponentNumber; ++number) {
    const auto type = static_cast<tamrixcore::ComponentType>(number);
    const value::NativeTypeRecord* record = tamrixcore::ComponentTypeRecord(type);
    if (record && record->name() == className) return type;
  }
  return std::nullopt;
}

}  // namespace glimmora::editorscripts
