/*
 * Keeps the fed answers per native type and a list of the service objects made, both in one state
 * that each service shares. Create adds a record and its service to the list, and the service
 * fills that record as it is used. The queries at the end walk the list and match on the type the
 * record holds at that moment.
 */
#include "platform/mlservice/service_feed.h"

#include <algorithm>

#include "platform/mlservice/feed_state.h"
#include "platform/mlservice/machinelearning_service.h"

namespace glimmora::mlservice {

ServiceFeed::ServiceFeed() : state_(std::make_shared<State>()) {}

TypeFeed& ServiceFeed::For(std::int64_t nativeType) {
  return state_->types[nativeType];
}

// Start-up status, loading state and poll delay stay as fed.
void ServiceFeed::ClearResults(std::int64_t nativeType) {
  TypeFeed& feed = For(nativeType);
  feed.run = {};
  feed.mask.reset();
  feed.faces.clear();
}

void ServiceFeed::SetModuleLoaded(bool loaded) {
  state_->moduleLoaded = loaded;
}
void ServiceFeed::SetServiceClassPresent(bool present) {
  state_->classPresent = present;
}
bool ServiceFeed::isModuleLoaded() const {
  return state_->moduleLoaded;
}
bool ServiceFeed::hasServiceClass() const {
  return state_->moduleLoaded && state_->classPresent;
}

void ServiceFeed::ForgetOldServices() {
  // A detector whose start-up keeps failing makes a service object every frame: the records of dead
  // objects are kept only for the last ones made.
  constexpr size_t kKept = 64;
  // Nothing happens below 128 entries. At 128 the excess is 64, and up to 64 dead entries go,
  // oldest first. Live ones are passed over, so the list can stay longer than 64.
  auto& made = state_->made;
  if (made.size() < 2 * kKept) return;
  size_t excess = made.size() - kKept;
  std::erase_if(made, [&](const State::Entry& e) {
    if (excess == 0 || !e.service.expired()) return false;
    --excess;
    return true;
  });
}

std::shared_ptr<MachinelearningService> ServiceFeed::Create() {
  if (!hasServiceClass()) return nullptr;
  ForgetOldServices();
  auto record = std::make_shared<ServiceRecord>();
  auto service = std::make_shared<MachinelearningService>(state_, record);
  // The service is held weakly, so the list does not keep it alive; the record is held strongly
  // and can be read after the service is gone.
  state_->made.push_back({record, service});
  return service;
}

std::vector<ServiceFeed::Made> ServiceFeed::MadeServices() const {
  std::vector<Made> made;
  for (const auto& entry : state_->made) made.push_back({entry.record, !entry.service.expired()});
  return made;
}

int ServiceFeed::LiveServices(std::int64_t nativeType) const {
  return static_cast<int>(std::count_if(state_->made.begin(), state_->made.end(), [&](const auto& e) {
    // A record whose type was never set equals no number, so it is not counted.
    return e.record->type == nativeType && !e.service.expired();
  }));
}

int ServiceFeed::Runs(std::int64_t nativeType) const {
  int runs = 0;
  for (const auto& entry : state_->made)
    if (entry.record->type == nativeType) runs += entry.record->runs;
  return runs;
}

std::shared_ptr<const ServiceRecord> ServiceFeed::LastOfType(std::int64_t nativeType) const {
  // Walks from the newest entry back, so the first match is the service made last.
  for (auto it = state_->made.rbegin(); it != state_->made.rend(); ++it)
    if (it->record->type == nativeType) return it->record;
  return nullptr;
}

}  // namespace glimmora::mlservice
