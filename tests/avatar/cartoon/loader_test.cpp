// The cartoon loader over configurations, templates and records the tests write, with the stored
// record or a loopback analysis service; the answer it gives and the files it writes.
#include "avatar/cartoon/loader.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "avatar/cartoon/resloader.h"
#include "avatar/cartoon/web.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "platform/http/http_client.h"
#include "platform/http/support/loopback_server.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::avatar::cartoon {
namespace {

using testing::Json;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using value::Value;

// Maps an attribute to its model and the number in the record, written as text, to a label. Hair
// has a gender level above the numbers and the others have none. The hat knows just "1", so the
// record's hat 2 finds no label.
constexpr const char* kLabels = R"({
  "hair":    {"model": "hair", "label": {"male": {"1": "crew", "2": "spiky"}, "female": {"1": "bob", "2": "long"}}},
  "glasses": {"model": "eyewear", "label": {"0": "none", "1": "round", "2": "square"}},
  "shape":   {"model": "face", "label": {"1": "oval", "2": "round"}},
  "beard":   {"model": "beard", "label": {"1": "full", "2": "goatee"}},
  "hat":     {"model": "hat", "label": {"1": "cap"}}
})";
// TEMPLATES stands for the temporary directory, which the fixture's constructor fills in. Hair and
// face have a gender level while eyewear and beard do not, so both forms of lookup are used. The
// hat has no models entry here.
constexpr const char* kResources = R"({
  "template": {"male": "TEMPLATES/male.json", "female": "TEMPLATES/female.json"},
  "models": {
    "hair":    {"male": {"crew": {"mesh": "hair/crew"}, "spiky": {"mesh": "hair/spiky"}},
                "female": {"bob": {"mesh": "hair/bob"}, "long": {"mesh": "hair/long"}}},
    "eyewear": {"round": {"mesh": "glasses/round"}, "square": {"mesh": "glasses/square"}},
    "face":    {"male": {"oval": {"mesh": "face/oval_m"}, "round": {"mesh": "face/round_m"}},
                "female": {"oval": {"mesh": "face/oval_f"}, "round": {"mesh": "face/round_f"}}},
    "beard":   {"full": {"mesh": "beard/full"}, "goatee": {"mesh": "beard/goatee"}}
  }
})";
// The eyewear, mole and hat entries are there to show what the loader does with template parts:
// eyewear must survive, because the glasses are stored under the attribute's own name, while mole
// and hat must disappear.
constexpr const char* kMaleTemplate =
    R"({"cartoon": {"name": "male", "models": {"body": {"mesh": "body/m"}, "hair": {"mesh": "hair/default_m"},
        "eyewear": {"mesh": "keep"}, "mole": {"mesh": "mole"}, "hat": {"mesh": "hat/top"}}}})";
constexpr const char* kFemaleTemplate =
    R"({"cartoon": {"name": "female", "models": {"body": {"mesh": "body/f"}, "hair": {"mesh": "hair/default_f"}}}})";
// Male 1 selects the male template. Mole has no label entry and hat 2 has no label, so both cover
// the removal of a part. RECORD-MARK is the text that the logging test searches for.
constexpr const char* kRecord = R"({
  "appearance": {"male": 1, "hair": 2, "glasses": 1, "shape": 2, "beard": 1, "mole": 3, "hat": 2,
                 "hair_color": [30, 60, 90]},
  "id_weights": [0.25, "RECORD-MARK"],
  "face_reconstruction": {"albedo_color": [255, 0, 51]}
})";

// Gives each test a directory with labels, resources, two templates and a stored record, and
// points the loader's output into that directory. The helpers build loader configurations and read
// nested answers without failing on a missing level.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() {
    dir_.Write("labels.json", kLabels);
    dir_.Write("resources.json", Replace(kResources, "TEMPLATES", dir_.path().string()));
    dir_.Write("male.json", kMaleTemplate);
    dir_.Write("female.json", kFemaleTemplate);
    dir_.Write("stored/detail.json", kRecord);
    std::filesystem::create_directories(dir_ / "out");
    loader().SetOutputFolder(dir_ / "out");
    // Polling waits through the client's sleeper, so an empty one lets the photo tests finish
    // without real pauses.
    runtime::Current().Get<http::HttpClient>().SetSleeper([](double) {});
  }
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  }
  // A loader configuration over the fixture's files, with extra members.
  std::string Configuration(const std::string& extra = "", const std::string& name = "load.json") {
    // The extra members come after the fixture's own. Cases that pass a second detail_win
    // therefore rely on the later of two equal keys being used. Writing under the same name
    // replaces the earlier configuration, so a test that needs two side by side passes a name.
    std::string text = "{\"default\": \"" + (dir_ / "resources.json") + "\", \"labels\": \"" +
                       (dir_ / "labels.json") + "\", \"detail_win\": \"" + (dir_ / "stored/detail.json") +
                       "\"";
    if (!extra.empty()) text += ", " + extra;
    return dir_.Write(name, text + "}");
  }
  static Loader& loader() { return runtime::Current().Get<Loader>(); }
  static ResLoader& resources() { return runtime::Current().Get<ResLoader>(); }
  static Value Path(const Value& root, std::initializer_list<const char*> keys) {
    Value at = root;
    // A step through something that is not a table gives an absent value, and the remaining keys
    // then keep it absent. A caller can ask for a deep path without checking the levels above it.
    for (const char* key : keys) at = at.isTable() ? at.asTable()->rawget(key) : Value();
    return at;
  }
  // The marker keeps an absent value apart from an empty text in comparisons and messages.
  static std::string Text(const Value& value) { return value.isAbsent() ? "<absent>" : value::ToText(value); }
  // A file that does not exist reads as an empty string, so a missing output shows up later, when
  // the text is parsed and compared.
  std::string ReadOut(const std::string& name) const {
    std::ifstream in(dir_ / ("out/" + name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing::TempDir dir_;
  // Capture begins before the constructor's body runs, so lines from the setup are included. Tests
  // that look for a line from one particular load call Clear first.
  corelib::LogCapture log_;
};

TEST_F(LoaderTest, StoredRecordFillsTheGenderTemplate) {
  const Value answer = loader().Load(Configuration());
  ASSERT_TRUE(answer.isTable());
  const Value config = Path(answer, {"config"});
  EXPECT_EQ(Text(Path(config, {"name"})), "male");
  struct Case {
    const char* part;
    const char* mesh;  // null: no entry
  };
  const Case cases[] = {
      {"body", "body/m"},            // no attribute names it: left as it was
      {"hair", "hair/spiky"},        // label under "male", resource under "male"
      {"glasses", "glasses/round"},  // the attribute's own name, the label without a gender level
      {"eyewear", "keep"},           // the model name is not the entry's name
      {"beard", "beard/full"},       // a model without a gender level
      {"mole", nullptr},             // no label entry: removed
      {"hat", nullptr},              // no model label for 2: removed
      {"shape", nullptr},            // the face goes to `face`, not to models
      {"male", nullptr},
  };
  for (const Case& c : cases) {
    const Value mesh = Path(config, {"models", c.part, "mesh"});
    if (c.mesh == nullptr)
      EXPECT_TRUE(Path(config, {"models", c.part}).isAbsent()) << c.part << " holds " << Text(mesh);
    else
      EXPECT_EQ(Text(mesh), c.mesh) << c.part;
  }
  // Shape 2 is the label "round" of model "face", and the male level of that model gives
  // face/round_m.
  EXPECT_EQ(Text(Path(config, {"face", "mesh"})), "face/round_m");
  // Lists are tables counted from 1, so key 1 is the first weight.
  EXPECT_EQ(Text(Path(config, {"id_weights"}).asTable()->rawget(std::int64_t{1})), "0.25");
  EXPECT_TRUE(log_.Contains("use detail file: " + (dir_ / "stored/detail.json")));
}

TEST_F(LoaderTest, ColoursAreReversedAndScaledWithAlphaOne) {
  const Value answer = loader().Load(Configuration());
  struct Case {
    const char* key;
    double rgba[4];
  };
  // The record's hair colour [30, 60, 90] becomes 90/255, 60/255, 30/255 and alpha 1. The skin
  // colour comes from albedo_color [255, 0, 51], which reversed gives 0.2, 0 and 1.
  const Case cases[] = {{"hair_color", {90 / 255.0, 60 / 255.0, 30 / 255.0, 1.0}},
                        {"skin_color", {51 / 255.0, 0.0, 1.0, 1.0}}};
  for (const Case& c : cases) {
    const Value colour = Path(answer, {c.key});
    ASSERT_TRUE(colour.isTable()) << c.key;
    // The length is asserted before the loop because the loop dereferences the number at each of
    // the four places.
    ASSERT_EQ(colour.asTable()->length(), 4) << c.key;
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(*colour.asTable()->rawget(std::int64_t{i + 1}).asNumber(), c.rgba[i], 1e-9) << c.key << i;
  }
  const Value hair = Path(answer, {"hair_color"});
  // The same hair colour again as plain decimals, which do not depend on the division used in the
  // table above.
  EXPECT_NEAR(*hair.asTable()->rawget(std::int64_t{1}).asNumber(), 0.3529, 1e-4);
  EXPECT_NEAR(*hair.asTable()->rawget(std::int64_t{2}).asNumber(), 0.2353, 1e-4);
  EXPECT_NEAR(*hair.asTable()->rawget(std::int64_t{3}).asNumber(), 0.1176, 1e-4);
}

TEST_F(LoaderTest, OnlyTheNumberOneSelectsTheMaleTemplate) {
  struct Case {
    const char* male;  // the member as JSON text, null: absent
    const char* template_;
  };
  // The number counts, not its spelling: 1.0 is male like 1. The text "1", the value true, the
  // number 2 and a missing member all fall to the female template.
  const Case cases[] = {{"1", "male"},       {"1.0", "male"},    {"0", "female"}, {nullptr, "female"},
                        {"\"1\"", "female"}, {"true", "female"}, {"2", "female"}};
  for (const Case& c : cases) {
    const std::string record = c.male == nullptr
                                   ? R"({"appearance": {"hair": 1}})"
                                   : std::string(R"({"appearance": {"hair": 1, "male": )") + c.male + "}}";
    // One loader serves all the rounds and the record keeps its path, so an answer from an earlier
    // record would show: the third round must change from male to female.
    dir_.Write("stored/detail.json", record);
    testing::TouchLater(dir_ / "stored/detail.json");
    const Value answer = loader().Load(Configuration());
    EXPECT_EQ(Text(Path(answer, {"config", "name"})), c.template_) << (c.male ? c.male : "absent");
    // Hair 1 is "crew" for male and "bob" for female. The gender that picks the template must
    // therefore also steer the label and resource lookups.
    EXPECT_EQ(Text(Path(answer, {"config", "models", "hair", "mesh"})),
              std::string(c.template_) == "male" ? "hair/crew" : "hair/bob");
  }
}

TEST_F(LoaderTest, ResourceLookupTakesTheGenderLevelFirst) {
  // The four attributes cover labels with a gender level, labels without one, a mixture of both,
  // and no label table at all.
  dir_.Write("labels2.json", R"({
    "both":   {"model": "gendered", "label": {"male": {"2": "m2"}, "female": {"2": "f2"}}},
    "plain":  {"model": "gendered", "label": {"2": "p2", "2.5": "half"}},
    "flat":   {"model": "flat", "label": {"male": {"2": "m2"}, "2": "p2"}},
    "nolabel": {"model": "flat"}
  })");
  // The label "half" exists just under the flat model, so that a lookup which strayed from
  // "gendered" into another model would be noticed.
  dir_.Write("res2.json", R"({"models": {
    "gendered": {"male": {"m2": "GM-m2", "p2": "GM-p2"}, "female": {"f2": "GF-f2", "p2": "GF-p2"}},
    "flat": {"m2": "F-m2", "p2": "F-p2", "half": "F-half"}
  }})");
  ASSERT_TRUE(resources().LoadLabels(dir_ / "labels2.json"));
  ASSERT_TRUE(resources().LoadResources(dir_ / "res2.json"));
  struct Case {
    const char* attribute;
    Value label;
    const char* gender;
    const char* model;     // null: none
    const char* resource;  // null: none
  };
  // Two lookups follow each other, and each tries the gender level before the plain one. For
  // "flat" with 2 and male, the label is "m2" and the model has no male level, so "F-m2" is found
  // directly. For female the labels have no such level either, so "2" gives "p2" and then "F-p2".
  const Case cases[] = {
      {"both", value::Int(2), "male", "gendered", "GM-m2"},
      {"both", value::Num(2.0), "female", "gendered", "GF-f2"},  // 2.0 is the label "2"
      {"both", Value("2"), "male", "gendered", "GM-m2"},
      {"plain", value::Int(2), "male", "gendered", "GM-p2"},
      {"plain", value::Int(2), "female", "gendered", "GF-p2"},
      {"plain", value::Num(2.5), "male", "gendered", nullptr},  // "half" is not a gendered model label
      {"flat", value::Int(2), "male", "flat", "F-m2"},
      {"flat", value::Int(2), "female", "flat", "F-p2"},  // no "female" level: directly
      {"flat", value::Int(3), "female", "flat", nullptr},
      {"nolabel", value::Int(2), "male", nullptr, nullptr},
      {"unknown", value::Int(2), "male", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const FoundResource found = resources().GetResource(c.attribute, c.label, c.gender);
    const std::string what = std::string(c.attribute) + " " + Text(c.label) + " " + c.gender;
    // The model can be known while the resource is absent, as for "flat" with 3. An attribute
    // without a label table gives neither, even though "nolabel" names a model.
    if (c.model == nullptr)
      EXPECT_FALSE(found.model) << what;
    else
      EXPECT_EQ(found.model, c.model) << what;
    EXPECT_EQ(Text(found.resource), c.resource ? c.resource : "<absent>") << what;
  }
  EXPECT_FALSE(resources().GetTemplate("male")) << "this resource configuration names no template";
}

TEST_F(LoaderTest, LabelTextsWriteWholeNumbersWithoutAFraction) {
  struct Case {
    Value label;
    const char* text;
  };
  // The text form is the key into the label table, so 2 and 2.0 must both give "2". A value that
  // is already text passes unchanged: "2.0" stays "2.0" and would not match the key "2".
  const Case cases[] = {{value::Int(2), "2"},     {value::Num(2.0), "2"}, {value::Num(-3.0), "-3"},
                        {value::Num(2.5), "2.5"}, {Value("2.0"), "2.0"},  {Value("curly"), "curly"}};
  for (const Case& c : cases) EXPECT_EQ(LabelText(c.label), c.text);
}

TEST_F(LoaderTest, UnreadableConfigurationsLogTheJsonLoadersError) {
  struct Case {
    const char* what;
    std::string configuration;
    std::string missing;
  };
  // Each case breaks a different file in the chain: the loader configuration itself, the labels it
  // names, or the resources it names. The other paths stay valid, so the logged path shows which
  // read failed.
  const Case cases[] = {
      {"loader", dir_ / "absent.json", dir_ / "absent.json"},
      {"labels",
       dir_.Write("c1.json", "{\"default\": \"" + (dir_ / "resources.json") + "\", \"labels\": \"" +
                                 (dir_ / "nolabels.json") + "\", \"detail_win\": \"" +
                                 (dir_ / "stored/detail.json") + "\"}"),
       dir_ / "nolabels.json"},
      {"resources",
       dir_.Write("c2.json", "{\"default\": \"" + (dir_ / "nores.json") + "\", \"labels\": \"" +
                                 (dir_ / "labels.json") + "\", \"detail_win\": \"" +
                                 (dir_ / "stored/detail.json") + "\"}"),
       dir_ / "nores.json"},
  };
  for (const Case& c : cases) {
    // A fresh runtime gives each case a new loader. Labels or resources read in an earlier round
    // cannot stand in for the file that is missing now.
    glimmora::testing::TestRuntime own;
    runtime::Runtime& rt = *own;
    corelib::LogCapture log;
    rt.Get<Loader>().SetOutputFolder(dir_ / "out");
    const Value answer = rt.Get<Loader>().Load(c.configuration);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "json file:" + c.missing + " not exist")) << c.what;
    // For missing labels just the log line is checked; the other two cases must also give no
    // answer.
    if (std::string(c.what) == "loader" || std::string(c.what) == "resources") {
      EXPECT_TRUE(answer.isAbsent()) << c.what;
    }
  }
}

TEST_F(LoaderTest, NothingWithoutUsableConfigurations) {
  struct Case {
    const char* what;
    std::string configuration;
  };
  // The first four cases fail at the configurations, the last two at the record. Those two repeat
  // detail_win through the extra members to replace the fixture's valid record.
  const Case cases[] = {
      {"no loader configuration", dir_ / "none.json"},
      {"not an object", dir_.Write("list.json", "[1, 2]")},
      {"default without labels",
       dir_.Write("nolabels.json", "{\"default\": \"" + (dir_ / "resources.json") + "\", \"detail_win\": \"" +
                                       (dir_ / "stored/detail.json") + "\"}")},
      {"configurations never loaded",
       dir_.Write("bare.json", "{\"detail_win\": \"" + (dir_ / "stored/detail.json") + "\"}")},
      {"a record that is no object",
       Configuration("\"detail_win\": \"" + dir_.Write("stored/list.json", "[1, 2]") + "\"", "c4.json")},
      {"a record without appearance",
       Configuration("\"detail_win\": \"" + dir_.Write("stored/plain.json", R"({"id_weights": [1]})") + "\"",
                     "c3.json")},
  };
  for (const Case& c : cases) {
    // The "never loaded" case depends on this: with a shared runtime, the labels and resources of
    // an earlier round could already be in place.
    glimmora::testing::TestRuntime own;
    runtime::Runtime& rt = *own;
    corelib::LogCapture log;
    rt.Get<Loader>().SetOutputFolder(dir_ / "out");
    EXPECT_TRUE(rt.Get<Loader>().Load(c.configuration).isAbsent()) << c.what;
    EXPECT_FALSE(log.Lines().empty()) << c.what << ": logged";
  }
  // The rounds share one output folder, so a single check after the loop covers them all: a failed
  // load leaves neither the record nor the answer behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out/detail.json"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out/res.json"));
}

TEST_F(LoaderTest, MissingTemplateOrRecordNamesTheResolvedPath) {
  std::filesystem::remove(dir_ / "stored/detail.json");
  EXPECT_TRUE(loader().Load(Configuration()).isAbsent());
  // The expected text has no space between "file" and the path, and the comparison needs it
  // exactly so.
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error,
                            "[CARTOON]: Can not find file" + (dir_ / "stored/detail.json")));

  // With the record restored, the template is the one thing missing. The record's male 1 makes
  // male.json the file that is needed, with its path taken from the resource configuration.
  dir_.Write("stored/detail.json", kRecord);
  std::filesystem::remove(dir_ / "male.json");
  EXPECT_TRUE(loader().Load(Configuration()).isAbsent());
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "[CARTOON]: Can not find file" + (dir_ / "male.json")));
}

TEST_F(LoaderTest, WritesTheRecordAndTheAnswerButNeverLogsTheRecord) {
  const Value answer = loader().Load(Configuration());
  ASSERT_TRUE(answer.isTable());
  core::OrvelJson& json = runtime::Current().Get<core::OrvelJson>();
  const Value record = json.LoadJsonString(std::string_view(ReadOut("detail.json")));
  const Value written = json.LoadJsonString(std::string_view(ReadOut("res.json")));
  // Finding the mark in the written record proves that it passed through the loader, without which
  // the log check below would mean nothing.
  EXPECT_EQ(Text(Path(record, {"id_weights"}).asTable()->rawget(std::int64_t{2})), "RECORD-MARK");
  EXPECT_EQ(Text(Path(record, {"appearance", "hair"})), "2");
  EXPECT_EQ(Text(Path(written, {"config", "models", "hair", "mesh"})), "hair/spiky");
  // Both sides go through the same JSON writer, so the comparison is between texts and covers the
  // whole answer, not just selected members.
  EXPECT_EQ(*json.StoreJsonString(written), *json.StoreJsonString(answer)) << "res.json holds the answer";
  for (const corelib::LogCapture::Line& line : log_.Lines())
    EXPECT_EQ(line.text.find("RECORD-MARK"), std::string::npos) << line.text;
}

TEST_F(LoaderTest, AndroidTakesTheNewestStoredRecordOfTheStem) {
  // The platform decides where the record is looked for, so the flags are set before the first
  // load.
  core::HostFlags flags;
  flags.platform = core::Platform::Android;
  core::SetFlags(flags);
  // Sets access and modification time to a fixed second, so the order of the files does not depend
  // on how quickly they were written. A failed assertion leaves just this lambda; the test itself
  // goes on.
  const auto stamp = [](const std::string& path, long seconds) {
    utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
  };
  struct Case {
    const char* what;
    const char* older;
    const char* newer;
  };
  const Case cases[] = {{"side by side", "records/detail_a.json", "records/detail_b.json"},
                        {"the newer below", "records/detail_a.json", "records/deep/er/detail_b.json"},
                        {"the older below", "records/deep/detail_a.json", "records/detail_b.json"}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ / "records");
    // The older record is female and the newer one male, so the template's name alone tells which
    // of the two was used.
    const std::string older = dir_.Write(c.older, R"({"appearance": {"male": 0, "hair": 1}})");
    const std::string newer = dir_.Write(c.newer, R"({"appearance": {"male": 1, "hair": 1}})");
    // The two decoys carry the latest times, 300 and 400, and are female. One has the stem
    // "detail_" but ends in .bak; the other ends in .json but has another stem. If either were
    // accepted, it would win by age and change the answer.
    const std::string otherEnding = dir_.Write("records/detail_c.json.bak", R"({"appearance": {"male": 0}})");
    const std::string otherStem = dir_.Write("records/summary.json", R"({"appearance": {"male": 0}})");
    stamp(older, 100);
    stamp(newer, 200);
    stamp(otherEnding, 300);
    stamp(otherStem, 400);
    // The first and third cases have the same newer path, so without clearing, the line from the
    // first round would satisfy the check in the third.
    log_.Clear();
    const std::string configuration =
        Configuration("\"detail_android\": \"" + (dir_ / "records/detail_.json") + "\"");
    const Value answer = loader().Load(configuration);
    EXPECT_EQ(Text(Path(answer, {"config", "name"})), "male") << c.what;
    EXPECT_TRUE(log_.Contains("use detail file: " + newer)) << c.what;
  }

  // With an empty folder the search finds nothing, and the load must still succeed from the
  // detail_win record.
  std::filesystem::remove_all(dir_ / "records");
  std::filesystem::create_directories(dir_ / "records");
  log_.Clear();
  const std::string configuration =
      Configuration("\"detail_android\": \"" + (dir_ / "records/detail_.json") + "\"");
  EXPECT_TRUE(loader().Load(configuration).isTable());
  EXPECT_TRUE(log_.Contains("use detail file: " + (dir_ / "stored/detail.json")))
      << "no match: the desktop record";
}

TEST_F(LoaderTest, DesktopIgnoresTheAndroidRecords) {
  // This record is female while the stored one is male, so taking it on the desktop would change
  // the name.
  const std::string newer = dir_.Write("records/detail_b.json", R"({"appearance": {"male": 0}})");
  const Value answer =
      loader().Load(Configuration("\"detail_android\": \"" + (dir_ / "records/detail_.json") + "\""));
  EXPECT_EQ(Text(Path(answer, {"config", "name"})), "male");
  EXPECT_TRUE(log_.Contains("use detail file: " + (dir_ / "stored/detail.json")));
}

TEST_F(LoaderTest, PhotoIsAnalysedByTheServiceAndKeptForLaterLoads) {
  const std::string photo = dir_.Write("me.png", "PNG-BYTES");
  // Plays both halves of the exchange: a POST is answered with a task id and other requests with a
  // finished result. Female and hair 2 differ from the stored record, so the answer shows where
  // the data came from.
  LoopbackServer service([](const ReceivedRequest& request) {
    if (request.method == "POST") return Json(200, R"({"task_id":"t9"})");
    return Json(200,
                R"({"status":"processed","result":{"appearance":{"male":0,"hair":2},"id_weights":[7]}})");
  });
  const std::string endpoint = "\"host\": \"127.0.0.1\", \"port\": " + std::to_string(service.port());
  const Value answer = loader().Load(Configuration("\"image\": \"" + photo + "\", " + endpoint));
  EXPECT_EQ(Text(Path(answer, {"config", "name"})), "female");
  EXPECT_EQ(Text(Path(answer, {"config", "models", "hair", "mesh"})), "hair/long");
  EXPECT_EQ(loader().image, photo);

  // This configuration names no image, yet the photo from the first load must be uploaded again,
  // which makes two POST requests. The file has its own name, so the first configuration stays as
  // it was.
  const Value again = loader().Load(Configuration(endpoint, "second.json"));
  EXPECT_EQ(Text(Path(again, {"config", "name"})), "female") << "the photo stays set";
  std::size_t uploads = 0;
  for (const ReceivedRequest& request : service.Requests()) uploads += request.method == "POST";
  EXPECT_EQ(uploads, 2u);
  // Configuration still supplies detail_win in both loads, so the stored record was available and
  // had to be passed over.
  EXPECT_FALSE(log_.Contains("use detail file: ")) << "no stored record with a photo";
}

TEST_F(LoaderTest, FailedAnalysisLogsTheClientsTextThenTheLoaders) {
  const std::string photo = dir_.Write("me.jpg", "JPEG");
  // In a refusal the service's failure text arrives in the task_id member.
  LoopbackServer service([](const ReceivedRequest&) { return Json(503, R"({"task_id":"service busy"})"); });
  const std::string endpoint = "\"host\": \"127.0.0.1\", \"port\": " + std::to_string(service.port());
  EXPECT_TRUE(loader().Load(Configuration("\"image\": \"" + photo + "\", " + endpoint)).isAbsent());
  const std::vector<corelib::LogCapture::Line> lines = log_.Lines();
  // The number of lines serves as "not found", which is why both positions are asserted to be
  // below it before their order is compared.
  std::size_t client = lines.size(), loaderLine = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.find("Error: service busy") != std::string::npos) client = i;
    if (lines[i].text.find("[CARTOON]: Connect server error.") != std::string::npos) loaderLine = i;
  }
  ASSERT_LT(client, lines.size());
  ASSERT_LT(loaderLine, lines.size());
  EXPECT_LT(client, loaderLine);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out/detail.json"));

  // Clearing first makes sure that the lines checked at the end come from this second load, whose
  // configuration names a photo but neither host nor port.
  log_.Clear();
  EXPECT_TRUE(loader().Load(Configuration("\"image\": \"" + photo + "\"", "nohost.json")).isAbsent())
      << "no endpoint, no analysis";
  EXPECT_FALSE(log_.Lines().empty());
}

TEST_F(LoaderTest, OnImageChangedNeedsALoadWithAPhotoFirst) {
  LoopbackServer service([](const ReceivedRequest&) { return Json(200, R"({"task_id":"t"})"); });
  // The client gets a working endpoint and the photo exists, so the missing load is what stops the
  // analysis. The empty request list shows that it stops before anything is sent.
  ASSERT_TRUE(runtime::Current().Get<Web>().Initialize("127.0.0.1", service.port()));
  const ImageResult result = loader().OnImageChanged(dir_.Write("me.jpg", "JPEG"));
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.record.isAbsent());
  EXPECT_TRUE(service.Requests().empty());
}

TEST_F(LoaderTest, ShippedDefaultConfigurationLoads) {
  // Without an argument the loader takes its default configuration. Just the shape of the answer
  // is checked, so other shipped values do not break the test, and the output still goes to the
  // fixture's folder.
  const Value answer = loader().Load();
  ASSERT_TRUE(answer.isTable()) << "the default configuration and its stored record";
  EXPECT_TRUE(Path(answer, {"config", "models"}).isTable());
  EXPECT_TRUE(Path(answer, {"hair_color"}).isTable());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "out/res.json"));
}

}  // namespace
}  // namespace glimmora::avatar::cartoon
