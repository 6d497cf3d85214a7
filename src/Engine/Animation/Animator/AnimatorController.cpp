/*
 * Turns a parsed Value into an AnimatorController, or into null and one error message. FromValue
 * drives a Reader that fills the controller in a fixed order: parameters, then states, the default
 * state, and transitions last. Names in the input become vector indices as they are read, so
 * whatever a name refers to has to be loaded already. Reader methods answer false on failure, and
 * FromValue then drops the half-filled controller.
 */
#include "Engine/Animation/Animator/AnimatorController.h"

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AssetJson.h"
#include "Engine/Core/Fields.h"

namespace Kivra {

// Exact, case-sensitive search; -1 when absent. Transitions and defaultState store the index found
// here, so reordering or erasing states afterwards would make them point at the wrong one.
int AnimatorController::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

namespace {
struct Reader {
  AnimatorController& c;
  std::string error;

  // Keeps only the first message, so the original cause survives, and answers false so that
  // callers can write "return Fail(...)".
  bool Fail(std::string m) {
    if (error.empty()) error = std::move(m);
    return false;
  }

  bool Parameters(const Value& v) {
    if (!v.IsObject()) return Fail("\"parameters\" is an object of name to type");
    for (auto& [name, p] : v.Members()) {
      AnimatorParameter param;
      param.name = name;
      // An entry is either a bare type, {"speed": "Float"}, or an object, {"speed": {"type":
      // "Float", "default": 2}}; both end up with the type's text in `type`.
      const Value& type = p.IsObject() && p.Find("type") ? *p.Find("type") : p;
      auto t = EnumParse<AnimatorParameterType>(type.AsString());
      if (!t) {
        // Lower-case names read as well: "trigger", "bool".
        std::string s = type.AsString();
        // Raises only the first letter, "trigger" to "Trigger". The cast matters because toupper
        // is undefined for a negative char.
        if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
        t = EnumParse<AnimatorParameterType>(s);
      }
      if (!t) return Fail("parameter \"" + name + "\": unknown type \"" + type.AsString() + "\"");
      param.type = *t;
      // A bool default is stored as 1 or 0, since the parameter types share one float.
      if (p.IsObject())
        if (const Value* d = p.Find("default"))
          param.defaultValue = d->IsBool() ? (d->AsBool() ? 1.0f : 0.0f) : float(d->AsDouble());
      c.parameters.push_back(std::move(param));
    }
    return true;
  }

  bool State(const Value& v) {
    if (!v.IsObject()) return Fail("a state is an object");
    AnimatorState s;
    s.name = v.Find("name") ? v.Find("name")->AsString() : "";
    if (s.name.empty()) return Fail("a state needs a \"name\"");
    // Transitions name their states and FindState answers the first match, so a second state of
    // the same name could not be reached by name.
    if (c.FindState(s.name) >= 0) return Fail("state \"" + s.name + "\" twice");
    if (const Value* clip = v.Find("clip"); clip && !clip->IsNull()) {
      FieldContext ctx;
      ctx.where = "state \"" + s.name + "\"";
      if (!Codec<Own<AnimationClip>>::Read(s.clip, *clip, ctx)) return Fail(ctx.errors.front());
    }
    if (const Value* speed = v.Find("speed")) s.speed = float(speed->AsDouble(1));
    // Has to come after the clip is read: the state takes over the clip's loop flag, and an
    // explicit "loop" then overrides it. Without a clip it starts as false.
    s.loop = s.clip && s.clip->loop;
    if (const Value* loop = v.Find("loop")) s.loop = loop->AsBool();
    if (const Value* tag = v.Find("tag")) s.tag = tag->AsString();
    c.states.push_back(std::move(s));
    return true;
  }

  // Reads three shapes: ["jump"] is If, ["grounded", false] is IfNot, and ["speed", ">", 0.5] is
  // Greater with threshold 0.5. `where` prefixes the errors with the transition concerned.
  bool Condition(const Value& v, AnimatorCondition& out, const std::string& where) {
    if (!v.IsArray() || v.Size() < 1 || !v[0].IsString()) return Fail(where + ": a condition is [parameter, ...]");
    out.parameter = c.FindParameter(v[0].AsString());
    if (out.parameter < 0) return Fail(where + ": no parameter \"" + v[0].AsString() + "\"");
    const auto type = c.parameters[size_t(out.parameter)].type;
    if (v.Size() == 1) {
      if (type != AnimatorParameterType::Trigger && type != AnimatorParameterType::Bool)
        return Fail(where + ": \"" + v[0].AsString() + "\" needs a comparison");
      out.mode = AnimatorCondition::Mode::If;
      return true;
    }
    if (v.Size() == 2 && (v[1].IsBool() || v[1].AsString() == "true" || v[1].AsString() == "false")) {
      const bool want = v[1].IsBool() ? v[1].AsBool() : v[1].AsString() == "true";
      out.mode = want ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
      return true;
    }
    if (v.Size() != 3 || !v[1].IsString() || !v[2].IsNumber())
      return Fail(where + ": a comparison is [parameter, \">\", number]");
    const std::string& op = v[1].AsString();
    using M = AnimatorCondition::Mode;
    if (op == ">")
      out.mode = M::Greater;
    else if (op == "<")
      out.mode = M::Less;
    else if (op == "==")
      out.mode = M::Equals;
    else if (op == "!=")
      out.mode = M::NotEqual;
    else
      return Fail(where + ": unknown comparison \"" + op + "\"");
    out.threshold = float(v[2].AsDouble());
    return true;
  }

  bool Transition(const Value& v) {
    if (!v.IsObject()) return Fail("a transition is an object");
    AnimatorTransition t;
    const std::string from = v.Find("from") ? v.Find("from")->AsString() : "";
    const std::string to = v.Find("to") ? v.Find("to")->AsString() : "";
    const std::string where = "transition \"" + from + "\" to \"" + to + "\"";
    // "Any" leaves `from` at -1, the mark for a transition from any state. It is tested before the
    // states are searched, and "to" has no such wildcard.
    if (from != "Any") {
      t.from = c.FindState(from);
      if (t.from < 0) return Fail(where + ": no state \"" + from + "\"");
    }
    t.to = c.FindState(to);
    if (t.to < 0) return Fail(where + ": no state \"" + to + "\"");
    if (const Value* when = v.Find("when")) {
      if (!when->IsArray()) return Fail(where + ": \"when\" is a list of conditions");
      for (auto& cond : when->Items()) {
        AnimatorCondition ac;
        if (!Condition(cond, ac, where)) return false;
        t.conditions.push_back(ac);
      }
    }
    if (const Value* exit = v.Find("exitTime")) {
      t.hasExitTime = true;
      t.exitTime = float(exit->AsDouble(1));
    }
    if (t.conditions.empty() && !t.hasExitTime) return Fail(where + ": needs a condition or an exit time");
    if (const Value* d = v.Find("duration")) t.duration = float(d->AsDouble());
    if (const Value* o = v.Find("offset")) t.offset = float(o->AsDouble());
    if (const Value* self = v.Find("toSelf")) t.toSelf = self->AsBool();
    c.transitions.push_back(std::move(t));
    return true;
  }
};
}  // namespace

Own<AnimatorController> AnimatorController::FromValue(const Value& v, std::string* error, std::string name) {
  auto c = Make<AnimatorController>();
  Reader r{*c, {}};
  // Captures `name` by reference, so the message shows the name as settled at the moment of
  // failure, or "?" while there is none.
  auto fail = [&] {
    if (error) *error = "controller \"" + (name.empty() ? std::string("?") : name) + "\": " + r.error;
    return Own<AnimatorController>();
  };
  if (!v.IsObject()) {
    r.Fail("expected an object");
    return fail();
  }
  if (const Value* n = v.Find("name"); n && name.empty()) name = n->AsString();
  c->name = name;
  if (const Value* p = v.Find("parameters"); p && !r.Parameters(*p)) return fail();
  const Value* states = v.Find("states");
  if (!states || !states->IsArray() || states->Size() == 0) {
    r.Fail("needs \"states\"");
    return fail();
  }
  for (auto& s : states->Items())
    if (!r.State(s)) return fail();
  // Without "default", defaultState stays 0, the first state, which exists because an empty
  // "states" was refused above.
  if (const Value* d = v.Find("default")) {
    c->defaultState = c->FindState(d->AsString());
    if (c->defaultState < 0) {
      r.Fail("no default state \"" + d->AsString() + "\"");
      return fail();
    }
  }
  // Both ends and each condition's parameter are looked up now. With states idle and run, in that
  // order, a transition from idle to run is stored as from 0, to 1.
  if (const Value* ts = v.Find("transitions")) {
    if (!ts->IsArray()) {
      r.Fail("\"transitions\" is an array");
      return fail();
    }
    for (auto& t : ts->Items())
      if (!r.Transition(t)) return fail();
  }
  return c;
}

Own<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string* error, std::string name) {
  return AssetFromJson<AnimatorController>(text, error, std::move(name), "controller");
}

}  // namespace Kivra
