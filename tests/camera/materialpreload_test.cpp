// Material preloading: the 15 slots in order as shader-entity constants, then the listed materials.
#include <gtest/gtest.h>

#include "camera/materialpreload.h"
#include "camera/scode.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

TEST(MaterailPreload, RegistersTheFifteenSlotsInOrderThenPreloadsTheListedMaterials) {
  corelib::LogCapture log;
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  PreloadingMaterail();
  const std::vector<std::string> names = runtime::Current().Get<tamrixcore::ShaderEntity>().Names();
  // Names() may hold nothing but the preloaded slots, so this needs a runtime where no other
  // constant has been published. The ASSERT also keeps kPreloadSlots[i] within range in the loop.
  ASSERT_EQ(names.size(), kPreloadSlots.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(names[i], kPreloadSlots[i]);
    // The constant's value must be the number the material system gives for the same name.
    EXPECT_EQ(runtime::Current().Get<tamrixcore::ShaderEntity>().Find(names[i]),
              materials.FindParameterSlot(names[i]));
  }
  const std::vector<std::string_view> plan = PreloadMaterialPlan();
  // Five groups, 20 materials in all. The running sums 2, 5, 11 and 14 are where the later groups
  // start, which is why those indices are checked below; a material added to a group shifts every
  // index after it.
  ASSERT_EQ(plan.size(), 2u + 3 + 6 + 3 + 6);
  EXPECT_EQ(plan[0], "docs:glimmora/material/bezier.material");
  EXPECT_EQ(plan[1], "docs:glimmora/material/transfer.material");
  EXPECT_EQ(plan[2], "docs:glimmora/material/sticker2dmatnormal.material");
  EXPECT_EQ(plan[5], "docs:glimmora/material/facechange_normal.material");
  EXPECT_EQ(plan[11], "docs:glimmora/material/sticker2dmatnormal_split.material");
  EXPECT_EQ(plan[14], "docs:glimmora/material/facechange_normal_split.material");
  // The 2D-sticker materials ship with the runtime; they are ready ahead of their first use.
  for (std::size_t i : {2u, 3u, 4u, 11u, 12u, 13u})
    EXPECT_NE(materials.GetPreloaded(plan[i]), nullptr) << plan[i];
  EXPECT_EQ(scode::TEST_DEBUG, 1);
}

TEST(MaterailPreload, LeavesSlotsTheStickersRegisteredBoundToTheSameSlots) {
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  // The slot exists and is published before the preload, as if a sticker had come first. A preload
  // that made a new slot for the name would change the number, and whoever had kept `before` would
  // hold an outdated one.
  const int before = materials.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BEZIER");
  runtime::Current().Get<tamrixcore::ShaderEntity>().Publish("TEXTURE_BEZIER", before);
  corelib::LogCapture log;
  PreloadingMaterail();
  EXPECT_EQ(runtime::Current().Get<tamrixcore::ShaderEntity>().Find("TEXTURE_BEZIER"), before);
  EXPECT_EQ(materials.FindParameterSlot("TEXTURE_BEZIER"), before);
}

}  // namespace
}  // namespace glimmora::camera
