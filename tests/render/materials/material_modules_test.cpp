// The material modules: pbrlighting and scenetimerender publish their slots in order in the
// shader-entity vocabulary; preloadservice runs as a worker service, logs, registers its slots with
// the material system and preloads its materials on the script thread, and keeps what it publishes
// to itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <sstream>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/materials/pbrlighting.h"
#include "render/materials/preloadservice.h"
#include "render/materials/scenetimerender.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"

namespace glimmora::render {
namespace {

// Checks what the material modules leave in a fresh runtime: names in the shader-entity
// vocabulary, parameter slots in the material system, and log entries. pbrlighting and
// scenetimerender have published by the time Initialize returns. preloadservice works in two
// stages: its calls run on a worker, and the material work waits until DeliverAnswers runs on the
// test's thread. The preload tests therefore start the service, wait for a call to finish, deliver
// the answers, and then look at slots and materials.
class MaterialModulesTest : public ::testing::Test {
 protected:
  // A test's path resolver refers to the test's own locals.
  void TearDown() override {
    // gtest runs TearDown before the fixture's members are destroyed, so the runtime is still
    // there to be asked for its engine.
    runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().SetPathResolver({});
  }
  static int SlotOf(std::string_view name) {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  }

  glimmora::testing::TestRuntime rt;
  testing::TempDir folder;
};

TEST_F(MaterialModulesTest, TheLightingSlotsArePublishedInOrderAndTheLaterNormalWins) {
  pbrlighting::Initialize(*rt);
  scenetimerender::Initialize(*rt);
  auto& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  // Names are expected in publishing order, so the slots of pbrlighting, initialized first, come
  // before the one that scenetimerender adds.
  std::vector<std::string> expected(pbrlighting::kSlots.begin(), pbrlighting::kSlots.end());
  expected.push_back("TEXTURE_EMSSION");
  EXPECT_EQ(vocabulary.Names(), expected);
  for (const auto& name : expected) {
    SCOPED_TRACE(name);
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(vocabulary.Find(name).has_value());
    EXPECT_EQ(*vocabulary.Find(name), SlotOf(name));
    EXPECT_EQ(runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().GetSlotKind(SlotOf(name)),
              tamrixcore::UNIFORM);
  }
  // Asking for a slot of the same kind and name again gives back the published one instead of a
  // second slot.
  EXPECT_EQ(*vocabulary.Find("TEXTURE_NORMAL"),
            runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
                tamrixcore::UNIFORM, "TEXTURE_NORMAL"));
  // From here on Current() answers for this second runtime, so checks on the first one have to
  // stand above this line.
  glimmora::testing::TestRuntime other;
  EXPECT_TRUE(runtime::Current().Get<tamrixcore::ShaderEntity>().Names().empty())
      << "the vocabulary is the runtime's";
}

TEST_F(MaterialModulesTest, PreloadingRunsAsAServiceAndPreparesTheMaterialsOnTheScriptThread) {
  // Every preloaded material is a small material of our own, found where the resource system looks.
  std::ifstream source(std::string(GLIMMORA_RESOURCE_DIR) + "/documents/material/flatcolor.material");
  std::stringstream text;
  text << source.rdbuf();
  const std::string stand_in = folder.Write("stand_in.material", text.str());
  // A set, because what matters is whether a path was asked for, not how often.
  std::set<std::string> asked;
  runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().SetPathResolver(
      [&](std::string_view path) {
        const std::string p(path);
        if (p.ends_with(".material") && p.find("/shaders/") == std::string::npos) {
          asked.insert(p);
          return stand_in;
        }
        return runtime::Current().Get<corelib::IFileSystem>().PathAssembly(path).value_or(std::string());
      });

  // Capturing starts before the service does, so that messages logged by the worker during its
  // start are caught.
  corelib::LogCapture log;
  corelib::ServiceProxyPtr service = preloadservice::PreloadingMaterial(*rt);
  ASSERT_TRUE(service);
  EXPECT_EQ(service->ModuleName(), "tamrixutility.preloadservice");
  auto& services = rt->Get<corelib::IServicesSystem>();
  ASSERT_TRUE(service->Call("LoadMlaa").WaitFor(std::chrono::seconds(10)));  // everything before it ran
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "preloading materials"));
  EXPECT_TRUE(asked.empty()) << "nothing touched the material system off the script thread";
  // Runs the waiting work on this thread. The resolver had not been asked for a material before
  // this call, and the loop below expects it to have been asked for all of them.
  services.DeliverAnswers();

  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  std::vector<std::string_view> paths;
  // Wrapping the arrays in spans lets one loop walk them whatever their lengths.
  for (std::span<const std::string_view> group :
       {std::span<const std::string_view>(preloadservice::kSimpleMaterials),
        std::span<const std::string_view>(preloadservice::kOutlineMaterials),
        std::span<const std::string_view>(preloadservice::kMlaaMaterials)})
    for (std::string_view path : group) paths.push_back(path);
  // Guards the loop below: if the groups were empty, it would pass without checking anything. A
  // change to the lists has to be matched here.
  ASSERT_EQ(paths.size(), 8u);
  for (std::string_view path : paths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(asked.count(std::string(path)));
    ASSERT_NE(materials.GetPreloaded(path), nullptr);
  }
  EXPECT_EQ(materials.GetSlotKind(SlotOf("INTERNAL_COLOR0")), tamrixcore::INTERNAL);
  // A slot number of 0 is taken to mean that the name is not registered.
  for (std::string_view name : preloadservice::kOutlineSlots) EXPECT_NE(SlotOf(name), 0) << name;
  for (std::string_view name : preloadservice::kMlaaSlots) {
    EXPECT_NE(SlotOf(name), 0) << name;
    EXPECT_FALSE(runtime::Current().Get<tamrixcore::ShaderEntity>().Find(name))
        << name << " is the service's own constant";
  }
}

TEST_F(MaterialModulesTest, AMissingPreloadMaterialIsLoggedAndTheRestGoOn) {
  // A resources tree without the materials: every preload misses its file.
  rt->Get<corelib::IFileSystem>().SetRoot("comm:", folder.path().string());
  corelib::LogCapture log;
  auto service = preloadservice::PreloadingMaterial(*rt);
  ASSERT_TRUE(service);
  // Waiting for this call makes sure the worker has done its part before the answers are
  // delivered.
  ASSERT_TRUE(service->Call("LoadOutLine").WaitFor(std::chrono::seconds(10)));
  rt->Get<corelib::IServicesSystem>().DeliverAnswers();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "cannot find the material file comm:documents/material/simple.material"));
  // A second file is named as well, so the first miss did not end the preloading.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "comm:documents/material/neighborblend.material"));
  // The slot is registered although no material could be loaded, so registration does not depend
  // on the files.
  EXPECT_NE(SlotOf("RANGE_DISTANCE"), 0);
}

}  // namespace
}  // namespace glimmora::render
