/*
 * Implements the array operations and declares the nodes that run them. For the nodes other than
 * make_array, One wraps an operation in a body and Changer gives that body a class, so a run goes
 * from the pulled inputs through InputAt into array_ops and comes back as output 1. The operations
 * test what they are given before they write, and a refused change leaves the array as it was.
 * Positions count from 1, and the bodies rely on the order in which ArrayNodes declares the input
 * pins.
 */
#include "blueprint_nodes/array/array_nodes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/array/array_node_classes.h"
#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/logging.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace array_ops {
namespace {

std::string IllegalIndex(std::string_view prefix, std::int64_t index, std::int64_t length) {
  return std::string(prefix) + " index " + std::to_string(index) + " is illegal " + "legal range is [1," +
         std::to_string(length) + "]";
}

// Element `index` and all behind it move up by one place; `element` takes its place.
void InsertAt(value::Table& array, std::int64_t index, value::Value element) {
  // The loop runs from the end so that no element is overwritten before it has moved. Inserting x
  // at 2 in a b c writes c to 4, then b to 3, then x to 2, giving a x b c. The index must lie
  // within 1 to length.
  for (std::int64_t k = array.length(); k >= index; --k) array.rawset(k + 1, array.rawget(k));
  array.rawset(index, std::move(element));
}

// Element `index` goes; those behind it move down by one place.
void RemoveAt(value::Table& array, std::int64_t index) {
  const std::int64_t length = array.length();
  for (std::int64_t k = index; k < length; ++k) array.rawset(k, array.rawget(k + 1));
  // After the loop the last place still holds a copy of the element that moved down, so it is
  // cleared. Removing 2 from a b c gives a c c, then a c. For the last index the loop does nothing
  // and this line alone removes the element. The array must not be empty, or this would write to
  // place 0.
  array.rawset(length, value::Value());
}

// The checks a change that takes a new element makes first: no array (logged, no result) or no element
// (logged, the array unchanged). None when both are there.
std::optional<value::Value> RefusedChange(std::string_view prefix, const value::Value& given,
                                          const value::Value& element) {
  if (!given.asTable()) {
    core::ERROR(std::string(prefix) + " array is nil");
    // This is an optional that holds nil, not an empty optional: callers must test the optional
    // itself, since a held nil means "refused, answer nil".
    return value::Value();
  }
  if (element.isAbsent()) {
    core::ERROR(std::string(prefix) + " new_element is nil");
    return given;
  }
  return std::nullopt;
}

}  // namespace

value::Value Get(const value::Value& given, const value::Value& indexValue) {
  const value::TablePtr array = given.asTable();
  if (!array) {
    core::LOG("[GetArrayElementByIndex] array is nil");
    return {};
  }
  const std::int64_t index = IntegerOrZero(indexValue), length = array->length();
  // The test comes before the read, so an index of 0 or one past the end is logged and answers
  // nil.
  if (index < 1 || index > length) {
    core::LOG("[GetArrayElementByIndex] out of range: index = " + std::to_string(index) +
              ", length =" + std::to_string(length));
    return {};
  }
  return array->rawget(index);
}

value::Value Length(const value::Value& given) {
  const value::TablePtr array = given.asTable();
  if (!array) {
    core::ERROR("[GetArrayLength] input is nil");
    // A missing array answers 0 and not nil, so the output is an integer in both cases.
    return value::Int(0);
  }
  return value::Int(array->length());
}

value::Value Set(const value::Value& given, const value::Value& indexValue, const value::Value& element) {
  constexpr std::string_view kPrefix = "[SetArrayElementByIndex]";
  // Once this has passed, the array is known to exist, which is why it is dereferenced below
  // without another test.
  if (std::optional<value::Value> refused = RefusedChange(kPrefix, given, element)) return *refused;
  const value::TablePtr array = given.asTable();
  const std::int64_t index = IntegerOrZero(indexValue), length = array->length();
  if (index <= 0 || index > length) {
    core::ERROR(IllegalIndex(kPrefix, index, length));
    return given;
  }
  array->rawset(index, element);
  return given;
}

value::Value Insert(const value::Value& given, const value::Value& indexValue, const value::Value& element) {
  constexpr std::string_view kPrefix = "[InsertArrayElementByIndex]";
  if (std::optional<value::Value> refused = RefusedChange(kPrefix, given, element)) return *refused;
  const value::TablePtr array = given.asTable();
  const std::int64_t index = IntegerOrZero(indexValue), length = array->length();
  if (index <= 0 || index > length) {
    // An empty array has no legal index, so index 1 is let through here as the way to put in a
    // first element. Otherwise the index must name an existing element: with three elements, index
    // 4 is refused, so nothing is appended behind the last one.
    if (index == 1 && length == 0) {
      core::WARNING(std::string(kPrefix) + " Insert an Empty Table!!!");
      array->rawset(1, element);
    } else {
      core::ERROR(IllegalIndex(kPrefix, index, length));
    }
    return given;
  }
  InsertAt(*array, index, element);
  return given;
}

value::Value Delete(const value::Value& given, const value::Value& indexValue) {
  constexpr std::string_view kPrefix = "[DeleteArrayElementByIndex]";
  const value::TablePtr array = given.asTable();
  if (!array) {
    core::ERROR(std::string(kPrefix) + " array is nil");
    return {};
  }
  const std::int64_t index = IntegerOrZero(indexValue), length = array->length();
  if (index <= 0 || index > length) {
    core::ERROR(IllegalIndex(kPrefix, index, length));
    return given;
  }
  // The range check above also rules out an empty array, as RemoveAt requires.
  RemoveAt(*array, index);
  return given;
}

value::Value CycleMove(const value::Value& given, const value::Value& offsetValue) {
  const value::TablePtr array = given.asTable();
  if (!array) {
    core::ERROR("[MoveArray] array is nil");
    return {};
  }
  const std::int64_t length = array->length();
  if (length == 0) return given;  // nothing to turn (and no remainder by zero)
  const std::int64_t offset = IntegerOrZero(offsetValue), moves = std::abs(offset);
  // An offset of exactly the length makes that many moves (and ends in the same order).
  const std::int64_t turns = moves > length ? moves % length : moves;
  if (turns == 0) return given;
  // The elements are copied out first, because writing places of the array while still reading
  // from it would lose values.
  std::vector<value::Value> elements;
  for (std::int64_t k = 1; k <= length; ++k) elements.push_back(array->rawget(k));
  const auto by = static_cast<std::ptrdiff_t>(turns % length);
  // Rotating through reverse iterators moves elements toward higher positions: 1 2 3 with offset 1
  // becomes 3 1 2. The forward rotation for offset -1 gives 2 3 1.
  if (offset > 0)
    std::rotate(elements.rbegin(), elements.rbegin() + by, elements.rend());
  else
    std::rotate(elements.begin(), elements.begin() + by, elements.end());
  for (std::int64_t k = 1; k <= length; ++k) array->rawset(k, elements[static_cast<size_t>(k - 1)]);
  return given;
}

}  // namespace array_ops

namespace {

// A body giving one output: what `op` makes of the pulled inputs.
template <class Op>
NodeBody One(Op op) {
  // The operation runs before `outputs` is assigned, and the assignment replaces whatever an
  // earlier run left there.
  return [op](BlueNode&, const value::Values& args, value::Values& outputs) { outputs.assign({op(args)}); };
}

NodeDeclaration Changer(std::string file, std::string name, NodeBody body) {
  // The body is kept inside the factory and handed on by copy, so the factory still has it after a
  // call.
  return std::move(NodeDeclaration(std::move(file), std::move(name)).Class([body = std::move(body)] {
    return AnyTypeBodyClass(body);
  }));
}

}  // namespace

NodeFolder ArrayNodes() {
  namespace bd = blueprint_defined;
  using value::Values;
  const auto& types = core::types::ScriptTypes();
  const value::Value integer(types.IntType), any(types.AnyType), anyArray(types.AnyArrayType);
  auto emptyArray = [] { return value::Value(value::Table::Make()); };
  auto array = [&](NodeDeclaration& d) -> NodeDeclaration& {
    // emptyArray() is called anew for each declaration, so two nodes' defaults are not the same
    // table. That matters because the changing nodes write into the array they receive.
    return d.In("Array", anyArray, "an array of any element type", emptyArray()).Grouped();
  };
  auto index = [&](NodeDeclaration& d) -> NodeDeclaration& {
    return d.In("Index", integer, "the array index, counted from 1", value::Int(1));
  };
  auto element = [&](NodeDeclaration& d) -> NodeDeclaration& {
    return d.In("element_new", any, "the new element's value", BlueUtility::GetDefaultByRtti(any)).Grouped();
  };
  auto result = [&](NodeDeclaration& d) -> NodeDeclaration& {
    return d.Out("result", anyArray, "the array").Grouped().ExecIn("Exec").ExecOut("Exec");
  };

  NodeDeclaration get =
      Changer("get_array_element_by_index", "Get",
              One([](const Values& a) { return array_ops::Get(InputAt(a, 1), InputAt(a, 2)); }));
  index(array(get.Type(bd::STATIC_FUNCTION_NODE)))
      .Out("Get Element", any, "the element at the index")
      .Grouped();
  NodeDeclaration length = Changer("get_array_length", "Length",
                                   One([](const Values& a) { return array_ops::Length(InputAt(a, 1)); }));
  array(length.Type(bd::STATIC_FUNCTION_NODE)).Out("Length", integer, "the length of the array");
  NodeDeclaration set = Changer("set_array_element_by_index", "Set Array Element", One([](const Values& a) {
                                  return array_ops::Set(InputAt(a, 1), InputAt(a, 2), InputAt(a, 3));
                                }));
  // The calls work from the inside out: array declares input 1, index input 2 and element input 3,
  // which are the numbers the body passes to InputAt. Swapping two of them would hand the
  // operation the wrong values.
  result(element(index(array(set))));
  NodeDeclaration insert = Changer(
      "insert_array_element_by_index", "Insert Array Element",
      One([](const Values& a) { return array_ops::Insert(InputAt(a, 1), InputAt(a, 2), InputAt(a, 3)); }));
  result(element(index(array(insert))));
  NodeDeclaration del =
      Changer("delete_array_element_by_index", "Delete Array Element",
              One([](const Values& a) { return array_ops::Delete(InputAt(a, 1), InputAt(a, 2)); }));
  result(index(array(del)));
  NodeDeclaration move =
      Changer("move_array", "cycle_move",
              One([](const Values& a) { return array_ops::CycleMove(InputAt(a, 1), InputAt(a, 2)); }));
  // The offset takes the second input here, where the index sits in the other changing nodes.
  result(array(move).In("offset", integer, "the offset: 1 turns 1 2 3 into 3 1 2", value::Int(1)));
  NodeDeclaration make = NodeDeclaration("make_array", "MakeArray").Class(MakeArray::Define);
  // This first input is the one whose type and default MakeArray copies for inputs added later.
  make.In("[1]", any, "[1]", BlueUtility::GetDefaultByRtti(any))
      .Grouped()
      .Deletable()
      .Out("result", anyArray, "the output array")
      .Grouped();
  return {"array", {make, get, length, set, insert, del, move}};
}

}  // namespace glimmora::blueprint
