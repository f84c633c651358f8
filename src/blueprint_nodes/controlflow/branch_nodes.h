#pragma once
// The nodes of folder "controlflow" that choose the exec output their calling chain goes on through:
// "If Else" (a condition), "If_SELVOREDITOR" (where the runtime runs), "SwitchOnInt" and
// "SwitchOnString" (an integer or a string against an editable list of case outputs, "Default" when
// nothing matches). They run through the base Update; each keeps the output chosen last.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_class.h"

namespace glimmora::blueprint {

// Data input 1 "Condition", data output 1 "Result"; exec outputs 1 "True", 2 "False". Stores
// `version` (1 for every node written now).
class IfElse : public BlueNode {
 public:
  // The class, with `version` among its stored members.
  static BlueNodeClassPtr Define();

  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return nextBranch; }
  void _OnCreateWithEditor(const value::Values& args) override;
  // A node stored without `version` carries a wrong argId on its first data output record.
  void _OnDeserialize() override;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

  std::optional<std::int64_t> version;  // none until made in the editor or read with one
  std::int64_t nextBranch = 1;
};

// Exec outputs 1 "editor" (the editor, or a Windows host), 2 "phone" (every other platform).
class IfSELVOREDITOR : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return nextBranch; }

  std::int64_t nextBranch = 1;
};

// Data input 1 "Selection"; exec output 1 "Default", then case output k (from 2) for the value
// `startVal` + k - 2. Only the last case output may be deleted.
class SwitchOnInt : public BlueDynamicAnyTypePinsNode {
 public:
  static BlueNodeClassPtr Define();

  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return nextBranch; }
  // Sets `startVal` and names every case output after the value it stands for (the panel's writer).
  void SetStartVal(std::int64_t value);

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

  std::int64_t startVal = 0;
  std::int64_t nextBranch = 1;
};

// Data input 1 "Selection"; exec output 1 "Default", then case outputs named after the strings they
// match (exactly: case and blanks count).
class SwitchOnString : public BlueDynamicAnyTypePinsNode {
 public:
  static BlueNodeClassPtr Define();

  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return nextBranch; }
  // Rebuilds `repeatTbl` from the exec output names; a name given twice fails the compile.
  bool _OnCompile() override;

  std::map<std::string, std::int64_t, std::less<>> repeatTbl;  // case string -> exec output argId
  std::int64_t nextBranch = 1;
};

}  // namespace glimmora::blueprint
