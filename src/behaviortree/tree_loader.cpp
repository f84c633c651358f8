/*
 * Turns a tree file, given as JSON text or as a decoded table, into linked nodes. LoadTree works
 * in two passes: it first builds every node and maps it by its key in "nodes", then links children
 * through that map, so a node may refer to one that comes later. Malformed fields and exceeded
 * bounds raise the invalid-tree error, while a reference to an unknown key is left out quietly. An
 * error part way discards the nodes built so far.
 */
#include "behaviortree/tree_loader.h"

#include <unordered_map>

#include "behaviortree/tree_text.h"
#include "behaviortree/tressel3.h"
#include "platform/corelib/log.h"
#include "value/error.h"

namespace glimmora::behaviortree {
namespace {

using NodesByKey = std::unordered_map<value::Value, BaseNode*, value::ValueHash, value::ValueKeyEqual>;

// Marked noreturn because callers go on to dereference what they have just checked.
[[noreturn]] void Invalid() {
  throw value::Error(std::string(kInvalidTreeText));
}

// A file past one of its bounds: the bound is logged, the load refused as any invalid file.
[[noreturn]] void TooLarge(const std::string& what, std::int64_t most) {
  corelib::LogError("behaviour tree: " + what + ", more than " + std::to_string(most) + ": " +
                    std::string(kInvalidTreeText));
  Invalid();
}

value::TablePtr RecordOf(const value::Value& input, const TreeBounds& bounds) {
  // The text is held against maxValues before it is decoded, so an oversized file is refused
  // without building its table.
  if (const std::string* text = input.asString(); text && !WithinValueBound(*text, bounds.maxValues))
    Invalid();
  value::Value decoded = input.isString() ? decodeJson(*input.asString()) : input;
  if (!decoded.isTable()) Invalid();
  return decoded.asTable();
}

// Fields the loader reads: absent, or of their kind; any other kind makes the file invalid.
std::optional<std::string> TextField(const value::Table& record, std::string_view key) {
  value::Value value = record.rawget(key);
  if (value.isAbsent()) return std::nullopt;
  if (!value.isString()) Invalid();
  return *value.asString();
}

value::TablePtr MapField(const value::Table& record, std::string_view key) {
  value::Value value = record.rawget(key);
  if (value.isAbsent()) return nullptr;
  if (!value.isTable()) Invalid();
  return value.asTable();
}

// An id may be text or a number. An absent one is returned as absent, and BuildNode then leaves
// the node's id alone.
value::Value IdField(const value::Table& record) {
  value::Value value = record.rawget("id");
  if (!value.isAbsent() && !value.isString() && !value.isNumeric()) Invalid();
  return value;
}

// The owner's names come before the root table, so an owner can replace a standard class for its
// own trees. A missing "name" is an invalid file; a name that neither table holds raises an error
// of its own, quoting it.
const NodeBuilder& BuilderOf(const value::Table& spec, const NodeRegistry* names, const NodeRegistry& root) {
  std::optional<std::string> name = TextField(spec, "name");
  if (!name) Invalid();
  if (names) {
    if (const NodeBuilder* builder = names->Find(*name)) return *builder;
  }
  if (const NodeBuilder* builder = root.Find(*name)) return *builder;
  throw value::Error(std::string(kInvalidNodeNameText) + *name + ".");
}

std::unique_ptr<BaseNode> BuildNode(const value::Table& spec, const NodeRegistry* names,
                                    const NodeRegistry& root, const value::Value& target) {
  const NodeBuilder& builder = BuilderOf(spec, names, root);
  value::TablePtr properties = MapField(spec, "properties");
  // The constructor already receives the properties and the target, so a class can read its
  // settings while it is built; the id, title and description are set only afterwards.
  std::unique_ptr<BaseNode> node = builder(NodeArgs{properties, target});
  if (!node) Invalid();
  if (value::Value id = IdField(spec); !id.isAbsent()) node->setId(std::move(id));
  if (auto title = TextField(spec, "title")) node->title = std::move(*title);
  if (auto description = TextField(spec, "description")) node->description = std::move(*description);
  // Done only when the file gives properties; otherwise the node keeps whatever its constructor
  // left there.
  if (properties) node->properties = std::move(properties);
  return node;
}

BaseNode* Lookup(const NodesByKey& byKey, const std::string& key) {
  auto found = byKey.find(value::Value(key));
  return found == byKey.end() ? nullptr : found->second;
}

// Links the node's `child` and `children`; a node of a kind that takes neither keeps none.
void LinkNode(BaseNode& node, const value::Table& spec, const NodesByKey& byKey, const TreeBounds& bounds) {
  if (auto key = TextField(spec, "child")) {
    BaseNode* child = Lookup(byKey, *key);
    // Both conditions skip quietly: a key that names no node, and a node class that takes no
    // child.
    if (child && node.takesChild()) node.setChild(child);
  }
  value::TablePtr children = MapField(spec, "children");
  if (!children) return;
  const std::int64_t count = children->length();
  // A count equal to the bound passes; with maxChildren at 10, the eleventh child refuses the
  // file.
  if (count > bounds.maxChildren)
    TooLarge("a node lists " + std::to_string(count) + " children", bounds.maxChildren);
  // Value tables count from 1, so the last index is `count` itself. Children are added in list
  // order.
  for (std::int64_t i = 1; i <= count; ++i) {
    value::Value key = children->rawget(i);
    if (!key.isString()) Invalid();
    BaseNode* child = Lookup(byKey, *key.asString());
    if (child && node.takesChildren()) node.addChild(child);
  }
}

}  // namespace

LoadedTree LoadTree(const value::Value& input, const NodeRegistry* names, const NodeRegistry& root,
                    const value::Value& target, const TreeBounds& bounds) {
  value::TablePtr file = RecordOf(input, bounds);
  LoadedTree loaded;
  loaded.title = TextField(*file, "title");
  loaded.description = TextField(*file, "description");
  loaded.properties = MapField(*file, "properties");
  value::TablePtr specs = MapField(*file, "nodes");
  if (!specs) Invalid();
  // Checked before the first builder runs, so an oversized file constructs no nodes.
  if (const auto count = static_cast<std::int64_t>(specs->count()); count > bounds.maxNodes)
    TooLarge(std::to_string(count) + " nodes", bounds.maxNodes);

  NodesByKey byKey;
  std::vector<value::TablePtr> specOf;
  for (const auto& [key, value] : *specs) {
    value::TablePtr spec = value.asTable();
    if (!spec) Invalid();
    loaded.nodes.push_back(BuildNode(*spec, names, root, target));
    // References go by the key in "nodes", not by the node's "id" field. The raw pointer stays
    // good as the list grows, since growth moves the owning pointers and not the nodes.
    byKey.emplace(key, loaded.nodes.back().get());
    // Kept in step with loaded.nodes: index i in both lists belongs to the same node, which the
    // linking pass relies on.
    specOf.push_back(std::move(spec));
  }
  for (size_t i = 0; i < loaded.nodes.size(); ++i) LinkNode(*loaded.nodes[i], *specOf[i], byKey, bounds);
  // A "root" key that names no node gives a null root, not an error.
  if (auto key = TextField(*file, "root")) loaded.root = Lookup(byKey, *key);
  return loaded;
}

}  // namespace glimmora::behaviortree
