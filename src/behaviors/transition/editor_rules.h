#pragma once
// What the sticker state machines' classes hand the inspector and share at construction: the
// visibility rule and the property choice lists as operations, and the owning machine passed to a
// constructor (a machine, or anything else when the bundle reader makes the object, whose stored
// `root` then arrives with the references).
#include <memory>

#include "value/value.h"

namespace glimmora::behaviors::transition {

class StickerBehaviorDesc;

// ShallShowByCategory as the inspector calls it: (object shown, member name, value) -> boolean.
value::Value ShallShowByCategoryRule();
bool ShallShowByCategory(const value::Value& object, const value::Value& name);
// The property choices of a trigger or an action (its content when set, else its behaviour) and of a
// mutex-group item (the reference its category names): operations (object) -> choice list.
value::Value LeafPropertyChoices();
value::Value ItemPropertyChoices();

// The machine given as a constructor's first argument, or absent.
value::Value OwnerArgument(const value::Values& args);
std::weak_ptr<StickerBehaviorDesc> OwnerOf(const value::Value& value);
value::Value OwnerValue(const std::weak_ptr<StickerBehaviorDesc>& owner);

}  // namespace glimmora::behaviors::transition
