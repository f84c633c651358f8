#pragma once
// NodeRegistry: a name table of node classes, each a builder that makes a node from its constructor
// arguments. The runtime's root table holds the core and standard classes; owners of trees register
// the classes of their node libraries into registries of their own and hand them to `load`, where
// they are looked up before the root table. Registration is explicit: nothing registers itself.
//
//   NodeRegistry names;
//   names.Register<TargetScope>("TargetScope");
//   names.Register("Probe", [&log](const NodeArgs& args) { return std::make_unique<Probe>(args, log); });
//
// A name registered twice keeps its first class; the second registration is logged as an error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/node_args.h"

namespace glimmora::behaviortree {

using NodeBuilder = std::function<std::unique_ptr<BaseNode>(const NodeArgs& args)>;

class NodeRegistry {
 public:
  template <class T>
  bool Register(std::string name) {
    static_assert(std::is_base_of_v<BaseNode, T>, "node classes derive from behaviortree::BaseNode");
    static_assert(std::is_constructible_v<T, const NodeArgs&>,
                  "node classes are constructed from (const NodeArgs&); register a builder otherwise");
    return Register(std::move(name), [](const NodeArgs& args) { return std::make_unique<T>(args); });
  }
  // Answers false (with a logged error) when the name is taken or the builder is empty.
  bool Register(std::string name, NodeBuilder builder);

  // The builder registered under the name, or null.
  const NodeBuilder* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // The names in registration order.
  const std::vector<std::string>& Names() const { return order_; }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, NodeBuilder, TextHash, std::equal_to<>> builders_;
  std::vector<std::string> order_;
};

}  // namespace glimmora::behaviortree
