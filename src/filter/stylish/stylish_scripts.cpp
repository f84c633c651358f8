/*
 * Exposes the texture filters, their file helpers and the square geometry to scripts as tables of
 * functions. Each closure reads its arguments leniently, calls the C++ object it shares and wraps
 * the result as script values. The filters are registered as makers that build a new object per
 * call, while the two module tables are built once, during registration. The render queue and the
 * file service come from the runtime, which must outlive the objects and functions made here.
 */
#include "filter/stylish/stylish_scripts.h"

#include <cmath>
#include <functional>
#include <memory>

#include "filter/api/script_method.h"
#include "filter/builtin_scripts.h"
#include "filter/stylish/square_info.h"
#include "filter/stylish/texture_filter.h"
#include "filter/stylish/texture_utils.h"
#include "platform/corelib/file_system.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// The contract object over one texture filter (the receiver is dropped before the bodies see the
// arguments).
value::Value FilterObject(std::shared_ptr<StaticTexFilter> filter) {
  // The closures share ownership of the filter, so it lives as long as a script can still reach
  // one of the methods. Dropping the table does not call Exit; the script has to do that to remove
  // the effects from the camera.
  value::TablePtr object = value::Table::Make();
  AddMethod(object, "Initialize", [filter](const value::Values& args) {
    const std::string* layer = TextArg(args, 0);
    // A missing layer becomes an empty name and a missing config an absent value; the filter then
    // logs an error and builds no chain.
    filter->Initialize(layer ? *layer : std::string(), args.size() > 1 ? args[1] : value::Value());
    return value::Values{};
  });
  AddMethod(object, "Update", [filter](const value::Values& args) {
    filter->Update(NumberArg(args, 0).value_or(0.0));
    return value::Values{};
  });
  AddMethod(object, "SetShow", [filter](const value::Values& args) {
    // A call without an argument hides the chain.
    filter->SetShow(!args.empty() && args[0].truthy());
    return value::Values{};
  });
  AddMethod(object, "SetPostEffectStrength", [filter](const value::Values& args) {
    // An argument that is no number leaves the current strength alone, where Update above falls
    // back to 0.
    if (const std::optional<double> strength = NumberArg(args, 0)) filter->SetPostEffectStrength(*strength);
    return value::Values{};
  });
  AddMethod(object, "Exit", [filter](const value::Values&) {
    filter->Exit();
    return value::Values{};
  });
  return value::Value(object);
}

// Filter must be constructible from TexFilterServices and convert to StaticTexFilter. Its virtual
// methods let FilterObject serve both classes with the same closures.
template <typename Filter>
BuiltinScriptMaker Maker() {
  return [](runtime::Runtime& runtime) {
    TexFilterServices services{runtime.Get<render::RenderQueue>(), runtime.Get<corelib::IFileSystem>()};
    return FilterObject(std::make_shared<Filter>(services));
  };
}

value::Value UtilsModule(runtime::Runtime& runtime) {
  value::TablePtr module = value::Table::Make();
  AddFunction(module, "GetExtension", [](const value::Values& args) {
    // A name that is missing or not a text gives an absent answer, the same as a name without an
    // extension.
    const std::string* name = TextArg(args, 0);
    const std::optional<std::string> extension = name ? GetExtension(*name) : std::nullopt;
    return One(extension ? value::Value(*extension) : value::Value());
  });
  AddFunction(module, "IsImage", [](const value::Values& args) {
    const std::string* name = TextArg(args, 0);
    return One(value::Bool(name && IsImage(*name)));
  });
  // Held as a plain pointer, because the function outlives this call; the file service is looked
  // up again at each load.
  runtime::Runtime* owner = &runtime;
  AddFunction(module, "LoadTexture", [owner](const value::Values& args) {
    const std::string* path = TextArg(args, 0);
    // Null stands for a missing path as well as for a refused or unresolved one, and the script
    // gets an absent value in these cases.
    tamrixcore::TexturePtr texture = path ? LoadTexture(owner->Get<corelib::IFileSystem>(), *path) : nullptr;
    return One(texture ? value::Value(texture) : value::Value());
  });
  return value::Value(module);
}

// An argument that is missing or of another type counts as the zero vector, so the callers need no
// check of their own.
maths::vector2 VectorArg(const value::Values& args, std::size_t n) {
  if (n < args.size())
    if (const maths::vector2* v = args[n].as<maths::vector2>()) return *v;
  return {0.0f, 0.0f};
}

// Keeps the order of the points; the first one becomes the first element of the script list.
value::Value PointList(const std::vector<maths::vector2>& points) {
  value::TablePtr list = value::Table::Make();
  for (const maths::vector2& p : points) list->push(value::Value(p));
  return value::Value(list);
}

value::Value SquareInfoModule() {
  value::TablePtr module = value::Table::Make();
  AddFunction(module, "New", [](const value::Values& args) {
    // Each New call makes its own square, shared by the methods below. A missing width or height
    // counts as 0.
    auto square =
        std::make_shared<SquareInfo>(maths::vector2(static_cast<float>(NumberArg(args, 0).value_or(0)),
                                                    static_cast<float>(NumberArg(args, 1).value_or(0))));
    value::TablePtr object = value::Table::Make();
    AddMethod(object, "SetID", [square](const value::Values& a) {
      const double id = NumberArg(a, 0).value_or(0);
      // Converting a double outside the integer's range is undefined in C++, so the range is
      // tested first; below 1e15 a double still holds every whole number exactly. 7.9 becomes 7,
      // while NaN, an infinity or 1e15 becomes 0.
      square->SetID(std::isfinite(id) && std::fabs(id) < 1e15 ? static_cast<std::int64_t>(id) : 0);
      return value::Values{};
    });
    AddMethod(object, "GetID", [square](const value::Values&) { return One(value::Int(square->GetID())); });
    AddMethod(object, "ToRelativeCoordinates", [square](const value::Values& a) {
      return One(value::Value(square->ToRelativeCoordinates(VectorArg(a, 0))));
    });
    AddMethod(object, "ToPixelCoordinates", [square](const value::Values& a) {
      return One(value::Value(square->ToPixelCoordinates(VectorArg(a, 0))));
    });
    AddMethod(object, "PushSquare", [square](const value::Values& a) {
      square->PushSquare(VectorArg(a, 0), VectorArg(a, 1), VectorArg(a, 2), VectorArg(a, 3));
      return value::Values{};
    });
    AddMethod(object, "GetSquare", [square](const value::Values&) {
      const auto& corners = square->GetSquare();
      return One(PointList({corners.begin(), corners.end()}));
    });
    AddMethod(object, "GetTesslateData", [square](const value::Values&) {
      // Answers two results rather than one: the list of points, then the list of texture
      // coordinates.
      return value::Values{PointList(square->GetTesslateData().points),
                           PointList(square->GetTesslateData().texcoords)};
    });
    AddMethod(object, "GetRectPixelWidth",
              [square](const value::Values&) { return One(value::Num(square->GetRectPixelWidth())); });
    AddMethod(object, "GetRectPixelHeight",
              [square](const value::Values&) { return One(value::Num(square->GetRectPixelHeight())); });
    return One(value::Value(object));
  });
  return value::Value(module);
}

}  // namespace

// Needs a ScriptHost in the runtime, since both modules are handed to it here.
void RegisterStylishScripts(runtime::Runtime& runtime, BuiltinScripts& scripts) {
  scripts.Register("scrs:posteffect_filter/statictexmain", Maker<StaticTexFilter>());
  scripts.Register("scrs:posteffect_filter/dynamictexmain", Maker<DynamicTexFilter>());
  auto& host = runtime.Get<script::ScriptHost>();
  host.RegisterModule("posteffect_filter.utils", UtilsModule(runtime));
  host.RegisterModule("stylishfilters.squareinfo", SquareInfoModule());
}

}  // namespace glimmora::filter
