// The keyframed stylish chain through the camera entry: loaded by LoadStylishFilter on the Stylish
// layer, counting the entry's frames, restarted at frame 0 by a recording start, hidden and shown
// with the stylish filter, and released by UnloadStylishFilter.
#include <gtest/gtest.h>

#include "entries_fixture.h"
#include "filter/stylish/stylish_filters.h"
#include "render/nodes/post_effect.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;

class StylishChainEntries : public StartedEntryTest {
 protected:
  filter::StylishFilters* Chain() {
    return entry->Features().As<filter::StylishFilters>(feature::modules::kStylishFilters);
  }
  testing::TempDir dir;
  std::string package =
      dir.Write("chain/config.json", R"({"StylishFilters": {"Loop": 50, "MainCameraEffects": {
      "Materials": [{"Path": "comm:script/tamrixengine/posteffect/blendlayer", "Parameters": []}],
      "Tracks": [{"Start": 0, "Duration": 50, "MaterialIndex": 1}]}}})");
};

TEST_F(StylishChainEntries, TheEntryLoadsCountsRestartsAndReleasesTheChain) {
  Start();
  ASSERT_NE(Chain(), nullptr);
  EXPECT_EQ(Call("LoadStylishFilter", {value::Value(package)}), value::Bool(true));
  EXPECT_TRUE(LayerOn("Stylish"));
  ASSERT_TRUE(Chain()->Loaded());
  for (int f = 0; f < 4; ++f) entry->SyncUpdate();
  EXPECT_EQ(Chain()->FrameIndex(), 4);
  const auto& effect = *Chain()->Sequence()->Render()->PostEffects().at(0);
  EXPECT_TRUE(effect.post->isEnabled());
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(false)}), value::Bool(true));
  EXPECT_FALSE(effect.post->isEnabled());
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(true)}), value::Bool(true));
  Call("OnRecordStart");
  EXPECT_EQ(Chain()->FrameIndex(), 0);
  entry->SyncUpdate();
  EXPECT_EQ(Chain()->FrameIndex(), 1);
  EXPECT_TRUE(effect.post->isEnabled());
  EXPECT_EQ(Call("UnloadStylishFilter"), value::Bool(true));
  EXPECT_FALSE(Chain()->Loaded());
  EXPECT_EQ(Chain()->Sequence(), nullptr);
}

}  // namespace
}  // namespace glimmora::camera
