// A post effect's number fields: values written as numbers read, everywhere and in every order, as
// the same values written by name would, and the script host hears them alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

// Records what each effect's script hears, in order; publishes "B" when asked to register.
class HearingHost : public IPostEffectScriptHost {
 public:
  explicit HearingHost(bool registers) : registers_(registers) {}
  bool Initialize(PostEffectEntity& effect) override {
    if (registers_) effect.RegisterScriptParameter("B");
    return true;
  }
  void SetParameter(PostEffectEntity& effect, std::string_view name, const value::Value& value) override {
    heard[&effect].emplace_back(std::string(name), value);
  }
  void Release(PostEffectEntity&) override {}
  std::map<const PostEffectEntity*, std::vector<std::pair<std::string, value::Value>>> heard;

 private:
  bool registers_;
};

std::vector<std::pair<value::Value, value::Value>> Entries(const value::TablePtr& table) {
  std::vector<std::pair<value::Value, value::Value>> entries;
  for (const auto& [key, v] : *table) entries.emplace_back(key, v);
  return entries;
}

class NumberFields : public EngineTest {
 protected:
  PostEffectPtr MakeEffect() {
    auto effect = std::make_shared<PostEffectEntity>();
    effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/tunes.lua"));
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }
};

// The same random run of writes and reads on two effects: one takes its numbers as number writes,
// the other as values written by name. Every read agrees, whatever was pending, in the table's order
// of first writes, with and without a script host (one that publishes a field, one that does not).
TEST_F(NumberFields, ReadLikeTheSameValuesWrittenByName) {
  const char* const names[] = {"A", "B", "C"};
  for (const int hostKind : {0, 1, 2}) {
    SCOPED_TRACE("host kind " + std::to_string(hostKind));
    auto host = hostKind == 0 ? nullptr : std::make_shared<HearingHost>(hostKind == 2);
    engine.GetPostEffectService().SetScriptHost(host);
    PostEffectPtr typed = MakeEffect(), named = MakeEffect();
    PostEffectEntity::NumberFieldId ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = typed->PrepareNumberField(names[i]);
    EXPECT_EQ(typed->PrepareNumberField("B"), ids[1]) << "one id per name";
    value::Table::FieldSlot slots[2] = {value::Table::FieldSlot(value::Value("A")),
                                        value::Table::FieldSlot(value::Value("A"))};

    std::mt19937 random(17u + static_cast<unsigned>(hostKind));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 600; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int field = pick(3);
      const std::string name = names[field];
      switch (pick(6)) {
        case 0:
        case 1: {  // numbers, sometimes of a count nothing takes
          double numbers[5];
          for (double& n : numbers) n = pick(2000) / 8.0 - 100.0;
          const auto count = static_cast<std::size_t>(pick(6));
          const bool plain = pick(2) == 0;
          typed->SetNumbers(ids[field], numbers, count, plain);
          if (count >= 1 && count <= 4) named->SetParameter(name, NumbersValue(numbers, count, plain));
          break;
        }
        case 2: {  // one number in the kind the field holds
          const double number = pick(100) * 0.25;
          typed->SetNumbersAsHeld(ids[field], &number, 1);
          named->SetParameter(name, NumbersValue(&number, 1, named->GetParameter(name).isNumeric()));
          break;
        }
        case 3: {  // a value by name on both: any kind, or none (the field goes)
          const value::Value values[] = {value::Num(pick(9)), value::Int(pick(9)), maths::vector1(1.5f),
                                         value::Value("text"), value::Value()};
          const value::Value& v = values[pick(5)];
          if (name == "A" && pick(2) == 0) {
            typed->SetParameter(slots[0], v);
            named->SetParameter(slots[1], v);
          } else {
            typed->SetParameter(name, v);
            named->SetParameter(name, v);
          }
          break;
        }
        case 4:
          EXPECT_EQ(typed->HoldsPlainNumber(ids[field]), named->GetParameter(name).isNumeric());
          EXPECT_EQ(typed->GetParameter(name), named->GetParameter(name));
          break;
        default:
          if (pick(2) == 0)
            EXPECT_EQ(Entries(typed->Parameters()), Entries(named->Parameters()));
          else
            EXPECT_EQ(Entries(typed->Fields()), Entries(named->Fields()));
      }
    }
    EXPECT_EQ(Entries(typed->Fields()), Entries(named->Fields()));
    if (host) {
      EXPECT_FALSE(host->heard[typed.get()].empty());
      EXPECT_EQ(host->heard[typed.get()], host->heard[named.get()]);
    }
    typed->Release();
    named->Release();
    engine.GetPostEffectService().SetScriptHost(nullptr);
  }
}

// A host that says it hears no writes is called for none, number writes or writes by name, and the
// effect says it is not heard; a host installed after it that hears is told every write.
TEST_F(NumberFields, AHostIsToldWritesOnlyWhenItSaysItHearsThem) {
  class DeafHost : public HearingHost {
   public:
    DeafHost() : HearingHost(false) {}
    bool HearsParameters() const override { return false; }
  };
  auto deaf = std::make_shared<DeafHost>();
  auto hearing = std::make_shared<HearingHost>(false);
  PostEffectService& service = engine.GetPostEffectService();
  service.SetScriptHost(deaf);
  PostEffectPtr effect = MakeEffect();
  const PostEffectEntity::NumberFieldId id = effect->PrepareNumberField("A");
  const double numbers[2] = {1.0, 2.0};
  const auto write = [&] {
    effect->SetNumbers(id, numbers, 2, false);
    effect->SetNumbersAsHeld(id, numbers, 1);
    effect->SetParameter("B", value::Num(3));
  };
  write();
  EXPECT_FALSE(effect->isHeardByScriptHost());
  EXPECT_TRUE(deaf->heard.empty());
  EXPECT_EQ(effect->GetParameter("A"), value::Value(maths::vector1(1.0f)))
      << "the writes are kept all the same";

  service.SetScriptHost(hearing);
  EXPECT_TRUE(effect->isHeardByScriptHost());
  write();
  ASSERT_EQ(hearing->heard[effect.get()].size(), 3u);
  EXPECT_EQ(hearing->heard[effect.get()][0].second, value::Value(maths::vector2(1.0f, 2.0f)));
  EXPECT_TRUE(deaf->heard.empty());
  effect->Release();
  EXPECT_FALSE(effect->isHeardByScriptHost()) << "released";
  service.SetScriptHost(nullptr);
}

// Writes stop where writes by name stop: on a released effect (what was written before stays
// readable), and through the agent once no service holds the effect, with the agent's message; an
// effect that outlives its runtime's service is held by none and takes writes without its script.
TEST_F(NumberFields, StopWithTheEffectAndOutliveTheService) {
  PostEffectPtr effect = MakeEffect();
  const PostEffectEntity::NumberFieldId id = effect->PrepareNumberField("Amount");
  const double one = 1.0, two = 2.0;
  EXPECT_TRUE(PostEffectScriptAgent::SetPostEffectNumbers(*effect, id, &one, 1, true));
  effect->Release();
  effect->SetNumbers(id, &two, 1, true);
  EXPECT_EQ(effect->GetParameter("Amount"), value::Num(1));
  {
    corelib::LogCapture log;
    EXPECT_FALSE(PostEffectScriptAgent::SetPostEffectNumbersAsHeld(*effect, id, &two, 1));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SetPostEffectParameter: no post effect of handle " +
                                                           std::to_string(effect->GetPostEffectHandle())));
  }
  EXPECT_EQ(effect->Parameters()->rawget("Amount"), value::Num(1));

  PostEffectPtr survivor;
  std::shared_ptr<HearingHost> host = std::make_shared<HearingHost>(false);
  {
    testing::TestRuntime own;
    own->Get<Engine>().GetPostEffectService().SetScriptHost(host);
    survivor = std::make_shared<PostEffectEntity>();
    survivor->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/tunes.lua"));
    ASSERT_TRUE(survivor->CreateResource());
    EXPECT_TRUE(survivor->isHeldByService());
    const PostEffectEntity::NumberFieldId mix = survivor->PrepareNumberField("Mix");
    survivor->SetNumbers(mix, &one, 1, false);
    EXPECT_EQ(host->heard[survivor.get()].size(), 1u);
  }
  EXPECT_FALSE(survivor->isHeldByService());
  const double pair[2] = {3.0, 4.0};
  survivor->SetNumbers(survivor->PrepareNumberField("Mix"), pair, 2, false);
  EXPECT_EQ(survivor->GetParameter("Mix"), value::Value(maths::vector2(3.0f, 4.0f)));
  EXPECT_EQ(host->heard[survivor.get()].size(), 1u) << "no service, no script to hear it";
}

// A run of number writes leaves what the same writes one by one leave, kinds, table order and what a
// host hears included: counts no write takes and unknown fields are passed over with their numbers, a
// field written twice keeps the later, and a released effect takes none.
TEST_F(NumberFields, ARunOfWritesIsTheWritesOneByOne) {
  class DeafHost : public HearingHost {
   public:
    DeafHost() : HearingHost(false) {}
    bool HearsParameters() const override { return false; }
  };
  const double numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  for (const int hostKind : {0, 1, 2}) {
    SCOPED_TRACE("host " + std::to_string(hostKind));
    std::shared_ptr<HearingHost> host;
    if (hostKind == 1) host = std::make_shared<DeafHost>();
    if (hostKind == 2) host = std::make_shared<HearingHost>(false);
    engine.GetPostEffectService().SetScriptHost(host);
    PostEffectPtr run = MakeEffect(), single = MakeEffect();
    for (const PostEffectPtr& effect : {run, single}) effect->SetParameter("B", value::Num(0));
    std::vector<PostEffectEntity::NumberWrite> writes;
    for (const auto& [name, count] : std::vector<std::pair<const char*, std::uint32_t>>{
             {"A", 3}, {"B", 1}, {"C", 5}, {"D", 0}, {"B", 2}, {"E", 1}, {"A", 4}}) {
      const PostEffectEntity::NumberFieldId id = run->PrepareNumberField(name);
      EXPECT_EQ(single->PrepareNumberField(name), id);
      writes.push_back({id, count});
    }
    writes.push_back({99, 1});  // no such field
    writes.push_back({run->PrepareNumberField("B"), 1});
    run->SetNumbersAsHeld(writes.data(), writes.size(), numbers);
    const double* next = numbers;
    for (const PostEffectEntity::NumberWrite& write : writes) {
      single->SetNumbersAsHeld(write.field, next, write.count);
      next += write.count;
    }
    EXPECT_EQ(Entries(run->Fields()), Entries(single->Fields()));
    EXPECT_EQ(run->GetParameter("B"), value::Value(maths::vector1(18.0f)))
        << "a vector since B held the vector2 written before";
    for (const char* name : {"A", "B", "C", "D", "E"})
      EXPECT_EQ(run->GetParameter(name), single->GetParameter(name)) << name;
    if (host) {
      EXPECT_EQ(host->heard[run.get()], host->heard[single.get()]);
      EXPECT_EQ(host->heard[run.get()].size(), hostKind == 2 ? 7u : 0u);
    }
    run->Release();
    const PostEffectEntity::NumberWrite again{run->PrepareNumberField("E"), 1};
    run->SetNumbersAsHeld(&again, 1, numbers + 17);
    EXPECT_EQ(run->GetParameter("E"), single->GetParameter("E")) << "released: nothing taken";
    engine.GetPostEffectService().SetScriptHost(nullptr);
  }
}

// Random runs of number writes among writes by name and reads: every read agrees with an effect given
// the same values by name, each lone number in the kind its field holds then, whatever the runs before
// left pending and whatever count a field was written with last; with no host and with one that hears
// no writes (the run's checks made once).
TEST_F(NumberFields, RandomRunsOfWritesReadLikeTheSameValuesWrittenByName) {
  class DeafHost : public HearingHost {
   public:
    DeafHost() : HearingHost(true) {}
    bool HearsParameters() const override { return false; }
  };
  const char* const names[] = {"A", "B", "C"};
  for (const bool deaf : {false, true}) {
    SCOPED_TRACE(deaf ? "a host that hears no writes" : "no host");
    engine.GetPostEffectService().SetScriptHost(deaf ? std::make_shared<DeafHost>() : nullptr);
    PostEffectPtr run = MakeEffect(), named = MakeEffect();
    PostEffectEntity::NumberFieldId ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = run->PrepareNumberField(names[i]);
    std::mt19937 random(41u);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      switch (pick(5)) {
        case 0:
        case 1: {  // a run of one to five writes, sometimes of a count nothing takes
          std::vector<PostEffectEntity::NumberWrite> writes;
          std::vector<int> fields;
          std::vector<double> numbers;
          for (int w = 0, n = 1 + pick(5); w < n; ++w) {
            fields.push_back(pick(3));
            const auto count = static_cast<std::uint32_t>(pick(4) == 0 ? pick(6) : 1 + pick(2) * pick(4));
            writes.push_back({ids[fields.back()], count});
            for (std::uint32_t c = 0; c < count; ++c) numbers.push_back(pick(2000) / 8.0 - 100.0);
          }
          numbers.push_back(0);  // so that a run of no numbers still has an array
          run->SetNumbersAsHeld(writes.data(), writes.size(), numbers.data());
          const double* next = numbers.data();
          for (std::size_t w = 0; w < writes.size(); ++w) {
            const std::string name = names[fields[w]];
            const std::uint32_t count = writes[w].count;
            if (count >= 1 && count <= 4)
              named->SetParameter(
                  name, NumbersValue(next, count, count == 1 && named->GetParameter(name).isNumeric()));
            next += count;
          }
          break;
        }
        case 2: {  // a value by name on both: any kind, or none (the field goes)
          const value::Value values[] = {value::Num(pick(9)),  value::Int(pick(9)),  maths::vector1(1.5f),
                                         maths::vector2(1, 2), value::Value("text"), value::Value()};
          const std::string name = names[pick(3)];
          const value::Value& v = values[pick(6)];
          run->SetParameter(name, v);
          named->SetParameter(name, v);
          break;
        }
        case 3:
          for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run->HoldsPlainNumber(ids[i]), named->GetParameter(names[i]).isNumeric()) << names[i];
            EXPECT_EQ(run->GetParameter(names[i]), named->GetParameter(names[i])) << names[i];
          }
          break;
        default:
          if (pick(2) == 0)
            EXPECT_EQ(Entries(run->Parameters()), Entries(named->Parameters()));
          else
            EXPECT_EQ(Entries(run->Fields()), Entries(named->Fields()));
      }
    }
    EXPECT_EQ(Entries(run->Fields()), Entries(named->Fields()));
    run->Release();
    named->Release();
    engine.GetPostEffectService().SetScriptHost(nullptr);
  }
}

// A write by name, plain or through a prepared key, is heard by the host of the service holding the
// effect, whichever runtime is current when it is made; once that service is gone, by no host.
TEST_F(NumberFields, WritesByNameAreHeardByTheServiceHoldingTheEffect) {
  auto outerHost = std::make_shared<HearingHost>(false);
  engine.GetPostEffectService().SetScriptHost(outerHost);
  runtime::Runtime& outer = runtime::Current();
  auto ownHost = std::make_shared<HearingHost>(false);
  PostEffectPtr effect;
  value::Table::FieldSlot slot(value::Value("Slot"));
  const struct {
    bool outerCurrent, slotted;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  {
    testing::TestRuntime own;
    own->Get<Engine>().GetPostEffectService().SetScriptHost(ownHost);
    effect = std::make_shared<PostEffectEntity>();
    effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/tunes.lua"));
    ASSERT_TRUE(effect->CreateResource());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.outerCurrent ? "outer current" : "own current") +
                   (c.slotted ? ", prepared key" : ", by name"));
      std::optional<runtime::RuntimeScope> scope;
      if (c.outerCurrent) scope.emplace(outer);
      const std::size_t before = ownHost->heard[effect.get()].size();
      if (c.slotted)
        effect->SetParameter(slot, value::Num(2));
      else
        effect->SetParameter("Name", value::Num(1));
      ASSERT_EQ(ownHost->heard[effect.get()].size(), before + 1);
      EXPECT_EQ(ownHost->heard[effect.get()].back().first, c.slotted ? "Slot" : "Name");
    }
  }
  EXPECT_TRUE(outerHost->heard.empty()) << "the current runtime's host holds no such effect";
  const std::size_t heard = ownHost->heard[effect.get()].size();
  effect->SetParameter("Name", value::Num(3));
  effect->SetParameter(slot, value::Num(4));
  EXPECT_EQ(ownHost->heard[effect.get()].size(), heard) << "no service, no script to hear it";
  EXPECT_TRUE(outerHost->heard.empty());
  EXPECT_EQ(effect->GetParameter("Name"), value::Num(3));
  EXPECT_EQ(effect->GetParameter("Slot"), value::Num(4));
  engine.GetPostEffectService().SetScriptHost(nullptr);
}

}  // namespace
}  // namespace glimmora::tamrixcore
