#pragma once
#include "detection_sources/detection_names.h"
// The operations of the detection source interface, and which source offers which. Callers that may
// meet a source without an operation (SetCnnSegMark) ask Offers first; an operation a source does
// not offer answers nothing and has no effect.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace glimmora::detection_sources {

enum class SourceOperation {
  Initialize,
  Update,
  GetFaces,
  GetActions,
  GetPixelFacekeypointArray,
  GetExtraPixelFacekeypointArray,
  GetVideoTexture,
  GetVideoFrame,
  GetVideoFrameRGB,
  GetVideoSize,
  SetTexture,
  AddNewframeCallback,
  RemoveNewframeCallback,
  ActiveActions,
  launchDetectFlag,
  resetDetectFlag,
  GetTriggerFlags,
  SetCnnSegMark,
  PushNewFaceLandMark,
  PushNewFaceAdavanceLandmark,
  SetShow,
  GetBodyPoints,
  SetBodyPoints,
  GetExtrapoints,
  Swicth2LinearSpace,
  ShowKeypoint,
  SetDebugPointShow,
  switchHandSignal,
  SetuseInternalDetectFace,
  // Offered by every source: the landmarks as written back, and the host's faces in their place.
  GetNewFaceLandMark,
  SetFaces,
  isAction,
};

inline constexpr std::size_t kSourceOperationCount = static_cast<std::size_t>(SourceOperation::isAction) + 1;

// The operations' names, in the order of the enumeration.
inline constexpr std::array<std::string_view, kSourceOperationCount> kSourceOperationNames = {
    "Initialize",
    "Update",
    "GetFaces",
    "GetActions",
    "GetPixelFacekeypointArray",
    "GetExtraPixelFacekeypointArray",
    "GetVideoTexture",
    "GetVideoFrame",
    "GetVideoFrameRGB",
    "GetVideoSize",
    "SetTexture",
    "AddNewframeCallback",
    "RemoveNewframeCallback",
    "ActiveActions",
    "launchDetectFlag",
    "resetDetectFlag",
    "GetTriggerFlags",
    "SetCnnSegMark",
    "PushNewFaceLandMark",
    "PushNewFaceAdavanceLandmark",
    "SetShow",
    "GetBodyPoints",
    "SetBodyPoints",
    "GetExtrapoints",
    "Swicth2LinearSpace",
    "ShowKeypoint",
    "SetDebugPointShow",
    "switchHandSignal",
    "SetuseInternalDetectFace",
    "GetNewFaceLandMark",
    "SetFaces",
    "isAction",
};

constexpr std::string_view SourceOperationName(SourceOperation operation) {
  return kSourceOperationNames[static_cast<std::size_t>(operation)];
}

// A set of operations (what one source offers).
class SourceOperations {
 public:
  constexpr SourceOperations(std::initializer_list<SourceOperation> operations) {
    for (SourceOperation operation : operations) offered_[static_cast<std::size_t>(operation)] = true;
  }
  constexpr bool Has(SourceOperation operation) const {
    return offered_[static_cast<std::size_t>(operation)];
  }
  // This set and the operations named.
  constexpr SourceOperations With(std::initializer_list<SourceOperation> operations) const {
    SourceOperations more = *this;
    for (SourceOperation operation : operations) more.offered_[static_cast<std::size_t>(operation)] = true;
    return more;
  }

 private:
  std::array<bool, kSourceOperationCount> offered_{};
};

// What the sources over camera frames offer alike (the device source the host feeds, the webcam and
// the recorded frames): each adds its own to it.
inline constexpr SourceOperations kFrameSourceOperations = {
    SourceOperation::Initialize,
    SourceOperation::Update,
    SourceOperation::GetFaces,
    SourceOperation::GetActions,
    SourceOperation::GetPixelFacekeypointArray,
    SourceOperation::GetVideoTexture,
    SourceOperation::GetVideoFrame,
    SourceOperation::GetVideoFrameRGB,
    SourceOperation::GetVideoSize,
    SourceOperation::SetTexture,
    SourceOperation::AddNewframeCallback,
    SourceOperation::RemoveNewframeCallback,
    SourceOperation::ActiveActions,
    SourceOperation::launchDetectFlag,
    SourceOperation::resetDetectFlag,
    SourceOperation::PushNewFaceLandMark,
    SourceOperation::PushNewFaceAdavanceLandmark,
    SourceOperation::SetShow,
    SourceOperation::SetBodyPoints,
    SourceOperation::ShowKeypoint,
    SourceOperation::GetNewFaceLandMark,
    SourceOperation::SetFaces,
    SourceOperation::isAction,
};

}  // namespace glimmora::detection_sources
