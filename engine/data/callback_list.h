// A callback list: calls configured in level data (target object, component type, operation, at
// most one argument), invoked by the component that owns the list. In level data:
//
//   "onClick": [ {"target": "@Level", "call": "GameManager.StartGame"},
//                {"target": "@Panels/Begin", "call": "GameObject.SetActive", "arg": false} ]
//
// Targets are checked when invoked: a call whose target is gone is skipped.
//
// A call to an operation that takes a float, written without "arg", is dynamic: Invoke(value)
// passes the invoker's value to it (a slider's new value), while calls with an argument of their own
// keep it. Invoke() without a value passes 0 to dynamic calls.
#pragma once

#include <string>
#include <vector>

#include "engine/data/registry.h"

namespace dash {

struct Callback {
  Ref<Tracked> target;  // a component, or the scene object for "GameObject." calls
  const OperationInfo* operation = nullptr;
  Argument argument;
  std::string description;  // "GameManager.StartGame", for logs
};

class CallbackList {
 public:
  void Invoke() const;
  // Passes `value` to the dynamic float calls; the others run as with Invoke().
  void Invoke(float value) const;
  void Add(Callback callback) { calls.push_back(std::move(callback)); }
  // A call built in code (tests, engine components).
  void Add(Tracked& target, const OperationInfo& operation, Argument argument = {});
  void Clear() { calls.clear(); }
  bool Empty() const { return calls.empty(); }
  size_t Size() const { return calls.size(); }
  const std::vector<Callback>& Calls() const { return calls; }

 private:
  friend struct FieldCodec<CallbackList>;
  std::vector<Callback> calls;
};

template <>
struct FieldCodec<CallbackList> {
  static std::string Kind() { return "callback list"; }
  static void Read(CallbackList& out, const nlohmann::json& v, ReadContext& c);
  static void Copy(CallbackList& out, const CallbackList& in, const CopyContext& c);
};

// Reads one call's argument ("arg"): a number, bool, string or "@reference".
void ReadArgument(Argument& out, const nlohmann::json& v, ArgumentKind wanted, ReadContext& c);

}  // namespace dash
