// Script classes that extend the runtime's classes.
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "core/value/function.h"
#include "core/value/text_form.h"
#include "script_fixture.h"
#include "testing/unique_name.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// A typed C++ class of the runtime with one operation a script may override.
class Speaker final : public core::Object {
 public:
  std::string heard;
  int made = 0;
};

class ScriptClass : public ScriptTest {
 protected:
  void SetUp() override {
    base = core::DefineClass<Speaker>(core::ObjectClass(), glimmora::testing::UniqueName("Speaker"),
                                      [](Speaker& self, const core::Values&) { ++self.made; });
    base->def("Speak", [](const core::Values& args) -> core::Values {
      auto self = std::dynamic_pointer_cast<Speaker>(core::Arg(args, 0).asTable());
      if (!self) return {core::Value("not a speaker")};
      self->heard += "base;";
      return {core::Value("base says " + core::ToText(core::Arg(args, 1)))};
    });
    host.RegisterModule("classes.speaker", core::Value(base));
  }
  core::ClassPtr base;
};

TEST_F(ScriptClass, TheRuntimeConstructsAndCallsAScriptClassLikeItsOwn) {
  const std::string name = glimmora::testing::UniqueName("LoudSpeaker");
  std::string text = R"(
    local Speaker = require("classes.speaker")
    local Loud = Speaker:extend("NAME")
    function Loud:new(volume)
      Loud.super.new(self)
      self.volume = volume
    end
    function Loud:Speak(word)
      return string.upper(Loud.super.Speak(self, word)) .. " at " .. tostring(self.volume)
    end
    return Loud)";
  text.replace(text.find("NAME"), 4, name);
  auto named = RunText(text, nullptr, "test:loud.lua");
  ASSERT_TRUE(named && named->isClass());
  core::ClassPtr loud = named->asClass();
  EXPECT_EQ(core::GetTypeNameText(core::Value(loud)), name);

  auto object = core::ConstructAs<Speaker>(loud, {core::Int(11)});
  ASSERT_TRUE(object) << "the runtime's factory made the C++ instance";
  EXPECT_EQ(object->made, 1) << "the script's new called the base's initialiser";
  EXPECT_TRUE(core::Is(*object, base));
  EXPECT_TRUE(core::Is(*object, loud));
  EXPECT_EQ(object->get("volume"), core::Int(11));

  core::Values said = core::CallMethod(core::Value(object), "Speak", {core::Value("hi")});
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], core::Value("BASE SAYS HI at 11"));
  EXPECT_EQ(object->heard, "base;") << "the script's call to the base reached the C++ operation";

  // The script side sees the same object and the object model's own operations.
  auto check = RunText(R"(
    local Speaker = require("classes.speaker")
    return function(o, cls) return o:is(Speaker), o:is(cls), cls.super == Speaker, o:GetTypeName() end)");
  ASSERT_TRUE(check);
  auto answers = host.Invoke(*check, {core::Value(object), core::Value(loud)});
  ASSERT_TRUE(answers);
  EXPECT_EQ(*answers,
            (core::Values{core::Bool(true), core::Bool(true), core::Bool(true), core::Value(name)}));
}

TEST_F(ScriptClass, AScriptCanConstructByCallingTheClass) {
  auto made = RunText(R"(
    local Speaker = require("classes.speaker")
    local o = Speaker()
    return o, o:Speak("x"))");
  ASSERT_TRUE(made);
  auto speaker = std::dynamic_pointer_cast<Speaker>(made->asTable());
  ASSERT_TRUE(speaker);
  EXPECT_EQ(speaker->made, 1);
  EXPECT_EQ(speaker->heard, "base;");
}

}  // namespace
}  // namespace glimmora::script
