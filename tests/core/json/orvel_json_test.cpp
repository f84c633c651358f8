#include "core/json/orvel_json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/json/json_file.h"
#include "core/value_names.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::core {
namespace {
namespace fs = std::filesystem;
using corelib::LogCapture;
using corelib::LogLevel;

class OrvelJsonFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return "comm:" + name; }
  // Writes a document {"v": n}.
  void Put(const std::string& name, int n) { dir.Write(name, "{\"v\":" + std::to_string(n) + "}"); }
  // Rewrites the file but keeps its time stamp: only a read from disk can see the change.
  void Sneak(const std::string& name, int n) {
    const auto stamp = fs::last_write_time(dir.path() / name);
    Put(name, n);
    fs::last_write_time(dir.path() / name, stamp);
  }
  // Rewrites the file with a time stamp of its own.
  void Change(const std::string& name, int n) {
    Put(name, n);
    testing::TouchLater(dir / name, 2 + ++changes_);
  }
  Value V(const std::string& name) {
    Value doc = json.LaodJsonFile(Path(name));
    return doc.isTable() ? doc.asTable()->rawget("v") : Value("absent");
  }

  testing::TempDir dir;
  corelib::IFileSystem files{dir.path().string()};
  OrvelJson json{files};
  int changes_ = 0;
};

TEST_F(OrvelJsonFiles, EveryCallerGetsAPrivateCopy) {
  dir.Write("config.json", R"({"list":[1,2],"map":{"a":1}})");
  Value first = json.LaodJsonFile(Path("config.json"));
  Value second = json.LoadJsonFile(Path("config.json"));
  ASSERT_TRUE(first.isTable() && second.isTable());
  EXPECT_NE(first.asTable(), second.asTable());
  first.asTable()->rawget("list").asTable()->rawset(1, Int(99));
  first.asTable()->rawset("map", Value());
  Value third = json.LaodJsonFile(Path("config.json"));
  EXPECT_EQ(third.asTable()->rawget("list").asTable()->at(1), Int(1));
  EXPECT_EQ(third.asTable()->rawget("map").asTable()->rawget("a"), Int(1));
}

TEST_F(OrvelJsonFiles, AnUnchangedFileIsNotReadAgainAndAChangedOneIs) {
  Put("a.json", 1);
  EXPECT_EQ(V("a.json"), Int(1));
  Sneak("a.json", 2);
  EXPECT_EQ(V("a.json"), Int(1));  // same time stamp: the cached document
  Change("a.json", 3);
  EXPECT_EQ(V("a.json"), Int(3));  // new time stamp: read again
  // The same file under another path text is an entry of its own.
  Sneak("a.json", 4);
  EXPECT_EQ(json.LaodJsonFile(dir / "a.json").asTable()->rawget("v"), Int(4));
  EXPECT_EQ(V("a.json"), Int(3));
}

TEST_F(OrvelJsonFiles, TheCacheHoldsTheLastTwentyReadsFromDisk) {
  for (int i = 0; i <= 20; ++i) Put("f" + std::to_string(i) + ".json", i);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(V("f" + std::to_string(i) + ".json"), Int(i));
  Sneak("f1.json", 101);
  EXPECT_EQ(V("f1.json"), Int(1));  // still cached; a hit takes no new place
  Sneak("f0.json", 100);
  EXPECT_EQ(V("f0.json"), Int(100));  // the 21st read dropped the first file
  Sneak("f1.json", 102);
  EXPECT_EQ(V("f1.json"), Int(102));  // and reading f0 again pushed f1 out
}

TEST_F(OrvelJsonFiles, APathReadAgainAfterAChangeHoldsTwoPlaces) {
  Put("a.json", 1);
  EXPECT_EQ(V("a.json"), Int(1));
  Change("a.json", 2);
  EXPECT_EQ(V("a.json"), Int(2));  // places 1 and 2
  for (int i = 1; i <= 18; ++i) {  // places 3 to 20
    Put("b" + std::to_string(i) + ".json", i);
    V("b" + std::to_string(i) + ".json");
  }
  Sneak("a.json", 3);
  EXPECT_EQ(V("a.json"), Int(2));  // still the current document
  Put("b19.json", 19);
  V("b19.json");  // the 21st place drops the head: a's older place, with a's current document
  EXPECT_EQ(V("a.json"), Int(3));
}

TEST_F(OrvelJsonFiles, AMissingFileIsLoggedAndReadOnceItExists) {
  LogCapture log;
  EXPECT_TRUE(json.LaodJsonFile(Path("later.json")).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "json file:comm:later.json not exist"));
  Put("later.json", 5);
  EXPECT_EQ(V("later.json"), Int(5));
  // Once cached, a file that goes away is reported missing again, and the old entry stays.
  fs::remove(dir.path() / "later.json");
  log.Clear();
  EXPECT_TRUE(json.LaodJsonFile(Path("later.json")).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "json file:comm:later.json not exist"));
}

// What is no JSON file is logged with the fixed text and, beside it, why.
TEST_F(OrvelJsonFiles, WhatIsNoFileIsLoggedWithItsReasonBesideTheFixedText) {
  ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);  // no writer: a plain open would wait
  fs::create_directories(dir.path() / "folder.json");
  testing::TempDir outside;
  outside.Write("secret.json", "{\"v\": 1}");
  fs::create_symlink(outside / "secret.json", dir / "out.json");
  struct Case {
    std::string path, reason;
  } cases[] = {
      {Path("pipe.json"), "(it is a FIFO, not a regular file)"},
      {Path("folder.json"), "(it is a folder, not a regular file)"},
      {"/dev/zero", "(it is a device, not a regular file)"},
      {Path("out.json"), "(it leads out of its folder)"},
      {Path("none.json"), "(there is no such file)"},
      {"comm:../up.json", "(it leaves the folder of comm:)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_TRUE(json.LaodJsonFile(c.path).isAbsent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "json file:" + c.path + " not exist " + c.reason));
  }
}

TEST_F(OrvelJsonFiles, ABrokenFileAnswersAbsentAndLeavesTheCacheAlone) {
  for (int i = 1; i <= 20; ++i) {
    Put("f" + std::to_string(i) + ".json", i);
    V("f" + std::to_string(i) + ".json");
  }
  dir.Write("broken.json", "{\"v\": [1, 2");
  LogCapture log;
  EXPECT_TRUE(json.LaodJsonFile(Path("broken.json")).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "json file:comm:broken.json is not valid JSON"));
  Sneak("f1.json", 100);
  EXPECT_EQ(V("f1.json"), Int(1));  // the failed read took no place in the queue
  // A cached file that breaks keeps failing until it is mended.
  Change("f2.json", 0);
  dir.Write("f2.json", "not json");
  testing::TouchLater(dir / "f2.json", 30);
  EXPECT_EQ(V("f2.json"), Value("absent"));
  Change("f2.json", 22);
  EXPECT_EQ(V("f2.json"), Int(22));
}

TEST_F(OrvelJsonFiles, PathsLeavingAPackageAreRefused) {
  files.SetResourcePath(dir / "package/");
  Put("secret.json", 1);
  LogCapture log;
  EXPECT_TRUE(json.LaodJsonFile("ress:../secret.json").isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the folder of ress:"));
}

TEST(OrvelJsonText, LoadAndStoreStrings) {
  OrvelJson& json = runtime::Current().Get<OrvelJson>();
  EXPECT_TRUE(json.LoadJsonString(Value()).isAbsent());
  EXPECT_TRUE(json.LoadJsonString(Value("null")).isAbsent());
  Value list = LoadJsonString(Value("[1,\"a\",{\"k\":true}]"));
  ASSERT_TRUE(list.isTable());
  EXPECT_EQ(list.asTable()->length(), 3);
  EXPECT_EQ(json.StoreJsonString(list), R"([1,"a",{"k":true}])");
  EXPECT_EQ(json.StoreJsonString(Value()), std::nullopt);
  EXPECT_EQ(json.StoreJsonString(Value("text")), R"("text")");

  LogCapture log;
  EXPECT_TRUE(LoadJsonString(Value("{broken")).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadJsonString: not valid JSON"));
  EXPECT_TRUE(LoadJsonString(Int(3)).isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadJsonString: a text is required"));
  EXPECT_EQ(json.StoreJsonString(Num(NAN)), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "StoreJsonString"));
  EXPECT_EQ(json.StoreJsonString(Value(std::string("\xff\xfe"))), std::nullopt);  // not UTF-8
}

// The sparse-list switch holds for the rest of the runtime's life; a new runtime starts without it.
TEST(OrvelJsonText, SparseListModeIsStickyForEveryLaterEncoding) {
  TablePtr sparse = Table::Make();
  sparse->rawset(1, Value("a"));
  sparse->rawset(100, Value("b"));
  OrvelJson& json = runtime::Current().Get<OrvelJson>();
  ASSERT_FALSE(json.SparseListMode());
  {
    LogCapture log;
    EXPECT_EQ(json.StoreJsonString(Value(sparse)), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too many gaps"));
  }
  EXPECT_EQ(json.StoreSparseJsonString(Value()), std::nullopt);  // nothing to write, but the switch is made
  EXPECT_TRUE(json.SparseListMode());
  EXPECT_EQ(json.StoreJsonString(Value(sparse)), R"({"1":"a","100":"b"})");
  testing::TempDir dir;
  ASSERT_TRUE(SaveJsonObject(Value(sparse), dir / "sparse.json"));
}

TEST(OrvelJsonSave, WritesTheFileOrAnswersTheErrorText) {
  testing::TempDir dir;
  TablePtr doc = Table::Make();
  doc->rawset("name", Value("glimmora"));
  doc->rawset("list", Value(Table::List({Int(1), Int(2)})));
  JsonSaveResult saved = SaveJsonObject(Value(doc), dir / "out.json");
  EXPECT_TRUE(saved.saved);
  EXPECT_TRUE(saved.error.empty());
  std::ifstream in(dir / "out.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, R"({"name":"glimmora","list":[1,2]})");

  LogCapture log;
  JsonSaveResult missing = SaveJsonObject(Value(doc), dir / "no/such/folder/out.json");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("No such file or directory"), std::string::npos) << missing.error;
  EXPECT_TRUE(log.Lines().empty());  // open failures are answered, not logged

  // A value that cannot be written fails before the file is touched.
  JsonSaveResult bad = SaveJsonObject(Num(NAN), dir / "out.json");
  EXPECT_FALSE(bad);
  EXPECT_FALSE(bad.error.empty());
  std::ifstream again(dir / "out.json");
  std::string kept((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, text);
}

TEST(OrvelJsonSave, EmptyTablesAreWrittenAsTheCallerAsks) {
  testing::TempDir dir;
  auto read = [&dir](const char* name) {
    std::ifstream in(dir / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  TablePtr doc = Table::Make();
  doc->rawset("list", Value(Table::Make()));
  doc->rawset("rows", Value(Table::List({Value(Table::Make())})));
  OrvelJson& module = runtime::Current().Get<OrvelJson>();
  ASSERT_TRUE(SaveJsonObject(module, Value(doc), dir / "objects.json", EmptyTables::Objects));
  EXPECT_EQ(read("objects.json"), R"({"list":{},"rows":[{}]})");
  ASSERT_TRUE(SaveJsonObject(module, Value(doc), dir / "arrays.json", EmptyTables::Arrays));
  EXPECT_EQ(read("arrays.json"), R"({"list":[],"rows":[[]]})");
  EXPECT_EQ(read("objects.json"), R"({"list":{},"rows":[{}]})") << "the module's default stays";
  EXPECT_EQ(module.StoreJsonString(Value(Table::Make())), "{}");
}

}  // namespace
}  // namespace glimmora::core
