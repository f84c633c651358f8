#include "core/value/table.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/vision/arplane_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::vision {
using tamrixcore::RegisterEngineType;

const core::NativeTypeRecord& IVisionComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("IVisionComponent", &tamrixcore::IComponent::Type());
  return record;
}

const core::NativeTypeRecord& RecognitionComponent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType(
      "RecognitionComponent", &IVisionComponent::Type(), tamrixcore::ComponentFactory(CT_CV_RECOGNITION));
  return record;
}

const core::NativeTypeRecord& CatFaceComponent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType(
      "CatFaceComponent", &IVisionComponent::Type(), tamrixcore::ComponentFactory(CT_CV_CATFACE));
  return record;
}

const core::NativeTypeRecord& ClassifyComponent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType(
      "ClassifyComponent", &IVisionComponent::Type(), tamrixcore::ComponentFactory(CT_CV_CLASSIFY));
  return record;
}

const core::NativeTypeRecord& ARPlaneComponent::Type() {
  static const core::NativeTypeRecord& record = RegisterEngineType(
      "ARPlaneComponent", &tamrixcore::IComponent::Type(), tamrixcore::ComponentFactory(CT_AR_PLANE));
  return record;
}

maths::vector2 IVisionComponent::GetDetectSize() const {
  return detectSize_;
}

core::Value RecognitionComponent::GetResult() const {
  CountRead();
  return result_;
}

core::Value RecognitionComponent::GetResultByTypeAndBodyIdx(std::int64_t type, std::int64_t faceId) const {
  CountRead();
  if (auto map = result_.asTable()) {
    if (auto faces = map->get(core::Int(type)).asTable()) {
      core::Value face = faces->get(core::Int(faceId));
      if (face.isTable()) return face;
    }
  }
  return core::Value(core::Table::Make());
}

core::Value CatFaceComponent::GetResult() const {
  CountRead();
  return result_;
}

const std::vector<ClassifyComponent::Person>& ClassifyComponent::GetResult() const {
  CountRead();
  return persons_;
}

void RegisterVisionComponents() {
  using tamrixcore::RegisterComponentType;
  RegisterComponentType(CT_CV_RECOGNITION, RecognitionComponent::Type(),
                        [](const auto& host) { return std::make_shared<RecognitionComponent>(host); });
  RegisterComponentType(CT_CV_CATFACE, CatFaceComponent::Type(),
                        [](const auto& host) { return std::make_shared<CatFaceComponent>(host); });
  RegisterComponentType(CT_CV_CLASSIFY, ClassifyComponent::Type(),
                        [](const auto& host) { return std::make_shared<ClassifyComponent>(host); });
  RegisterComponentType(CT_AR_PLANE, ARPlaneComponent::Type(),
                        [](const auto& host) { return std::make_shared<ARPlaneComponent>(host); });
}

}  // namespace glimmora::vision
