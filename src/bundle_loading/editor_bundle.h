#pragma once
// EditorBundle: the bundle operations that only the effect editor uses. The editor reads scene
// bundles from byte buffers held in memory (a blueprint resetting the scene, for instance), so these
// operations verify the buffer themselves and hand each class to the same readers as a file load
// (in place, or as its attribute map to readers that take a table); and it writes gift scenes through a path
// handler that may rewrite keys and values.
//
// The operations exist only when the editor flag was set as the bundle system's editor operations
// were made for the runtime (as it installs: the host's flags are set before); otherwise each one logs that
// it is an editor operation and answers nothing. DeSerializeLibFunction is offered in every build but reads
// only in the editor, since it goes through the editor's decoder step.
//
// Layout rules on a decoder (member 1 is the type name; keys match "ChildNodes" or "RootNode" when
// they contain that text; no attach mode):
//   version 1, top type "Actor": each "ChildNodes" class read without a host; "Name" names the current
//     scene's root node. Any other top object: the whole decoder, hosted by the current scene.
//   version 2, top type "Scene": each "RootNode" class is applied to the scene's own root node:
//     "ChildNodes" read hosted by the scene, "Name" names the root node, "Components" read hosted by the
//     root node; a stored "Layer" is not applied, so the root keeps its layer. Any other top object: the
//     whole decoder, hosted by the current scene.
// A record that cannot be read (no type name) stops the operation: the nodes it made are deleted again,
// the error is logged and the answer is nothing. The decodes of one operation share one budget of its
// buffer (decode_budget.h); past it the operation stops in the same way.
#include <optional>
#include <string>

#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/decode_budget.h"
#include "core/bundle/fdecoder.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::corelib {
class IFileSystem;
}

namespace glimmora::bundle_loading {

class BundleLoader;

class EditorBundle {
 public:
  // Reads the editor flag: the operations are defined when it is set now. They work with the
  // runtime's bundle system, loader and file service.
  explicit EditorBundle(runtime::Runtime& runtime);

  bool Defined() const { return defined_; }

  // Serialize of the root with the handler given to the traversal; CurrentSerializeMode is left as it is.
  Value SerializeGiftScene(const Value& root, const PathHandler& handler);
  // The scene read from the top object of a buffer ("Scene" or "Actor"), or nothing. The mode has no
  // effect.
  Value DeserializeSceneFromMemory(const std::string& buffer, const Value& mode = {},
                                   const Value& existScene = {});
  // The nodes read from a buffer into the scene; skipRootNode is ignored (the stored root node of a
  // scene bundle is always applied to the scene's own root node). Null when nothing could be read.
  TablePtr DeSerialize(const std::string& buffer, const Value& scene,
                       std::optional<DeserializeMode> mode = std::nullopt, const Value& skipRootNode = {});
  // The object read from a blueprint function library file; the path is used unchanged.
  Value DeSerializeLibFunction(const std::string& path, const Value& scene, const Value& hostNode);

  // The steps on a decoder.
  Value _DeSerializeCls(const FDecoder& decoder, const Value& host, const Value& nodes, const Value& record,
                        const Value& existScene = {});
  void _DeSerializeVer1(const FDecoder& decoder, const Value& nodes, const Value& record);
  void _DeSerializeVer2(const FDecoder& decoder, const Value& nodes, const Value& record);

 private:
  bool Refused(std::string_view operation) const;
  void ApplyRootNode(const FDecoder& root, const Value& nodes, const Value& record);
  TablePtr ReadBody(const FDecoder& data, const Value& version, const Value& scene, bool sceneMode);

  class BudgetScope;

  BundleSystem& system_;
  BundleLoader& loader_;
  corelib::IFileSystem& files_;
  bool defined_ = false;
  // The budget of the operation under way.
  std::optional<DecodeBudget> budget_;
};

}  // namespace glimmora::bundle_loading
