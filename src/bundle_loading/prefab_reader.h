#pragma once
// The reader of prefab instances ("PrefabNode") and the prefab tool's access to prefab files.
//
// An instance record holds "PrefabPath" and "Diff" only. The reader patches a private copy of the
// prefab's top record with the difference, reads the result in Prefab mode (the objects keep fresh
// static ids; the patched ids only register them in the load's nodemap) and then resolves the load's
// pending references at once, mapping the prefab's own ids to this instance's, so that a second
// instance of the same prefab cannot take the place of this one's targets. Afterwards the load's
// mode is what it was before the instance. The instance is read with the readers, the mode and the
// id map of the bundle system given.
#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::bundle_loading {

Value ReadPrefabInstance(BundleSystem& system, const RecordView& attributes, const Values& args);

// Tries every pending reference of the load once, from the last to the first: a key that `changed`
// maps (an id of the prefab file -> the id in this instance) is looked up under the new id, any other
// under itself; references whose target is found are carried out and dropped, the others stay
// without a message (the end of the load reports them). Answers how many were carried out.
int ResolveInstanceReferences(const Value& referenceinfo, const TablePtr& changed);

// Prefab files through the runtime's core file service (prefixed paths) and the binary bundle decoder.
void InstallPrefabFiles(runtime::Runtime& runtime);

}  // namespace glimmora::bundle_loading
