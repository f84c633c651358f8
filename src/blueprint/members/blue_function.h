#pragma once
// BlueFunction ("BlueFunction"): a member function of a blueprint, a graph of its own (a BluePrint)
// with an input node (its entry) and an output node (its exit), owned by its blueprint's
// `blueFunctionList` under its uid (`ftnUid`) and referring to its owner weakly. Its local variables
// take the function prefix in their id names.
//
// What is built is what the owning blueprint needs to create, find, rename and delete its functions:
// the stored members, the class declaration entry in the editor, awaking with the host node and the
// preset input and output nodes. Compiling and calling a function graph are not built yet, so a
// blueprint's compile and run pass its functions by (they answer no CompileCode or Run).
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kFuncInputNodePath = "bluecore.functioncore.func_input_node";
inline constexpr std::string_view kFuncOutputNodePath = "bluecore.functioncore.func_output_node";

class BlueFunction : public BluePrint {
 public:
  // The class record, registered as "BlueFunction" once per type registry.
  static value::ClassPtr Class();
  // A member function of `owner` (none for a global function of a library).
  static std::shared_ptr<BlueFunction> Make(const std::shared_ptr<BluePrint>& owner, std::string name,
                                            std::int64_t uid);

  // In the editor the function enters its owner's class declaration.
  void EditorCreate();
  // Takes the host node (the owner's) as its own.
  void AwakeWith(const value::Value& host);
  // Adds the input node at (50, 50) and the output node at (200, 200).
  void SetupPresetNode();
  // The function is being deleted: its class declaration drops it.
  void ToBeDeletedEd();

  const std::string& GetName() const { return funcName; }
  std::int64_t GetFuncId() const { return ftnUid; }
  std::shared_ptr<BluePrint> GetBlueprint() const { return owner_.lock(); }
  // A function of a library: it has no owner, and no node's blueprint component holds its sources.
  bool IsGlobalFunction() const { return global_; }
  bool IsLibFunction() const { return global_; }

  // A global function records the resource files its literals name in `dependencies` itself: a path
  // is listed once per use, and a removal drops its first entry. A literal that is a list stands for
  // each of its elements. A member function's files are its owner's host's: nothing here.
  const value::TablePtr& GetDependencies() const { return dependencies; }
  void _RemoveInputDependency(const std::vector<std::string>& paths) override;
  void RefreshDependencyResource(const value::Value& oldLiteral, const value::Value& newLiteral) override;

  std::string funcName;
  std::int64_t ftnUid = 0, startNodeUid = 0, endNodeUid = 0;
  value::TablePtr inputInfoList = value::Table::Make(), outputInfoList = value::Table::Make(),
                  dependencies = value::Table::Make();
  bool isNeedReset = true;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  bool HostHoldsSources() const override { return !global_; }
  void RemoveDependency(const value::Value& path);

  std::weak_ptr<BluePrint> owner_;
  bool global_ = true;
};

// Registers the input and output node classes of function graphs.
void RegisterFunctionTerminalNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
