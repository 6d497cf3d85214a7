/*
 * Builds a SkeletonData from a parsed value and finds its parts by name. Reader goes through
 * bones, slots, skins, events, animations and mixes in that order, because later parts name
 * earlier ones and store them as indices or pointers. The first failure ends the read and its
 * message is the one reported; FromValue then returns nothing instead of a half-filled skeleton.
 * The Find functions on SkeletonData scan in order and return the first match.
 */
#include "Engine/Animation/Skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AssetJson.h"
#include "Engine/Core/Fields.h"

namespace Kivra {

const RegionAttachment* SkeletonSkin::Find(int slot, std::string_view n) const {
  // The key owns its string, so a lookup copies the name first.
  auto it = attachments.find(std::make_pair(slot, std::string(n)));
  return it == attachments.end() ? nullptr : &it->second;
}

// Events are sorted by time when read, so the first match is the earliest. Later ones of the same
// name are not reported.
std::optional<float> SkeletonAnimation::EventTime(std::string_view eventName) const {
  for (auto& e : events)
    if (e.name() == eventName) return e.time;
  return std::nullopt;
}

// The result is the index that slots, child bones and timelines store, so the order of bones must
// stay fixed once they are read.
int SkeletonData::FindBone(std::string_view n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return int(i);
  return -1;
}
int SkeletonData::FindSlot(std::string_view n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return int(i);
  return -1;
}
const SkeletonSkin* SkeletonData::FindSkin(std::string_view n) const {
  for (auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view n) const {
  for (auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}
const SkeletonEventData* SkeletonData::FindEvent(std::string_view n) const {
  for (auto& e : events)
    if (e.name == n) return &e;
  return nullptr;
}

const FieldTable& SkeletonEventData::KivraFields() {
  static const FieldTable table(nullptr, {KIVRA_FIELD_AS(SkeletonEventData, intValue, "int"),
                                          KIVRA_FIELD_AS(SkeletonEventData, floatValue, "float"),
                                          KIVRA_FIELD_AS(SkeletonEventData, stringValue, "string")});
  return table;
}

const FieldTable& SkeletonEvent::KivraFields() {
  static const FieldTable table(
      nullptr,
      {KIVRA_FIELD_(SkeletonEvent, time) KIVRA_FIELD_AS(SkeletonEvent, intValue, "int"),
       KIVRA_FIELD_AS(SkeletonEvent, floatValue, "float"), KIVRA_FIELD_AS(SkeletonEvent, stringValue, "string")});
  return table;
}

namespace {
// A member that is missing or of another type quietly gives the fallback: "x": "5" reads as the
// fallback, not as 5.
float Num(const Value& v, std::string_view key, float fallback) {
  const Value* m = v.Find(key);
  return m && m->IsNumber() ? float(m->AsDouble()) : fallback;
}

bool ReadColor(const Value& v, Color& out) {
  FieldContext ctx;
  return Codec<Color>::Read(out, v, ctx);
}

// Fills d in place and keeps one error text. Its reading methods return false after calling Fail,
// and callers pass that false straight up.
struct Reader {
  SkeletonData& d;
  std::string error;
  // Returns false so that a caller can write return Fail(...). The first message stays, as it
  // comes from the deepest and most exact place.
  bool Fail(std::string m) {
    if (error.empty()) error = std::move(m);
    return false;
  }

  // The plain members of a record through its field table.
  template <class T>
  bool ReadFields(T& record, const Value& in, const std::string& where) {
    FieldContext ctx;
    ctx.where = where;
    if (Codec<T>::Read(record, in, ctx)) return true;
    // Only the first of the field errors is passed on, and a general text stands in when there are
    // none.
    return Fail(ctx.errors.empty() ? where + ": invalid" : ctx.errors.front());
  }

  // Keys [time, value] or [time, [values]], straight between keys unless one
  // says "step" as its third item; `channels` curves come out.
  bool Keys(const Value& keys, size_t channels, std::vector<Curve>& out, const std::string& where, float& end) {
    if (!keys.IsArray()) return Fail(where + ": keys are an array");
    std::vector<std::vector<Keyframe>> ks(channels);
    std::vector<bool> steps;
    for (auto& k : keys.Items()) {
      if (!k.IsArray() || k.Size() < 2 || !k[0].IsNumber()) return Fail(where + ": a key is [time, value]");
      const float t = float(k[0].AsDouble());
      // Only ever raised, so over all the timelines of an animation it ends up as the time of the
      // latest key.
      end = std::max(end, t);
      if (channels == 1) {
        if (!k[1].IsNumber()) return Fail(where + ": a key's value is a number");
        // The slopes stay 0 for now, since they need the next key, and are set once all keys are
        // read.
        ks[0].push_back({t, float(k[1].AsDouble()), 0, 0});
      } else {
        if (!k[1].IsArray() || k[1].Size() != channels)
          return Fail(where + ": a key's value is " + std::to_string(channels) + " numbers");
        for (size_t c = 0; c < channels; ++c) ks[c].push_back({t, float(k[1][c].AsDouble()), 0, 0});
      }
      steps.push_back(k.Size() > 2 && k[2].AsString() == "step");
    }
    // A straight line needs the same slope at both ends of a stretch: keys [0, 0] and [0.5, 90]
    // give 90 / 0.5 = 180 as the first key's outSlope and the second's inSlope. Two keys at one
    // time get slope 0 instead of a division by zero. "step" governs the stretch after its key, so
    // on the last key it changes nothing.
    for (size_t c = 0; c < channels; ++c) {
      auto& v = ks[c];
      for (size_t i = 0; i + 1 < v.size(); ++i) {
        const float dt = v[i + 1].time - v[i].time;
        const float slope = dt > 0 ? (v[i + 1].value - v[i].value) / dt : 0;
        v[i].outSlope = steps[i] ? Keyframe::kStep : slope;
        v[i + 1].inSlope = steps[i] ? Keyframe::kStep : slope;
      }
      out.emplace_back(std::move(v));
    }
    return true;
  }

  // Reads one picture of a skin. The region may be left out when the sprite has the attachment's
  // own name. The skin is still the caller's local, so a failure here adds no skin to the data.
  bool Attachment(const Value& a, int slot, const std::string& name, SkeletonSkin& skin) {
    if (!a.IsObject()) return Fail("attachment \"" + name + "\" is an object");
    RegionAttachment r;
    r.name = name;
    r.region = a.Find("region") ? a.Find("region")->AsString() : name;
    r.x = Num(a, "x", 0);
    r.y = Num(a, "y", 0);
    r.rotation = Num(a, "rotation", 0);
    r.scaleX = Num(a, "scaleX", 1);
    r.scaleY = Num(a, "scaleY", 1);
    r.width = Num(a, "width", 0);
    r.height = Num(a, "height", 0);
    if (const Value* c = a.Find("color"); c && !ReadColor(*c, r.color))
      return Fail("attachment \"" + name + "\": a colour is \"#RRGGBBAA\"");
    skin.attachments[{slot, name}] = std::move(r);
    return true;
  }

  // Builds the animation aside and adds it to the data only when all of it has been read. Bone,
  // slot and event names are resolved here, so an unknown one fails at load and not during play.
  bool Animation(const std::string& name, const Value& a) {
    if (!a.IsObject()) return Fail("animation \"" + name + "\" is an object");
    SkeletonAnimation anim;
    anim.name = name;
    float end = 0;
    if (const Value* bones = a.Find("bones"))
      for (auto& [bone, props] : bones->Members()) {
        const int b = d.FindBone(bone);
        if (b < 0) return Fail("animation \"" + name + "\": no bone \"" + bone + "\"");
        for (auto& [prop, keys] : props.Members()) {
          const std::string where = "animation \"" + name + "\", bone \"" + bone + "\", " + prop;
          std::vector<Curve> curves;
          using P = SkeletonAnimation::BoneProperty;
          if (prop == "rotate") {
            if (!Keys(keys, 1, curves, where, end)) return false;
            anim.bones.push_back({b, P::Rotate, curves[0]});
          } else if (prop == "translate" || prop == "scale") {
            if (!Keys(keys, 2, curves, where, end)) return false;
            const bool move = prop == "translate";
            // Keys has split each pair into two curves, one for each axis: a translate key [0.5,
            // [5, -3]] gives 5 at 0.5 on X and -3 at 0.5 on Y. Each axis then becomes a timeline
            // of its own.
            anim.bones.push_back({b, move ? P::X : P::ScaleX, curves[0]});
            anim.bones.push_back({b, move ? P::Y : P::ScaleY, curves[1]});
          } else {
            return Fail(where + ": a bone key is rotate, translate or scale");
          }
        }
      }
    if (const Value* slots = a.Find("slots"))
      for (auto& [slot, props] : slots->Members()) {
        const int s = d.FindSlot(slot);
        if (s < 0) return Fail("animation \"" + name + "\": no slot \"" + slot + "\"");
        const std::string where = "animation \"" + name + "\", slot \"" + slot + "\"";
        if (const Value* att = props.Find("attachment")) {
          SkeletonAnimation::AttachmentTimeline t{s, {}};
          for (auto& k : att->Items()) {
            if (!k.IsArray() || k.Size() != 2 || !k[0].IsNumber()) return Fail(where + ": [time, attachment or null]");
            // The name stays text, because which attachment it means depends on the skin a
            // skeleton wears.
            t.keys.emplace_back(float(k[0].AsDouble()), k[1].AsString());
            end = std::max(end, float(k[0].AsDouble()));
          }
          anim.attachments.push_back(std::move(t));
        }
        if (const Value* col = props.Find("color")) {
          // Colour keys are rewritten as four-channel keys so that Keys can read them too: [0.5,
          // "#RRGGBBAA", "step"] becomes [0.5, [r, g, b, a], "step"].
          Value split = Value::Array();
          for (auto& k : col->Items()) {
            Color c;
            if (!k.IsArray() || k.Size() < 2 || !ReadColor(k[1], c)) return Fail(where + ": [time, \"#RRGGBBAA\"]");
            Value key = Value::Array();
            key.Push(k[0]);
            Value rgba = Value::Array();
            for (float x : {c.r, c.g, c.b, c.a}) rgba.Push(Value(x));
            key.Push(std::move(rgba));
            // Carries over what follows the colour; without it a "step" would be lost and the
            // colour would blend.
            for (size_t i = 2; i < k.Size(); ++i) key.Push(k[i]);
            split.Push(std::move(key));
          }
          std::vector<Curve> curves;
          if (!Keys(split, 4, curves, where + ", color", end)) return false;
          anim.colors.push_back({s, curves[0], curves[1], curves[2], curves[3]});
        }
      }
    if (const Value* events = a.Find("events"))
      for (auto& e : events->Items()) {
        const std::string en = e.Find("name") ? e.Find("name")->AsString() : "";
        const SkeletonEventData* data = d.FindEvent(en);
        if (!data) return Fail("animation \"" + name + "\": no event \"" + en + "\"");
        // Starts with the event's own values, so a key in the animation needs to give only those
        // that differ. The pointer goes into d.events, which is complete by now.
        SkeletonEvent ev{data, 0, data->intValue, data->floatValue, data->stringValue};
        if (!ReadFields(ev, e, "animation \"" + name + "\", event \"" + en + "\"")) return false;
        end = std::max(end, ev.time);
        anim.events.push_back(std::move(ev));
      }
    // Playback and EventTime rely on time order. The stable sort keeps events at the same time in
    // the order they were written.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    // A written duration wins, even over later keys. Without one the latest key or event counts: a
    // last bone key at 0.8 and an event at 1.2 give 1.2.
    anim.duration = Num(a, "duration", end);
    d.animations.push_back(std::move(anim));
    return true;
  }

  // Only "bones" is required, with at least one in it; the other sections may be absent.
  bool Read(const Value& v) {
    if (!v.IsObject()) return Fail("expected an object");
    const Value* bones = v.Find("bones");
    if (!bones || !bones->IsArray() || bones->Size() == 0) return Fail("needs \"bones\"");
    for (auto& b : bones->Items()) {
      BoneData bd;
      if (!ReadFields(bd, b, "a bone")) return false;
      if (bd.name.empty()) return Fail("a bone needs a \"name\"");
      if (d.FindBone(bd.name) >= 0) return Fail("bone \"" + bd.name + "\" twice");
      // The parent must already be in the list, and the bone itself is not yet, so neither a loop
      // nor a child before its parent can get in. Skeleton::UpdateWorldTransform depends on that
      // order. With no "parent" the index stays -1, which marks a root.
      if (const Value* p = b.Find("parent")) {
        bd.parent = d.FindBone(p->AsString());
        if (bd.parent < 0) return Fail("bone \"" + bd.name + "\": its parent \"" + p->AsString() + "\" comes first");
      }
      d.bones.push_back(std::move(bd));
    }
    if (const Value* slots = v.Find("slots"))
      for (auto& s : slots->Items()) {
        SlotData sd;
        sd.name = s.Find("name") ? s.Find("name")->AsString() : "";
        if (sd.name.empty() || d.FindSlot(sd.name) >= 0) return Fail("a slot needs a name of its own");
        const std::string bone = s.Find("bone") ? s.Find("bone")->AsString() : "";
        // A slot without a "bone" searches for the empty name and fails, since no bone is let in
        // without a name.
        sd.bone = d.FindBone(bone);
        if (sd.bone < 0) return Fail("slot \"" + sd.name + "\": no bone \"" + bone + "\"");
        if (const Value* a = s.Find("attachment")) sd.attachment = a->AsString();
        if (const Value* c = s.Find("color"); c && !ReadColor(*c, sd.color))
          return Fail("slot \"" + sd.name + "\": a colour is \"#RRGGBBAA\"");
        d.slots.push_back(std::move(sd));
      }
    // Skins come after slots because attachments are keyed by slot index. The one named "default"
    // is what defaultSkin finds and what other skins fall back on.
    if (const Value* skins = v.Find("skins"))
      for (auto& [skinName, slots] : skins->Members()) {
        SkeletonSkin skin;
        skin.name = skinName;
        for (auto& [slot, atts] : slots.Members()) {
          const int s = d.FindSlot(slot);
          if (s < 0) return Fail("skin \"" + skinName + "\": no slot \"" + slot + "\"");
          for (auto& [an, a] : atts.Members())
            if (!Attachment(a, s, an, skin)) return false;
        }
        d.skins.push_back(std::move(skin));
      }
    // All events must be in before the first animation is read: animations keep pointers into this
    // vector, and adding to it later could move its elements.
    if (const Value* events = v.Find("events"))
      for (auto& [en, e] : events->Members()) {
        SkeletonEventData ed;
        ed.name = en;
        if (!ReadFields(ed, e, "event \"" + en + "\"")) return false;
        d.events.push_back(std::move(ed));
      }
    if (const Value* anims = v.Find("animations"))
      for (auto& [an, a] : anims->Members())
        if (!Animation(an, a)) return false;
    if (const Value* mix = v.Find("mix")) {
      d.defaultMix = Num(*mix, "default", 0);
      if (const Value* pairs = mix->Find("pairs"))
        for (auto& p : pairs->Items()) {
          if (!p.IsArray() || p.Size() != 3) return Fail("a mix is [from, to, seconds]");
          // The order of the pair matters: a time for walk to run says nothing about run to walk.
          // When a pair is listed twice the last one counts.
          d.mixes[{p[0].AsString(), p[1].AsString()}] = float(p[2].AsDouble());
        }
    }
    return true;
  }
};
}  // namespace

// A name passed by the caller wins over the "name" in the value, which is used only when none was
// passed.
Own<SkeletonData> SkeletonData::FromValue(const Value& v, std::string* error, std::string name) {
  auto d = Make<SkeletonData>();
  if (const Value* n = v.Find("name"); n && name.empty()) name = n->AsString();
  d->name = name;
  // The reader writes through a reference to *d, so d has to stay alive until the read is done.
  Reader r{*d, {}};
  bool ok = false;
  try {
    ok = r.Read(v);
  } catch (const std::exception& e) {
    // An exception thrown while reading becomes an ordinary error text, so it takes the same way
    // out as any other failure.
    r.Fail(std::string("malformed (") + e.what() + ")");
  }
  if (!ok) {
    // The error pointer may be null; the caller then learns of the failure only from the empty
    // result.
    if (error) *error = "skeleton \"" + (name.empty() ? std::string("?") : name) + "\": " + r.error;
    return {};
  }
  return d;
}

Own<SkeletonData> SkeletonData::FromJson(std::string_view text, std::string* error, std::string name) {
  return AssetFromJson<SkeletonData>(text, error, std::move(name), "skeleton");
}

}  // namespace Kivra
