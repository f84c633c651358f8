#pragma once
// Small service modules for the services tests: each shows one thing a real service does.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/corelib/services/service_context.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"

namespace glimmora::corelib::testing {

inline ServiceValue Int(std::int64_t i) {
  return ServiceValue::integer(i);
}
inline ServiceValue Text(std::string s) {
  return ServiceValue::string(std::move(s));
}

// A gate the test opens; services that wait on it block their thread until then.
class Gate {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }
  // False when it stayed shut for the whole time (so a broken test fails instead of hanging).
  bool Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return opened_.wait_for(lock, timeout, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Keeps a running total: Add (n) -> total; Seen () -> the numbers in the order they came.
// Answer (agent, index, n): answers n through the agent; Throw (): raises; Thread (): a tag of its thread.
class Counter : public ServiceModule {
 public:
  Counter() {
    Define("Add", [this](const ServiceValues& args) {
      seen_.push_back(ServiceArg(args, 0));
      total_ += ServiceArg(args, 0).asInteger().value_or(0);
      return ServiceValues{Int(total_)};
    });
    Define("Seen", [this](const ServiceValues&) { return ServiceValues{ServiceValue::list(seen_)}; });
    Define("Answer", [](const ServiceValues& args) {
      ServiceArg(args, 0).asAgent()->CallbackFunction(*ServiceArg(args, 1).asInteger(),
                                                      {ServiceArg(args, 2)});
      return ServiceValues{};
    });
    Define("Throw", [](const ServiceValues&) -> ServiceValues { throw std::runtime_error("the job broke"); });
    Define("Thread", [](const ServiceValues&) {
      return ServiceValues{
          Int(static_cast<std::int64_t>(std::hash<std::thread::id>()(std::this_thread::get_id())))};
    });
  }

 private:
  std::int64_t total_ = 0;
  ServiceValues seen_;
};

// Blocks its thread at a gate: Block () waits for the gate and answers whether it opened.
class Blocker : public ServiceModule {
 public:
  explicit Blocker(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {
    Define("Block",
           [this](const ServiceValues&) { return ServiceValues{ServiceValue::boolean(gate_->Wait())}; });
  }

 private:
  std::shared_ptr<Gate> gate_;
};

// A mailbox whose Pop waits inside the service: Pop (key) suspends its call until a Push (key, value)
// brings the key, then answers the value (absent when the wait timed out).
class Mailbox : public ServiceModule {
 public:
  Mailbox() {
    Define("Push", [this](const ServiceValues& args) {
      items_.emplace_back(*ServiceArg(args, 0).asString(), ServiceArg(args, 1));
      auto waiting = std::exchange(waiters_, {});
      for (auto& [key, context] : waiting) {
        if (key == *ServiceArg(args, 0).asString())
          context->Resume();
        else
          waiters_.emplace_back(key, context);
      }
      return ServiceValues{ServiceValue::boolean(true)};
    });
    Define("Pop", [this](const ServiceValues& args) {
      const std::string key = *ServiceArg(args, 0).asString();
      if (const ServiceValue* found = Find(key)) return ServiceValues{*found};
      auto context = Context::GetServiceContext();
      waiters_.emplace_back(key, context);
      if (!context->Pasue()) return ServiceValues{};
      const ServiceValue* found = Find(key);
      return found ? ServiceValues{*found} : ServiceValues{};
    });
  }

 private:
  const ServiceValue* Find(const std::string& key) const {
    for (const auto& [k, v] : items_)
      if (k == key) return &v;
    return nullptr;
  }
  std::vector<std::pair<std::string, ServiceValue>> items_;
  std::vector<std::pair<std::string, std::shared_ptr<Context>>> waiters_;
};

// Registers the modules above under "test.counter", "test.blocker" and "test.mailbox".
inline void RegisterTestModules(IServicesSystem& services,
                                std::shared_ptr<Gate> gate = std::make_shared<Gate>()) {
  services.RegisterModule("test.counter", [] { return std::make_unique<Counter>(); });
  services.RegisterModule("test.blocker", [gate] { return std::make_unique<Blocker>(gate); });
  services.RegisterModule("test.mailbox", [] { return std::make_unique<Mailbox>(); });
}

// Records the answers an agent delivers, with the thread they ran on.
class RecordingReceiver : public IAnswerReceiver {
 public:
  struct Answer {
    std::int64_t index;
    ServiceValues values;
    std::thread::id thread;
  };
  ServiceValues DeliverAnswer(std::int64_t index, ServiceValues values) override {
    answers.push_back({index, std::move(values), std::this_thread::get_id()});
    if (onAnswer) onAnswer(answers.back());
    return {ServiceValue::boolean(true)};
  }
  std::vector<Answer> answers;
  std::function<void(const Answer&)> onAnswer;
};

}  // namespace glimmora::corelib::testing
