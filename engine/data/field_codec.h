// How each field type is read from level data and copied when an object is instantiated.
// Supported: bool, int, float, std::string, registered enums, Vec2/Vec3/Vec4, Color, Ref<GameObject>,
// Ref<Transform>, Ref<any component>, std::vector and std::array of these, registered records, and
// CallbackList (callback_list.h).
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/tracked.h"
#include "engine/data/data_place.h"
#include "engine/data/registry.h"

namespace dash {

// Reading state: the place in the file and the errors (DataPlace), and references to resolve later.
class ReadContext : public DataPlace {
 public:
  virtual ~ReadContext() = default;

  // A reference written as text ("@Path/To/Object", "#id", with an optional ":Type"); `assign`
  // receives the object and, when the text named one, the component, and writes `slot`. It returns
  // an error message or an empty string. The last value read into a slot wins: a reference still
  // waiting for that slot (a prefab's, under a placement's override) is dropped.
  using Assign = std::function<std::string(GameObject& object, Component* named)>;
  virtual void DeferReference(const std::string& text, const void* slot, Assign assign) = 0;
  // A value other than a reference was read into `slot` (null): a reference waiting for it is dropped.
  virtual void ForgetReference(const void* slot) = 0;

  // A list read over another (a placement overriding its prefab's list) replaces it whole, at any
  // length. References of the old items, however deep inside them, may still be waiting: the old
  // storage is kept until they have been resolved into it, and then freed with it.
  template <class L>
  void Retire(L& old) {
    if (!old.empty()) retired.push_back(std::make_shared<L>(std::move(old)));
    old = L();
  }

 protected:
  void ReleaseRetired() { retired.clear(); }

 private:
  std::vector<std::shared_ptr<void>> retired;
};

// Maps the objects and components of an instantiated template to their copies.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  // The result is typed only as Tracked; the reference codecs narrow it with dynamic_cast, so a
  // copy of another type becomes an empty reference.
  virtual Tracked* Map(Tracked* original) const = 0;
};

// "the number 3", "the string \"abc\"", "a list"...; quoted values are cut to a bounded length.
std::string JsonKindName(const nlohmann::json& value);

// The one conversion of data-file numbers into game numbers: finite and within the type's range,
// else an error message (empty on success).
std::string NumberToFloat(const nlohmann::json& v, float& out);
// A whole float such as 3.0 is accepted, 3.5 is not. On an error `out` keeps its value.
std::string NumberToInt(const nlohmann::json& v, int& out);

// Inclusive bounds that a numeric field's values must keep (set in its registration).
struct FieldRange {
  // Doubles hold any int or float exactly, so one pair of bounds serves both.
  double min;
  double max;
};

// Anything without a codec of its own is a plain record registered with REGISTER_RECORD:
// a JSON object of its fields.
void ReadRecord(std::type_index type, void* out, const nlohmann::json& v, ReadContext& c);
// Both pointers must address objects of exactly `type`, since the fields cast them back without a
// check. An unregistered type copies nothing.
void CopyRecord(std::type_index type, void* out, const void* in, const CopyContext& c);
std::string RegisteredNameOf(std::type_index type, const char* fallback);

// The default codec; the second parameter lets the enum codec below join by enable_if.
template <class R, class = void>
struct FieldCodec {
  // Stops unsupported fields at compile time: a double is no class, and a Tracked type is to be
  // held through a Ref instead of by value.
  static_assert(std::is_class_v<R> && std::is_default_constructible_v<R> && !std::is_base_of_v<Tracked, R>,
                "this field type cannot be read from level data");
  static std::string Kind() { return RegisteredNameOf(typeid(R), "record"); }
  static void Read(R& out, const nlohmann::json& v, ReadContext& c) { ReadRecord(typeid(R), &out, v, c); }
  static void Copy(R& out, const R& in, const CopyContext& c) { CopyRecord(typeid(R), &out, &in, c); }
};

template <>
struct FieldCodec<bool> {
  static std::string Kind() { return "bool"; }
  static void Read(bool& out, const nlohmann::json& v, ReadContext& c) {
    // Strict: 0, 1 and "true" are refused.
    if (!v.is_boolean()) return c.Fail("expected a bool, got " + JsonKindName(v));
    out = v.get<bool>();
  }
  static void Copy(bool& out, const bool& in, const CopyContext&) { out = in; }
};

template <>
struct FieldCodec<int> {
  static std::string Kind() { return "int"; }
  static void Read(int& out, const nlohmann::json& v, ReadContext& c);
  static void Copy(int& out, const int& in, const CopyContext&) { out = in; }
};

template <>
struct FieldCodec<float> {
  static std::string Kind() { return "float"; }
  static void Read(float& out, const nlohmann::json& v, ReadContext& c) {
    if (const std::string error = NumberToFloat(v, out); !error.empty()) c.Fail(error);
  }
  static void Copy(float& out, const float& in, const CopyContext&) { out = in; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Kind() { return "string"; }
  static void Read(std::string& out, const nlohmann::json& v, ReadContext& c) {
    if (!v.is_string()) return c.Fail("expected a string, got " + JsonKindName(v));
    out = v.get<std::string>();
  }
  static void Copy(std::string& out, const std::string& in, const CopyContext&) { out = in; }
};

void ReadFloats(float* out, int count, const nlohmann::json& v, ReadContext& c);

// One codec for Vec2, Vec3 and Vec4. N must be int, the type of glm's length parameter, or it
// would not be deduced.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string Kind() { return "vector of " + std::to_string(N); }
  // Passes the address of the first component and relies on the N floats lying side by side.
  static void Read(V& out, const nlohmann::json& v, ReadContext& c) { ReadFloats(&out[0], N, v, c); }
  static void Copy(V& out, const V& in, const CopyContext&) { out = in; }
};

template <>
struct FieldCodec<Color> {
  static std::string Kind() { return "colour"; }
  static void Read(Color& out, const nlohmann::json& v, ReadContext& c);
  static void Copy(Color& out, const Color& in, const CopyContext&) { out = in; }
};

// Enumerations registered with REGISTER_ENUM: a value's name, or its number.
void ReadEnum(std::type_index type, int& out, const nlohmann::json& v, ReadContext& c);
std::string EnumKind(std::type_index type);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Kind() { return EnumKind(typeid(E)); }
  static void Read(E& out, const nlohmann::json& v, ReadContext& c) {
    // ReadEnum is no template and works on an int. Starting from the current value means that a
    // refused value writes the old one back.
    int value = static_cast<int>(out);
    ReadEnum(typeid(E), value, v, c);
    out = static_cast<E>(value);
  }
  static void Copy(E& out, const E& in, const CopyContext&) { out = in; }
};

template <class T>
struct RefTarget {
  static std::string Name();
  // Runs when references are resolved. A component named in the text stands for its own object or
  // transform. For a component type, the named one must be a T, and without a name the object is
  // asked for one.
  static std::string Resolve(Ref<T>& ref, GameObject& object, Component* named) {
    if constexpr (std::is_same_v<T, GameObject>) {
      ref = named ? &named->GetGameObject() : &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      ref = named ? &named->GetTransform() : &object.GetTransform();
    } else {
      T* typed = named ? dynamic_cast<T*>(named) : object.GetComponent<T>();
      if (!typed) return "\"" + object.Name() + "\" has no " + Name();
      ref = typed;
    }
    return {};
  }
};

template <class T>
std::string RefTarget<T>::Name() {
  if constexpr (std::is_same_v<T, GameObject>) return "object";
  else if constexpr (std::is_same_v<T, Transform>) return "Transform";
  else return RegisteredNameOf(typeid(T), "component");
}

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Kind() { return "reference to " + RefTarget<T>::Name(); }
  static void Read(Ref<T>& out, const nlohmann::json& v, ReadContext& c) {
    if (v.is_null()) {
      c.ForgetReference(&out);
      return out.Reset();
    }
    if (!v.is_string()) return c.Fail("expected a reference (\"@path\" or \"#id\") or null, got " + JsonKindName(v));
    Ref<T>* target = &out;
    c.DeferReference(v.get<std::string>(), target,
                     [target](GameObject& object, Component* named) { return RefTarget<T>::Resolve(*target, object, named); });
  }
  static void Copy(Ref<T>& out, const Ref<T>& in, const CopyContext& c) {
    T* original = in.Get();
    if (!original) return out.Reset();
    out = dynamic_cast<T*>(c.Map(original));
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Kind() { return "list of " + FieldCodec<V>::Kind(); }
  static void Read(std::vector<V>& out, const nlohmann::json& v, ReadContext& c) {
    if (!v.is_array()) return c.Fail("expected a list, got " + JsonKindName(v));
    c.Retire(out);
    out.resize(v.size());  // sized once: deferred references point into it
    for (size_t i = 0; i < v.size(); ++i) {
      c.Push(i);
      FieldCodec<V>::Read(out[i], v[i], c);
      c.Pop();
    }
  }
  static void Copy(std::vector<V>& out, const std::vector<V>& in, const CopyContext& c) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) FieldCodec<V>::Copy(out[i], in[i], c);
  }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
  static std::string Kind() { return "array of " + std::to_string(N) + " " + FieldCodec<V>::Kind(); }
  // The list must have exactly N items. They are read in place, so a record field missing from the
  // JSON keeps its current value, unlike in a vector.
  static void Read(std::array<V, N>& out, const nlohmann::json& v, ReadContext& c) {
    if (!v.is_array() || v.size() != N) {
      return c.Fail("expected a list of " + std::to_string(N) + " items, got " + JsonKindName(v));
    }
    for (size_t i = 0; i < N; ++i) {
      c.Push(i);
      FieldCodec<V>::Read(out[i], v[i], c);
      c.Pop();
    }
  }
  static void Copy(std::array<V, N>& out, const std::array<V, N>& in, const CopyContext& c) {
    for (size_t i = 0; i < N; ++i) FieldCodec<V>::Copy(out[i], in[i], c);
  }
};

// Operation arguments.
template <class A>
struct ArgumentTraits;
// ArgumentTraits has no general definition, so registering a method with another parameter type
// fails to compile.
template <> struct ArgumentTraits<int> {
  static constexpr ArgumentKind kind = ArgumentKind::Int;
  static int Get(const Argument& a) { return a.intValue; }
};
template <> struct ArgumentTraits<float> {
  static constexpr ArgumentKind kind = ArgumentKind::Float;
  // An Int argument built in code also serves a float method: 3 becomes 3.0f.
  static float Get(const Argument& a) { return a.kind == ArgumentKind::Int ? static_cast<float>(a.intValue) : a.floatValue; }
};
template <> struct ArgumentTraits<bool> {
  static constexpr ArgumentKind kind = ArgumentKind::Bool;
  static bool Get(const Argument& a) { return a.boolValue; }
};
template <> struct ArgumentTraits<std::string> {
  static constexpr ArgumentKind kind = ArgumentKind::String;
  static const std::string& Get(const Argument& a) { return a.stringValue; }
};
// `const std::string&` is a different template argument from `std::string`, so it needs an entry
// of its own.
template <> struct ArgumentTraits<const std::string&> : ArgumentTraits<std::string> {};
template <> struct ArgumentTraits<std::string_view> {
  static constexpr ArgumentKind kind = ArgumentKind::String;
  // The view borrows the argument's text; a method that keeps it must make a copy.
  static std::string_view Get(const Argument& a) { return a.stringValue; }
};
template <> struct ArgumentTraits<GameObject*> {
  static constexpr ArgumentKind kind = ArgumentKind::Object;
  // Null when no object was given or it has gone, so the method has to accept null.
  static GameObject* Get(const Argument& a) { return a.objectValue.Get(); }
};

template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<Ref<V>> : std::true_type {};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Required() {
  // A registration mistake, found by the first run of any test.
  if (info.fields.empty() || !info.fields.back().isSet) {
    std::fprintf(stderr, "%s: Required() follows a field that is not a reference\n", info.name.c_str());
    std::abort();
  }
  info.fields.back().required = true;
  return *this;
}

// A value outside a field's range is refused (the field keeps its value), with the range named.
void FailRange(ReadContext& context, const FieldRange& range, double value);

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V T::*member) {
  return AddField(std::move(name), member, std::nullopt);
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, V T::*member, FieldRange range) {
  // bool counts as arithmetic in C++ and is therefore excluded by name.
  static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>, "only number fields have a range");
  return AddField(std::move(name), member, range);
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::AddField(std::string name, V T::*member, std::optional<FieldRange> range) {
  FieldInfo field;
  field.name = std::move(name);
  field.kind = FieldCodec<V>::Kind();
  field.read = [member, range](void* owner, const nlohmann::json& value, ReadContext& context) {
    V& target = static_cast<T*>(owner)->*member;
    if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
      if (range) {
        V read = target;
        const size_t errors = context.Errors().size();
        FieldCodec<V>::Read(read, value, context);
        if (context.Errors().size() != errors) return;
        if (static_cast<double>(read) < range->min || static_cast<double>(read) > range->max) {
          return FailRange(context, *range, static_cast<double>(read));
        }
        target = read;
        return;
      }
    } else {
      static_cast<void>(range);  // only number fields have one
    }
    FieldCodec<V>::Read(target, value, context);
  };
  field.copy = [member](void* target, const void* source, CopyContext& context) {
    FieldCodec<V>::Copy(static_cast<T*>(target)->*member, static_cast<const T*>(source)->*member, context);
  };
  field.valueType = typeid(V);
  field.address = [member](const void* owner) -> const void* { return &(static_cast<const T*>(owner)->*member); };
  if constexpr (IsRef<V>::value) {
    field.isSet = [member](const void* owner) { return static_cast<bool>(static_cast<const T*>(owner)->*member); };
  }
  info.fields.push_back(std::move(field));
  return *this;
}

template <class T>
template <class R>
TypeBuilder<T>& TypeBuilder<T>::Operation(std::string name, R (T::*method)()) {
  // The argument kind stays at its default, and the invoker ignores the argument it is passed.
  OperationInfo op;
  op.name = std::move(name);
  op.invoke = [method](Tracked& target, const Argument&) {
    // A target of another type is skipped without a message. The method's result is dropped.
    if (T* typed = dynamic_cast<T*>(&target)) (typed->*method)();
  };
  info.operations.push_back(std::move(op));
  return *this;
}

// Needed beside the one above: a pointer to a const method is a different type and would not match
// it.
template <class T>
template <class R>
TypeBuilder<T>& TypeBuilder<T>::Operation(std::string name, R (T::*method)() const) {
  OperationInfo op;
  op.name = std::move(name);
  op.invoke = [method](Tracked& target, const Argument&) {
    if (const T* typed = dynamic_cast<const T*>(&target)) (typed->*method)();
  };
  info.operations.push_back(std::move(op));
  return *this;
}

template <class T>
template <class R, class A>
TypeBuilder<T>& TypeBuilder<T>::Operation(std::string name, R (T::*method)(A)) {
  OperationInfo op;
  op.name = std::move(name);
  // Derived from the parameter, so data and method agree: for StartNotice::Say(std::string) the
  // kind is String, and ReadArgument then insists on a JSON string.
  op.argument = ArgumentTraits<A>::kind;
  op.invoke = [method](Tracked& target, const Argument& argument) {
    if (T* typed = dynamic_cast<T*>(&target)) (typed->*method)(ArgumentTraits<A>::Get(argument));
  };
  info.operations.push_back(std::move(op));
  return *this;
}

}  // namespace dash
