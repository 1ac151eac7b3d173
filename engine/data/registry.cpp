/*
 * Holds the process-wide tables that map names and C++ types to their registered descriptions, and
 * answers lookups on them. Registration fills the tables through Add and AddEnum, normally during
 * static initialization. Later queries start from a name or a live component and climb the base
 * types one Base() call at a time, so inherited fields and operations are found without being
 * copied into subtypes.
 */
#include "engine/data/registry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/component.h"

namespace dash {
namespace {

struct Tables {
  // A map's nodes never move, so the pointers in byType stay valid as more types are added.
  // std::less<> allows lookup by string_view without building a string.
  std::map<std::string, TypeInfo, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, EnumInfo> enums;
};

Tables& GetTables() {
  // Built on first use, because registrations run from static initializers in other source files,
  // whose order is not fixed.
  static Tables tables;
  return tables;
}

}  // namespace

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None: return "no argument";
    case ArgumentKind::Int: return "int";
    case ArgumentKind::Float: return "float";
    case ArgumentKind::Bool: return "bool";
    case ArgumentKind::String: return "string";
    case ArgumentKind::Object: return "object";
  }
  return "?";
}

bool OperationInfo::Accepts(ArgumentKind given) const {
  // An operation taking an object also accepts a call with no argument. Widening goes one way: Int
  // fits a Float operation, but Float does not fit an Int one.
  return given == argument || (argument == ArgumentKind::Float && given == ArgumentKind::Int) ||
         (argument == ArgumentKind::Object && given == ArgumentKind::None);
}

const TypeInfo* TypeInfo::Base() const {
  // void marks a type without a base. An unregistered base gives null too, which ends every climb
  // there.
  return baseType == typeid(void) ? nullptr : Registry::Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  // Starts at the type itself, so a subtype's field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> all;
  if (const TypeInfo* base = Base()) all = base->AllFields();
  for (const FieldInfo& f : fields) all.push_back(&f);
  return all;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const OperationInfo& op : t->operations) {
      if (op.name == operationName) return &op;
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    if (t == &other) return true;
  }
  return false;
}

const int* EnumInfo::Find(std::string_view valueName) const {
  for (const auto& [n, v] : values) {
    // Returns a pointer so that a value of 0 differs from an unknown name.
    if (n == valueName) return &v;
  }
  return nullptr;
}

namespace Registry {

TypeInfo& Add(std::string name, std::type_index type, bool isComponent) {
  Tables& tables = GetTables();
  // Must come before the name is moved from on the next line.
  TypeInfo& info = tables.byName[name];
  info.name = std::move(name);
  info.type = type;
  info.isComponent = isComponent;
  tables.byType[type] = &info;
  return info;
}

void AddEnum(std::type_index type, EnumInfo info) { GetTables().enums[type] = std::move(info); }

const TypeInfo* Find(std::string_view name) {
  const Tables& tables = GetTables();
  auto it = tables.byName.find(name);
  return it == tables.byName.end() ? nullptr : &it->second;
}

const TypeInfo* Find(std::type_index type) {
  const Tables& tables = GetTables();
  auto it = tables.byType.find(type);
  return it == tables.byType.end() ? nullptr : it->second;
}

const EnumInfo* FindEnum(std::type_index type) {
  const Tables& tables = GetTables();
  auto it = tables.enums.find(type);
  return it == tables.enums.end() ? nullptr : &it->second;
}

// Looks up the exact dynamic type: an unregistered subclass gives null even when its base is
// registered.
const TypeInfo* TypeOf(const Component& component) { return Find(typeid(component)); }

std::string TypeNameOf(const Component& component) {
  const TypeInfo* info = TypeOf(component);
  return info ? info->name : std::string(typeid(component).name());
}

const OperationInfo* FindOperation(const Component& component, std::string_view name) {
  const TypeInfo* info = TypeOf(component);
  return info ? info->FindOperation(name) : nullptr;
}

std::vector<const TypeInfo*> All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, info] : GetTables().byName) {
    if (info.isComponent) all.push_back(&info);
  }
  return all;
}

std::vector<const FieldInfo*> UnsetRequiredFields(const Component& component) {
  std::vector<const FieldInfo*> unset;
  const TypeInfo* type = TypeOf(component);
  if (!type) return unset;
  // Skips names that matched no field, fields without an isSet test, and fields already listed.
  auto note = [&](const FieldInfo* field) {
    if (field && field->isSet && !field->isSet(&component) &&
        std::find(unset.begin(), unset.end(), field) == unset.end()) {
      unset.push_back(field);
    }
  };
  for (const FieldInfo* field : type->AllFields()) {
    if (field->required) note(field);
  }
  for (const TypeInfo* t = type; t; t = t->Base()) {
    // Searches from the component's own type, not from t.
    for (const std::string& name : t->requiredInherited) note(type->FindField(name));
  }
  return unset;
}

}  // namespace Registry
}  // namespace dash
