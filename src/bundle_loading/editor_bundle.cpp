/*
 * Runs the registered readers over bundle buffers held in memory, and encodes a scene back into
 * such a buffer. Each public operation passes the Refused gate first; those that read then open a
 * BudgetScope before they ask for a decoder, so the classes decoded below draw on one budget.
 * DeSerialize puts the mode, the scene and the skip flag on the shared bundle system, where the
 * version steps look them up, so they must be set before ReadBody runs. Classes found on a decoder
 * go through _DeSerializeCls, which picks the reader by type name and throws when the budget is
 * passed. The operations catch such errors, log them and answer nothing.
 */
#include "bundle_loading/editor_bundle.h"

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/layout_keys.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/scene_records.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/serialization_tool.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

// Without a text in member 1 the answer is an absent Value, which _DeSerializeCls hands to
// FindReader as nullopt, not as an empty name.
Value TypeNameOf(const FDecoder& decoder) {
  auto name = decoder.AsString(1);
  return name ? Value(std::move(*name)) : Value();
}

// Deletes what a failed read made: the nodes of its list that still lie in the scene.
void DeleteMade(const TablePtr& nodes, const Value& scene) {
  tamrixcore::ScenePtr target = SceneOf(scene);
  if (!target || !nodes) return;
  for (std::int64_t i = 1; i <= nodes->length(); ++i) {
    auto node = nodes->at(i).asHandleOf<tamrixcore::Node>();
    // Entries that are not nodes give a null handle here, and nodes already released are passed
    // over, so a partly filled or partly deleted list can be given.
    if (node && !node->isReleased()) target->DeleteNode(node);
  }
}

}  // namespace

// One budget for the decodes of one operation's buffer; an operation started inside another shares
// the outer one.
class EditorBundle::BudgetScope {
 public:
  // outer_ notes whether a budget was there before this scope, so it has to be settled before the
  // emplace. Example: DeSerialize runs on 1000 bytes and a reader starts
  // DeserializeSceneFromMemory on 200 bytes; the inner scope finds the budget made for 1000, keeps
  // using it and leaves it in place when it ends.
  BudgetScope(EditorBundle& owner, std::size_t size) : owner_(owner), outer_(owner.budget_.has_value()) {
    if (!outer_) owner_.budget_.emplace(DecodeBudget::ForBuffer(size));
  }
  // Runs on early returns and on exceptions too, so the next operation starts with a budget of its
  // own.
  ~BudgetScope() {
    if (!outer_) owner_.budget_.reset();
  }
  // A copy of an outermost scope would reset the budget a second time, perhaps while another
  // operation is using it.
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;

 private:
  EditorBundle& owner_;
  bool outer_;
};

EditorBundle::EditorBundle(runtime::Runtime& runtime)
    : system_(runtime.Get<BundleSystem>()),
      loader_(runtime.Get<BundleLoader>()),
      files_(runtime.Get<corelib::IFileSystem>()),
      defined_(Flags().editor) {}

// True means that the caller must return its empty answer at once; the message has been logged by
// then.
bool EditorBundle::Refused(std::string_view operation) const {
  if (defined_) return false;
  ERROR("BundleSystem: " + std::string(operation) + " is an editor operation; nothing is done");
  return true;
}

Value EditorBundle::SerializeGiftScene(const Value& root, const PathHandler& handler) {
  if (Refused("SerializeGiftScene")) return {};
  const Value tree = system_.Trees().rootNodeOf ? system_.Trees().rootNodeOf(root) : Value();
  // The started and finished hooks get the same object: the root node of the tree when the hook
  // finds one, else the root as given. The traversal itself works on the given root.
  const Value start = tree.isAbsent() ? root : tree;
  system_.SerializeStarted(start);
  const Value buffer =
      SerializationTool::EncodeBundle(system_._SerializeTraverse(root, handler), BundleSystem::Version);
  system_.SerializeFinished(start);
  return buffer;
}

// The reader gets neither an object nor a key, so it has to make the object itself. existScene
// travels in the seventh argument, the place of parentCls.
Value EditorBundle::_DeSerializeCls(const FDecoder& decoder, const Value& host, const Value& nodes,
                                    const Value& record, const Value& existScene) {
  const Value typeName = TypeNameOf(decoder);
  const std::string* name = typeName.asString();
  const ReaderHooks* reader =
      system_.FindReader(name ? std::optional<std::string_view>(*name) : std::nullopt);
  if (reader == nullptr) {
    ERROR("BundleSystem: no reader for " + ToText(typeName));
    return {};
  }
  if (reader->onRecord) {
    // Read in place: the record is charged to the operation's budget as its decode would be.
    DecodeBudget own = DecodeBudget::ForBuffer(decoder.BufferSize());
    // own counts only when this step is called outside an operation, with no shared budget to
    // charge. The check comes before the reader runs, so an oversized record makes no objects.
    if (!AttributeMapFits(decoder.View(), budget_ ? *budget_ : own))
      throw Error("the decoded form passes the decode budget");
    return reader->onRecord(RecordView(decoder.View(), Value()),
                            {Value(), host, {}, {}, nodes, record, existScene, {}});
  }
  const Value attributes(budget_ ? ReadAttributeMap(decoder, {}, *budget_)
                                 : SerializationTool::GetAttribute(decoder));
  // An absent map is taken as a passed budget and thrown, so that the operation stops instead of
  // running a reader on nothing.
  if (attributes.isAbsent()) throw Error("the decoded form passes the decode budget");
  return reader->onTable({attributes, host, {}, {}, nodes, record, existScene, {}});
}

Value EditorBundle::DeserializeSceneFromMemory(const std::string& buffer, const Value& /*mode*/,
                                               const Value& existScene) {
  if (Refused("DeserializeSceneFromMemory")) return {};
  BudgetScope budget(*this, buffer.size());
  auto [data, version] = SerializationTool::GetDecoder(buffer);
  if (!data) return {};
  const Value typeName = TypeNameOf(*data);
  if (!typeName.isText("Scene") && !typeName.isText("Actor")) return {};
  try {
    // Version 1 gives a newly created scene; the members stored in the buffer are not read into
    // it.
    if (version.asInteger() == 1) return Value(loader_.Records().CreateScene("Scene", {}));
    if (version.asInteger() != 2) return {};
    const Value scene = _DeSerializeCls(*data, {}, Value(Table::Make()), Value(MakeLoadRecord()), existScene);
    // A reader may answer with something that is no scene; the caller then gets nothing.
    return SceneOf(scene) ? scene : Value();
  } catch (const Error& error) {
    ERROR(std::string("BundleSystem: the scene of a buffer cannot be read: ") + error.what());
    return {};
  }
}

TablePtr EditorBundle::DeSerialize(const std::string& buffer, const Value& scene,
                                   std::optional<DeserializeMode> mode, const Value& /*skipRootNode*/) {
  if (Refused("DeSerialize")) return nullptr;
  BudgetScope budget(*this, buffer.size());
  // A call without a mode counts as Prefab, so ReadBody makes a fresh load record and does not
  // notify the scene's root node.
  system_.CurrentDeserializeMode = mode.value_or(DeserializeMode::Prefab);
  system_.CurrentScene = scene;
  system_.SkipRootNodeForScene = true;
  auto [data, version] = SerializationTool::GetDecoder(buffer);
  if (!data) return nullptr;
  return ReadBody(*data, version, scene, system_.CurrentDeserializeMode == DeserializeMode::Scene);
}

TablePtr EditorBundle::ReadBody(const FDecoder& data, const Value& version, const Value& scene,
                                bool sceneMode) {
  tamrixcore::ScenePtr target = SceneOf(scene);
  TablePtr nodes = LoadedNodes::Make();
  // In scene mode the load record kept under the scene's static id is used again, so this read
  // shares its reference information with the scene's earlier load. Without one, or in the other
  // modes, the read starts with an empty record.
  TablePtr record = sceneMode && target ? loader_.Records().GetReference(target->GetStaticID()) : nullptr;
  if (!record) record = MakeLoadRecord();
  const Value list(nodes), info(record);
  try {
    // Every version other than 1 is read by the version 2 layout, unlike
    // DeserializeSceneFromMemory, which gives nothing for versions other than 1 and 2.
    if (version.asInteger() == 1) {
      _DeSerializeVer1(data, list, info);
    } else {
      _DeSerializeVer2(data, list, info);
    }
  } catch (const Error& error) {
    ERROR(std::string("BundleSystem: the buffer cannot be read: ") + error.what());
    DeleteMade(nodes, scene);
    return nullptr;
  }
  // References wait until the whole buffer is read, since a record may name an object stored after
  // it. The finish notices follow, so that they find the references resolved.
  ResolvePendingReferences(info);
  for (std::int64_t i = 1; i <= nodes->length(); ++i) loader_.NotifyFinished(nodes->at(i));
  if (sceneMode && target) loader_.NotifyFinished(Value(target->GetRootNode()));
  return nodes;
}

void EditorBundle::_DeSerializeVer1(const FDecoder& decoder, const Value& nodes, const Value& record) {
  const Value scene = system_.CurrentScene;
  if (!TypeNameOf(decoder).isText("Actor")) {
    _DeSerializeCls(decoder, scene, nodes, record);
    return;
  }
  // Counting starts at 2 because member 1 is the type name.
  for (std::int64_t i = 2; i <= decoder.GetLength(); ++i) {
    const Value key = decoder.GetFieldName(i);
    if (KeyContains(key, "ChildNodes")) {
      if (FDecoderPtr children = decoder.AsClass(i)) _DeSerializeCls(*children, {}, nodes, record);
    } else if (key.isText("Name")) {
      auto name = decoder.AsString(i);
      if (tamrixcore::ScenePtr target = SceneOf(scene); target && name) target->GetRootNode()->SetName(*name);
    }
  }
}

void EditorBundle::_DeSerializeVer2(const FDecoder& decoder, const Value& nodes, const Value& record) {
  const Value scene = system_.CurrentScene;
  if (TypeNameOf(decoder) != Value(tamrixcore::Scene::Type().name())) {
    _DeSerializeCls(decoder, scene, nodes, record);
    return;
  }
  for (std::int64_t i = 2; i <= decoder.GetLength(); ++i) {
    FDecoderPtr root = KeyContains(decoder.GetFieldName(i), "RootNode") ? decoder.AsClass(i) : nullptr;
    if (!root) continue;
    // DeSerialize sets this flag each time; only a caller that clears it and runs this step
    // directly gets the stored root node read as an object of its own, hosted by the scene.
    if (system_.SkipRootNodeForScene) {
      ApplyRootNode(*root, nodes, record);
    } else {
      _DeSerializeCls(*root, scene, nodes, record);
    }
  }
}

// Members take effect in stored order, and a member that does not decode as a class or a text is
// passed over without stopping the others. Without a scene to apply to, the whole root is dropped.
void EditorBundle::ApplyRootNode(const FDecoder& root, const Value& nodes, const Value& record) {
  const Value scene = system_.CurrentScene;
  tamrixcore::ScenePtr target = SceneOf(scene);
  if (!target) return;
  tamrixcore::NodePtr rootNode = target->GetRootNode();
  for (std::int64_t i = 2; i <= root.GetLength(); ++i) {
    const Value key = root.GetFieldName(i);
    if (KeyContains(key, "ChildNodes")) {
      if (FDecoderPtr children = root.AsClass(i)) _DeSerializeCls(*children, scene, nodes, record);
    } else if (key.isText("Name")) {
      if (auto name = root.AsString(i)) rootNode->SetName(*name);
    } else if (key.isText("Components")) {
      if (FDecoderPtr components = root.AsClass(i))
        _DeSerializeCls(*components, Value(rootNode), nodes, record);
    }
  }
}

Value EditorBundle::DeSerializeLibFunction(const std::string& path, const Value& scene,
                                           const Value& hostNode) {
  if (Refused("DeSerializeLibFunction")) return {};
  std::optional<std::string> bytes = files_.ReadFile(path);
  if (!bytes) {
    ERROR("BundleSystem: cannot read the function library " + path);
    return {};
  }
  // The size has to be taken before the next step moves the bytes into the decoder.
  BudgetScope budget(*this, bytes->size());
  auto [data, version] = SerializationTool::GetDecoder(std::move(*bytes));
  if (!data) return {};
  try {
    // The node list starts with hostNode already in it, so the reader works on a list whose first
    // entry is the node the library belongs to.
    return _DeSerializeCls(*data, scene, Value(Table::List({hostNode})), Value(MakeLoadRecord()));
  } catch (const Error& error) {
    ERROR("BundleSystem: the function library " + path + " cannot be read: " + error.what());
    return {};
  }
}

}  // namespace glimmora::bundle_loading
