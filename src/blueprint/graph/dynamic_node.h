#pragma once
// Node bases whose nodes carry pin infos of their own instead of sharing their class's.
//
// - BlueDynamicNode ("BlueDynamicNode"): the editor's creation copies the class's pin infos into
//   BluePinInfo objects of the node, filed both in the node's info table (what every pin lookup reads)
//   and in the four stored maps (inputsInfo, outputsInfo, execInputsInfo, execOutputsInfo, argId ->
//   pin info). Both hold the same objects, so a change through either is what the next save stores. A
//   load rebuilds the info table from the stored maps, each info under its own argId; the class's pins
//   are never read again.
// - BlueDynamicNoDesNode ("BlueDynamicNoDesNode"): own copies of the class's pin infos too, made before
//   the pin records are built and made again on every load; none of them is stored.
//
// Node classes derive from these bases without a name of their own (their class record extends the
// base's record), so their nodes are stored under the base's type name.
#include <array>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/pin_info.h"

namespace glimmora::blueprint {

// A node's own info table: one map per pin kind (PIN_DATA_INPUT ... PIN_EXEC_OUTPUT).
class OwnPinInfos {
 public:
  const PinInfoMap& Of(std::int64_t pinType) const;
  PinInfoMap& Of(std::int64_t pinType);
  void Clear() { maps_ = {}; }

 private:
  std::array<PinInfoMap, 4> maps_;
};

// A node's own copy of its class's data-input pin infos in which one input is retyped (a choice type
// of the node's own); the other infos stay the class's objects.
class RetypedInputs {
 public:
  // Copies the class's data inputs and gives input argId (when the class has it) the type.
  void Retype(const BlueNodeClass& cls, std::int64_t argId, const value::ClassPtr& type);
  // The node's data-input table; null before the first Retype.
  const PinInfoMap* Table() const { return retyped_ ? &inputs_ : nullptr; }

 private:
  PinInfoMap inputs_;
  bool retyped_ = false;
};

class BlueDynamicNode : public BlueNode {
 public:
  // The "BlueDynamicNode" record, registered once per type registry.
  static value::ClassPtr BaseRecord();

  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserialize() override;

  // A pin info of the node under argId (replacing one there); missing name and tips take the kind's
  // default texts ("[n]" / "[n]", n / "out:n", n / "execIn:n", n / "execOut:n").
  std::shared_ptr<BluePinInfo> DynamicRegisterInput(std::int64_t argId, const value::Value& rtti,
                                                    std::optional<std::string> name = {},
                                                    std::optional<std::string> tips = {},
                                                    const value::Value& defaultValue = {},
                                                    std::optional<bool> delAble = {},
                                                    std::optional<std::string> groupName = {});
  std::shared_ptr<BluePinInfo> DynamicRegisterOutput(std::int64_t argId, const value::Value& rtti,
                                                     std::optional<std::string> name = {},
                                                     std::optional<std::string> tips = {},
                                                     std::optional<bool> delAble = {},
                                                     std::optional<std::string> groupName = {});
  std::shared_ptr<BluePinInfo> DynamicRegisterExecInput(std::int64_t argId,
                                                        std::optional<std::string> name = {},
                                                        std::optional<std::string> tips = {},
                                                        std::optional<bool> delAble = {});
  std::shared_ptr<BluePinInfo> DynamicRegisterExecOutput(std::int64_t argId,
                                                         std::optional<std::string> name = {},
                                                         std::optional<std::string> tips = {},
                                                         std::optional<bool> delAble = {});

  // The stored map of a pin kind (argId -> BluePinInfo).
  const value::TablePtr& StoredInfos(std::int64_t pinType) const;
  // The node's own pin info object of a pin (none when the node has no such pin).
  std::shared_ptr<BluePinInfo> OwnInfo(std::int64_t pinType, std::int64_t argId) const;
  // Files a pin info object under argId in the info table and the stored map of its kind.
  void FileInfo(const std::shared_ptr<BluePinInfo>& info, std::int64_t argId);
  // Removes the entry at argId from both maps of a kind.
  void DropInfo(std::int64_t pinType, std::int64_t argId);

  value::TablePtr inputsInfo = value::Table::Make(), outputsInfo = value::Table::Make(),
                  execInputsInfo = value::Table::Make(), execOutputsInfo = value::Table::Make();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  std::shared_ptr<BluePinInfo> Register(std::int64_t pinType, std::int64_t argId, const value::Value& rtti,
                                        std::string name, std::string tips, const value::Value& defaultValue,
                                        std::optional<bool> delAble, std::optional<std::string> groupName,
                                        bool abort = false);

  OwnPinInfos own_;
  bool hasOwn_ = false;
};

class BlueDynamicNoDesNode : public BlueNode {
 public:
  // The "BlueDynamicNoDesNode" record, registered once per type registry.
  static value::ClassPtr BaseRecord();

  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  void _OnBeginCreateEd(const value::Values& args) override;
  void _OnDeserialize() override { _SetupInstanceInfoTable(); }
  void _OnDeserializePost() override {}
  // Own copies of the pin infos the node reads now (its class's, before it has copies).
  void _SetupInstanceInfoTable();
  // The node's own copy of a pin info (to retype it); none when there is no such pin.
  PinInfoPtr OwnInfo(std::int64_t pinType, std::int64_t argId);

 private:
  OwnPinInfos own_;
  bool hasOwn_ = false;
};

}  // namespace glimmora::blueprint
