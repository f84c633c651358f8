// The per-sticker cache through the engine module's "OrvelCache" table, as effect scripts call it:
// each kind of entry stored, read back, kept apart by key and by kind, forgotten, and kept over the
// engine's reset between packages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/layer/tamrixengine.h"
#include "engine/resources/orvel_cache_module.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Value;

// Calls the module's operation with the module as receiver; the first result.
Value Call(const char* name, value::Values args) {
  const value::TablePtr& module = OrvelCacheModule(runtime::Current());
  const value::FunctionPtr f = module->rawget(name).asFunction();
  // ASSERT_TRUE cannot be used in a function that returns a value, so a missing operation is
  // recorded as a failure and the call gives an absent value.
  EXPECT_TRUE(f) << name;
  if (!f) return {};
  // Callers pass just the key and the value; the receiver goes in front, as a script's method call
  // would do. The arguments were taken by value, so the caller's list is untouched.
  args.insert(args.begin(), Value(module));
  const value::Values out = f->body(args);
  return out.empty() ? Value() : out.front();
}

// Clears the four kinds for both keys the tests store under, since an engine reset does not empty
// this cache. Many of these clears hit keys that hold nothing, so clearing an unknown key must not
// raise. The operation names are matched exactly as the module spells them,
// "ClearStickerPositionCachee" and "ClearStickerRotationache" included.
class OrvelCacheModuleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* key : {"/a/sticker", "/b/sticker"})
      for (const char* clear : {"ClearStickerPositionCachee", "ClearStickerScaleCache",
                                "ClearStickerRotationache", "ClearStickerTexCache"})
        Call(clear, {Value(key)});
  }
};

TEST_F(OrvelCacheModuleTest, EachKindIsStoredPerKeyAndForgottenAlone) {
  EXPECT_EQ(tamrixcore(runtime::Current()).member("OrvelCache"), Value(OrvelCacheModule(runtime::Current())))
      << "a member of the engine module";
  // One row per kind that holds a single value. The two values in a row must differ, otherwise the
  // checks for separate keys and for replacement would pass without proving anything.
  const struct {
    const char *get, *push, *clear;
    Value stored, other;
  } kinds[] = {
      {"GetStickerPositionCache", "PushStickerPositionCache", "ClearStickerPositionCachee",
       Value(maths::vector3(0.1f, 0.2f, 0)), Value(maths::vector3(-1, 0, 3))},
      {"GetStickerScaleCache", "PushStickerScaleCache", "ClearStickerScaleCache",
       Value(maths::vector3(3, 3, 2)), Value(maths::vector3(1, 1, 1))},
      {"GetStickerRotationache", "PushStickerRotationache", "ClearStickerRotationache",
       Value(maths::Quaternion(0.7071f, 0, 0, 0.7071f)), Value(maths::Quaternion(1, 0, 0, 0))},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.push);
    EXPECT_TRUE(Call(k.get, {Value("/a/sticker")}).isAbsent()) << "nothing stored yet";
    Call(k.push, {Value("/a/sticker"), k.stored});
    Call(k.push, {Value("/b/sticker"), k.other});
    EXPECT_EQ(Call(k.get, {Value("/a/sticker")}), k.stored);
    EXPECT_EQ(Call(k.get, {Value("/b/sticker")}), k.other) << "keys are apart";
    // After this push both keys hold the same value, so clearing /a and still reading /b shows
    // that the clear went by key and not by value.
    Call(k.push, {Value("/a/sticker"), k.other});
    EXPECT_EQ(Call(k.get, {Value("/a/sticker")}), k.other) << "a push replaces";
    Call(k.clear, {Value("/a/sticker")});
    EXPECT_TRUE(Call(k.get, {Value("/a/sticker")}).isAbsent());
    EXPECT_EQ(Call(k.get, {Value("/b/sticker")}), k.other) << "only that key is forgotten";
  }
  // The kinds are apart as well: the position of /b is still there after its scale went.
  Call("ClearStickerScaleCache", {Value("/b/sticker")});
  // The loop leaves /b filled for each kind, and this check depends on that.
  EXPECT_FALSE(Call("GetStickerPositionCache", {Value("/b/sticker")}).isAbsent());
}

TEST_F(OrvelCacheModuleTest, TexturePathsAreListedInTheOrderPushed) {
  // Joins the paths with a semicolon after each, so one string comparison covers number, order and
  // content. The local list keeps the table alive while the raw pointer is used. Unlike the other
  // kinds, which read as absent, a key without paths still gives a table, of length 0.
  const auto paths = [] {
    const Value list = Call("GetStickerTexCache", {Value("/a/sticker")});
    std::string joined;
    const value::Table* t = list.tablePointer();
    EXPECT_TRUE(t) << "always a list";
    for (std::int64_t i = 1; t && i <= t->length(); ++i) joined += *t->at(i).asString() + ";";
    return joined;
  };
  EXPECT_EQ(paths(), "");
  Call("PushStickerTexCache", {Value("/a/sticker"), Value("/home/u/first.png")});
  Call("PushStickerTexCache", {Value("/a/sticker"), Value("/home/u/second.png")});
  EXPECT_EQ(paths(), "/home/u/first.png;/home/u/second.png;");
  Call("ClearStickerTexCache", {Value("/a/sticker")});
  EXPECT_EQ(paths(), "");
}

TEST_F(OrvelCacheModuleTest, WrongArgumentsRaiseAndStoreNothing) {
  // Four rows pair a good key with a value of the wrong type, such as a two-part vector where
  // three parts are needed, or a vector for a rotation. The last row has a good value and a number
  // as key.
  const struct {
    const char* push;
    Value key, value;
  } cases[] = {
      {"PushStickerPositionCache", Value("/a/sticker"), Value(maths::vector2(1, 2))},
      {"PushStickerScaleCache", Value("/a/sticker"), value::Num(2)},
      {"PushStickerRotationache", Value("/a/sticker"), Value(maths::vector3(0, 0, 1))},
      {"PushStickerTexCache", Value("/a/sticker"), value::Num(1)},
      {"PushStickerPositionCache", value::Num(7), Value(maths::vector3(1, 2, 3))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.push);
    EXPECT_THROW(Call(c.push, {c.key, c.value}), value::Error);
  }
  // A push that raised must not have left a value behind, so the reads under the good key are
  // still empty.
  for (const char* get : {"GetStickerPositionCache", "GetStickerScaleCache", "GetStickerRotationache"})
    EXPECT_TRUE(Call(get, {Value("/a/sticker")}).isAbsent()) << get;
  EXPECT_EQ(Call("GetStickerTexCache", {Value("/a/sticker")}).tablePointer()->length(), 0);
}

TEST_F(OrvelCacheModuleTest, TheCacheOutlivesTheEnginesResetBetweenPackages) {
  Call("PushStickerPositionCache", {Value("/a/sticker"), Value(maths::vector3(0.5f, 0, 0))});
  runtime::Current().Get<tamrixcore::Engine>().Reset();
  // Read from the native cache object instead of the module, which also shows that the module
  // stores into this object and keeps no copy of its own.
  EXPECT_EQ(runtime::Current().Get<tamrixcore::OrvelCache>().GetStickerPositionCache("/a/sticker"),
            maths::vector3(0.5f, 0, 0));
}

}  // namespace
}  // namespace glimmora::engine
