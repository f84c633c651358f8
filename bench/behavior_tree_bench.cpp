// Ticking a 1,000-node behaviour tree: our runtime (loaded from its JSON file) side by side with the
// same logic as plain C++ virtual calls and as a Lua 5.4 table-driven tree (classes as metatables,
// records on a blackboard of tables, as the runtime keeps them). Each benchmark reports the time
// per node tick; every node is visited on every tick. BM_BehaviorTreeTick_SideBySide ticks the three
// in turns within one benchmark and reports the ratios.
#include <benchmark/benchmark.h>
// Lua's C++ build (the one the script host links), so its functions have C++ linkage.
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "behavior_tree_shape.h"
#include "behaviortree/actions/basic_actions.h"
#include "behaviortree/behavior_tree.h"
#include "behaviortree/composites/composites.h"
#include "behaviortree/decorators/decorators.h"
#include "behaviortree/tick.h"
#include "bench_runtime.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kTreeSize = 1000;
constexpr std::uint32_t kSeed = 20240611;

TreeShape Shape() {
  return ShapeBuilder(kSeed).Build(kTreeSize);
}

// Seconds per node tick, printed with an SI prefix ("2.9n" is 2.9 ns).
void ReportPerNode(benchmark::State& state) {
  state.counters["s_per_node"] = benchmark::Counter(
      kTreeSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- Our runtime ---------------------------------------------------------------------------------

// A standard node that counts its ticks, registered under the standard name in an owner's table.
template <class Base>
class Counted : public Base {
 public:
  Counted(const behaviortree::NodeArgs& args, int& ticks) : Base(args), ticks_(ticks) {}
  behaviortree::Status tick(behaviortree::Tick& tick) override {
    ++ticks_;
    return Base::tick(tick);
  }

 private:
  int& ticks_;
};

template <class Node>
void RegisterCounted(behaviortree::NodeRegistry& names, const char* name, int& ticks) {
  names.Register(name, [&ticks](const behaviortree::NodeArgs& args) {
    return std::make_unique<Counted<Node>>(args, ticks);
  });
}

// The nodes that one tick of the benchmark tree visits.
int VisitedNodes(const std::string& json) {
  namespace bt = behaviortree;
  int ticks = 0;
  bt::NodeRegistry names;
  RegisterCounted<bt::Selector>(names, "Selector", ticks);
  RegisterCounted<bt::Sequence>(names, "Sequence", ticks);
  RegisterCounted<bt::Priority>(names, "Priority", ticks);
  RegisterCounted<bt::Inverter>(names, "Inverter", ticks);
  RegisterCounted<bt::Limiter>(names, "Limiter", ticks);
  RegisterCounted<bt::Succeeder>(names, "Succeeder", ticks);
  RegisterCounted<bt::Runner>(names, "Runner", ticks);
  bt::BehaviorTree tree;
  tree.load(value::Value(json), &names);
  bt::Blackboard board;
  tree.tick({}, &board);
  return ticks;
}

// The benchmark tree in our runtime, with its owner's board.
class GlimmoraTree {
 public:
  explicit GlimmoraTree(const std::string& json) { tree_.load(value::Value(json)); }
  void Tick() { tree_.tick(target_, &board_); }

 private:
  behaviortree::BehaviorTree tree_;
  behaviortree::Blackboard board_;
  const value::Value target_;
};

void BM_BehaviorTreeTick_Glimmora(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::BehaviourTrees(rt);
  const std::string json = ShapeToJson(Shape());
  if (VisitedNodes(json) != kTreeSize) {
    state.SkipWithError("the benchmark tree is not visited whole");
    return;
  }
  GlimmoraTree tree(json);
  for (auto _ : state) tree.Tick();
  ReportPerNode(state);
}
BENCHMARK(BM_BehaviorTreeTick_Glimmora);

// --- Plain C++ -----------------------------------------------------------------------------------

enum class Plain { Success = 1, Failure = 2, Running = 3, Error = 4 };

struct PlainNode {
  virtual ~PlainNode() = default;
  virtual Plain Tick() = 0;
  std::vector<PlainNode*> children;
};
struct PlainSelector : PlainNode {
  Plain Tick() override {
    for (PlainNode* c : children) (void)c->Tick();
    return Plain::Success;
  }
};
struct PlainSequence : PlainNode {
  Plain Tick() override {
    for (PlainNode* c : children) {
      const Plain s = c->Tick();
      if (s != Plain::Success) return s;
    }
    return Plain::Success;
  }
};
struct PlainPriority : PlainNode {
  Plain Tick() override {
    for (PlainNode* c : children) {
      const Plain s = c->Tick();
      if (s != Plain::Failure) return s;
    }
    return Plain::Failure;
  }
};
struct PlainInverter : PlainNode {
  Plain Tick() override {
    const Plain s = children[0]->Tick();
    return s == Plain::Success ? Plain::Failure : s == Plain::Failure ? Plain::Success : s;
  }
};
struct PlainLimiter : PlainNode {
  Plain Tick() override {
    if (!(static_cast<double>(count) < TreeShape::kLimit)) return Plain::Failure;
    const Plain s = children[0]->Tick();
    if (s == Plain::Success || s == Plain::Failure) ++count;
    return s;
  }
  std::int64_t count = 0;
};
struct PlainSucceeder : PlainNode {
  Plain Tick() override { return Plain::Success; }
};
struct PlainRunner : PlainNode {
  Plain Tick() override { return Plain::Running; }
};

std::unique_ptr<PlainNode> MakePlain(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Selector:
      return std::make_unique<PlainSelector>();
    case ShapeKind::Sequence:
      return std::make_unique<PlainSequence>();
    case ShapeKind::Priority:
      return std::make_unique<PlainPriority>();
    case ShapeKind::Inverter:
      return std::make_unique<PlainInverter>();
    case ShapeKind::Limiter:
      return std::make_unique<PlainLimiter>();
    case ShapeKind::Succeeder:
      return std::make_unique<PlainSucceeder>();
    case ShapeKind::Runner:
      break;
  }
  return std::make_unique<PlainRunner>();
}

class PlainTree {
 public:
  explicit PlainTree(const TreeShape& shape) {
    for (const ShapeNode& spec : shape.nodes) {
      nodes_.push_back(MakePlain(spec.kind));
      for (int child : spec.children)
        nodes_.back()->children.push_back(nodes_[static_cast<size_t>(child)].get());
    }
    root_ = nodes_[static_cast<size_t>(shape.root)].get();
  }
  void Tick() { benchmark::DoNotOptimize(root_->Tick()); }

 private:
  std::vector<std::unique_ptr<PlainNode>> nodes_;
  PlainNode* root_ = nullptr;
};

void BM_BehaviorTreeTick_PlainCpp(benchmark::State& state) {
  PlainTree tree(Shape());
  for (auto _ : state) tree.Tick();
  ReportPerNode(state);
}
BENCHMARK(BM_BehaviorTreeTick_PlainCpp);

// --- Lua 5.4 -------------------------------------------------------------------------------------

constexpr const char* kLuaRuntime = R"lua(
local SUCCESS, FAILURE, RUNNING = 1, 2, 3

local function class(base)
  local c = {}
  c.__index = c
  if base then setmetatable(c, {__index = base}) end
  return c
end

BaseNode = class()
function BaseNode:_execute(tick) return self:tick(tick) end

Selector = class(BaseNode)
function Selector:tick(tick)
  local children = self.children
  for i = 1, #children do children[i]:_execute(tick) end
  return SUCCESS
end
Sequence = class(BaseNode)
function Sequence:tick(tick)
  local children = self.children
  for i = 1, #children do
    local s = children[i]:_execute(tick)
    if s ~= SUCCESS then return s end
  end
  return SUCCESS
end
Priority = class(BaseNode)
function Priority:tick(tick)
  local children = self.children
  for i = 1, #children do
    local s = children[i]:_execute(tick)
    if s ~= FAILURE then return s end
  end
  return FAILURE
end
Inverter = class(BaseNode)
function Inverter:tick(tick)
  local s = self.child:_execute(tick)
  if s == SUCCESS then return FAILURE elseif s == FAILURE then return SUCCESS end
  return s
end
-- The count lives on the stage board under the tree's and the node's ids.
local function memory(board, treeScope, nodeScope)
  local tree = board.trees[treeScope]
  if not tree then tree = {values = {}, nodes = {}}; board.trees[treeScope] = tree end
  local node = tree.nodes[nodeScope]
  if not node then node = {}; tree.nodes[nodeScope] = node end
  return node
end
Limiter = class(BaseNode)
function Limiter:tick(tick)
  local m = memory(tick.nodestage, tick.tree.id, self.id)
  local i = m.i or 0
  if i < self.maxLoop then
    local s = self.child:_execute(tick)
    if s == SUCCESS or s == FAILURE then m.i = i + 1 end
    return s
  end
  return FAILURE
end
Succeeder = class(BaseNode)
function Succeeder:tick(tick) return SUCCESS end
Runner = class(BaseNode)
function Runner:tick(tick) return RUNNING end

local lastId = 0
function new(cls, children, fields)
  lastId = lastId + 1
  local node = setmetatable({id = lastId, children = children}, cls)
  if children and #children == 1 then node.child = children[1] end
  for k, v in pairs(fields or {}) do node[k] = v end
  return node
end
N = {}
)lua";

constexpr const char* kLuaTick = R"lua(
local tree = {id = 0}
local tick = {tree = tree, nodestage = {trees = {}}, blackboard = {trees = {}}}
function TickTree() return ROOT:_execute(tick) end
)lua";

class LuaTree {
 public:
  explicit LuaTree(const TreeShape& shape) : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    const std::string script = std::string(kLuaRuntime) + ShapeToLua(shape) + kLuaTick;
    if (luaL_dostring(L_, script.c_str()) != LUA_OK) error_ = lua_tostring(L_, -1);
  }
  ~LuaTree() { lua_close(L_); }
  LuaTree(const LuaTree&) = delete;
  LuaTree& operator=(const LuaTree&) = delete;

  const std::string& error() const { return error_; }
  void Tick() {
    lua_getglobal(L_, "TickTree");
    lua_call(L_, 0, 1);
    benchmark::DoNotOptimize(lua_tointeger(L_, -1));
    lua_pop(L_, 1);
  }

 private:
  lua_State* L_;
  std::string error_;
};

void BM_BehaviorTreeTick_Lua(benchmark::State& state) {
  LuaTree tree(Shape());
  if (!tree.error().empty()) {
    state.SkipWithError(tree.error().c_str());
    return;
  }
  for (auto _ : state) tree.Tick();
  ReportPerNode(state);
}
BENCHMARK(BM_BehaviorTreeTick_Lua);

// --- Side by side --------------------------------------------------------------------------------

// The trees ticked in short turns within each iteration (with_lua:0 leaves Lua out of the turns), so that the
// load of a shared machine falls on all three alike; reports each one's time per node tick and our runtime's
// ratios. Each turn begins with an untimed tick, so that every tree is measured warm, as it runs frame by
// frame, and not just after another tree has pushed it out of the caches.
class TurnClock {
 public:
  template <class Tree>
  void Time(Tree& tree, int ticks) {
    tree.Tick();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) tree.Tick();
    nanoseconds_ +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ticks_ += ticks;
  }
  double PerNode() const { return nanoseconds_ / static_cast<double>(ticks_) / kTreeSize; }

 private:
  double nanoseconds_ = 0;
  std::int64_t ticks_ = 0;
};

void BM_BehaviorTreeTick_SideBySide(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::BehaviourTrees(rt);
  const TreeShape shape = Shape();
  GlimmoraTree ours(ShapeToJson(shape));
  PlainTree plain(shape);
  LuaTree lua(shape);
  if (!lua.error().empty()) {
    state.SkipWithError(lua.error().c_str());
    return;
  }
  TurnClock oursClock, plainClock, luaClock;
  for (auto _ : state) {
    oursClock.Time(ours, 20);
    plainClock.Time(plain, 20);
    if (state.range(0)) luaClock.Time(lua, 2);
  }
  state.counters["glimmora_ns_per_node"] = oursClock.PerNode();
  state.counters["plain_ns_per_node"] = plainClock.PerNode();
  state.counters["glimmora_over_plain"] = oursClock.PerNode() / plainClock.PerNode();
  if (!state.range(0)) return;
  state.counters["lua_ns_per_node"] = luaClock.PerNode();
  state.counters["glimmora_over_lua"] = oursClock.PerNode() / luaClock.PerNode();
}
BENCHMARK(BM_BehaviorTreeTick_SideBySide)->ArgName("with_lua")->Arg(0)->Arg(1);

}  // namespace

// --- The shape in the two text forms -------------------------------------------------------------

namespace {

const char* KindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Selector:
      return "Selector";
    case ShapeKind::Sequence:
      return "Sequence";
    case ShapeKind::Priority:
      return "Priority";
    case ShapeKind::Inverter:
      return "Inverter";
    case ShapeKind::Limiter:
      return "Limiter";
    case ShapeKind::Succeeder:
      return "Succeeder";
    case ShapeKind::Runner:
      break;
  }
  return "Runner";
}

bool IsComposite(ShapeKind kind) {
  return kind == ShapeKind::Selector || kind == ShapeKind::Sequence || kind == ShapeKind::Priority;
}

std::string Key(int index) {
  return "\"n" + std::to_string(index) + "\"";
}

std::string NodeJson(const ShapeNode& node) {
  std::string json = std::string("{\"name\": \"") + KindName(node.kind) + "\"";
  if (node.kind == ShapeKind::Limiter) json += ", \"properties\": {\"maxLoop\": 1e15}";
  if (IsComposite(node.kind)) {
    json += ", \"children\": [";
    for (size_t i = 0; i < node.children.size(); ++i) json += (i ? ", " : "") + Key(node.children[i]);
    json += "]";
  } else if (!node.children.empty()) {
    json += ", \"child\": " + Key(node.children[0]);
  }
  return json + "}";
}

}  // namespace

std::string ShapeToJson(const TreeShape& shape) {
  std::string json = "{\"root\": " + Key(shape.root) + ", \"nodes\": {";
  for (size_t i = 0; i < shape.nodes.size(); ++i)
    json += (i ? ", " : "") + Key(static_cast<int>(i)) + ": " + NodeJson(shape.nodes[i]);
  return json + "}}";
}

std::string ShapeToLua(const TreeShape& shape) {
  std::string lua;
  for (size_t i = 0; i < shape.nodes.size(); ++i) {
    const ShapeNode& node = shape.nodes[i];
    std::string children = "{";
    for (size_t c = 0; c < node.children.size(); ++c)
      children += (c ? ", N[" : "N[") + std::to_string(node.children[c] + 1) + "]";
    children += "}";
    const char* fields = node.kind == ShapeKind::Limiter ? ", {maxLoop = 1e15}" : "";
    lua += "N[" + std::to_string(i + 1) + "] = new(" + KindName(node.kind) + ", " + children + fields + ")\n";
  }
  return lua + "ROOT = N[" + std::to_string(shape.root + 1) + "]\n";
}

}  // namespace glimmora::bench
