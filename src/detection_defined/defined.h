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

// Trigger codes (`triggerType`): one bit each, so a set of requests or results is their OR. Bits 6 to
// 8, 16 and 19 have no code; bit 16 (65536) is the sticker system's request for portrait
// segmentation, taken out of a code before it is passed on.
namespace triggerType {
inline constexpr std::int64_t Null = 0;  // stored as "NULL", which C++ keeps as a macro name
inline constexpr std::int64_t Face = 1;
inline constexpr std::int64_t Blink = 2;
inline constexpr std::int64_t OpenMouth = 4;
inline constexpr std::int64_t ShakeHead = 8;
inline constexpr std::int64_t NodeHead = 16;
inline constexpr std::int64_t BrowJump = 32;
inline constexpr std::int64_t OK = 512;
inline constexpr std::int64_t Scissor = 1024;
inline constexpr std::int64_t ThumbUp = 2048;
inline constexpr std::int64_t Palm = 4096;
inline constexpr std::int64_t Pistol = 8192;
inline constexpr std::int64_t Love = 16384;
inline constexpr std::int64_t Holdup = 32768;
inline constexpr std::int64_t Congratulate = 131072;
inline constexpr std::int64_t FingerHeart = 262144;
inline constexpr std::int64_t IndexFinger = 1048576;
}  // namespace triggerType

inline constexpr std::array<NamedCode, 17> kTriggerTypes = {{
    {"NULL", triggerType::Null},
    {"Face", triggerType::Face},
    {"Blink", triggerType::Blink},
    {"OpenMouth", triggerType::OpenMouth},
    {"ShakeHead", triggerType::ShakeHead},
    {"NodeHead", triggerType::NodeHead},
    {"BrowJump", triggerType::BrowJump},
    {"OK", triggerType::OK},
    {"Scissor", triggerType::Scissor},
    {"ThumbUp", triggerType::ThumbUp},
    {"Palm", triggerType::Palm},
    {"Pistol", triggerType::Pistol},
    {"Love", triggerType::Love},
    {"Holdup", triggerType::Holdup},
    {"Congratulate", triggerType::Congratulate},
    {"FingerHeart", triggerType::FingerHeart},
    {"IndexFinger", triggerType::IndexFinger},
}};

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
namespace detectType {
inline constexpr std::int64_t DetectTypeBegin = 3;
inline constexpr std::int64_t Catface = 4;
inline constexpr std::int64_t Face = 5;
inline constexpr std::int64_t PoseEstimation = 6;
inline constexpr std::int64_t HandRecognition = 7;
inline constexpr std::int64_t ForeheadDetection = 8;
inline constexpr std::int64_t IrisDetection = 9;
inline constexpr std::int64_t FaceExpression = 10;
inline constexpr std::int64_t HairSegment = 11;
inline constexpr std::int64_t HandClassify = 12;
inline constexpr std::int64_t TongueDetection = 13;
}  // namespace detectType

inline constexpr std::array<NamedCode, 11> kDetectTypes = {{
    {"DetectTypeBegin", detectType::DetectTypeBegin},
    {"Catface", detectType::Catface},
    {"Face", detectType::Face},
    {"PoseEstimation", detectType::PoseEstimation},
    {"HandRecognition", detectType::HandRecognition},
    {"ForeheadDetection", detectType::ForeheadDetection},
    {"IrisDetection", detectType::IrisDetection},
    {"FaceExpression", detectType::FaceExpression},
    {"HairSegment", detectType::HairSegment},
    {"HandClassify", detectType::HandClassify},
    {"TongueDetection", detectType::TongueDetection},
}};

// The native ML service's type number of a detector type (Catface 4 -> 1 ... TongueDetection 13 -> 10).
constexpr std::int64_t MLServiceType(std::int64_t detector) {
  return detector - detectType::DetectTypeBegin;
}

// Segmentation keys (`faceSegType`), in the registry's key space beside the detector types.
namespace faceSegType {
inline constexpr std::int64_t CNNSEG_FULL = 100;     // portrait segmentation
inline constexpr std::int64_t CNNSEG_FULL_HAIR = 2;  // hair segmentation
}  // namespace faceSegType

inline constexpr std::array<NamedCode, 2> kFaceSegTypes = {{
    {"CNNSEG_FULL", faceSegType::CNNSEG_FULL},
    {"CNNSEG_FULL_HAIR", faceSegType::CNNSEG_FULL_HAIR},
}};

// What the hair segmentation adds to its key to form its ML service type (2 + 6 = 8, HairSegment's).
inline constexpr std::int64_t cppTypeOffset = 6;
static_assert(faceSegType::CNNSEG_FULL_HAIR + cppTypeOffset == MLServiceType(detectType::HairSegment));

// Data kinds of the in-engine face detector (`MLDataType`), asked per face; the face count is asked
// with FACE_LANDMARK.
namespace MLDataType {
inline constexpr std::int64_t FACE_LANDMARK = 0;     // flat landmark pixel pairs x, y
inline constexpr std::int64_t FACE_ANGULAR = 1;      // pitch, roll, yaw in degrees
inline constexpr std::int64_t FACE_ACTION = 2;       // trigger codes of the face's actions
inline constexpr std::int64_t FACE_RECT = 3;         // left, top, right, bottom in pixels
inline constexpr std::int64_t FACE_FOREHEAD = 4;     // flat forehead pixel pairs x, y
inline constexpr std::int64_t FACE_ADVLANDMARK = 5;  // flat extra-landmark pixel pairs x, y
}  // namespace MLDataType

inline constexpr std::array<NamedCode, 6> kMLDataTypes = {{
    {"FACE_LANDMARK", MLDataType::FACE_LANDMARK},
    {"FACE_ANGULAR", MLDataType::FACE_ANGULAR},
    {"FACE_ACTION", MLDataType::FACE_ACTION},
    {"FACE_RECT", MLDataType::FACE_RECT},
    {"FACE_FOREHEAD", MLDataType::FACE_FOREHEAD},
    {"FACE_ADVLANDMARK", MLDataType::FACE_ADVLANDMARK},
}};

// Start-up result of the ML service detectors.
namespace iris_detect_flag {
inline constexpr std::int64_t SUCCESS = 0;
inline constexpr std::int64_t RUNTIME_ERROR = 1;
inline constexpr std::int64_t PARAMS_ERROR = 2;
inline constexpr std::int64_t LOAD_MODEL_FAILED = 3;
inline constexpr std::int64_t INIT_FAILED = 4;
}  // namespace iris_detect_flag

inline constexpr std::array<NamedCode, 5> kIrisDetectFlags = {{
    {"SUCCESS", iris_detect_flag::SUCCESS},
    {"RUNTIME_ERROR", iris_detect_flag::RUNTIME_ERROR},
    {"PARAMS_ERROR", iris_detect_flag::PARAMS_ERROR},
    {"LOAD_MODEL_FAILED", iris_detect_flag::LOAD_MODEL_FAILED},
    {"INIT_FAILED", iris_detect_flag::INIT_FAILED},
}};

// Model status of the older segmentation service.
namespace cnnsegFlag {
inline constexpr std::int64_t SUCCESS = 0;
inline constexpr std::int64_t FAILED = 1;
inline constexpr std::int64_t IDLE = 2;
inline constexpr std::int64_t INIT_SETTING_FAILED = 3;
inline constexpr std::int64_t LOAD_MODEL_PARAM_FAILED = 4;
inline constexpr std::int64_t LOAD_MODEL_BIN_FAILED = 5;
inline constexpr std::int64_t INPUT_DATA_FAILED = 6;
inline constexpr std::int64_t INPUT_MAT_FAILED = 7;
inline constexpr std::int64_t OUTPUT_PROCESS_FAILED = 8;
}  // namespace cnnsegFlag

inline constexpr std::array<NamedCode, 9> kCnnsegFlags = {{
    {"SUCCESS", cnnsegFlag::SUCCESS},
    {"FAILED", cnnsegFlag::FAILED},
    {"IDLE", cnnsegFlag::IDLE},
    {"INIT_SETTING_FAILED", cnnsegFlag::INIT_SETTING_FAILED},
    {"LOAD_MODEL_PARAM_FAILED", cnnsegFlag::LOAD_MODEL_PARAM_FAILED},
    {"LOAD_MODEL_BIN_FAILED", cnnsegFlag::LOAD_MODEL_BIN_FAILED},
    {"INPUT_DATA_FAILED", cnnsegFlag::INPUT_DATA_FAILED},
    {"INPUT_MAT_FAILED", cnnsegFlag::INPUT_MAT_FAILED},
    {"OUTPUT_PROCESS_FAILED", cnnsegFlag::OUTPUT_PROCESS_FAILED},
}};

// Start-up state of an ML service instance.
namespace MLInitStatus {
inline constexpr std::int64_t UNINIT = 0;
inline constexpr std::int64_t INITING = 1;
inline constexpr std::int64_t INITSUCCESS = 2;
inline constexpr std::int64_t INITFAIL = 3;
}  // namespace MLInitStatus

inline constexpr std::array<NamedCode, 4> kMLInitStatus = {{
    {"UNINIT", MLInitStatus::UNINIT},
    {"INITING", MLInitStatus::INITING},
    {"INITSUCCESS", MLInitStatus::INITSUCCESS},
    {"INITFAIL", MLInitStatus::INITFAIL},
}};

namespace MLDetectMode {
inline constexpr std::int64_t IMAGE = 0;
inline constexpr std::int64_t VIDEO = 1;
}  // namespace MLDetectMode

inline constexpr std::array<NamedCode, 2> kMLDetectModes = {{
    {"IMAGE", MLDetectMode::IMAGE},
    {"VIDEO", MLDetectMode::VIDEO},
}};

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

}  // namespace glimmora::detection_defined
