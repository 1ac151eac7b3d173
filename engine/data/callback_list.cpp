/*
 * Turns call entries from level data into operation pointers plus weak targets, then runs them in
 * list order. Read checks each entry at once but leaves references to deferred callbacks, which
 * fill in targets and object arguments through pointers into the list; the list must therefore not
 * be resized or moved before they have run. Copy points a duplicated list at the duplicate's own
 * objects. Errors are collected in the context and reading goes on, so one pass can report several
 * bad entries.
 */
#include "engine/data/callback_list.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dash {

void CallbackList::Invoke() const {
  // Index loop over a copy-free view: a call may change the list's owner, not the list.
  for (size_t i = 0; i < calls.size(); ++i) {
    const Callback& call = calls[i];
    // Read asks for a target only once the operation is found, so an entry it rejected has a null
    // target and is skipped here before its operation is used.
    if (Tracked* target = call.target.Get()) call.operation->Invoke(*target, call.argument);
  }
}

void CallbackList::Invoke(float value) const {
  Argument dynamic;  // no allocation: the string member stays empty
  dynamic.kind = ArgumentKind::Float;
  dynamic.floatValue = value;
  for (size_t i = 0; i < calls.size(); ++i) {
    const Callback& call = calls[i];
    Tracked* target = call.target.Get();
    if (!target) continue;
    // Read leaves the argument kind at None when a float call has no "arg". With a value of 0.3,
    // such a call gets 0.3, while one written with "arg": 0.5 still gets 0.5.
    const bool takesValue = call.operation->argument == ArgumentKind::Float && call.argument.kind == ArgumentKind::None;
    call.operation->Invoke(*target, takesValue ? dynamic : call.argument);
  }
}

// Keeps a pointer to the operation, which must outlive the list. The description is the bare
// operation name, without the type that Read includes.
void CallbackList::Add(Tracked& target, const OperationInfo& operation, Argument argument) {
  calls.push_back(Callback{&target, &operation, std::move(argument), operation.name});
}

void ReadArgument(Argument& out, const nlohmann::json& v, ArgumentKind wanted, ReadContext& c) {
  // Reset first, so a number, bool or string that is refused leaves the kind at None.
  out = Argument{};
  switch (wanted) {
    case ArgumentKind::None:
      return c.Fail("this operation takes no argument");
    case ArgumentKind::Int:
      // JSON 3.0 is a floating-point number and is refused here, while a float operation accepts a
      // plain 3.
      if (!v.is_number_integer()) return c.Fail("expected an int argument, got " + JsonKindName(v));
      if (const std::string error = NumberToInt(v, out.intValue); !error.empty()) return c.Fail(error);
      out.kind = ArgumentKind::Int;
      return;
    case ArgumentKind::Float:
      if (!v.is_number()) return c.Fail("expected a number argument, got " + JsonKindName(v));
      if (const std::string error = NumberToFloat(v, out.floatValue); !error.empty()) return c.Fail(error);
      out.kind = ArgumentKind::Float;
      return;
    case ArgumentKind::Bool:
      if (!v.is_boolean()) return c.Fail("expected a bool argument, got " + JsonKindName(v));
      out.kind = ArgumentKind::Bool;
      out.boolValue = v.get<bool>();
      return;
    case ArgumentKind::String:
      if (!v.is_string()) return c.Fail("expected a string argument, got " + JsonKindName(v));
      out.kind = ArgumentKind::String;
      out.stringValue = v.get<std::string>();
      return;
    case ArgumentKind::Object: {
      out.kind = ArgumentKind::Object;
      // An explicit null is a valid empty reference, with the kind still Object.
      if (v.is_null()) return;
      if (!v.is_string()) return c.Fail("expected a reference argument, got " + JsonKindName(v));
      Argument* target = &out;
      // Captures the address of the argument, so it must stay in place until the reference is
      // resolved. A reference that names a component yields the object that owns it; the empty
      // string returned means no error.
      c.DeferReference(v.get<std::string>(), &target->objectValue, [target](GameObject& object, Component* named) {
        target->objectValue = named ? &named->GetGameObject() : &object;
        return std::string();
      });
      return;
    }
  }
}

void FieldCodec<CallbackList>::Read(CallbackList& out, const nlohmann::json& v, ReadContext& c) {
  if (!v.is_array()) return c.Fail("expected a list of calls, got " + JsonKindName(v));
  c.Retire(out.calls);
  out.calls.resize(v.size());  // sized once: deferred references point into it
  for (size_t i = 0; i < v.size(); ++i) {
    c.Push(i);
    const nlohmann::json& item = v[i];
    Callback& call = out.calls[i];
    if (!item.is_object()) {
      c.Fail("expected a call {\"target\", \"call\", \"arg\"}, got " + JsonKindName(item));
      c.Pop();
      continue;
    }
    // An unknown key is reported, but the entry is still read, so its other mistakes show up too.
    for (auto it = item.begin(); it != item.end(); ++it) {
      if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
        c.Push(it.key());
        c.Fail("unknown key in a call (expected target, call, arg)");
        c.Pop();
      }
    }
    const auto target = item.find("target");
    const auto name = item.find("call");
    if (target == item.end() || !target->is_string()) {
      c.Fail("a call needs \"target\": \"@path\" or \"#id\"");
    } else if (name == item.end() || !name->is_string()) {
      c.Fail("a call needs \"call\": \"Type.Operation\"");
    } else {
      const std::string text = name->get<std::string>();
      // Splits at the last dot: "A.B.Run" is operation "Run" of type "A.B".
      const size_t dot = text.rfind('.');
      const std::string typeName = dot == std::string::npos ? "" : text.substr(0, dot);
      const std::string opName = dot == std::string::npos ? text : text.substr(dot + 1);
      const TypeInfo* type = Registry::Find(typeName);
      c.Push("call");
      if (dot == std::string::npos) {
        c.Fail("expected \"Type.Operation\", got \"" + text + "\"");
      } else if (!type) {
        c.Fail("unknown type \"" + typeName + "\"");
      } else if (!(call.operation = type->FindOperation(opName))) {
        c.Fail(typeName + " has no operation \"" + opName + "\"");
      }
      c.Pop();
      call.description = text;
      if (call.operation) {
        const auto arg = item.find("arg");
        c.Push("arg");
        // Without "arg", a float operation takes the invoker's value (Invoke(float)).
        const ArgumentKind wanted = call.operation->argument;
        if (arg != item.end()) {
          ReadArgument(call.argument, *arg, wanted, c);
        } else if (wanted != ArgumentKind::None && wanted != ArgumentKind::Object && wanted != ArgumentKind::Float) {
          c.Fail(text + " needs an argument (" + ArgumentKindName(call.operation->argument) + ")");
        }
        c.Pop();
        const bool onObject = type->type == std::type_index(typeid(GameObject));
        if (!onObject && !type->isComponent) c.Fail(typeName + " is not a component");
        Callback* slot = &call;
        c.Push("target");
        // Runs when the reference is resolved. An object call takes the scene object even if the
        // reference names a component. Otherwise the named component is used, or else the first
        // one on the object whose type matches or derives from the requested one.
        c.DeferReference(target->get<std::string>(), &slot->target, [slot, type, onObject](GameObject& object, Component* named) {
          if (onObject) {
            slot->target = named ? static_cast<Tracked*>(&named->GetGameObject()) : &object;
            return std::string();
          }
          Component* found = named;
          if (!found) {
            for (const auto& candidate : object.Components()) {
              const TypeInfo* info = Registry::TypeOf(*candidate);
              if (info && info->IsA(*type)) {
                found = candidate.get();
                break;
              }
            }
          }
          // Also checks a component named outright, which skipped the search. The text returned is
          // the error, and the target then stays null.
          const TypeInfo* foundType = found ? Registry::TypeOf(*found) : nullptr;
          if (!foundType || !foundType->IsA(*type)) return "\"" + object.Name() + "\" has no " + type->name;
          slot->target = static_cast<Tracked*>(found);
          return std::string();
        });
        c.Pop();
      }
    }
    c.Pop();
  }
}

void FieldCodec<CallbackList>::Copy(CallbackList& out, const CallbackList& in, const CopyContext& c) {
  // The plain copy still refers to the source's objects, so the loop replaces each target with
  // what the context maps it to. Operations are shared, not copied.
  out.calls = in.calls;
  for (size_t i = 0; i < in.calls.size(); ++i) {
    out.calls[i].target = c.Map(in.calls[i].target.Get());
    // An object argument that is empty or gone needs no mapping, as the copied Ref reads null as
    // well.
    if (GameObject* object = in.calls[i].argument.objectValue.Get()) {
      out.calls[i].argument.objectValue = dynamic_cast<GameObject*>(c.Map(object));
    }
  }
}

}  // namespace dash
