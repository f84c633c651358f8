/*
 * Scripts what a node answers and writes each tick, init and reset to a log that the test owns.
 * The registry from ProbeNodes refers to that log and copies the board pointers, so the log and
 * the boards must outlive the registry and the nodes built from it.
 */
#include "behaviortree/support/probe_nodes.h"

#include <algorithm>
#include <stdexcept>

#include "behaviortree/tick.h"

namespace glimmora::behaviortree::testing {
namespace {

// Matching is exact, and an unknown text throws, so a misspelled answer stops the probe's
// construction instead of passing for some status.
Status StatusOf(const std::string& text) {
  static constexpr std::pair<const char*, Status> kNames[] = {{"SUCCESS", Status::SUCCESS},
                                                              {"FAILURE", Status::FAILURE},
                                                              {"RUNNING", Status::RUNNING},
                                                              {"ERROR", Status::ERROR},
                                                              {"NONE", Status::None}};
  for (const auto& [name, status] : kNames) {
    if (text == name) return status;
  }
  throw std::invalid_argument("no status " + text);
}

}  // namespace

int ProbeLog::Count(const std::string& title) const {
  return static_cast<int>(std::count(ticks.begin(), ticks.end(), title));
}

Probe::Probe(const NodeArgs& args, ProbeLog& log) : Action(args), log_(log) {
  name = "Probe";
  ++log_.built;
  // The arguments are asked, not the member: the base class fills in an empty table, after which a
  // missing one could not be told apart.
  if (!args.properties) ++log_.builtWithoutProperties;
  value::TablePtr answers = properties->rawget("answers").asTable();
  if (!answers) return;
  for (std::int64_t i = 1; i <= answers->length(); ++i)
    answers_.push_back(StatusOf(*answers->rawget(i).asString()));
}

Status Probe::tick(Tick& /*tick*/) {
  log_.ticks.push_back(title);
  if (answers_.empty()) return Status::SUCCESS;
  // The index stops at the last answer: with RUNNING, SUCCESS the ticks give RUNNING, SUCCESS,
  // SUCCESS. Neither init nor reset rewinds next_.
  const Status status = answers_[std::min(next_, answers_.size() - 1)];
  ++next_;
  return status;
}

void Probe::init(Tick& tick) {
  log_.inits.push_back(title);
  Action::init(tick);
}

void Probe::reset(Tick& tick) {
  log_.resets.push_back(title);
  Action::reset(tick);
}

PerPerson::PerPerson(const NodeArgs& args, std::vector<Blackboard*> stages)
    : Decorator(args), stages_(std::move(stages)) {
  name = "PerPerson";
}

Status PerPerson::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  // Without boards the child is not run and the answer stays None.
  Status status = Status::None;
  for (Blackboard* stage : stages_) {
    tick.nodestage = stage;
    status = child->_execute(tick);
  }
  return status;
}

NodeRegistry ProbeNodes(ProbeLog& log, std::vector<Blackboard*> stages) {
  NodeRegistry names;
  names.Register("Probe", [&log](const NodeArgs& args) { return std::make_unique<Probe>(args, log); });
  names.Register("PerPerson",
                 [stages](const NodeArgs& args) { return std::make_unique<PerPerson>(args, stages); });
  return names;
}

}  // namespace glimmora::behaviortree::testing
