// The built-in packages' post-effect scripts as the scripted post effects run them: the queue each
// answers, and a material that cannot be made keeping the effect from starting, the scene passing.
#include "filter/builtin/one_pass_script.h"

#include <gtest/gtest.h>

#include "builtin_fixture.h"
#include "filter/builtin_scripts.h"

namespace glimmora::filter {
namespace {

// Checks the script objects that the built-in packages register, looked up by path in the
// runtime's BuiltinScripts. One test registers a script of its own whose material path leads
// nowhere and runs it through a PackageEffect, expecting the scene unchanged and an error in the
// log. The other makes each package's script and reads its queue and class name from the resulting
// table.
class OnePassScriptTest : public testing::BuiltinFilterTest {};

TEST_F(OnePassScriptTest, AMaterialThatCannotBeMadeLeavesTheScenePassing) {
  // The key is the folder and script name that Create gets below, joined by a slash; the
  // registration has to come before Create so that the script can be found.
  runtime::Current().Get<BuiltinScripts>().Register(
      "docs:filter/broken/filter/resource/broken", [](runtime::Runtime& runtime) {
        return OnePassScriptObject(runtime.Get<corelib::IFileSystem>(),
                                   {"Broken",
                                    true,
                                    300,
                                    "docs:filter/broken/nowhere.material",
                                    {"UNIFORM_X"},
                                    OnePassLook::Form::kPipeline,
                                    false});
      });
  ShowCoded();
  PackageEffect effect;
  effect.Create(queue->GetCamera(render::LayerId("Output")), Files(), "docs:filter/broken/filter/resource",
                "broken", "nowhere.material", {});
  const gpu::Image image = Output();
  // Every sampled pixel must still show its own position of the coded picture, so the failed
  // effect neither blanks nor shifts the scene.
  for (int y = 3; y < kSize; y += 12)
    for (int x = 3; x < kSize; x += 12) EXPECT_TRUE(ShowsCoded(image, x, y, UvOf(x, y), 2));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "could not be made"));
  effect.Delete();
}

// The queue decides where an effect stands among the others, so a changed number would reorder the
// packages' drawing.
TEST_F(OnePassScriptTest, EachPackagesScriptAnswersItsQueue) {
  struct Case {
    const char* script;
    int queue;
    const char* name;  // made with extend: its class name
  };
  const Case cases[] = {{"docs:filter/dramatic/filter/resource/dolly", 310, "dolly"},
                        {"docs:filter/tuijingmouth/filter/resource/dolly", 310, "dolly"},
                        {"docs:filter/halfcolor/filter/resource/halfcolor", 200, nullptr},
                        {"docs:filter/historicalrgb/filter/resource/historicalrgb", 320, nullptr},
                        {"docs:filter/ripple/filter/resource/ripple", 320, "Ripple"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const value::Value object = runtime::Current().Get<BuiltinScripts>().Make(c.script);
    // The table is asserted because the lines after it read from it.
    const value::TablePtr table = object.asTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rawget("Queue").asNumber(), c.queue);
    const std::string* name = table->rawget("__name").asString();
    // A script without a class name and a null in the case both become an empty string, so the
    // rows without a name check that none is there.
    EXPECT_EQ(name ? *name : std::string(), c.name ? std::string(c.name) : std::string());
  }
}

}  // namespace
}  // namespace glimmora::filter
