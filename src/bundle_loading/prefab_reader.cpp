/*
 * Reads a prefab instance as an ordinary record: the prefab's record is patched with the stored
 * difference and read in Prefab mode, and pending references are then resolved through the ids the
 * patch changed. The map of those ids is also reachable through the bundle system while the
 * instance is being read. InstallPrefabFiles supplies the file access for prefab files.
 */
#include "bundle_loading/prefab_reader.h"

#include <vector>

#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loading_names.h"
#include "core/bundle/reader_args.h"
#include "core/bundle/serialization_tool.h"
#include "core/logging.h"
#include "core/prefab/prefab_tool.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::bundle_loading {
namespace {

// Puts the load's mode back and drops the instance's map of changed ids, also when reading fails.
class InstanceScope {
 public:
  // The mode to restore is taken here, so the scope has to be built before the mode is changed.
  InstanceScope(BundleSystem& system, Value instance)
      : system_(system), instance_(std::move(instance)), previous_(system.CurrentDeserializeMode) {}
  InstanceScope(const InstanceScope&) = delete;
  InstanceScope& operator=(const InstanceScope&) = delete;
  ~InstanceScope() {
    system_.CurrentDeserializeMode = previous_;
    if (system_.PrefabChangeIDMap) system_.PrefabChangeIDMap->rawset(instance_, Value());
  }

 private:
  BundleSystem& system_;
  Value instance_;
  DeserializeMode previous_;
};

}  // namespace

int ResolveInstanceReferences(const Value& referenceinfo, const TablePtr& changed) {
  TablePtr callbacks = Callbacks(referenceinfo);
  TablePtr nodemap = NodeMap(referenceinfo);
  if (!callbacks || !nodemap) return 0;
  const std::int64_t n = callbacks->length();
  // Slots 1..n match the list's positions and slot 0 stays idle. References are marked and not
  // removed at once, so positions hold while actions append.
  std::vector<bool> done(static_cast<std::size_t>(n + 1), false);
  int count = 0;
  for (std::int64_t i = n; i >= 1; --i) {
    TablePtr reference = callbacks->at(i).asTable();
    if (!reference) continue;
    const Value key = reference->rawget("key");
    if (key.isAbsent()) continue;
    const Value renamed = changed ? changed->rawget(key) : Value();
    // If the patch turned id A into B, a reference to A is looked up as B only. When B is not
    // registered the reference stays pending; it does not fall back to A, which may name another
    // instance's object.
    const Value target = nodemap->rawget(renamed.isAbsent() ? key : renamed);
    if (target.isAbsent()) continue;
    Call(reference->rawget("func"), {target});
    done[static_cast<std::size_t>(i)] = true;
    ++count;
  }
  if (count == 0) return 0;
  std::vector<Value> pending;
  // Entries past n were appended by the actions and are kept untried. Those without a key, or that
  // are no table, stay too.
  for (std::int64_t i = 1; i <= callbacks->length(); ++i)
    if (i > n || !done[static_cast<std::size_t>(i)]) pending.push_back(callbacks->at(i));
  callbacks->clear();
  for (Value& entry : pending) callbacks->push(std::move(entry));
  return count;
}

Value ReadPrefabInstance(BundleSystem& system, const RecordView& attributes, const Values& args) {
  const ReaderArgs given(args);
  if (!attributes) return {};
  const Value difference = PrefabTool::UnserializeTable(attributes.Get(kPrefabDiffKey).value());
  TablePtr prefab = PrefabTool::ReadPrefabInfo(attributes.Get(kPrefabPathKey).value());
  // Nothing has been changed in the bundle system yet, so this return leaves nothing to undo.
  if (!prefab) {
    ERROR("failed to load prefab, create nothing");
    return {};
  }
  if (!system.PrefabChangeIDMap) system.PrefabChangeIDMap = Table::Make();
  const Value instance(corelib::GenerateStaticID());
  TablePtr changed = Table::Make();
  // Each instance files its map under a fresh id, so one read inside another does not overwrite
  // the outer map.
  system.PrefabChangeIDMap->rawset(instance, Value(changed));
  InstanceScope scope(system, instance);
  TablePtr record = PrefabTool::PatchDiff(
      prefab, difference, [changed](const Value& field, const Value& from, const Value& to) {
        // Only an id present on both sides is a renaming; one that the difference adds or removes
        // has no counterpart to map.
        if (field.isText("__reference_uuid") && !from.isAbsent() && !to.isAbsent()) changed->rawset(from, to);
      });
  if (!record) return {};
  system.CurrentDeserializeMode = DeserializeMode::Prefab;
  Value made = ReadRecord(system, Value(record), given.host(), given.cls(), given.key(), given.nodes(),
                          given.referenceinfo(), given.parentCls(), given.attachMode());
  // This must come before the clear below, since the renamed keys are found through changed.
  ResolveInstanceReferences(given.referenceinfo(), changed);
  changed->clear();
  return made;
}

void InstallPrefabFiles(runtime::Runtime& runtime) {
  PrefabFileService service;
  // The file service is asked for when a prefab is read, not here: a host may file its own after
  // the installation.
  service.isFileExist = [&runtime](const std::string& path) {
    return runtime.Get<corelib::IFileSystem>().isFileExist(path);
  };
  service.ReadFile = [&runtime](const std::string& path) -> std::optional<std::string> {
    auto& files = runtime.Get<corelib::IFileSystem>();
    // A path that cannot be assembled gives no content, and no read is tried.
    std::optional<std::string> full = files.PathAssembly(path);
    return full ? files.ReadFile(*full) : std::nullopt;
  };
  service.DecodeRecord = [](const std::string& bytes) -> TablePtr {
    auto [decoder, version] = SerializationTool::GetDecoder(bytes);
    return decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
  };
  // The file functions hold the runtime by reference, so they may be called only while it exists.
  PrefabTool::SetFileService(std::move(service));
}

}  // namespace glimmora::bundle_loading
