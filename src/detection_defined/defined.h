#pragma once
// The detection vocabulary (`defined` of the detection input): the numbers that effects, sources,
// detectors and the host share. Trigger codes that packages request and detection reports, detector
// types (the detector registry's keys), segmentation keys, the data kinds of the in-engine face
// detector, the status codes of the segmentation and ML services, and the model folders.
//
// Everything here is a constant. Each group also has a table of its stored names (kTriggerTypes, ...)
// so that a name read from a package or a script finds its code; MakeDefinedTable builds the whole
// record as a table for the dynamic layer.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "value/table.h"

namespace glimmora::detection_defined {

// A code under its stored name.
struct NamedCode {
  std::string_view name;
  std::int64_t value;
};

// Each group below is listed once, as X(name, code), and gives both its constants and the table of
// their stored names.
#define GLIMMORA_DEFINED_CODE(name, code) inline constexpr std::int64_t name = code;
#define GLIMMORA_DEFINED_NAMED(name, code) {#name, code},
// A group: its constants in the namespace `space` and the table `names` of their stored names.
#define GLIMMORA_DEFINED_GROUP(space, names, LIST) \
  namespace space {                                \
  LIST(GLIMMORA_DEFINED_CODE)                      \
  }                                                \
  inline constexpr auto names = std::to_array<NamedCode>({LIST(GLIMMORA_DEFINED_NAMED)});

// Trigger codes (`triggerType`): one bit each, so a set of requests or results is their OR. Bits 6 to
// 8, 16 and 19 have no code; bit 16 (65536) is the sticker system's request for portrait
// segmentation, taken out of a code before it is passed on.
#define GLIMMORA_TRIGGER_TYPES(X) \
  X(Face, 1)                      \
  X(Blink, 2)                     \
  X(OpenMouth, 4)                 \
  X(ShakeHead, 8)                 \
  X(NodeHead, 16)                 \
  X(BrowJump, 32)                 \
  X(OK, 512)                      \
  X(Scissor, 1024)                \
  X(ThumbUp, 2048)                \
  X(Palm, 4096)                   \
  X(Pistol, 8192)                 \
  X(Love, 16384)                  \
  X(Holdup, 32768)                \
  X(Congratulate, 131072)         \
  X(FingerHeart, 262144)          \
  X(IndexFinger, 1048576)
namespace triggerType {
GLIMMORA_TRIGGER_TYPES(GLIMMORA_DEFINED_CODE)
inline constexpr std::int64_t Null = 0;  // stored as "NULL", which C++ keeps as a macro name
}  // namespace triggerType

inline constexpr auto kTriggerTypes =
    std::to_array<NamedCode>({{"NULL", triggerType::Null}, GLIMMORA_TRIGGER_TYPES(GLIMMORA_DEFINED_NAMED)});

// Sets of trigger codes.
inline constexpr std::int64_t handActionType = triggerType::OK | triggerType::Scissor | triggerType::ThumbUp |
                                               triggerType::Palm | triggerType::Pistol | triggerType::Love |
                                               triggerType::Holdup | triggerType::Congratulate |
                                               triggerType::FingerHeart | triggerType::IndexFinger;
inline constexpr std::int64_t faceDynamicExpressType = triggerType::Blink | triggerType::OpenMouth |
                                                       triggerType::ShakeHead | triggerType::NodeHead |
                                                       triggerType::BrowJump;
inline constexpr std::int64_t faceDetectType = faceDynamicExpressType | triggerType::Face;
static_assert(handActionType == 1506816 && handActionType == 0x16FE00);
static_assert(faceDynamicExpressType == 62 && faceDetectType == 63);

// Every code of 512 (`OK`) or more is a hand gesture; the sticker system copies the first person's
// gestures to every person by this rule.
constexpr bool IsHandGesture(std::int64_t code) {
  return code >= triggerType::OK;
}

// Detector types (`detectType`): the detector registry's keys; less `DetectTypeBegin`, the type
// numbers of the native ML service.
#define GLIMMORA_DETECT_TYPES(X) \
  X(DetectTypeBegin, 3)          \
  X(Catface, 4)                  \
  X(Face, 5)                     \
  X(PoseEstimation, 6)           \
  X(HandRecognition, 7)          \
  X(ForeheadDetection, 8)        \
  X(IrisDetection, 9)            \
  X(FaceExpression, 10)          \
  X(HairSegment, 11)             \
  X(HandClassify, 12)            \
  X(TongueDetection, 13)
GLIMMORA_DEFINED_GROUP(detectType, kDetectTypes, GLIMMORA_DETECT_TYPES)

// The native ML service's type number of a detector type (Catface 4 -> 1 ... TongueDetection 13 -> 10).
constexpr std::int64_t MLServiceType(std::int64_t detector) {
  return detector - detectType::DetectTypeBegin;
}

// Segmentation keys (`faceSegType`), in the registry's key space beside the detector types:
// CNNSEG_FULL the portrait segmentation, CNNSEG_FULL_HAIR the hair segmentation.
#define GLIMMORA_FACE_SEG_TYPES(X) \
  X(CNNSEG_FULL, 100)              \
  X(CNNSEG_FULL_HAIR, 2)
GLIMMORA_DEFINED_GROUP(faceSegType, kFaceSegTypes, GLIMMORA_FACE_SEG_TYPES)

// What the hair segmentation adds to its key to form its ML service type (2 + 6 = 8, HairSegment's).
inline constexpr std::int64_t cppTypeOffset = 6;
static_assert(faceSegType::CNNSEG_FULL_HAIR + cppTypeOffset == MLServiceType(detectType::HairSegment));

// Data kinds of the in-engine face detector (`MLDataType`), asked per face; the face count is asked
// with FACE_LANDMARK. FACE_LANDMARK: flat landmark pixel pairs x, y; FACE_ANGULAR: pitch, roll, yaw
// in degrees; FACE_ACTION: trigger codes of the face's actions; FACE_RECT: left, top, right, bottom
// in pixels; FACE_FOREHEAD: flat forehead pixel pairs x, y; FACE_ADVLANDMARK: flat extra-landmark
// pixel pairs x, y.
#define GLIMMORA_ML_DATA_TYPES(X) \
  X(FACE_LANDMARK, 0)             \
  X(FACE_ANGULAR, 1)              \
  X(FACE_ACTION, 2)               \
  X(FACE_RECT, 3)                 \
  X(FACE_FOREHEAD, 4)             \
  X(FACE_ADVLANDMARK, 5)
GLIMMORA_DEFINED_GROUP(MLDataType, kMLDataTypes, GLIMMORA_ML_DATA_TYPES)

// Start-up result of the ML service detectors.
#define GLIMMORA_IRIS_DETECT_FLAGS(X) \
  X(SUCCESS, 0)                       \
  X(RUNTIME_ERROR, 1)                 \
  X(PARAMS_ERROR, 2)                  \
  X(LOAD_MODEL_FAILED, 3)             \
  X(INIT_FAILED, 4)
GLIMMORA_DEFINED_GROUP(iris_detect_flag, kIrisDetectFlags, GLIMMORA_IRIS_DETECT_FLAGS)

// Model status of the older segmentation service.
#define GLIMMORA_CNNSEG_FLAGS(X) \
  X(SUCCESS, 0)                  \
  X(FAILED, 1)                   \
  X(IDLE, 2)                     \
  X(INIT_SETTING_FAILED, 3)      \
  X(LOAD_MODEL_PARAM_FAILED, 4)  \
  X(LOAD_MODEL_BIN_FAILED, 5)    \
  X(INPUT_DATA_FAILED, 6)        \
  X(INPUT_MAT_FAILED, 7)         \
  X(OUTPUT_PROCESS_FAILED, 8)
GLIMMORA_DEFINED_GROUP(cnnsegFlag, kCnnsegFlags, GLIMMORA_CNNSEG_FLAGS)

// Start-up state of an ML service instance.
#define GLIMMORA_ML_INIT_STATUS(X) \
  X(UNINIT, 0)                     \
  X(INITING, 1)                    \
  X(INITSUCCESS, 2)                \
  X(INITFAIL, 3)
GLIMMORA_DEFINED_GROUP(MLInitStatus, kMLInitStatus, GLIMMORA_ML_INIT_STATUS)

#define GLIMMORA_ML_DETECT_MODES(X) \
  X(IMAGE, 0)                       \
  X(VIDEO, 1)
GLIMMORA_DEFINED_GROUP(MLDetectMode, kMLDetectModes, GLIMMORA_ML_DETECT_MODES)

// Model folders. `zpt_model_path` is handed to the ML service resolved by the core file service;
// `cnnseg_modle_use` names the (encrypted) model file in `cnnseg_path` that the older segmentation
// service reads itself: only its path passes through here.
inline constexpr std::string_view zpt_model_path = "root:";
inline constexpr std::string_view cnnseg_path = "comm:documents/cnnseg/model/";
inline constexpr std::string_view cnnseg_modle_use = "portrait_seg.model";

// The code stored under `name` in a group, or nothing.
template <size_t N>
constexpr std::optional<std::int64_t> CodeNamed(const std::array<NamedCode, N>& group,
                                                std::string_view name) {
  for (const NamedCode& entry : group)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The whole record as a fresh table: one sub-table per group under its stored name (`triggerType`,
// `detectType`, `faceSegType`, `MLDataType`, `iris_detect_flag`, `cnnsegFlag`, `MLInitStatus`,
// `MLDetectMode`), the code sets, `cppTypeOffset` and the model folders beside them. Codes are integers.
value::TablePtr MakeDefinedTable();

#undef GLIMMORA_TRIGGER_TYPES
#undef GLIMMORA_DETECT_TYPES
#undef GLIMMORA_FACE_SEG_TYPES
#undef GLIMMORA_ML_DATA_TYPES
#undef GLIMMORA_IRIS_DETECT_FLAGS
#undef GLIMMORA_CNNSEG_FLAGS
#undef GLIMMORA_ML_INIT_STATUS
#undef GLIMMORA_ML_DETECT_MODES
#undef GLIMMORA_DEFINED_GROUP
#undef GLIMMORA_DEFINED_NAMED
#undef GLIMMORA_DEFINED_CODE

}  // namespace glimmora::detection_defined
