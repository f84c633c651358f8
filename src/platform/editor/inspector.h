#pragma once
// Inspector: the effect editor's inspector as the runtime's objects meet it. It lists an object's
// registered members in order with their descriptors and the tags given at registration, exactly as
// given; decides which members it shows by the rule of the tag they are drawn under (a holder's
// member tag with `shallShowItem`, or a list's `itemTag`); offers a choice member's list; writes a
// member the user picks through its descriptor (its registered setter); presses a "button"
// member or an image button; and adds a list element through the descriptor's element maker. A service of the
// runtime.
//
//   auto& inspector = runtime.Get<editor::Inspector>();
//   for (const auto& m : inspector.Inspect(transition)) ...          // id, trigger, action
//   inspector.Shows(triggerTag, trigger, "list");                      // by the trigger's category
//   inspector.Press(action, "toMutexGroup");                           // the button's OnBtn
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::editor {

struct InspectedMember {
  std::string name;
  value::Value descriptor;
  value::Value tag;
  value::Value value;  // what the descriptor's getter answers
  bool shown = true;
};

class Inspector {
 public:
  // The members of the object in registered order. Each is shown unless the holder's tag carries a
  // rule (`shallShowItem`, or `itemTag.shallShowItem` for the elements of a list) that answers false.
  std::vector<InspectedMember> Inspect(const value::Value& object, const value::Value& holderTag = {}) const;
  // The tag registered with a member (absent for an unknown member).
  value::Value Tag(const value::Value& object, std::string_view member) const;
  // The rule of a holder's tag applied to one member of the object shown under it.
  bool Shows(const value::Value& holderTag, const value::Value& object, std::string_view member) const;
  // A choice member's entries ({key, value} records) for the object; absent when it has none.
  value::Value Choices(const value::Value& object, std::string_view member) const;
  // The user picks a value: written through the member's descriptor. False when refused or unknown.
  bool Pick(const value::Value& object, std::string_view member, const value::Value& picked);
  // Presses a member whose tag is {type = "button"}: its object's OnBtn. False for another member.
  bool Press(const value::Value& object, std::string_view member);
  // Presses an image-button member (its descriptor describes the button, GetImageButtonInfo): the
  // member's setter gets the member's value negated, so each press flips it. False for another member.
  bool PressImageButton(const value::Value& object, std::string_view member);
  // Adds the element the list member's maker makes at the end of the list; answers it.
  value::Value AddElement(const value::Value& object, std::string_view member);

  // Every press, pick and addition, "<what> <member>", in order.
  std::vector<std::string> journal;

 private:
  value::Value Descriptor(const value::Value& object, std::string_view member) const;
};

}  // namespace glimmora::editor
