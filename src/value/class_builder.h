#pragma once
// ClassBuilder<T>: a native class described once, beside itself, in the runtime's class table. Each
// line binds one member, one operation or one hook of the C++ class T (a NativeObject with a static
// Type()), and the compiler checks it against T:
//
//   value::ClassBuilder<TextNode>(classes)
//       .Member("FontSize", &TextNode::FontSize)          // kind from the field's type, range checked
//       .Member("Text", &TextNode::GetText, &TextNode::SetText)
//       .Method("SetSequence", &Scene::SetSequence)       // arguments converted by the signature
//       .Method("GetNode", [](Scene& s, const std::string& uuid) { return s.GetNode(uuid); });
//
// Members: a field pointer, or a getter and a setter (member functions or lambdas over T). A setter
// gets its value converted by its parameter type (value/bound_value.h); a value of the wrong kind or
// out of range, or a setter that answers false, is refused: logged as "Type.Member: the value ... is
// refused" and the member stays as it was.
//
// Operations: a member function of T, or a lambda whose first parameter is the receiver (T&,
// const T& or std::shared_ptr<T>). Each argument is converted by its parameter type; a wrong kind or
// an out-of-range value (a missing argument is nil) is refused with one logged message naming the
// operation and the argument's position ("Scene.SetSequence: argument 1 is refused: an integer from
// ... expected, got ..."), and the call answers nothing and changes nothing. A receiver that is not a
// live T answers nothing. Extra arguments are ignored. Results: nothing for void, the value of the
// result type otherwise (a Values result as it is). Operations are direct functions (no list is made
// per call) bound as the engine's own (ClassTable::EngineOperation).
//
// Hooks: what the libraries above attach to the class's record (value/class_hooks.h). A library
// offers a named hook by specialising HookSlot<Tag> for its tag (the bundle reader, node access, the
// component frame hooks); `.Reader(...)`, `.NodeAccess(...)`, `.OnUpdate(...)` and the others reach
// them, and `.Hooks<Facet>(fill)` fills any facet directly.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "value/bound_value.h"
#include "value/call_results.h"
#include "value/class_record.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/native_class.h"
#include "value/text_form.h"

namespace glimmora::value {

// Tags of the hooks the libraries above define (each specialises HookSlot for its tag).
namespace hooks {
struct TypeWriter;    // bundles: the writer of an object's entry
struct Reader;        // bundles: the reader of a stored object
struct MemberFiller;  // bundles: the filler of a read object's members
struct ChildCreator;  // bundles: the maker of a host's stored children
struct SaveStarted;   // bundles: a component's hook before and after a write, after a read
struct SaveFinished;
struct LoadFinished;
struct NodeAccess;  // script node wrappers: how a native node answers them
struct OnUpdate;    // components: the scene's update and late update passes
struct OnLateUpdate;
}  // namespace hooks

// HookSlot<Tag>::Set<T>(classes, record, callback) stores a hook of a class; specialised by the
// library that owns the hook.
template <class Tag>
struct HookSlot;

namespace binding {

// The receiver of a bound call: a live T at position 0 (an engine object, or a table of a script
// class), or null.
template <class T>
T* Receiver(Args args) {
  if (args.empty()) return nullptr;
  if constexpr (std::is_base_of_v<Table, T>) {
    return const_cast<T*>(dynamic_cast<const T*>(args[0].tablePointer()));
  } else {
    const NativePtr handle = args[0].asHandle();
    if (!handle || handle->isReleased()) return nullptr;
    return dynamic_cast<T*>(handle.get());
  }
}

// The message of a refused argument, for a class whose refusals keep wording of their own: (the
// operation "Type.Name", the argument's position, what was expected, the value given).
using RefusalText = std::function<std::string(const std::string& operation, std::size_t position,
                                              const std::string& expected, const Value& got)>;

struct Where {
  const ClassTable* classes;
  std::string operation;  // "Type.Name"
  RefusalText text = {};  // the builder's wording, when it has one
};

inline void RefuseArgument(const Where& where, std::size_t position, const std::string& expected,
                           const Value& got) {
  if (where.text) {
    where.classes->Refuse(where.text(where.operation, position, expected, got));
    return;
  }
  where.classes->Refuse(where.operation + ": argument " + std::to_string(position) +
                        " is refused: " + expected + " expected, got " +
                        (got.isString() ? "the text \"" + *got.asString() + "\"" : ToText(got)));
}

// A parameter of type Args takes the arguments from its place on (none past the end), unconverted.
template <class P>
inline constexpr bool kIsRest = std::is_same_v<std::remove_cvref_t<P>, Args>;

template <class P>
struct HeldOf {
  using type = std::optional<typename std::remove_cvref_t<decltype(BoundOf<P>::From(Value()))>::value_type>;
};
template <class P>
requires kIsRest<P>
struct HeldOf<P> {
  using type = std::optional<Args>;
};

// The argument at `index` of the call, reported as argument `position` (1 for the first after the
// receiver of an operation, or the first of a function).
template <class P>
bool ConvertOne(const Where& where, Args args, std::size_t index, std::size_t position,
                typename HeldOf<P>::type& out) {
  if constexpr (kIsRest<P>) {
    out = index < args.size() ? args.subspan(index) : Args();
    return true;
  } else {
    const Value& v = Arg(args, index);
    out = BoundOf<P>::From(v);
    if (out) return true;
    RefuseArgument(where, position, BoundOf<P>::Expected(), v);
    return false;
  }
}

// Converts the arguments from `first` on (1 after a receiver, 0 for a function).
template <class... Ps, std::size_t... I>
bool ConvertAll([[maybe_unused]] const Where& where, [[maybe_unused]] Args args,
                [[maybe_unused]] std::size_t first,
                [[maybe_unused]] std::tuple<typename HeldOf<Ps>::type...>& out, std::index_sequence<I...>) {
  return (ConvertOne<Ps>(where, args, first + I, I + 1, std::get<I>(out)) && ...);
}

template <class R>
void Answer(R&& result, Results& results) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<Plain, Values>) {
    for (auto& v : result) results.push(v);
  } else {
    results.push(BoundOf<Plain>::To(result));
  }
}

// Calls `call(self, converted arguments...)` and answers its result.
template <class T, class R, class... Ps, class Call>
void Invoke(const Where& where, Args args, Results& results, T& self, const Call& call) {
  std::tuple<typename HeldOf<Ps>::type...> held;
  if (!ConvertAll<Ps...>(where, args, 1, held, std::index_sequence_for<Ps...>{})) return;
  auto run = [&](auto&... x) -> decltype(auto) { return call(self, *x...); };
  if constexpr (std::is_void_v<R>)
    std::apply(run, held);
  else
    Answer(std::apply(run, held), results);
}

// Calls `call(converted arguments...)`, the arguments from the first on, and answers its result.
template <class R, class... Ps, class Call>
void InvokeFree(const Where& where, Args args, Results& results, const Call& call) {
  std::tuple<typename HeldOf<Ps>::type...> held;
  if (!ConvertAll<Ps...>(where, args, 0, held, std::index_sequence_for<Ps...>{})) return;
  auto run = [&](auto&... x) -> decltype(auto) { return call(*x...); };
  if constexpr (std::is_void_v<R>)
    std::apply(run, held);
  else
    Answer(std::apply(run, held), results);
}

// The signature of a member function of T.
template <class F>
struct MemberSignature;
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberSignature<R (C::*)(A...) const> : MemberSignature<R (C::*)(A...)> {};

// The signature of a callable taking its receiver first.
template <class F>
struct CallableSignature : CallableSignature<decltype(&F::operator())> {};
template <class L, class R, class Self, class... A>
struct CallableSignature<R (L::*)(Self, A...) const> {
  using Result = R;
  using Receiver = std::remove_cvref_t<Self>;
  using Params = std::tuple<A...>;
};
template <class L, class R, class Self, class... A>
struct CallableSignature<R (L::*)(Self, A...)> : CallableSignature<R (L::*)(Self, A...) const> {};
template <class R, class Self, class... A>
struct CallableSignature<R (*)(Self, A...)> {
  using Result = R;
  using Receiver = std::remove_cvref_t<Self>;
  using Params = std::tuple<A...>;
};

template <class T, class F, class R, class Tuple>
struct Bind;
template <class T, class F, class R, class... Ps>
struct Bind<T, F, R, std::tuple<Ps...>> {
  static DirectBody Make(Where where, F f) {
    return [where = std::move(where), f = std::move(f)](Args args, Results& results) {
      T* self = Receiver<T>(args);
      if (!self) return;
      if constexpr (std::is_member_function_pointer_v<F>) {
        Invoke<T, R, Ps...>(where, args, results, *self,
                            [&f](T& s, auto&&... x) -> R { return (s.*f)(std::forward<decltype(x)>(x)...); });
      } else {
        using Receiver = typename CallableSignature<F>::Receiver;
        Invoke<T, R, Ps...>(where, args, results, *self, [&f](T& s, auto&&... x) -> R {
          if constexpr (std::is_same_v<Receiver, std::shared_ptr<T>>) {
            auto shared = std::static_pointer_cast<T>(s.shared_from_this());
            return f(shared, std::forward<decltype(x)>(x)...);
          } else {
            return f(s, std::forward<decltype(x)>(x)...);
          }
        });
      }
    };
  }
};

// The signature of a callable taking no receiver.
template <class F>
struct FreeSignature : FreeSignature<decltype(&F::operator())> {};
template <class L, class R, class... A>
struct FreeSignature<R (L::*)(A...) const> {
  using Result = R;
  using Params = std::tuple<A...>;
};
template <class L, class R, class... A>
struct FreeSignature<R (L::*)(A...)> : FreeSignature<R (L::*)(A...) const> {};
template <class R, class... A>
struct FreeSignature<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
};

template <class F, class R, class Tuple>
struct BindFree;
template <class F, class R, class... Ps>
struct BindFree<F, R, std::tuple<Ps...>> {
  static DirectBody Make(Where where, F f) {
    return [where = std::move(where), f = std::move(f)](Args args, Results& results) {
      InvokeFree<R, Ps...>(where, args, results,
                           [&f](auto&&... x) -> R { return f(std::forward<decltype(x)>(x)...); });
    };
  }
};

template <class F>
using SignatureOf =
    std::conditional_t<std::is_member_function_pointer_v<F>, MemberSignature<F>, CallableSignature<F>>;

// A getter's result: a member function of T, or a callable over const T&.
template <class T, class Get>
decltype(auto) Read(const T& self, const Get& get) {
  if constexpr (std::is_member_function_pointer_v<Get>)
    return (self.*get)();
  else
    return get(self);
}

template <class Get>
using GetterResult = std::remove_cvref_t<typename SignatureOf<Get>::Result>;

template <class Set>
using SetterParam = std::tuple_element_t<0, typename SignatureOf<Set>::Params>;

}  // namespace binding

// One bound operation on its own, for a replacement an extension installs (ClassTable::
// InstallOperation): the conversions and refusals of ClassBuilder::Method, logged as "type.name".
template <class T, class F>
FunctionPtr BindOperation(const ClassTable& classes, std::string_view type, std::string name, F f) {
  using Signature = binding::SignatureOf<F>;
  binding::Where where{&classes, std::string(type) + "." + name};
  return MakeDirectFunction(std::move(name),
                            binding::Bind<T, F, typename Signature::Result, typename Signature::Params>::Make(
                                std::move(where), std::move(f)));
}

// A function of no receiver (a module's function, a class-level operation called on anything): each
// argument, from the first, converted by its parameter type, refusals logged as "where: argument N"
// with N counted from 1. A last parameter of type Args takes the rest of the arguments as they are.
template <class F>
DirectBody BindFunctionBody(const ClassTable& classes, std::string where, F f) {
  using Signature = binding::FreeSignature<F>;
  return binding::BindFree<F, typename Signature::Result, typename Signature::Params>::Make(
      binding::Where{&classes, std::move(where)}, std::move(f));
}
template <class F>
FunctionPtr BindFunction(const ClassTable& classes, std::string where, std::string name, F f) {
  return MakeDirectFunction(std::move(name), BindFunctionBody(classes, std::move(where), std::move(f)));
}

namespace binding {
template <class R, class... Ps, class F>
Values CallUnpacked(const F& f, Args args) {
  std::tuple<std::remove_cvref_t<Ps>...> held;
  std::apply([&](auto&... out) { Unpack(args, out...); }, held);
  if constexpr (std::is_void_v<R>) {
    std::apply(f, held);
    return {};
  } else if constexpr (std::is_same_v<std::remove_cvref_t<R>, Values>) {
    return std::apply(f, held);
  } else {
    return {BoundOf<R>::To(std::apply(f, held))};
  }
}
template <class R, class... Ps, class F>
void CallUnpackedInto(const F& f, Args args, Results& results) {
  std::tuple<std::remove_cvref_t<Ps>...> held;
  std::apply([&](auto&... out) { Unpack(args, out...); }, held);
  if constexpr (std::is_void_v<R>)
    std::apply(f, held);
  else
    Answer(std::apply(f, held), results);
}
template <class F, class R, class Tuple>
struct Unpacking;
template <class F, class R, class... Ps>
struct Unpacking<F, R, std::tuple<Ps...>> {
  static Values Call(const F& f, Args args) { return CallUnpacked<R, Ps...>(f, args); }
  static void Into(const F& f, Args args, Results& results) { CallUnpackedInto<R, Ps...>(f, args, results); }
};
}  // namespace binding

// A list body from a callable whose parameters are filled as Unpack fills its places (each starts
// as its type's default and takes its argument converted, when it converts): for argument lists
// whose callers decide what a missing or ill-typed argument means (a host entry's own refusal and
// answer). Its result is answered as an operation's is.
template <class F>
std::function<Values(const Values&)> Unpacked(F f) {
  using Signature = binding::FreeSignature<F>;
  return [f = std::move(f)](const Values& args) {
    return binding::Unpacking<F, typename Signature::Result, typename Signature::Params>::Call(f, args);
  };
}

// The same as a direct body (value/function.h): the arguments are read where they lie and the
// results written into the call's buffer.
template <class F>
DirectBody UnpackedDirect(F f) {
  using Signature = binding::FreeSignature<F>;
  return [f = std::move(f)](Args args, Results& results) {
    binding::Unpacking<F, typename Signature::Result, typename Signature::Params>::Into(f, args, results);
  };
}

// Script classes (value/class_record.h) take operations the same way: a ClassBuilder over a class
// record defines each operation on the record, its receiver a table of the C++ class T.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassTable& classes) requires std::is_base_of_v<NativeObject, T>
      : classes_(&classes), class_(&classes.Install(T::Type())), name_(class_->name()) {}
  ClassBuilder(ClassTable& classes, ClassRecord& record) requires std::is_base_of_v<Table, T>
      : classes_(&classes), script_(&record), name_(ToText(record.rawget("__name"))) {}
  ClassBuilder(ClassTable& classes, const ClassPtr& record) requires std::is_base_of_v<Table, T>
      : ClassBuilder(classes, *record) {}

  ClassTable& classes() const { return *classes_; }
  NativeClass& record() const { return *class_; }

  // A field of T, read and written as it is.
  template <class F>
  ClassBuilder& Member(std::string name, F T::*field, MemberType mt = MemberType::MT_VALUE) {
    return Member(
        std::move(name), BoundOf<F>::kKind, [field](const T& self) -> const F& { return self.*field; },
        [field](T& self, const F& x) { self.*field = x; }, mt);
  }
  // A getter, and a setter (null for a read-only member); the kind is the getter's result type's.
  template <class Get, class Set = std::nullptr_t>
  ClassBuilder& Member(std::string name, Get get, Set set = nullptr,
                       MemberType mt = MemberType::MT_VALUE) requires(!std::is_member_object_pointer_v<Get>) {
    return Member(std::move(name), BoundOf<binding::GetterResult<Get>>::kKind, std::move(get), std::move(set),
                  mt);
  }
  // The same with the kind given (a getter that answers a Value of its own making).
  template <class Get, class Set = std::nullptr_t>
  ClassBuilder& Member(std::string name, NativeType kind, Get get, Set set = nullptr,
                       MemberType mt = MemberType::MT_VALUE) {
    static_assert(std::is_base_of_v<NativeObject, T>, "members are bound on native classes");
    NativeMember m;
    m.name = std::move(name);
    m.kind = kind;
    m.memberType = mt;
    m.get = [get](const NativeObject& o) {
      return BoundOf<binding::GetterResult<Get>>::To(binding::Read(static_cast<const T&>(o), get));
    };
    if constexpr (!std::is_null_pointer_v<Set>) m.set = Setter(m.name, std::move(set));
    class_->add(std::move(m));
    return *this;
  }

  // The parts of a member added before (NativeMember::parts): f(const T&, visit) calls visit(key,
  // value) for each, as the member's getter fills its container.
  template <class F>
  ClassBuilder& Parts(std::string_view member, F f) {
    static_assert(std::is_base_of_v<NativeObject, T>, "members are bound on native classes");
    class_->setParts(member, [f](const NativeObject& o, const NativeMember::PartVisitor& visit) {
      f(static_cast<const T&>(o), visit);
    });
    return *this;
  }

  // An operation of T: a member function, or a callable taking the receiver first.
  // The wording of the refusals of the operations bound from here on (the default says "argument N
  // is refused: ... expected, got ...").
  ClassBuilder& RefusalWording(binding::RefusalText text) {
    refusalText_ = std::move(text);
    return *this;
  }

  template <class F>
  ClassBuilder& Method(std::string name, F f) {
    using Signature = binding::SignatureOf<F>;
    binding::Where where{classes_, name_ + "." + name, refusalText_};
    DirectBody body = binding::Bind<T, F, typename Signature::Result, typename Signature::Params>::Make(
        std::move(where), std::move(f));
    if constexpr (std::is_base_of_v<Table, T>)
      script_->defDirect(name, std::move(body));
    else
      classes_->EngineOperation(*class_->type(), name, MakeDirectFunction(name, std::move(body)));
    return *this;
  }

  // An operation of a script class that takes no receiver of T: every argument, the first (the
  // receiver a script passes) included, converted by the signature.
  template <class F>
  ClassBuilder& Function(std::string name, F f) {
    static_assert(std::is_base_of_v<Table, T>, "functions are bound on script classes");
    using Signature = binding::FreeSignature<F>;
    script_->defDirect(name,
                       binding::BindFree<F, typename Signature::Result, typename Signature::Params>::Make(
                           binding::Where{classes_, name_ + "." + name, refusalText_}, std::move(f)));
    return *this;
  }

  // Any facet of the class's hooks record, filled by `fill(facet)`.
  template <class Facet, class Fill>
  ClassBuilder& Hooks(Fill&& fill) {
    fill((class_ ? class_->hooks() : classes_->HooksOf(name_)).template Use<Facet>());
    return *this;
  }
  // A named hook (see HookSlot).
  template <class Tag, class Callback>
  ClassBuilder& Hook(Callback&& callback) {
    HookSlot<Tag>::template Set<T>(*classes_, *class_, std::forward<Callback>(callback));
    return *this;
  }
  template <class C, class Tag = hooks::TypeWriter>
  ClassBuilder& TypeWriter(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::Reader>
  ClassBuilder& Reader(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::MemberFiller>
  ClassBuilder& MemberFiller(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::ChildCreator>
  ClassBuilder& ChildCreator(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::NodeAccess>
  ClassBuilder& NodeAccess(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::OnUpdate>
  ClassBuilder& OnUpdate(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }
  template <class C, class Tag = hooks::OnLateUpdate>
  ClassBuilder& OnLateUpdate(C&& c) {
    return Hook<Tag>(std::forward<C>(c));
  }

 private:
  template <class Set>
  std::function<bool(NativeObject&, const Value&)> Setter(std::string member, Set set) {
    using Param = binding::SetterParam<Set>;
    const ClassTable* classes = classes_;
    return [classes, member = std::move(member), set = std::move(set)](NativeObject& o, const Value& v) {
      T& self = static_cast<T&>(o);
      typename binding::HeldOf<Param>::type x = BoundOf<Param>::From(v);
      bool taken = x.has_value();
      if (taken) {
        if constexpr (std::is_member_function_pointer_v<Set>) {
          if constexpr (std::is_void_v<typename binding::SignatureOf<Set>::Result>)
            (self.*set)(*x);
          else
            taken = static_cast<bool>((self.*set)(*x));
        } else {
          if constexpr (std::is_void_v<typename binding::SignatureOf<Set>::Result>)
            set(self, *x);
          else
            taken = static_cast<bool>(set(self, *x));
        }
      }
      if (!taken)
        classes->Refuse(o.GetTypeName() + "." + member + ": the value " + ToText(v) + " is refused");
      return taken;
    };
  }

  ClassTable* classes_;
  NativeClass* class_ = nullptr;   // a native class's record
  ClassRecord* script_ = nullptr;  // or a script class's
  binding::RefusalText refusalText_;
  std::string name_;
};

}  // namespace glimmora::value
