/*
 * Pins the codes and strings of the detection vocabulary to literal values, so a changed, renamed,
 * reordered or dropped entry fails here. The named groups go through one helper that compares them
 * entry by entry, while other tests check how the codes relate: single bits, sets built by OR, and
 * offsets between detector and service numbers. The last test builds the same record as a script
 * table and compares it with the constant groups, which the earlier tests have tied to literals.
 * It is the one test here that creates a runtime of its own.
 */
#include "detection_defined/defined.h"

#include <gtest/gtest.h>

#include <bit>

#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection_defined {
namespace {

// Compares by position, so the order of a group counts as well as its content. N is deduced from
// the array, which lets one helper serve groups of different lengths.
template <size_t N>
void ExpectGroup(const std::array<NamedCode, N>& group, std::initializer_list<NamedCode> expected) {
  // The size has to match before the loop, because group is indexed by a counter that runs over
  // expected; a shorter group would be read past its end. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(group.size(), expected.size());
  size_t i = 0;
  for (const NamedCode& e : expected) {
    EXPECT_EQ(group[i].name, e.name);
    EXPECT_EQ(group[i].value, e.value) << e.name;
    ++i;
  }
}

// Codes are combined into masks, so two codes sharing a bit could not be told apart once they are
// ORed together.
TEST(DetectionVocabulary, TriggerCodesAreSingleBitsWithTheirStoredNames) {
  ExpectGroup(kTriggerTypes, {{"NULL", 0},
                              {"Face", 1},
                              {"Blink", 2},
                              {"OpenMouth", 4},
                              {"ShakeHead", 8},
                              {"NodeHead", 16},
                              {"BrowJump", 32},
                              {"OK", 512},
                              {"Scissor", 1024},
                              {"ThumbUp", 2048},
                              {"Palm", 4096},
                              {"Pistol", 8192},
                              {"Love", 16384},
                              {"Holdup", 32768},
                              {"Congratulate", 131072},
                              {"FingerHeart", 262144},
                              {"IndexFinger", 1048576}});
  std::int64_t all = 0;
  for (const NamedCode& code : kTriggerTypes) {
    // NULL is 0 and has no bit set, so the single-bit check would fail on it.
    if (code.value == 0) continue;
    // has_single_bit takes unsigned types only, hence the cast from the signed code.
    EXPECT_TRUE(std::has_single_bit(static_cast<std::uint64_t>(code.value))) << code.name;
    // The mask holds the bits of the codes visited so far, so an overlap is reported at the later
    // of the two names.
    EXPECT_EQ(all & code.value, 0) << code.name << " shares a bit";
    all |= code.value;
  }
  // These are the gaps in the list: 32 is bit 5 and 512 is bit 9, which leaves 6 to 8; 32768 is
  // bit 15 and 131072 bit 17, which leaves 16; 262144 is bit 18 and 1048576 bit 20, which leaves
  // 19. A new code placed on one of them has to be taken out of this list.
  for (int freeBit : {6, 7, 8, 16, 19}) EXPECT_EQ(all & (std::int64_t{1} << freeBit), 0) << "bit " << freeBit;
}

TEST(DetectionVocabulary, CodeSetsAreTheOrOfTheirMembers) {
  // The ten hand codes add up to this: bits 9 to 15 give 65024, bits 17 and 18 give 393216 and bit
  // 20 gives 1048576, together 1506816. The hexadecimal form on the next line shows the same bits.
  EXPECT_EQ(handActionType, 1506816);
  EXPECT_EQ(handActionType, 0x16FE00);
  // 62 is 2 + 4 + 8 + 16 + 32, Blink to BrowJump. The detect set adds Face, which is 1, and so
  // becomes 63.
  EXPECT_EQ(faceDynamicExpressType, 62);
  EXPECT_EQ(faceDetectType, 63);
  // 62 holds no hand bit, and each of its five bits is a face bit.
  EXPECT_EQ(faceDynamicExpressType & handActionType, 0);
  EXPECT_EQ(std::popcount(static_cast<std::uint64_t>(faceDynamicExpressType)), 5);
  EXPECT_EQ(faceDynamicExpressType & ~faceDetectType, 0);
  // ThumbUp is a hand gesture, not a face action.
  EXPECT_NE(triggerType::ThumbUp & handActionType, 0);
  EXPECT_EQ(triggerType::ThumbUp & faceDetectType, 0);
  // Every code of 512 or more is a hand gesture, and those are exactly the hand set.
  for (const NamedCode& code : kTriggerTypes) {
    // Ties the helper function, the mask and the threshold of 512 to one another, so a gesture
    // added to one but not to the others fails under its own name.
    EXPECT_EQ(IsHandGesture(code.value), (code.value & handActionType) != 0) << code.name;
    EXPECT_EQ(code.value >= 512, (code.value & handActionType) != 0) << code.name;
  }
}

TEST(DetectionVocabulary, DetectorTypesSegmentationKeysAndServiceTypes) {
  ExpectGroup(kDetectTypes, {{"DetectTypeBegin", 3},
                             {"Catface", 4},
                             {"Face", 5},
                             {"PoseEstimation", 6},
                             {"HandRecognition", 7},
                             {"ForeheadDetection", 8},
                             {"IrisDetection", 9},
                             {"FaceExpression", 10},
                             {"HairSegment", 11},
                             {"HandClassify", 12},
                             {"TongueDetection", 13}});
  // The service number is the detector number less 3: Catface 4 gives 1 and TongueDetection 13
  // gives 10. The loop starts after DetectTypeBegin, which is the base and would give 0.
  for (std::int64_t detector = detectType::Catface; detector <= detectType::TongueDetection; ++detector)
    EXPECT_EQ(MLServiceType(detector), detector - 3);
  ExpectGroup(kFaceSegTypes, {{"CNNSEG_FULL", 100}, {"CNNSEG_FULL_HAIR", 2}});
  for (const NamedCode& key : kFaceSegTypes)  // one key space with the detector types
    EXPECT_FALSE(key.value >= detectType::DetectTypeBegin && key.value <= detectType::TongueDetection)
        << key.name;
  // Two routes to the hair segmentation service have to meet: the segmentation key 2 plus the
  // offset 6, and the detector type 11 less 3. Both give 8.
  EXPECT_EQ(faceSegType::CNNSEG_FULL_HAIR + cppTypeOffset, 8);
  EXPECT_EQ(MLServiceType(detectType::HairSegment), 8);
}

TEST(DetectionVocabulary, DataKindsStatusCodesAndModelFolders) {
  ExpectGroup(kMLDataTypes, {{"FACE_LANDMARK", 0},
                             {"FACE_ANGULAR", 1},
                             {"FACE_ACTION", 2},
                             {"FACE_RECT", 3},
                             {"FACE_FOREHEAD", 4},
                             {"FACE_ADVLANDMARK", 5}});
  ExpectGroup(kIrisDetectFlags, {{"SUCCESS", 0},
                                 {"RUNTIME_ERROR", 1},
                                 {"PARAMS_ERROR", 2},
                                 {"LOAD_MODEL_FAILED", 3},
                                 {"INIT_FAILED", 4}});
  ExpectGroup(kCnnsegFlags, {{"SUCCESS", 0},
                             {"FAILED", 1},
                             {"IDLE", 2},
                             {"INIT_SETTING_FAILED", 3},
                             {"LOAD_MODEL_PARAM_FAILED", 4},
                             {"LOAD_MODEL_BIN_FAILED", 5},
                             {"INPUT_DATA_FAILED", 6},
                             {"INPUT_MAT_FAILED", 7},
                             {"OUTPUT_PROCESS_FAILED", 8}});
  ExpectGroup(kMLInitStatus, {{"UNINIT", 0}, {"INITING", 1}, {"INITSUCCESS", 2}, {"INITFAIL", 3}});
  ExpectGroup(kMLDetectModes, {{"IMAGE", 0}, {"VIDEO", 1}});
  EXPECT_EQ(zpt_model_path, "root:");
  EXPECT_EQ(cnnseg_path, "comm:documents/cnnseg/model/");
  EXPECT_FALSE(cnnseg_modle_use.empty());
}

// A lookup searches only the group it is given: Face is 5 among the detector types, though the
// trigger group has a Face with code 1.
TEST(DetectionVocabulary, NamesFindTheirCodes) {
  EXPECT_EQ(CodeNamed(kTriggerTypes, "NULL"), 0);
  EXPECT_EQ(CodeNamed(kTriggerTypes, "FingerHeart"), 262144);
  EXPECT_EQ(CodeNamed(kDetectTypes, "Face"), 5);
  EXPECT_EQ(CodeNamed(kCnnsegFlags, "IDLE"), 2);
  EXPECT_FALSE(CodeNamed(kTriggerTypes, "Null"));  // names are exact
  EXPECT_FALSE(CodeNamed(kTriggerTypes, ""));
}

TEST(DetectionVocabulary, TheRecordAsATableHoldsTheSameCodes) {
  // Declared before the tables, so the runtime is still there when they are destroyed.
  glimmora::testing::TestRuntime rt;
  const value::TablePtr d = MakeDefinedTable();
  const auto group = [&](const char* name) { return d->rawget(name).asTable(); };
  // The groups are arrays of different lengths and so of different types; copying them into
  // vectors lets one loop walk over them.
  for (const auto& [name, codes] : std::initializer_list<std::pair<const char*, std::vector<NamedCode>>>{
           {"triggerType", {kTriggerTypes.begin(), kTriggerTypes.end()}},
           {"detectType", {kDetectTypes.begin(), kDetectTypes.end()}},
           {"faceSegType", {kFaceSegTypes.begin(), kFaceSegTypes.end()}},
           {"MLDataType", {kMLDataTypes.begin(), kMLDataTypes.end()}},
           {"iris_detect_flag", {kIrisDetectFlags.begin(), kIrisDetectFlags.end()}},
           {"cnnsegFlag", {kCnnsegFlags.begin(), kCnnsegFlags.end()}},
           {"MLInitStatus", {kMLInitStatus.begin(), kMLInitStatus.end()}},
           {"MLDetectMode", {kMLDetectModes.begin(), kMLDetectModes.end()}}}) {
    SCOPED_TRACE(name);
    const value::TablePtr table = group(name);
    // Stops here when the record has no such table, since the next line dereferences the pointer.
    ASSERT_TRUE(table);
    // Together with the lookups below, the equal count rules out extra entries in the table.
    EXPECT_EQ(table->count(), codes.size());
    for (const NamedCode& code : codes)
      EXPECT_EQ(table->rawget(code.name), value::Int(code.value)) << code.name;
  }
  EXPECT_EQ(d->rawget("handActionType"), value::Int(1506816));
  EXPECT_EQ(d->rawget("faceDynamicExpressType"), value::Int(62));
  EXPECT_EQ(d->rawget("faceDetectType"), value::Int(63));
  EXPECT_EQ(d->rawget("cppTypeOffset"), value::Int(6));
  EXPECT_EQ(d->rawget("zpt_model_path"), value::Value("root:"));
  EXPECT_EQ(d->rawget("cnnseg_path"), value::Value("comm:documents/cnnseg/model/"));
  EXPECT_EQ(d->rawget("cnnseg_modle_use"), value::Value(cnnseg_modle_use));
  // Each call builds its own record: changing one leaves the next as it was.
  group("triggerType")->rawset("Face", value::Int(99));
  // The 99 was written to the first record only, so a newly built one has to answer 1 again.
  EXPECT_EQ(MakeDefinedTable()->rawget("triggerType").asTable()->rawget("Face"), value::Int(1));
}

}  // namespace
}  // namespace glimmora::detection_defined
