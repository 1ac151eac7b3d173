// The component registry: every component type (and every plain record the level data fills)
// registers its fields and operations once, next to its class:
//
//   REGISTER_COMPONENT(Spinner) {
//     type.Field("speed", &Spinner::speed)        // degrees per second
//         .Field("target", &Spinner::target)      // Ref<Transform>
//         .Field("count", &Spinner::count, {0, 100}) // a number field with its range
//         .Operation("Reverse", &Spinner::Reverse);
//   }
//
// The level loader, callback lists, delayed invocation by name and animation events all go through
// it. Field types are read by FieldCodec<T> (field_codec.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/tracked.h"

namespace dash {

class Component;
class GameObject;
class ReadContext;
class CopyContext;
struct FieldRange;

enum class ArgumentKind { None, Int, Float, Bool, String, Object };
const char* ArgumentKindName(ArgumentKind kind);

// The single argument of an operation called from data.
struct Argument {
  ArgumentKind kind = ArgumentKind::None;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;
  Ref<GameObject> objectValue;
};

struct FieldInfo {
  std::string name;
  std::string kind;  // for messages: "float", "list of Transform", ...
  std::function<void(void* owner, const nlohmann::json& value, ReadContext& context)> read;
  std::function<void(void* target, const void* source, CopyContext& context)> copy;
  // The member's C++ type and where it lies in an owner: lets tools read fields by name (the
  // level checker finds every callback list this way).
  std::type_index valueType = typeid(void);
  std::function<const void*(const void* owner)> address;
  // Whether an owner's reference field names something (empty for fields that are never unset).
  std::function<bool(const void* owner)> isSet;
  // The component cannot do its job without it (TypeBuilder::Required).
  bool required = false;
};

struct OperationInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  // `target` is a component or a scene object of the registered type; a mismatch does nothing.
  std::function<void(Tracked& target, const Argument& argument)> invoke;
  void Invoke(Tracked& target, const Argument& argument) const { invoke(target, argument); }
  // Whether a value of `given` kind can be passed (ints widen to floats).
  bool Accepts(ArgumentKind given) const;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  bool isComponent = true;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types and records
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Fields of a base type that this type (and its subtypes) needs set (TypeBuilder::Requires).
  std::vector<std::string> requiredInherited;

  const TypeInfo* Base() const;
  // Both look through the base types too.
  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName) const;
  bool IsA(const TypeInfo& other) const;
  // Every field, the base types' first.
  std::vector<const FieldInfo*> AllFields() const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const int* Find(std::string_view valueName) const;
};

namespace Registry {

TypeInfo& Add(std::string name, std::type_index type, bool isComponent);
void AddEnum(std::type_index type, EnumInfo info);
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
const EnumInfo* FindEnum(std::type_index type);
// The registered type of a live component (its most derived registered type).
const TypeInfo* TypeOf(const Component& component);
std::string TypeNameOf(const Component& component);
const OperationInfo* FindOperation(const Component& component, std::string_view name);
// Every registered component type, for --help style listings and tests.
std::vector<const TypeInfo*> All();
// The required reference fields of a component that name nothing, in registration order: what the
// level checker reports and what the engine logs once when a scene is entered.
std::vector<const FieldInfo*> UnsetRequiredFields(const Component& component);

}  // namespace Registry

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info.baseType = typeid(B);
    return *this;
  }

  template <class V>
  TypeBuilder& Field(std::string name, V T::*member);
  // A number field whose values must stay within `range` (a count that sizes an allocation).
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member, FieldRange range);

  // The reference field added last is one the component needs to do its job: unset, the level
  // checker reports "Type.field: not set (the component needs it)" and the engine logs it once
  // when the scene is entered. Only for references the level data must always give; a field that
  // some designed levels leave empty on purpose is checked by a design check of its own instead.
  TypeBuilder& Required();
  // The same for a reference field that a base type registered (the base's other subtypes may do
  // without it).
  TypeBuilder& Requires(std::string inheritedField) {
    info.requiredInherited.push_back(std::move(inheritedField));
    return *this;
  }

  template <class R>
  TypeBuilder& Operation(std::string name, R (T::*method)());
  template <class R>
  TypeBuilder& Operation(std::string name, R (T::*method)() const);
  template <class R, class A>
  TypeBuilder& Operation(std::string name, R (T::*method)(A));

 private:
  template <class V>
  TypeBuilder& AddField(std::string name, V T::*member, std::optional<FieldRange> range);

  TypeInfo& info;
};

template <class T>
bool RegisterType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  constexpr bool isComponent = std::is_base_of_v<Component, T>;
  TypeInfo& info = Registry::Add(name, typeid(T), isComponent);
  // Spelt as a type that depends on T: Component may still be incomplete where this is defined.
  using ComponentBase = std::conditional_t<std::is_same_v<T, T>, Component, void>;
  if constexpr (isComponent && !std::is_same_v<T, Component>) info.baseType = typeid(ComponentBase);
  if constexpr (isComponent && !std::is_same_v<T, Component> && !std::is_abstract_v<T> &&
                std::is_default_constructible_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  TypeBuilder<T> builder(info);
  describe(builder);
  return true;
}

template <class E>
bool RegisterEnum(const char* name, std::vector<std::pair<std::string, E>> values) {
  EnumInfo info{name, {}};
  for (auto& [valueName, value] : values) info.values.emplace_back(valueName, static_cast<int>(value));
  Registry::AddEnum(typeid(E), std::move(info));
  return true;
}

}  // namespace dash

#define DASH_REGISTER_TYPE_AS(T, NAME)                                                         \
  void dashDescribe_##T(::dash::TypeBuilder<T>& type);                                         \
  [[maybe_unused]] static const bool dashRegistered_##T = ::dash::RegisterType<T>(NAME, &dashDescribe_##T); \
  void dashDescribe_##T([[maybe_unused]] ::dash::TypeBuilder<T>& type)

// Inside a class whose registration names protected or private members.
#define REGISTRY_FRIEND(T) friend void dashDescribe_##T(::dash::TypeBuilder<T>& type)

// Registers a component type under its class name; the block describes its fields and operations.
#define REGISTER_COMPONENT(T) DASH_REGISTER_TYPE_AS(T, #T)
#define REGISTER_COMPONENT_AS(T, NAME) DASH_REGISTER_TYPE_AS(T, NAME)
// Registers a plain record (a struct the level data fills field by field).
#define REGISTER_RECORD(T) DASH_REGISTER_TYPE_AS(T, #T)
// Registers an enumeration's names: REGISTER_ENUM(Kind, "Kind", {{"none", Kind::none}, ...});
#define REGISTER_ENUM(E, NAME, ...) \
  [[maybe_unused]] static const bool dashRegisteredEnum_##E = ::dash::RegisterEnum<E>(NAME, __VA_ARGS__)

#include "engine/data/field_codec.h"
