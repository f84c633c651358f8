/*
 * Declares the "utility" folder and holds the small bodies its simpler nodes run. The bodies read
 * their inputs by number from 1 through InputAt and replace the outputs as a whole, in the order
 * of the Out pins. Nodes that keep state or handle pins in their own way (Comment, ImageSelector,
 * GetBlueprintsOfClass) come in through Class instead. The ratio and resolution bodies hold the
 * runtime by reference, so it must outlive the nodes.
 */
#include "blueprint_nodes/utility/utility_nodes.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/array/array_node_classes.h"
#include "blueprint_nodes/utility/blueprints_of_class.h"
#include "blueprint_nodes/utility/comment_node.h"
#include "blueprint_nodes/utility/image_selector.h"
#include "blueprint_nodes/utility/output_size.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

// The outputs are emptied in both modes, but the line is logged only in the editor. Content with
// the text form 5 gives "Print--5--" from the Print node.
void Logged(const char* prefix, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  if (IsEditorMode()) core::WARNING(prefix + value::ToText(InputAt(args, 1)) + "--");
}

void PrintBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  Logged("Print--", args, outputs);
}

// Differs from Print in its prefix and in its pin, which takes text where Print takes any type.
void PrintLogBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  Logged("PrintLog--", args, outputs);
}

// Tests for an absent value and not for a zero or empty one, so the number 0 is not null.
void IsNullBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  outputs.assign({value::Bool(InputAt(args, 1).isAbsent())});
}

// Input 1 goes straight to the output; what the node adds is the output's type, an array of
// texture paths.
void CollectorBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  outputs.assign({InputAt(args, 1)});
}

std::function<void(BlueNode&, const value::Values&, value::Values&)> RatioBody(runtime::Runtime& rt) {
  return [&rt](BlueNode&, const value::Values& args, value::Values& outputs) {
    // Read at each run, not when the node is declared, so a changed output size is picked up.
    const maths::vector2 size = OutputSize(rt);
    // An input that is not a boolean counts as true, matching the pin's default.
    const bool widthOverHeight = InputAt(args, 1).asBoolean().value_or(true);
    // For an output of 1920 by 1080, true gives 1920 / 1080, about 1.78, and false gives 1080 /
    // 1920 = 0.5625.
    const double over = widthOverHeight ? size.x : size.y, under = widthOverHeight ? size.y : size.x;
    // Only the divisor is tested, since a zero above the line is a valid ratio of 0. On failure
    // the output is still present but holds an absent value.
    if (under == 0) {
      core::ERROR("[Ratio] the output has no size");
      outputs.assign({value::Value()});
      return;
    }
    outputs.assign({value::Num(over / under)});
  };
}

std::function<void(BlueNode&, const value::Values&, value::Values&)> ResolutionBody(runtime::Runtime& rt) {
  return [&rt](BlueNode&, const value::Values&, value::Values& outputs) {
    // Unlike Ratio, a size of (0, 0) is passed on as two zeros without an error.
    const maths::vector2 size = OutputSize(rt);
    outputs.assign({value::Num(size.x), value::Num(size.y)});
  };
}

// "class" and "blueprints" of both Get All Blueprint Of Class nodes.
NodeDeclaration OfClass(runtime::Runtime& rt, std::string file, std::string displayName) {
  // The "class" pin starts at INVALID_CLASS_ID, which ChosenClass reads as no choice, so the node
  // does not compile until a class is picked. The type given to "blueprints" is a placeholder that
  // RetypeOutput replaces node by node. Exec pins are left to the caller, as one of the two nodes
  // has none.
  const value::Value blueprintType(core::types::ScriptTypes().BlueprintType);
  return std::move(NodeDeclaration(std::move(file), std::move(displayName))
                       .Class(GetBlueprintsOfClass::Define)
                       .In("class", value::Value(BlueprintClassComboType(rt)), "Select Blueprint Class",
                           blueprintType.asTable()->rawget("INVALID_CLASS_ID"))
                       .Out("blueprints", blueprintType.asTable()->rawget("INVALID_BLUEPRINT_TYPE"),
                            "all blueprint instance of given class"));
}

BlueNodeClassPtr SelectorClass() {
  return BlueNodeClass::Define<ImageSelector>();
}

}  // namespace

// Pin order is part of the contract with the bodies and classes. ImageSelector::_OnUpdate reads
// images, Random, Loop and Start Index as inputs 1 to 4 and returns path, total and idx in that
// order, and its kReset relies on "reset" being the second ExecIn.
NodeFolder UtilityNodes(runtime::Runtime& rt) {
  const auto& types = core::types::ScriptTypes();
  const value::Value boolean(types.BoolType), integer(types.IntType), real(types.FloatType),
      any(types.AnyType), text(types.StringType), images(types.ImageFileFilterType),
      imagePath(types.Tex2DPathType);
  // Makes a new table at each call, so the two image pins do not share one default list.
  const auto emptyList = [] { return value::Value(value::Table::Make()); };
  // Gives a name to the bare third argument of ExecIn on the selector's "reset" pin.
  constexpr bool kAbort = true;
  return {
      "utility",
      {NodeDeclaration("comment", "Comment").Class(Comment::Define).Type(bd::COMMENT_NODE),
       OfClass(rt, "get_all_blueprint_of_class", "Get All Blueprint Of Class").ExecIn("exec").ExecOut("exec"),
       OfClass(rt, "get_all_blueprint_of_class_no_exec", "Get All Blueprint Of Class(no exec)"),
       NodeDeclaration("image_collector", "Image Collector")
           .Type(bd::STATIC_FUNCTION_NODE)
           .In("Images", images, {}, emptyList())
           .Out("Paths", BlueUtility::GetArrayRtti(imagePath))
           .Run(CollectorBody),
       NodeDeclaration("image_selector", "Image Selector")
           .Class(SelectorClass)
           .In("images", images, {}, emptyList())
           .In("Random", boolean, {}, value::Bool(true))
           .In("Loop", boolean, {}, value::Bool(false))
           .In("Start Index", integer, {}, value::Int(-1))
           .Out("path", imagePath)
           .Out("total", integer)
           .Out("idx", integer)
           .ExecIn("exec", "Execute")
           .ExecIn("reset", "reset", kAbort)
           .ExecOut("exec", "Execute"),
       NodeDeclaration("is_null", "Is Null?")
           .Class([] { return AnyTypeBodyClass(IsNullBody); })
           .Type(bd::STATIC_FUNCTION_NODE)
           .In("target", any, {}, BlueUtility::GetDefaultByRtti(any))
           .Grouped()
           .Out("Is Null?", boolean, "is null"),
       NodeDeclaration("print", "Print")
           .Class([] { return AnyTypeBodyClass(PrintBody); })
           .In("content", any, "log", BlueUtility::GetDefaultByRtti(any))
           .Grouped()
           .ExecIn("exec")
           .ExecOut("exec"),
       NodeDeclaration("print_log", "Print Log")
           .In("content", text, {}, value::Value("log"))
           .ExecIn("exec")
           .ExecOut("exec")
           .Run(PrintLogBody),
       NodeDeclaration("ratio", "Ratio")
           .Type(bd::STATIC_FUNCTION_NODE)
           .In("w/h?", boolean, "w/h or h/w", value::Bool(true))
           .Out("Ratio", real)
           .Run(RatioBody(rt)),
       NodeDeclaration("resolution", "Resolution")
           .Type(bd::STATIC_FUNCTION_NODE)
           .Out("width", real)
           .Out("height", real)
           .Run(ResolutionBody(rt))}};
}

}  // namespace glimmora::blueprint
