#include "platform/host/fake_dovrapp.h"

namespace glimmora::host {

bool FakeAI::Offers(AIOperation operation) const {
  switch (operation) {
    case AIOperation::RefreshedRawarray:
    case AIOperation::GetRawarray:
    case AIOperation::ActiveActions:
    case AIOperation::GetFaceVisibility:
    case AIOperation::PushNewFaceLandMark:
      return true;
    default:
      return false;
  }
}

std::shared_ptr<Dovrapp> MakeFakeDovrapp() {
  return std::make_shared<FakeDovrapp>();
}

}  // namespace glimmora::host
