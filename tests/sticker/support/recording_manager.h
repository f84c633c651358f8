#pragma once
// Element managers for container and entry tests: every manager a container builds is recorded in
// one shared journal (its class, the container's headIndex from the parse parameters, its input),
// and each manager records the calls it gets. A kind can be told to fail its parse, or be given a
// parse of its own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "sticker/headtarget/element_managers.h"
#include "sticker/headtarget/stand_in_manager.h"

namespace glimmora::sticker::testing {

class RecordingManager;

struct ManagerJournal {
  std::vector<std::shared_ptr<RecordingManager>> built;  // in the order they were built
  std::vector<std::string> calls;                        // "<class>.<call>" across every manager
  std::vector<ElementKind> failing;
  // A parse of its own for a kind (answers the parse); the others answer true unless failing.
  std::function<bool(ElementKind, const value::Value&, ParseParameters&)> parse;

  // Builders for every kind into this journal, in the current runtime.
  void Install();
  // The managers of a kind that were built for a head index (none: the shared container).
  std::vector<std::shared_ptr<RecordingManager>> Of(ElementKind kind,
                                                    std::optional<std::int64_t> headIndex) const;
  std::size_t Count(const std::string& call) const;
};

class RecordingManager : public StandInManager {
 public:
  RecordingManager(const ManagerRequest& request, ManagerJournal& journal)
      : StandInManager(request, nullptr), journal_(journal) {}

  bool ParseConfig(const value::Value& input, ParseParameters& parameters) override;
  void SetShow(bool isshow) override;
  void Update(double timespan, const HeadState& head) override;
  void FixUpdate() override { Note("FixUpdate"); }
  void ReleaseResource() override { Note("ReleaseResource"); }
  void StopSound() override { Note("StopSound"); }
  void SetRootNode(render::VirtualNode& node) override {
    root = &node;
    Note("SetRootNode");
  }

  value::Value input;
  std::optional<std::int64_t> headIndex, groupID;
  render::VirtualNode* root = nullptr;
  std::vector<bool> shows;
  std::vector<HeadState> updates;
  std::vector<std::vector<std::int64_t>> updateActions;  // the codes of each update's action list

 private:
  void Note(const std::string& call) { journal_.calls.push_back(std::string(ClassName()) + "." + call); }
  ManagerJournal& journal_;
};

inline bool RecordingManager::ParseConfig(const value::Value& value, ParseParameters& parameters) {
  input = value;
  headIndex = parameters.headIndex;
  groupID = parameters.groupID;
  Note("ParseConfig");
  const ElementKind kind = request().kind;
  if (journal_.parse) return journal_.parse(kind, value, parameters);
  for (ElementKind failing : journal_.failing)
    if (failing == kind) return false;
  return true;
}

inline void RecordingManager::SetShow(bool isshow) {
  shows.push_back(isshow);
  Note(isshow ? "SetShow(true)" : "SetShow(false)");
}

inline void RecordingManager::Update(double, const HeadState& head) {
  updates.push_back(head);
  std::vector<std::int64_t> codes;
  if (head.action)
    for (const auto& action : *head.action) codes.push_back(action->GetActionID());
  updateActions.push_back(codes);
  Note("Update");
}

inline void ManagerJournal::Install() {
  auto& managers = runtime::Current().Get<ElementManagers>();
  for (std::size_t i = 0; i < static_cast<std::size_t>(ElementKind::Count); ++i)
    managers.Set(static_cast<ElementKind>(i), [this](const ManagerRequest& request) {
      auto made = std::make_shared<RecordingManager>(request, *this);
      built.push_back(made);
      return made;
    });
}

inline std::vector<std::shared_ptr<RecordingManager>> ManagerJournal::Of(
    ElementKind kind, std::optional<std::int64_t> headIndex) const {
  std::vector<std::shared_ptr<RecordingManager>> out;
  for (const auto& manager : built)
    if (manager->request().kind == kind && manager->headIndex == headIndex) out.push_back(manager);
  return out;
}

inline std::size_t ManagerJournal::Count(const std::string& call) const {
  std::size_t n = 0;
  for (const auto& c : calls) n += c == call;
  return n;
}

}  // namespace glimmora::sticker::testing
