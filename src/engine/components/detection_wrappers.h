#pragma once
// Wrappers of the detection components: the face recognition, cat-face and classify components turn
// each update's results into event records for whoever listens by the component's content path: a
// record per listened result type (or action of a person) while it is present, and one release record
// in the update it is gone. The recognition wrapper also answers structured queries for one face.
//
// Presence bookkeeping (recognition, cat face): per content path the event types pushed in the last
// update, each with a flag that stays set until the type is seen again; dropped in every update in
// which nobody listens to the component. Classify: per content path, per action type, the persons
// pushed in the last update; kept while nobody listens.
#include <cstdint>

#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::engine::components {

// Installed once each by the component wrapper installation, in the runtime's class table.
void InstallRecognitionWrapper(runtime::Runtime& runtime);
void InstallCatFaceWrapper(runtime::Runtime& runtime);
void InstallClassifyWrapper(runtime::Runtime& runtime);

// The update hooks (what the registry calls once per scene update): they push on the runtime's event
// bus and keep their bookkeeping in that runtime.
void RecognitionUpdate(runtime::Runtime& runtime, vision::RecognitionComponent& component);
void CatFaceUpdate(runtime::Runtime& runtime, vision::CatFaceComponent& component);
void ClassifyUpdate(runtime::Runtime& runtime, vision::ClassifyComponent& component);

// Queries of the recognition component for one face (faceId from 1).
value::Value GetFace106(const vision::RecognitionComponent& component, std::int64_t faceId);
value::Value GetAdvance134(const vision::RecognitionComponent& component, std::int64_t faceId);
// {score (first number of the tongue data, 0.0 without), faceId}.
value::Value GetTongue(const vision::RecognitionComponent& component, std::int64_t faceId);
value::Value GetIris(const vision::RecognitionComponent& component, std::int64_t faceId);

}  // namespace glimmora::engine::components
