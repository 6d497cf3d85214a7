/*
 * Loads timelines from JSON values and plays them on the nodes below the player. Loading rejects
 * malformed data, sorts clips by start and works out the total length, and playback relies on that
 * order. Play, SetTime and AnimationUpdate share one path: BindAll resolves the targets once per
 * asset, then Evaluate writes the tracks at a time and fires the events passed on the way there. A
 * first time of -1 lets events at zero fire, while two equal times fire none. Event handlers run
 * inside Evaluate and may destroy the player, hence the weak refs checked again along the way.
 */
#include "Engine/Animation/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AssetJson.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(TimelinePlayer)

// ---- the asset --------------------------------------------------------------

Own<TimelineAsset> TimelineAsset::FromValue(const Value& v, std::string* error, std::string name) {
  auto tl = Make<TimelineAsset>();
  std::string why;
  // Captures `name` by reference, so errors found after the name is read from the data below
  // already carry it. A name given by the caller wins over that one.
  auto fail = [&](const std::string& m) {
    if (error) *error = "timeline \"" + (name.empty() ? std::string("?") : name) + "\": " + m;
    return Own<TimelineAsset>();
  };
  if (!v.IsObject()) return fail("expected an object");
  if (const Value* n = v.Find("name"); n && name.empty()) name = n->AsString();
  tl->name = name;
  if (const Value* w = v.Find("wrap")) {
    auto wrap = EnumParse<TimelineWrap>(w->AsString());
    if (!wrap) return fail("unknown wrap \"" + w->AsString() + "\"");
    tl->wrap = *wrap;
  }
  const Value* tracks = v.Find("tracks");
  if (tracks && !tracks->IsArray()) return fail("\"tracks\" is an array");
  double end = 0;
  if (tracks)
    for (auto& t : tracks->Items()) {
      TimelineTrack track;
      const std::string kind = t.Find("type") ? t.Find("type")->AsString() : "animation";
      auto parsed = EnumParseAnyCase<TimelineTrack::Kind>(kind);
      if (!parsed) return fail("unknown track type \"" + kind + "\"");
      track.kind = *parsed;
      if (const Value* target = t.Find("target")) track.target = target->AsString();
      if (const Value* clips = t.Find("clips")) {
        if (!clips->IsArray()) return fail("a track's \"clips\" is an array");
        for (auto& c : clips->Items()) {
          TimelineClip tc;
          if (const Value* s = c.Find("start")) tc.start = s->AsDouble();
          if (const Value* s = c.Find("speed")) tc.speed = float(s->AsDouble(1));
          if (const Value* s = c.Find("clipIn")) tc.clipIn = s->AsDouble();
          if (track.kind == TimelineTrack::Kind::Animation) {
            const Value* clip = c.Find("clip");
            FieldContext ctx;
            ctx.where = "track \"" + track.target + "\"";
            if (!clip || !Codec<Own<AnimationClip>>::Read(tc.clip, *clip, ctx) || !tc.clip)
              return fail(ctx.errors.empty() ? ctx.where + ": a clip needs its \"clip\"" : ctx.errors.front());
            // Length on the timeline, not in the clip: a 3 s clip at speed 2 takes 1.5 s. The
            // floor keeps a zero speed from dividing by zero. An explicit "duration" below
            // replaces this value.
            tc.duration = tc.clip->length / std::max(tc.speed, 1e-6f);
          }
          if (const Value* d = c.Find("duration")) tc.duration = d->AsDouble();
          if (tc.duration <= 0 && track.kind == TimelineTrack::Kind::Activation)
            return fail("an activation needs a \"duration\"");
          end = std::max(end, tc.start + tc.duration);
          track.clips.push_back(std::move(tc));
        }
        // Evaluate takes the last clip in this order that has started. The sort is stable, so of
        // two clips with the same start the one later in the data wins.
        std::stable_sort(track.clips.begin(), track.clips.end(),
                         [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
      }
      if (const Value* events = t.Find("events")) {
        if (!events->IsArray()) return fail("a track's \"events\" is an array");
        // Events are wrapped in a bare clip object so that the clip's own parser reads them and
        // both formats stay the same.
        auto holder = AnimationClip::FromValue(
            [&] {
              Value o = Value::Object();
              o["events"] = *events;
              return o;
            }(),
            &why);
        if (!holder) return fail(why);
        track.events = holder->events;
        for (auto& e : track.events) end = std::max(end, double(e.time));
      }
      tl->tracks.push_back(std::move(track));
    }
  tl->duration = end;
  // An explicit duration replaces the computed end even when it is shorter; clips and events
  // beyond it are then not reached in play.
  if (const Value* d = v.Find("duration")) tl->duration = d->AsDouble();
  return tl;
}

Own<TimelineAsset> TimelineAsset::FromJson(std::string_view text, std::string* error, std::string name) {
  return AssetFromJson<TimelineAsset>(text, error, std::move(name), "timeline");
}

// ---- the player -------------------------------------------------------------

void TimelinePlayer::OnEnable() {
  AnimationSystem::Get().Add(this, this);
  if (playOnAwake && timeline) Play();
}

void TimelinePlayer::OnDisable() {
  playing_ = false;
  AnimationSystem::Get().Remove(this);
}

// Restarts from zero even when already playing, and clears a pause. Evaluating at once poses the
// nodes now rather than at the next update, and fires events at time 0.
void TimelinePlayer::Play() {
  if (!timeline) return;
  BindAll();
  playing_ = true;
  paused_ = false;
  time_ = 0;
  Evaluate(-1, 0);
}

void TimelinePlayer::Stop() {
  playing_ = false;
  time_ = 0;
}

// Leaves playing and paused as they are, so it also serves to scrub a stopped timeline. Passing
// the same time twice poses the nodes without firing events.
void TimelinePlayer::SetTime(double t) {
  if (!timeline) return;
  BindAll();
  time_ = std::clamp(t, 0.0, timeline->duration);
  Evaluate(time_, time_);
}

// Does nothing while the asset is the same one, so nodes added or renamed later are not looked up
// again. Each track and clip gets an entry even when its target is missing, because Evaluate finds
// them by the same index.
void TimelinePlayer::BindAll() {
  if (boundTo_ == timeline.Get()) return;
  boundTo_ = timeline.Get();
  bound_.clear();
  if (!timeline) return;
  for (auto& track : timeline->tracks) {
    Bound b;
    Node* target = track.target.empty() ? node() : node()->Find(track.target);
    if (!target) Log::Errorf("timeline \"{}\": no node \"{}\" below \"{}\"", timeline->name, track.target, name());
    b.target = Ref<Node>(target);
    for (auto& c : track.clips) {
      b.clips.emplace_back();
      if (c.clip && target) c.clip->Bind(target, b.clips.back());
    }
    bound_.push_back(std::move(b));
  }
}

// Writes the tracks at `to`; events in (from, to] fire.
void TimelinePlayer::Evaluate(double from, double to) {
  // A handler may destroy the player or swap its timeline. The ref tells of the first, and `keep`
  // holds the tracks being walked through the second.
  Ref<TimelinePlayer> self(this);
  const auto keep = timeline;
  for (size_t i = 0; self && i < keep->tracks.size() && i < bound_.size(); ++i) {
    const TimelineTrack& track = keep->tracks[i];
    Node* target = bound_[i].target.Get();
    if (!target) continue;
    switch (track.kind) {
      case TimelineTrack::Kind::Animation: {
        // The last clip begun holds its end until the next one starts.
        int at = -1;
        for (size_t c = 0; c < track.clips.size(); ++c)
          if (track.clips[c].start <= to) at = int(c);
        if (at < 0) break;
        const TimelineClip& c = track.clips[size_t(at)];
        // With start 1, speed 2 and clipIn 0.5, time 2.5 gives 1.5 * 2 + 0.5 = 3.5 in the clip. If
        // the clip is 3 long, a looping one samples 0.5 and any other holds at 3.
        const double local = std::min(to - c.start, c.duration) * c.speed + c.clipIn;
        const double len = c.clip->length;
        const double t = c.clip->loop && len > 0 ? std::fmod(local, len) : std::min(local, len);
        c.clip->Sample(float(t), bound_[i].clips[size_t(at)]);
        const double lo = std::max(from - c.start, -1.0);
        if (to > from) c.clip->FireEvents(lo < 0 ? -1 : lo * c.speed + c.clipIn, t, target);
        break;
      }
      case TimelineTrack::Kind::Activation: {
        bool on = false;
        // The end is exclusive: a span from 1 with duration 2 is on at 1 and off at 3. One that
        // ends with the timeline is therefore off in the final frame, also when that frame is
        // held.
        for (auto& c : track.clips) on = on || (to >= c.start && to < c.start + c.duration);
        target->SetActive(on);
        break;
      }
      case TimelineTrack::Kind::Event:
        for (auto& e : track.events) {
          if (!self || !bound_[i].target) break;
          if ((e.time > from || (from < 0 && e.time >= 0)) && e.time <= to) SendClipEvent(target, e);
        }
        break;
    }
  }
}

void TimelinePlayer::AnimationUpdate(float dt, float unscaledDt) {
  if (!playing_ || paused_ || !timeline) return;
  BindAll();
  const double len = timeline->duration;
  const double from = time_;
  time_ += unscaledTime ? unscaledDt : dt;
  if (time_ < len) {
    Evaluate(from, time_);
    return;
  }
  switch (timeline->wrap) {
    case TimelineWrap::Loop:
      // Without a length there is nothing to wrap to, and fmod by zero gives NaN.
      if (len <= 0) break;
      // Plays out the tail, then the head from -1 so events at zero fire again. With length 2, a
      // step from 1.9 to 2.2 covers 1.9 to 2, then 0 to 0.2.
      Evaluate(from, len);
      time_ = std::fmod(time_, len);
      Evaluate(-1, time_);
      return;
    case TimelineWrap::Hold:
      // Later updates come here with `from` already at the end, so the pose is written again but
      // the last events do not repeat.
      time_ = len;
      Evaluate(from, len);
      return;
    case TimelineWrap::None: {
      Ref<TimelinePlayer> self(this);
      time_ = len;
      Evaluate(from, len);
      if (!self) return;
      // Cleared before the listeners run, so one that calls Play again is not undone.
      playing_ = false;
      stopped.InvokeSafe("timeline stopped:");
      return;
    }
  }
}

}  // namespace Kivra
