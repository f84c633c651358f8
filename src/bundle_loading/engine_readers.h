#pragma once
// Readers of engine objects that need a fixed order or handle older records: older materials and
// material descriptions, morphers, head tracking, particle components, emitters and distributions,
// and the emitter and Spine nodes that scenes make themselves. Registered by RegisterEngineReaders;
// the conditional ones only when the engine offers their class at that moment.
#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::bundle_loading {

Value ReadMorpher(const RecordView& attributes, const Values& args);
Value ReadMaterialMetadata(const RecordView& attributes, const Values& args);
Value ReadMaterialEntity(const RecordView& attributes, const Values& args);
// An older record's camera reference goes to the main camera of the scene that system is loading.
Value ReadHeadTrack(const BundleSystem& system, const RecordView& attributes, const Values& args);
Value ReadParticleComponent(const RecordView& attributes, const Values& args);
Value ReadParticleEmitter(const RecordView& attributes, const Values& args);
Value ReadParticleDistribution(const RecordView& attributes, const Values& args);
Value ReadColorDistribution(const RecordView& attributes, const Values& args);

// Registers the readers above on the runtime's bundle system once per runtime.
void RegisterEngineReaders(runtime::Runtime& runtime);

}  // namespace glimmora::bundle_loading
