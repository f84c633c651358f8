#pragma once
// BlueContext ("BlueContext"): what one graph keeps beside its nodes, never stored.
//
// - The graph's specialised node classes: at most one class per (template path, spec data), found by
//   the spec data's signature (each entry's key and value as text, "key:value," in key order), so the
//   number 1 and the text "1" name the same class. Every node of one variable and template in one
//   graph shares one class; another graph has its own.
// - In the editor only: the graph's node menus, a copy of the editor's node catalogue (all nodes by
//   folder, and nodes classified by their pin types) to which the graph's variable classes are added
//   under the catalogues "VAR" and "OTHER". Outside the editor the menus stay empty.
//
// The context observes the graph's variables in the editor: a new display name renames the entries of
// the variable's two classes, a new type files them again under their new pin types.
#include <map>
#include <memory>
#include <string>

#include "blueprint/graph/node_class.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueSingle;
class VariableNodeClass;
using VariableNodeClassPtr = std::shared_ptr<VariableNodeClass>;

class BlueContext : public value::Object, public VariableObserver {
 public:
  // In the editor the menus start as copies of the node catalogue the blueprint singleton holds.
  static std::shared_ptr<BlueContext> Make(const std::shared_ptr<BluePrint>& graph, BlueSingle& single);
  // The signature of a spec-data map ("key:value," per entry, in key order).
  static std::string Signature(const value::Table& specData);

  BlueNodeClassPtr GetNodeClass(std::string_view templatePath, const value::Table& specData) const;
  // Assertion failure (value::Error) for a class already under that path and spec data.
  void AddNodeClass(std::string_view templatePath, const value::Table& specData, BlueNodeClassPtr cls);
  // Assertion failures for an unknown path or spec data.
  BlueNodeClassPtr RemoveNodeClass(std::string_view templatePath, const value::Table& specData);
  // The class of a stored specialised node: the known one, or one the template makes and records.
  BlueNodeClassPtr ClassOfStoredNode(std::string_view templatePath, const value::Table& specData);
  // The specialised class whose record this is (a menu entry's luaPath), or null. A record of a class
  // removed since answers the class now under the same template path and spec data.
  BlueNodeClassPtr ClassOfRecord(const value::Value& record) const;

  using ClassPair = std::pair<VariableNodeClassPtr, VariableNodeClassPtr>;  // (set, get)
  ClassPair _SetupVariableNodeClass(const BlueVariableInfoPtr& variable);
  ClassPair _RegisterVariableNodeClass(const BlueVariableInfo& variable);
  ClassPair _RemoveVariableNodeClass(const BlueVariableInfo& variable);
  void onPropertyChange(BlueVariableInfo& variable, std::int64_t property, const value::Value& oldValue,
                        const value::Value& newValue) override;
  void _OnDeserializePost();

  const value::TablePtr& GetAllNode() const { return myContextNodeAll; }
  const value::TablePtr& GetClassifyNode() const { return myContextNodeClassify; }
  void _AddClazzIntoContext(const BlueNodeClassPtr& cls, value::TablePtr entry = nullptr);
  void _RemoveClazzFromContext(const BlueNodeClassPtr& cls);

  value::TablePtr myContextNodeAll = value::Table::Make(), myContextNodeClassify = value::Table::Make();

 private:
  ClassPair ClassesOf(const BlueVariableInfo& variable) const;
  value::TablePtr EntryOf(const BlueNodeClassPtr& cls) const;
  void CopyCatalogue(BlueSingle& single);

  std::weak_ptr<BluePrint> graph_;
  // template path -> signature -> class
  std::map<std::string, std::map<std::string, BlueNodeClassPtr>, std::less<>> BluePrintSpecClass;
  std::map<const BlueNodeClass*, value::TablePtr> entries_;  // menu entries of the specialised classes
  // The removed classes by their records (held weakly): where they were filed.
  struct Retired {
    std::weak_ptr<value::Table> record;
    std::string templatePath, signature;
  };
  std::map<const value::Table*, Retired> retired_;
};

}  // namespace glimmora::blueprint
