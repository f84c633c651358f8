/*
 * Tracks open host requests in two weak maps, id to waiter and waiter to its latest id. Request
 * fills both before it calls the sink. Response and Update hold a strong pointer while they call a
 * waiter, and compare it with the id's current waiter because such calls may change the maps. Both
 * end a transaction through Clear.
 */
#include "blueprint_events/transaction_center.h"

#include <utility>
#include <vector>

#include "core/logging.h"

namespace glimmora::blueprint_events {

void TransactionCenter::SetOnRequest(Sink sink) {
  onRequest_ = std::move(sink);
}

void TransactionCenter::Prune() {
  // Expired keys can still be erased from reverse_, because owner_less orders by ownership, which
  // does not change when the object dies.
  std::erase_if(pending_, [](const auto& entry) { return entry.second.expired(); });
  std::erase_if(reverse_, [](const auto& entry) { return entry.first.expired(); });
}

TransactionCenter::WaiterPtr TransactionCenter::Pending(std::int64_t id) const {
  auto found = pending_.find(id);
  return found == pending_.end() ? nullptr : found->second.lock();
}

bool TransactionCenter::HasTransaction(std::int64_t id) {
  Prune();
  return pending_.count(id) > 0;
}

bool TransactionCenter::HasPendingWork(const WaiterPtr& waiter) {
  Prune();
  return waiter && reverse_.count(waiter) > 0;
}

bool TransactionCenter::IsValid(std::int64_t id, const WaiterPtr& /*waiter*/) {
  return !HasTransaction(id);
}

void TransactionCenter::Request(const WaiterPtr& waiter, std::int64_t id, std::int64_t requestType,
                                double timeoutMs, const std::string& json) {
  // The check prunes first, so an id whose waiter has died is free again.
  if (HasTransaction(id)) {
    core::ERROR("it's not allowed to request twice until response");
    return;
  }
  if (!waiter) {
    core::ERROR("TransactionCenter: a request without a waiting object is not recorded");
    return;
  }
  pending_[id] = waiter;
  // A second request by the same waiter overwrites this entry: after ids 3 and 4 it holds 4, while
  // pending_ holds both.
  reverse_[waiter] = id;
  if (!onRequest_) {
    // The transaction stays recorded, so Update can still time it out.
    core::ERROR("lost request");
    return;
  }
  Sink sink = onRequest_;  // the sink may replace itself while it runs
  sink(requestType, id, timeoutMs, json);
}

void TransactionCenter::Response(std::int64_t requestType, std::int64_t id, const std::string& json) {
  Prune();
  WaiterPtr waiter = Pending(id);
  if (!waiter) {
    core::WARNING("drop transaction " + std::to_string(requestType) + "," + std::to_string(id) + "," + json);
    return;
  }
  if (waiter->_Ready(json)) {
    core::WARNING("persist transaction " + std::to_string(requestType) + "," + std::to_string(id));
    return;
  }
  // _Ready may itself have closed the id and a new transaction taken it: that one stays.
  if (Pending(id) == waiter) Clear(id);
}

void TransactionCenter::Update(double frameSeconds) {
  // Waiters count in milliseconds: a frame of 0.016 s is passed on as 16.
  const double elapsedMs = frameSeconds * 1000;
  Prune();
  // Transactions started during the pass wait for the next one.
  const std::vector<std::pair<std::int64_t, WeakWaiter>> snapshot(pending_.begin(), pending_.end());
  for (const auto& [id, weak] : snapshot) {
    WaiterPtr waiter = weak.lock();
    if (!waiter || Pending(id) != waiter) continue;  // ended or replaced meanwhile
    if (!waiter->_IsTimeOut(elapsedMs)) continue;
    // The id is freed before _TimeOut runs, so the waiter can request it again from there.
    if (WaiterPtr removed = Clear(id)) removed->_TimeOut();
  }
}

TransactionCenter::WaiterPtr TransactionCenter::Clear(std::optional<std::int64_t> id) {
  core::WARNING("TransactionCenter Clear ... " + (id ? std::to_string(*id) : std::string("nil")));
  if (!id) return nullptr;
  auto found = pending_.find(*id);
  if (found == pending_.end()) return nullptr;
  WaiterPtr waiter = found->second.lock();
  pending_.erase(found);
  if (!waiter) return nullptr;
  // The reverse map names the waiter's latest request: an older id of the same waiter leaves it.
  if (auto back = reverse_.find(waiter); back != reverse_.end() && back->second == *id) reverse_.erase(back);
  return waiter;
}

}  // namespace glimmora::blueprint_events
