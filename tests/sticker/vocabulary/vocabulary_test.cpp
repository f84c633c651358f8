// The sticker vocabularies: codes and the lookups their readers make.
#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime.h"
#include "sticker/vocabulary/defined.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "sticker/vocabulary/transitiondefine.h"
#include "testing/runtime_per_test.h"

namespace glimmora::sticker {
namespace {

TEST(StickerVocabulary, MaterialIsTheListEntryAtBlendModePlusOne) {
  glimmora::testing::TestRuntime rt;
  namespace s2d = sticker2ddefine;
  struct Case {
    const s2d::MaterialList* list;
    std::int64_t mode;
    const char* path;
  } cases[] = {
      {&s2d::materialPathSplit, s2d::blendMode::LineDodge,
       "docs:glimmora/material/sticker2dmatlinedodge_split.material"},
      {&s2d::materialPath3, s2d::blendMode::Normal, "docs:glimmora/material/sticker2dmatnormal3.material"},
      {&s2d::materialPath, s2d::blendMode::Screen, "docs:glimmora/material/sticker2dmatscreen.material"},
      {&s2d::materialPath, s2d::blendMode::Normal, "docs:glimmora/material/sticker2dmatnormal.material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(s2d::MaterialAt(*c.list, c.mode), c.path);
  }
  // Entry mode + 1 means mode -1 asks for entry 0 and mode 3 for entry 4. This list has no path at
  // either, and the answer is nullopt, not an empty string or a neighbour's path.
  EXPECT_EQ(s2d::MaterialAt(s2d::materialPath, 3), std::nullopt);
  EXPECT_EQ(s2d::MaterialAt(s2d::materialPath, -1), std::nullopt);
}

TEST(StickerVocabulary, GestureCodesSkipTheBackgroundBit) {
  glimmora::testing::TestRuntime rt;
  namespace hand = defined::positionTypeHand;
  EXPECT_EQ(hand::NameOf(131072), "Congratulate");
  EXPECT_EQ(hand::Congratulate, std::int64_t{1} << 17);
  // 65536 is 1 << 16, the background's bit, and the next check's 1 << 19 is a second gap: a single
  // set bit within the gestures' span is not enough to be a gesture.
  EXPECT_FALSE(hand::IsGesture(65536));
  EXPECT_FALSE(hand::IsGesture(std::int64_t{1} << 19));
  EXPECT_EQ(defined::background_segment_flag, defined::positionType::Background);
  EXPECT_EQ(defined::positionType::Hand, hand::FingerHeart);  // told apart by the table consulted
  for (const auto& gesture : hand::all) {
    SCOPED_TRACE(std::string(gesture.name));
    // Clearing the lowest set bit leaves 0 for a power of two, but also for 0 itself; the lower
    // bound of 512 in the next check rules that out.
    EXPECT_EQ(gesture.code & (gesture.code - 1), 0);  // one bit each
    EXPECT_GE(gesture.code, 512);
  }
  // The 2D vocabulary reads the same tables.
  EXPECT_EQ(sticker2ddefine::positionTypeHand::Bless, 8388608);
  EXPECT_EQ(sticker2ddefine::positionType::Background, 65536);
}

TEST(StickerVocabulary, TriggerTextsMapToActionCodesAndBack) {
  glimmora::testing::TestRuntime rt;
  namespace td = transitiondefine;
  // The even code stands for appear and the code plus 1 for disappear: mouth_ah is 4 and 5,
  // hand_bless 8388608 and 8388609.
  struct Case {
    const char* text;
    std::int64_t code;
  } cases[] = {{"H.mouth_ah.appear", 4},
               {"H.mouth_ah.disappear", 5},
               {"H.eye_blink.appear", 2},
               {"H.hand_congratulate.appear", 131072},
               {"H.hand_bless.disappear", 8388609},
               {"H.face_lips_pouted.appear", 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(td::TriggerTypeList(c.text), c.code);
    EXPECT_EQ(td::TriggerList(c.code), c.text);
  }
  for (const char* none :
       {"H.face.appear", "H.background.appear", "A.p.play", "", "H.mouth_ah.open", "mouth_ah"})
    EXPECT_EQ(td::TriggerTypeList(none), std::nullopt) << none;
  // The two directions fail differently: an unknown text gives nullopt, an unknown code an empty
  // string.
  EXPECT_EQ(td::TriggerList(65536), "");
  EXPECT_EQ(td::TriggerList(0), "");
  // The id is the bit's number: 22 here, and the code of "Six" below is 1 << 22 = 4194304.
  EXPECT_EQ(td::ActionId("hand_666"), 22);
  EXPECT_EQ(td::ActionName(102), "face");
  EXPECT_EQ(td::TriggerTypeCode("Six"), 4194304);
  EXPECT_EQ(td::TriggerTypeCode("NULL"), 0);
  EXPECT_EQ(td::TargetStateList("last_frame"), "end");
  EXPECT_EQ(td::TargetStateList("middle_frame"), "middle");
  EXPECT_EQ(td::TargetStateList("hidden"), "");
}

}  // namespace
}  // namespace glimmora::sticker
