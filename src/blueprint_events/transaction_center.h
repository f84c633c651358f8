#pragma once
// TransactionCenter: the one exchange through which effects ask the host for what only the host has
// (a photo, a nickname, a vibration...) and get the answers back. A service of the runtime.
//
// A requester picks a free transaction id (HasTransaction), then Request(waiter, id, type,
// time-out, JSON): the centre records the pair first and then hands (type, id, time-out, JSON) to
// the request sink the entry installed (SetOnRequest), so a host that answers at once, from inside
// the sink, finds the transaction. Answers come back through Response(type, id, JSON), matched by
// id; the waiter's _Ready says whether to keep waiting for more answers. Update, once per frame with
// the frame time, asks every waiter whether its time is up.
//
// Waiters are not owned: the centre holds them weakly, and a waiter that is gone vanishes from both
// maps without any call. Every operation may be re-entered from the waiter's and the sink's calls
// (a waiter may request, clear or be answered while the centre is inside Request, Response or
// Update); no iterator is held across such a call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace glimmora::blueprint_events {

// The waiting object of a transaction (`transactionCallback`); the centre is its only caller.
class TransactionWaiter {
 public:
  virtual ~TransactionWaiter() = default;
  // Once per Update for each pending transaction, with the frame's elapsed milliseconds; true ends
  // the transaction as timed out.
  virtual bool _IsTimeOut(double elapsedMs) = 0;
  // After the centre removed a timed-out transaction.
  virtual void _TimeOut() = 0;
  // With each answer for the transaction's id; true keeps it pending for further answers.
  virtual bool _Ready(const std::string& json) = 0;
};

class TransactionCenter {
 public:
  using Sink = std::function<void(std::int64_t requestType, std::int64_t id, double timeoutMs,
                                  const std::string& json)>;
  using WaiterPtr = std::shared_ptr<TransactionWaiter>;

  void SetOnRequest(Sink sink);
  bool HasTransaction(std::int64_t id);
  bool HasPendingWork(const WaiterPtr& waiter);
  // True when the id is not pending (the waiter is not consulted).
  bool IsValid(std::int64_t id, const WaiterPtr& waiter);
  void Request(const WaiterPtr& waiter, std::int64_t id, std::int64_t requestType, double timeoutMs,
               const std::string& json);
  void Response(std::int64_t requestType, std::int64_t id, const std::string& json);
  void Update(double frameSeconds);
  // Ends a transaction without calling its waiter; answers the waiter it had (null when none, or
  // when no id is given).
  WaiterPtr Clear(std::optional<std::int64_t> id);

 private:
  using WeakWaiter = std::weak_ptr<TransactionWaiter>;
  // Drops the entries of waiters that are gone.
  void Prune();
  WaiterPtr Pending(std::int64_t id) const;

  Sink onRequest_;
  std::map<std::int64_t, WeakWaiter> pending_;
  std::map<WeakWaiter, std::int64_t, std::owner_less<WeakWaiter>> reverse_;
};

}  // namespace glimmora::blueprint_events
