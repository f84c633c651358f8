// Script class records kept by the class table: made once when their class is described, answered by
// the C++ class, absent (a loud fault) where no library described them, never shared by runtimes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/runtime.h"
#include "value/class_record.h"
#include "value/class_table.h"
#include "value/install.h"

namespace glimmora::value {
namespace {

struct Described {};
struct NeverDescribed {};
struct BuiltOnDescribed {};

// A maker that counts the records it made.
auto CountingMaker(int& makes) {
  return [&makes] {
    ++makes;
    return std::make_shared<ClassRecord>();
  };
}

ClassPtr MakeRecord() {
  return std::make_shared<ClassRecord>();
}

TEST(ScriptClassRecords, AClassIsMadeOnceWhenDescribedAndAnsweredAfter) {
  int makes = 0;
  ClassTable& classes = runtime::Current().Get<ClassTable>();
  const ClassPtr& described = classes.DescribeScriptClass<Described>(CountingMaker(makes));
  ASSERT_TRUE(described);
  EXPECT_EQ(makes, 1);
  // Described again (a library installing twice, two registration steps): the first record stays.
  EXPECT_EQ(classes.DescribeScriptClass<Described>(CountingMaker(makes)), described);
  EXPECT_EQ(makes, 1);
  // Looked up as often as wanted: nothing more is made.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(classes.ScriptClass<Described>(), described);
  EXPECT_EQ(makes, 1);
}

TEST(ScriptClassRecords, AMakerMayDescribeTheClassItBuildsOnFirst) {
  int makes = 0;
  ClassTable& classes = runtime::Current().Get<ClassTable>();
  const ClassPtr& derived = classes.DescribeScriptClass<BuiltOnDescribed>([&classes, &makes] {
    const ClassPtr& base = classes.DescribeScriptClass<Described>(CountingMaker(makes));
    ClassPtr record = std::make_shared<ClassRecord>();
    record->rawset("base", Value(std::static_pointer_cast<Table>(base)));
    return record;
  });
  ASSERT_TRUE(derived);
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(derived->rawget("base").asTable(),
            std::static_pointer_cast<Table>(classes.ScriptClass<Described>()));
}

TEST(ScriptClassRecords, AClassNoLibraryDescribedIsAFaultNamingIt) {
  const ClassTable& classes = runtime::Current().Get<ClassTable>();
  try {
    (void)classes.ScriptClass<NeverDescribed>();
    FAIL() << "an undescribed class was answered";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("NeverDescribed"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("not described"), std::string::npos) << e.what();
  }
}

TEST(ScriptClassRecords, TwoRuntimesShareNoRecord) {
  const ClassPtr mine = runtime::Current().Get<ClassTable>().DescribeScriptClass<Described>(&MakeRecord);
  runtime::OwnedRuntime other;  // current on this thread while it lives
  Install(*other);
  ClassTable& theirs = other->Get<ClassTable>();
  EXPECT_THROW((void)theirs.ScriptClass<Described>(), std::logic_error);
  const ClassPtr own = theirs.DescribeScriptClass<Described>(&MakeRecord);
  ASSERT_TRUE(own);
  EXPECT_NE(own, mine);
}

// An object's own code finds the class table that described its class, also through a class
// extending it; an object of no described class is a loud fault.
TEST(ScriptClassRecords, AnObjectFindsTheTableThatDescribedItsClass) {
  ClassTable& classes = runtime::Current().Get<ClassTable>();
  const ClassPtr& described = classes.DescribeScriptClass<Described>(&MakeRecord);
  auto extended = std::make_shared<ClassRecord>();
  extended->setClassLink(described);
  auto direct = Table::Make();
  direct->setClassLink(described);
  auto throughBase = Table::Make();
  throughBase->setClassLink(extended);
  EXPECT_EQ(&ClassTableOf(*direct), &classes);
  EXPECT_EQ(&ClassTableOf(*throughBase), &classes);
  auto undescribed = Table::Make();
  undescribed->setClassLink(std::make_shared<ClassRecord>());
  EXPECT_THROW(ClassTableOf(*undescribed), std::logic_error);
  EXPECT_THROW(ClassTableOf(*Table::Make()), std::logic_error);
}

}  // namespace
}  // namespace glimmora::value
