#pragma once
// The nodes that ask the host for the user's data and wait for its answer (TransactionNode): the
// photo ("path"), the nickname ("name") and the birthday ("birthday"), each sent with the JSON "{}";
// and the one that asks the host to unload the effect.
//
// An answer that fails a node's readiness test goes along "reject" with the warning
// "[<class>] _OnCheckReady not ready " and the outputs it gave; the outputs keep what was parsed.
// An empty answer or one that is not a JSON object rejects with the warning
// "[<class>] the answer is not a JSON object".
#include <cstdint>
#include <optional>
#include <string>

#include "blueprint/templates/transaction_node.h"

namespace glimmora::blueprint {

// The request nodes' common answer handling: the warnings on a refused answer.
class UserRequestNode : public TransactionNode {
 public:
  bool _OnAcceptAnswer(const value::Value& record) override;
  bool _OnCheckReady(const value::Values& outputs) override;

 protected:
  virtual const char* ClassName() const = 0;
  virtual bool IsReady(const value::Values& outputs) const = 0;
};

class GetPhoto : public UserRequestNode {
 public:
  std::optional<std::int64_t> _OnRequestType() override;
  std::string _OnRequestJson() override { return "{}"; }
  value::Values _OnJsonToResult(const value::Value& record) override;

 protected:
  const char* ClassName() const override { return "GetPhoto"; }
  bool IsReady(const value::Values& outputs) const override;
};

class GetUserName : public UserRequestNode {
 public:
  std::optional<std::int64_t> _OnRequestType() override;
  std::string _OnRequestJson() override { return "{}"; }
  value::Values _OnJsonToResult(const value::Value& record) override;

 protected:
  const char* ClassName() const override { return "GetUserName"; }
  bool IsReady(const value::Values& outputs) const override;
};

// Outputs year, month and day from the first "digits-digits-digits" in the answer's "birthday", and
// the text itself.
class GetBirthDay : public UserRequestNode {
 public:
  std::optional<std::int64_t> _OnRequestType() override;
  std::string _OnRequestJson() override { return "{}"; }
  value::Values _OnJsonToResult(const value::Value& record) override;

 protected:
  const char* ClassName() const override { return "GetBirthDay"; }
  bool IsReady(const value::Values& outputs) const override;
};

// Asks the host to unload the effect. It does not wait for an answer: at the transaction centre's
// next update the request is over and the scene loaded as the sticker is released, nothing fired.
// An answer that comes first (any answer: the node reads nothing from it) fires "ready" and
// releases nothing.
class TriggerUnload : public TransactionNode {
 public:
  std::optional<std::int64_t> _OnRequestType() override;
  bool _IsTimeOut(double elapsedMs) override;
  void _TimeOut() override;
  bool _Ready(const std::string& json) override;
};

}  // namespace glimmora::blueprint
