/*
 * Defines the type records of the vision components, hands out their stored detection results and
 * registers the classes with the component factory. For recognition, Detected replaces the result,
 * detection size and skin colour together, and the getters read that result back, counting each
 * call as a read. The recognition result is a table keyed by type and then by face index, which
 * the lookups walk level by level.
 */
#include "platform/tamrixcore/component_factory.h"
#include "platform/vision/arplane_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::vision {
using tamrixcore::MakeEngineType;

const value::NativeTypeRecord& IVisionComponent::Type() {
  // Has no factory, since only the derived kinds are registered for creation.
  static const value::NativeTypePtr record =
      MakeEngineType("IVisionComponent", &tamrixcore::IComponent::Type());
  return *record;
}

const value::NativeTypeRecord& RecognitionComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("RecognitionComponent", &IVisionComponent::Type(),
                                                            tamrixcore::ComponentFactory(CT_CV_RECOGNITION));
  return *record;
}

const value::NativeTypeRecord& CatFaceComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("CatFaceComponent", &IVisionComponent::Type(),
                                                            tamrixcore::ComponentFactory(CT_CV_CATFACE));
  return *record;
}

const value::NativeTypeRecord& ClassifyComponent::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ClassifyComponent", &IVisionComponent::Type(),
                                                            tamrixcore::ComponentFactory(CT_CV_CLASSIFY));
  return *record;
}

const value::NativeTypeRecord& ARPlaneComponent::Type() {
  // The parent here is IComponent, not IVisionComponent as for the detectors above.
  static const value::NativeTypePtr record = MakeEngineType(
      "ARPlaneComponent", &tamrixcore::IComponent::Type(), tamrixcore::ComponentFactory(CT_AR_PLANE));
  return *record;
}

maths::vector2 IVisionComponent::GetDetectSize() const {
  // Answers 1 x 1 until a size is fed, and the last size even after ClearDetectSize, which resets
  // only the flag. DetectSize tells whether a size is current.
  return detectSize_;
}

value::Value RecognitionComponent::GetResult() const {
  CountRead();
  return result_;
}

// Looks up the type, then the face. If either level is missing or not a table, the answer is a new
// empty table, so callers get a table in every case. The read counts even when nothing is found.
value::Value RecognitionComponent::GetResultByTypeAndBodyIdx(std::int64_t type, std::int64_t faceId) const {
  CountRead();
  if (auto map = result_.asTable()) {
    if (auto faces = map->get(value::Int(type)).asTable()) {
      value::Value face = faces->get(value::Int(faceId));
      if (face.isTable()) return face;
    }
  }
  return value::Value(value::Table::Make());
}

bool RecognitionComponent::HasResult() const {
  // Only face 1 is tested; the read is counted once, inside HasResultWithIndex.
  return HasResultWithIndex(1);
}

bool RecognitionComponent::HasResultWithIndex(std::int64_t faceId) const {
  CountRead();
  const value::Table* map = result_.tablePointer();
  if (!map) return false;
  // One type holding a table for the face is enough: with {4 = {1 = {}}}, face 1 answers true and
  // face 2 false. Entries that are not tables are passed over.
  for (const auto& [type, faces] : *map)
    if (const value::Table* list = faces.tablePointer(); list && list->rawget(faceId).isTable()) return true;
  return false;
}

void RecognitionComponent::OnUpdate(double /*timespan*/) {
  // Once hostFed_ is set the detector is no longer called, so it cannot overwrite what the host
  // supplied.
  if (Enable && detector_ && !hostFed_) detector_(*this);
}

void RecognitionComponent::Detected(value::Value result, std::optional<maths::vector2> size,
                                    const maths::vector3& meanSkin) {
  result_ = std::move(result);
  // A result without a size clears the flag, so DetectSize does not pair it with the size of an
  // earlier frame.
  if (size)
    SetDetectSize(*size);
  else
    ClearDetectSize();
  meanSkin_ = meanSkin;
}

value::Value CatFaceComponent::GetResult() const {
  CountRead();
  return result_;
}

// Returns a reference to the component's own list, not a copy: it must not be used after the
// component is gone.
const std::vector<ClassifyComponent::Person>& ClassifyComponent::GetResult() const {
  CountRead();
  return persons_;
}

void RegisterVisionComponents(value::ClassTable& classes) {
  using tamrixcore::RegisterComponentType;
  // Record, kind and maker must name the same class; the generic lambda only forwards the host to
  // its constructor.
  RegisterComponentType(CT_CV_RECOGNITION, RecognitionComponent::Type(),
                        [](const auto& host) { return std::make_shared<RecognitionComponent>(host); });
  RegisterComponentType(CT_CV_CATFACE, CatFaceComponent::Type(),
                        [](const auto& host) { return std::make_shared<CatFaceComponent>(host); });
  RegisterComponentType(CT_CV_CLASSIFY, ClassifyComponent::Type(),
                        [](const auto& host) { return std::make_shared<ClassifyComponent>(host); });
  RegisterComponentType(CT_AR_PLANE, ARPlaneComponent::Type(),
                        [](const auto& host) { return std::make_shared<ARPlaneComponent>(host); });
  BindRecognitionMembers(classes);
  BindDetectorMembers(classes);
}

}  // namespace glimmora::vision
