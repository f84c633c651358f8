#pragma once
// BaseNode: the base of every behaviour-tree node, and what a tree's passes call on it.
//
// Executing a node is one call of its `tick`: `_execute` adds nothing around it (no enter, open,
// close or exit step, no list of open nodes). A node that must remember something between ticks
// keeps it on a board (node_record.h), under its tree's id and its own id as scopes.
//
// The init and reset passes visit every node below the root: the base versions pass them on to the
// node's children in order. Composites and decorators hold their children as plain pointers; the
// nodes themselves belong to their tree, which destroys them together.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "behaviortree/node_args.h"
#include "behaviortree/status.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree {

class Tick;

class BaseNode {
 public:
  // Takes the next id of the runtime's counter; keeps the given properties, or an empty map.
  explicit BaseNode(const NodeArgs& args = {});
  virtual ~BaseNode() = default;
  BaseNode(const BaseNode&) = delete;
  BaseNode& operator=(const BaseNode&) = delete;

  Status _execute(Tick& tick) { return this->tick(tick); }
  // The node's rule; BaseNode's answers no status.
  virtual Status tick(Tick& tick);
  virtual void init(Tick& tick);
  virtual void reset(Tick& tick);

  // Hooks for node classes that want them; neither a pass nor a tick calls them.
  virtual void enter(Tick& /*tick*/) {}
  virtual void open(Tick& /*tick*/) {}
  virtual void close(Tick& /*tick*/) {}
  virtual void exit(Tick& /*tick*/) {}
  void _enter(Tick& tick) { enter(tick); }
  void _open(Tick& tick) {
    isOpen = true;
    open(tick);
  }
  Status _tick(Tick& tick) { return this->tick(tick); }
  void _close(Tick& tick) {
    isOpen = false;
    close(tick);
  }
  void _exit(Tick& tick) { exit(tick); }

  // The node's children in tick order: a decorator's child, a composite's list, none otherwise.
  virtual std::span<BaseNode* const> Children() const { return {}; }
  // Whether the node takes `child` / `children` from a tree file.
  virtual bool takesChild() const { return false; }
  virtual bool takesChildren() const { return false; }
  virtual void setChild(BaseNode* /*child*/) {}
  virtual void addChild(BaseNode* /*child*/) {}

  // The node's identity and memory scope: an integer, or the tree file's id. It is fixed once the
  // node has been ticked (records on boards are kept under it).
  const value::Value& id() const { return id_; }
  void setId(value::Value id) { id_ = std::move(id); }

  std::string name;
  std::string title;
  std::string description;
  value::TablePtr parameters;  // defaults some nodes declare; informational
  value::TablePtr properties;  // the node's settings from the tree file
  bool isOpen = false;

 protected:
  // A number setting: `key` declared in `parameters` with its default, and its value in the
  // properties (NumberProperty), the default when they do not hold it.
  double NumberParameter(const NodeArgs& args, std::string_view key, std::int64_t fallback);

 private:
  value::Value id_;
};

// The four kinds of node. Only Action sets a category; nothing reads it.
class Action : public BaseNode {
 public:
  explicit Action(const NodeArgs& args = {}) : BaseNode(args) {}
  std::string category{ACTION};
};

class Condition : public BaseNode {
 public:
  explicit Condition(const NodeArgs& args = {}) : BaseNode(args) {}
};

class Composite : public BaseNode {
 public:
  explicit Composite(const NodeArgs& args = {}) : BaseNode(args) {}
  std::span<BaseNode* const> Children() const override { return children; }
  bool takesChildren() const override { return true; }
  void addChild(BaseNode* child) override { children.push_back(child); }

  std::vector<BaseNode*> children;
};

class Decorator : public BaseNode {
 public:
  explicit Decorator(const NodeArgs& args = {}) : BaseNode(args) {}
  std::span<BaseNode* const> Children() const override { return {&child, child ? 1u : 0u}; }
  bool takesChild() const override { return true; }
  void setChild(BaseNode* node) override { child = node; }

  BaseNode* child = nullptr;
};

}  // namespace glimmora::behaviortree
