/*
 * Reads animation clips, writes their curves into a node tree and sends their events to
 * components. FromValue splits vector curves into one scalar curve per channel and keeps the
 * events sorted by time. Bind makes a list of PropertyPaths parallel to the curves, and Sample
 * writes through it by index. FireEvents picks the events of a time span and passes each to
 * SendClipEvent, which finds the method in a shared registry filled through
 * RegisterClipEventMethod.
 */
#include "Engine/Animation/Clip/AnimationClip.h"

#include <algorithm>
#include <map>

#include "Engine/Animation/AssetJson.h"
#include "Engine/Animation/Clip/PropertyPath.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

namespace Kivra {

namespace {
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A curve over a vector ([t, [x, y, z]] keys) becomes one curve per channel.
bool ReadCurves(const Value& c, std::vector<ClipCurve>& out, std::string* error) {
  const Value* path = c.Find("path");
  const Value* property = c.Find("property");
  const Value* keys = c.Find("keys");
  if (!property || !property->IsString() || property->AsString().empty())
    return Fail(error, "a curve needs a \"property\"");
  if (!keys || !keys->IsArray() || keys->Size() == 0)
    return Fail(error, "curve \"" + property->AsString() + "\" has no keys");
  const std::string where = property->AsString();
  size_t channels = 0;
  const Value& first = (*keys)[0];
  // The first key decides for the whole curve: a non-empty array as its value sets the channel
  // count, anything else leaves 0, a plain scalar curve.
  if (first.IsArray() && first.Size() >= 2 && first[1].IsArray()) channels = first[1].Size();
  std::vector<Value> split(std::max<size_t>(channels, 1), Value::Array());
  for (auto& k : keys->Items()) {
    if (!k.IsArray() || k.Size() < 2) return Fail(error, "curve \"" + where + "\": a key is [time, value, ...]");
    if (channels == 0) {
      split[0].Push(k);
      continue;
    }
    if (!k[1].IsArray() || k[1].Size() != channels)
      return Fail(error, "curve \"" + where + "\": every key needs " + std::to_string(channels) + " values");
    for (size_t ch = 0; ch < channels; ++ch) {
      Value key = Value::Array();
      key.Push(k[0]);
      key.Push(k[1][ch]);
      // Entries after the value are split too when they are arrays of the same size, and are
      // otherwise shared by the channels. [0.5, [1, 2], 0] gives x the key [0.5, 1, 0] and y the
      // key [0.5, 2, 0].
      for (size_t s = 2; s < k.Size(); ++s) key.Push(k[s].IsArray() && k[s].Size() == channels ? k[s][ch] : k[s]);
      split[ch].Push(std::move(key));
    }
  }
  static const char* kChannel[] = {".x", ".y", ".z", ".w"};
  // Guards the index into kChannel, which has four suffixes.
  if (channels > 4) return Fail(error, "curve \"" + where + "\": at most four channels");
  for (size_t ch = 0; ch < split.size(); ++ch) {
    ClipCurve cc;
    cc.path = path && path->IsString() ? path->AsString() : "";
    // "localPosition" with three channels becomes localPosition.x, .y and .z, the form
    // PropertyPath::Bind takes apart.
    cc.property = channels == 0 ? where : where + kChannel[ch];
    FieldContext ctx;
    ctx.where = "curve \"" + cc.property + "\"";
    if (!Codec<Curve>::Read(cc.curve, split[ch], ctx)) return Fail(error, ctx.errors.front());
    out.push_back(std::move(cc));
  }
  return true;
}

bool ReadEvent(const Value& e, ClipEvent& out, std::string* error) {
  const Value* method = e.Find("method");
  const Value* time = e.Find("time");
  if (!method || !method->IsString() || method->AsString().empty()) return Fail(error, "an event needs a \"method\"");
  if (!time || !time->IsNumber()) return Fail(error, "event \"" + method->AsString() + "\" needs a \"time\"");
  FieldContext ctx;
  ctx.where = "event \"" + method->AsString() + "\"";
  if (!Codec<ClipEvent>::Read(out, e, ctx)) return Fail(error, ctx.errors.front());
  return true;
}
}  // namespace

const FieldTable& ClipEvent::KivraFields() {
  static const FieldTable table(
      nullptr,
      {KIVRA_FIELD_(ClipEvent, time) KIVRA_FIELD_(ClipEvent, method) KIVRA_FIELD_AS(ClipEvent, stringArg, "string"),
       KIVRA_FIELD_AS(ClipEvent, floatArg, "float"), KIVRA_FIELD_AS(ClipEvent, intArg, "int")});
  return table;
}

Own<AnimationClip> AnimationClip::FromValue(const Value& v, std::string* error, std::string name) {
  std::string why;
  auto clip = Make<AnimationClip>();
  auto fail = [&](const std::string& message) {
    if (error) *error = "clip \"" + (name.empty() ? std::string("?") : name) + "\": " + message;
    return Own<AnimationClip>();
  };
  if (!v.IsObject()) return fail("expected an object");
  if (const Value* n = v.Find("name"); n && n->IsString() && name.empty()) name = n->AsString();
  clip->name = name;
  if (const Value* curves = v.Find("curves")) {
    if (!curves->IsArray()) return fail("\"curves\" is an array");
    for (auto& c : curves->Items())
      if (!ReadCurves(c, clip->curves, &why)) return fail(why);
  }
  if (const Value* events = v.Find("events")) {
    if (!events->IsArray()) return fail("\"events\" is an array");
    for (auto& e : events->Items()) {
      ClipEvent ev;
      if (!ReadEvent(e, ev, &why)) return fail(why);
      clip->AddEvent(std::move(ev));
    }
  }
  // The length defaults to the latest curve end or event: curves ending at 1.5 and an event at 2
  // give 2. An explicit "length" replaces it, and may be shorter.
  float end = 0;
  for (auto& c : clip->curves) end = std::max(end, c.curve.endTime());
  for (auto& e : clip->events) end = std::max(end, e.time);
  clip->length = end;
  if (const Value* length = v.Find("length")) {
    if (!length->IsNumber() || length->AsDouble() < 0) return fail("\"length\" is a number of seconds");
    clip->length = float(length->AsDouble());
  }
  if (const Value* loop = v.Find("loop")) clip->loop = loop->AsBool();
  if (const Value* wrap = v.Find("wrap")) {
    auto mode = EnumParse<WrapMode>(wrap->AsString());
    if (!mode) return fail("unknown wrap \"" + wrap->AsString() + "\"");
    clip->wrapMode = *mode;
  }
  return clip;
}

Own<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string* error, std::string name) {
  return AssetFromJson<AnimationClip>(text, error, std::move(name), "clip");
}

void AnimationClip::AddEvent(ClipEvent e) {
  // upper_bound puts an event after those of equal time, so events at the same moment keep the
  // order they were added in. FireEvents stops at the first event past its span and relies on this
  // sorting.
  auto at =
      std::upper_bound(events.begin(), events.end(), e.time, [](float t, const ClipEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
}

void AnimationClip::Bind(Node* root, std::vector<PropertyPath>& out) const {
  // One entry per curve, so out[i] belongs to curves[i]; an entry whose target is not found stays
  // unbound. The curves must not be reordered while such a list is in use.
  out.assign(curves.size(), PropertyPath());
  for (size_t i = 0; i < curves.size(); ++i) out[i].Bind(root, curves[i].path, curves[i].property);
}

void AnimationClip::Sample(float time, const std::vector<PropertyPath>& bindings) const {
  const size_t n = std::min(bindings.size(), curves.size());
  for (size_t i = 0; i < n;) {
    if (!bindings[i].IsBound()) {
      ++i;
      continue;
    }
    // Position curves of one node with a RectTransform are written together. PositionRun answers 1
    // to 3 here, which is why three floats suffice and why the loop moves on each time.
    const size_t run = PropertyPath::PositionRun(&bindings[i], n - i);
    if (run == 1) {
      bindings[i].Set(curves[i].curve.Evaluate(time));
    } else {
      float values[3];
      for (size_t k = 0; k < run; ++k) values[k] = curves[i + k].curve.Evaluate(time);
      PropertyPath::SetPositionRun(&bindings[i], values, run);
    }
    i += run;
  }
}

void AnimationClip::FireEvents(double from, double to, Node* receiver) const {
  // The span excludes `from` and includes `to`, so consecutive calls that share an edge send an
  // event there once: one at 1.0 goes out with (0.5, 1.0] and not with (1.0, 1.5].
  if (!receiver || events.empty() || to <= from) return;
  Ref<Node> alive(receiver);
  for (size_t i = 0; i < events.size(); ++i) {
    const double t = events[i].time;
    if (t > to) break;
    if (t > from || (from < 0 && t >= 0)) {
      if (!alive) return;             // a handler destroyed it
      const ClipEvent e = events[i];  // a handler may add events to this clip
      SendClipEvent(alive.Get(), e);
    }
  }
}

// ---- events -----------------------------------------------------------------

namespace {
// A function-local static is built on first use, so registrations run by static initialisers in
// other source files find the map ready, whatever their order.
std::map<std::pair<const ComponentType*, std::string>, ClipEventMethod, std::less<>>& Methods() {
  static std::map<std::pair<const ComponentType*, std::string>, ClipEventMethod, std::less<>> m;
  return m;
}
}  // namespace

void detail::RegisterClipEventMethod(const ComponentType& type, std::string_view method, ClipEventMethod call) {
  Methods()[{&type, std::string(method)}] = call;
}

int SendClipEvent(Node* node, const ClipEvent& event) {
  if (!node) return 0;
  int called = 0;
  auto components = node->components();  // a handler may add or remove some
  for (auto& c : components) {
    if (!c->IsAlive()) continue;
    // Walks from the component's own class up its bases and stops at the first registered method,
    // so a derived class's registration wins and a component is called at most once per event.
    for (const ComponentType* t = &c->Type(); t; t = t->base) {
      auto it = Methods().find(std::make_pair(t, event.method));
      if (it == Methods().end()) continue;
      ++called;
      // A throwing handler is logged and still counted, and the remaining components get their
      // turn.
      try {
        it->second(c.Get(), event);
      } catch (...) {
        Log::CurrentException(("clip event " + event.method + ":").c_str());
      }
      break;
    }
  }
  if (called == 0) Log::Errorf("clip event \"{}\" has no receiver on \"{}\"", event.method, node->name());
  return called;
}

}  // namespace Kivra
