/*
 * Stores callables in runtime tables as named functions, and reads positional arguments for their
 * bodies. A receiver counts as one only when the first argument is the very table the method was
 * added to, so another table passed first stays an ordinary argument. The readers answer absent
 * for an index past the end.
 */
#include "filter/api/script_method.h"

#include <memory>

#include "value/function.h"

namespace glimmora::filter {

void AddMethod(const value::TablePtr& object, const std::string& name, MethodBody body) {
  // Held weakly because the table owns this function: a strong pointer would make the table keep
  // itself alive.
  std::weak_ptr<value::Table> self = object;
  object->rawset(
      name, value::Value(value::MakeFunction(name, [self, body = std::move(body)](const value::Values& args) {
        const value::TablePtr receiver = self.lock();
        if (!args.empty() && receiver && args.front().asTable() == receiver)
          return body(value::Values(args.begin() + 1, args.end()));
        return body(args);
      })));
}

void AddDirectMethod(const value::TablePtr& object, const std::string& name, DirectMethodBody body) {
  std::weak_ptr<value::Table> self = object;
  const value::Table* receiver = object.get();
  object->rawset(
      name, value::Value(value::MakeDirectFunction(
                name, [self, receiver, body = std::move(body)](value::Args args, value::Results& results) {
                  // The address alone is not enough: once the table is gone another may take its
                  // place in memory, hence the expired() check.
                  if (!args.empty() && args.front().tablePointer() == receiver && !self.expired())
                    args = args.subspan(1);
                  body(args, results);
                })));
}

std::optional<double> NumberArg(value::Args args, std::size_t n) {
  return n < args.size() ? args[n].asNumber() : std::nullopt;
}

std::optional<double> NumberArg(const value::Values& args, std::size_t n) {
  return n < args.size() ? args[n].asNumber() : std::nullopt;
}

const std::string* TextArg(const value::Values& args, std::size_t n) {
  return n < args.size() ? args[n].asString() : nullptr;
}

}  // namespace glimmora::filter
