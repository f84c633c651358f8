// The toon model as a script makes it: the module's `new`, a load confined to the package's folders,
// the model's operations through the object, and its animation advanced from the script.
#include <gtest/gtest.h>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "toon_fixture.h"

namespace glimmora::avatar::toon {
namespace {

// One model goes through both loads: the refused folder comes first, so the second load also shows
// that a refusal leaves the model usable. SetMatUse and SetSequence are called before the load
// that succeeds, the parameter and position after it.
TEST_F(ToonTest, ScriptsMakeLoadAndAdvanceTheModel) {
  const std::string root =
      Character("scripted", {"./data/hair_front.mesh", "./data/skin.mesh"}, 2, kSkeletonWithAnimation);
  const std::string outside = Character("outside", {"./data/hair_front.mesh"});
  // Only `root` becomes a package folder. `outside` is an equally complete character folder, so
  // its place is the one reason left for the refusal.
  runtime::Current().Get<corelib::IFileSystem>().AddPackageFolder(root);
  auto& host = runtime::Current().Get<script::ScriptHost>();
  const script::CompileResult compiled = host.CompileText("test:toon.lua", R"(
    local toonmodel = require "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode"
    return function(root, outside)
      local model = toonmodel.new()
      local refused = model:CreateResource(outside)
      model:SetMatUse({["./data/skin.mesh"] = "face"})
      model:SetSequence(7)
      local loaded = model:CreateResource(root)
      model:SetParameter("Main_Color", {1, 0, 0, 1})
      model:SetLocalPosition(0, 0, -3)
      model:Play()
      local state = model.UpdateAnimation(1 / 30)
      local frames = model:GetFrameCount()
      local filed = model:Queue("NoSuchLayer")
      model:Destroy()
      return refused, loaded, state, frames, filed
    end)");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  // Running the chunk only hands back the function it returns; no model exists until Invoke calls
  // it with the two folders.
  const std::optional<value::Value> function = host.Run(compiled.chunk);
  ASSERT_TRUE(function);
  corelib::LogCapture log;
  const std::optional<value::Values> answers =
      host.Invoke(*function, {value::Value(root), value::Value(outside)});
  ASSERT_TRUE(answers);
  // The answers stand in the order of the script's return: refused, loaded, state, frames, filed,
  // at 0 to 4.
  ASSERT_EQ(answers->size(), 5u);
  EXPECT_FALSE((*answers)[0].truthy()) << "a folder outside the package";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the model folder must lie inside the package"));
  EXPECT_TRUE((*answers)[1].truthy());
  // The script calls UpdateAnimation with a dot, so 1/30 is the first argument and no model is
  // passed before it.
  EXPECT_EQ((*answers)[2].asNumber(), static_cast<double>(tamrixcore::AS_PLAYING));
  // The model answers 0 even though its skeleton's config gives a framecount of 60.
  EXPECT_EQ((*answers)[3].asNumber(), 0.0);
  EXPECT_FALSE((*answers)[4].truthy()) << "no such layer";
}

}  // namespace
}  // namespace glimmora::avatar::toon
