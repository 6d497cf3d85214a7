/*
 * Plays skeleton animations on numbered tracks. A track holds its current entry, which may have a
 * chain of queued successors and one predecessor it is mixing from. Update advances time, fires
 * events and hands over to queued entries; Apply then writes the resulting pose into a skeleton
 * without changing the tracks. Listeners aren't called where things happen: notices are collected
 * and Drain delivers them in order once the tracks are consistent. An entry is destroyed only
 * after its End notice has been delivered, except when the whole state is destroyed.
 */
#include "Engine/Animation/Skeleton/AnimationState.h"

#include <cmath>

#include "Engine/Core/Log.h"

namespace Kivra {

// At track time 5 with duration 2 a looped entry is at 1, while a one-shot holds its end at 2.
float TrackEntry::AnimationTime() const {
  const float d = duration();
  if (d <= 0) return 0;
  return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

AnimationState::~AnimationState() {
  for (auto& t : tracks_)
    for (TrackEntry* e = t.Get(); e; e = e->next_.Get()) e->DestroyImmediate();
}

// Mixes are looked up by ordered pair, so A to B may differ from B to A. An empty entry on either
// side takes the default.
float AnimationState::MixFor(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
  if (from && to) {
    auto it = data_->mixes.find(std::make_pair(from->name, to->name));
    if (it != data_->mixes.end()) return it->second;
  }
  return data_->defaultMix;
}

// An empty name is valid and gives an entry without animation; only an unknown name clears ok.
TrackEntry* AnimationState::NewEntry(int track, std::string_view name, bool loop, bool* ok) {
  const SkeletonAnimation* a = nullptr;
  if (!name.empty()) {
    a = data_->FindAnimation(name);
    if (!a) {
      Log::Errorf("skeleton \"{}\": no animation \"{}\"", data_->name, name);
      *ok = false;
      return nullptr;
    }
  }
  *ok = true;
  auto* e = new TrackEntry();
  e->animation = a;
  e->track = track;
  e->loop = loop;
  return e;
}

void AnimationState::EndEntry(const Own<TrackEntry>& e) {
  if (!e) return;
  // The notice owns the entry, so the caller may drop its own handle at once and the entry still
  // lives until Drain.
  notices_.push_back({Notice::End, e, nullptr});
}

// entry->mixDuration must be set beforehand, as it decides whether the old entry fades or ends.
// Notices are only queued here, so callers drain afterwards.
void AnimationState::SetCurrent(int track, Own<TrackEntry> entry) {
  if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
  Own<TrackEntry> old = std::move(tracks_[size_t(track)]);
  if (old) {
    // What was queued after the old one goes; the old one mixes out.
    for (Own<TrackEntry> q = std::move(old->next_); q;) {
      Own<TrackEntry> after = std::move(q->next_);
      EndEntry(q);
      q = std::move(after);
    }
    // One mix at a time: what the old one was mixing from ends now.
    if (old->mixingFrom_) EndEntry(old->mixingFrom_);
    old->mixingFrom_.Reset();
    // An old entry that never started has shown no pose to fade from, so it ends at once, as it
    // does with no mix time.
    if (entry->mixDuration > 0 && old->started_) {
      entry->mixingFrom_ = old;
    } else {
      EndEntry(old);
    }
  }
  tracks_[size_t(track)] = std::move(entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  bool ok;
  TrackEntry* e = NewEntry(track, name, loop, &ok);
  if (!ok || track < 0) return nullptr;
  Own<TrackEntry> own(e);
  const TrackEntry* current = GetCurrent(track);
  // The first entry on a track has nothing to mix from and shows at full strength immediately.
  e->mixDuration = current ? MixFor(current->animation, e->animation) : 0;
  SetCurrent(track, own);
  Drain();
  return e;
}

// The delay has two meanings: on an idle track it is a wait before starting, in a queue it is the
// track time of the entry before at which this one takes over.
TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  TrackEntry* last = GetCurrent(track);
  if (!last) {
    TrackEntry* e = SetAnimation(track, name, loop);
    if (e) e->delay = std::max(delay, 0.0f);
    return e;
  }
  while (last->next_) last = last->next_.Get();
  bool ok;
  TrackEntry* e = NewEntry(track, name, loop, &ok);
  if (!ok) return nullptr;
  e->mixDuration = MixFor(last->animation, e->animation);
  // Zero or less counts back from the end of one pass, so the mix finishes as that pass does:
  // duration 2 and mix 0.2 give 1.8, and a delay of -0.3 gives 1.5.
  if (delay <= 0) delay = std::max(0.0f, last->duration() - e->mixDuration + delay);
  e->delay = delay;
  last->next_ = Own<TrackEntry>(e);
  return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  bool ok;
  // An empty name can't fail the lookup, so ok needs no check.
  Own<TrackEntry> e(NewEntry(track, {}, false, &ok));
  e->mixDuration = mixDuration;
  SetCurrent(track, e);
  Drain();
  return e.Get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)].Get() : nullptr;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || size_t(track) >= tracks_.size()) return;
  // The slot is emptied before any listener runs, so an End listener finds the track idle. Nothing
  // is mixed out.
  Own<TrackEntry> e = std::move(tracks_[size_t(track)]);
  for (Own<TrackEntry> q = e; q;) {
    Own<TrackEntry> next = std::move(q->next_);
    if (q->mixingFrom_) EndEntry(q->mixingFrom_);
    EndEntry(q);
    q = std::move(next);
  }
  Drain();
}

void AnimationState::ClearTracks() {
  for (size_t t = 0; t < tracks_.size(); ++t) ClearTrack(int(t));
  tracks_.clear();
}

void AnimationState::Advance(TrackEntry& e, float dt) {
  Own<TrackEntry> keep(&e);
  if (!e.started_) {
    e.started_ = true;
    notices_.push_back({Notice::Start, keep, nullptr});
  }
  // before is compared with the new time below, so that reaching the end is announced once.
  const float before = e.trackTime;
  e.trackTime += dt * e.timeScale;
  const float d = e.duration();
  // Empty entries keep time, which queued delays and mixes need, but send no events and no
  // Complete.
  if (!e.animation) return;
  // Events between the last time and now, round the end for loops.
  auto fire = [&](float from, float to) {
    // The window excludes its start and includes its end, so an event on the boundary of two steps
    // fires once. A negative start also lets in events at time 0.
    for (auto& ev : e.animation->events)
      if ((ev.time > from || (from < 0 && ev.time >= 0)) && ev.time <= to)
        notices_.push_back({Notice::Fire, keep, &ev});
  };
  // With no length, the events at 0 and Complete come on the first advance only; lastTime_ at 0
  // shuts both out afterwards.
  if (d <= 0) {
    fire(e.lastTime_, 0);
    if (before <= 0 && e.lastTime_ < 0) notices_.push_back({Notice::Complete, keep, nullptr});
    e.lastTime_ = 0;
    return;
  }
  if (e.loop) {
    const float loopsBefore = std::floor(std::max(before, 0.0f) / d);
    const float loopsNow = std::floor(e.trackTime / d);
    float from = e.lastTime_;
    // One pass for each loop touched. With duration 1, going from 0.9 to 2.1 fires 0.9 to 1, then
    // 0 to 1, then 0 to 0.1, with a Complete after each of the first two.
    for (float k = loopsBefore; k <= loopsNow; k += 1) {
      const float to = k < loopsNow ? d : e.trackTime - loopsNow * d;
      fire(k == loopsBefore ? from : -1, to);
      if (k < loopsNow) notices_.push_back({Notice::Complete, keep, nullptr});
    }
    e.lastTime_ = e.trackTime - loopsNow * d;
  } else {
    // Event time stops at the end, but trackTime runs on, so a successor may be queued later than
    // the duration.
    fire(e.lastTime_, std::min(e.trackTime, d));
    if (before < d && e.trackTime >= d) notices_.push_back({Notice::Complete, keep, nullptr});
    e.lastTime_ = std::min(e.trackTime, d);
  }
}

void AnimationState::Update(float dt) {
  dt *= timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    Own<TrackEntry> e = tracks_[t];
    if (!e) continue;
    float step = dt;
    if (e->delay > 0) {
      e->delay -= dt;
      if (e->delay > 0) continue;
      // The part of the step beyond the delay is played: delay 0.1 and a step of 0.25 leave 0.15.
      step = -e->delay;
      e->delay = 0;
    }
    // The next queued entry takes over once its delay, counted from this
    // one's start, has passed.
    if (TrackEntry* n = e->next_.Get(); n && e->trackTime + step * e->timeScale >= n->delay) {
      // How far past the handover the old entry's track time gets: 1.7 plus 0.2 against a delay of
      // 1.8 gives 0.1.
      const float over = e->trackTime + step * e->timeScale - n->delay;
      // Detached before SetCurrent, which ends whatever is still queued behind the old entry.
      Own<TrackEntry> next = std::move(e->next_);
      // Left in place, the delay would hold the new current entry back a second time.
      next->delay = 0;
      Advance(*e, step);
      SetCurrent(int(t), next);
      // over is in the old entry's track time, so dividing by its time scale gives seconds again:
      // 0.1 at scale 2 is 0.05 s. The floor avoids dividing by zero.
      Advance(*next, over / std::max(e->timeScale, 1e-6f));
    } else {
      Advance(*e, step);
    }
    // Read again, since the handover may have replaced the current entry.
    TrackEntry* cur = tracks_[t].Get();
    if (cur && cur->mixingFrom_) {
      cur->mixTime_ += step;
      // The outgoing entry keeps moving and firing events while it fades.
      Advance(*cur->mixingFrom_, step);
      if (cur->mixTime_ >= cur->mixDuration) {
        EndEntry(cur->mixingFrom_);
        cur->mixingFrom_.Reset();
      }
    }
  }
  Drain();
}

void AnimationState::Drain() {
  // A listener that changes a track lands here again; its notices join the list and the outer loop
  // delivers them after those already waiting.
  if (draining_) return;
  draining_ = true;
  // An index and a fresh size on each pass, because the vector can grow and move during a call.
  for (size_t i = 0; i < notices_.size(); ++i) {
    Notice n = notices_[i];  // listeners may queue more
    TrackEntry* e = n.entry.Get();
    switch (n.kind) {
      case Notice::Start:
        e->start.InvokeSafe("skeleton start:", e);
        start.InvokeSafe("skeleton start:", e);
        break;
      case Notice::Complete:
        e->complete.InvokeSafe("skeleton complete:", e);
        complete.InvokeSafe("skeleton complete:", e);
        break;
      case Notice::End:
        e->end.InvokeSafe("skeleton end:", e);
        end.InvokeSafe("skeleton end:", e);
        // Last, so the entry's own listeners and the state's both still see it alive.
        e->DestroyImmediate();  // Refs to it go dead
        break;
      case Notice::Fire:
        e->event.InvokeSafe("skeleton event:", e, *n.ev);
        event.InvokeSafe("skeleton event:", e, *n.ev);
        break;
    }
  }
  notices_.clear();
  draining_ = false;
}

void AnimationState::ApplyAnimation(const SkeletonAnimation& a, Skeleton& sk, float time, bool loop, float alpha) {
  if (loop && a.duration > 0) time = std::fmod(time, a.duration);
  auto& bones = sk.bones();
  for (auto& tl : a.bones) {
    Bone& b = bones[size_t(tl.bone)];
    const float v = tl.curve.Evaluate(time);
    using P = SkeletonAnimation::BoneProperty;
    // The bone moves the share alpha from its present value to the keyed one: from 10 toward 20 at
    // 0.25 gives 12.5. What was applied earlier therefore shows through.
    float* target = nullptr;
    float value = 0;
    switch (tl.property) {
      case P::Rotate:
        target = &b.rotation;
        // Rotation and position keys are offsets from the setup pose, scale keys are factors:
        // setup 30 with key 15 gives 45, setup scale 2 with key 1.5 gives 3.
        value = b.data->rotation + v;
        break;
      case P::X:
        target = &b.x;
        value = b.data->x + v;
        break;
      case P::Y:
        target = &b.y;
        value = b.data->y + v;
        break;
      case P::ScaleX:
        target = &b.scaleX;
        value = b.data->scaleX * v;
        break;
      case P::ScaleY:
        target = &b.scaleY;
        value = b.data->scaleY * v;
        break;
    }
    *target += (value - *target) * alpha;
  }
  auto& slots = sk.slots();
  // Attachments can't be blended, so they switch only once the weight reaches one half.
  if (alpha >= 0.5f)
    for (auto& tl : a.attachments) {
      const std::string* name = nullptr;
      for (auto& [t, n] : tl.keys)
        if (t <= time) name = &n;
      // Before the first key the slot keeps its attachment; an empty name, by contrast, removes
      // it.
      if (!name) continue;
      Slot& s = slots[size_t(tl.slot)];
      s.attachment = name->empty() ? nullptr : sk.GetAttachment(tl.slot, *name);
    }
  for (auto& tl : a.colors) {
    Slot& s = slots[size_t(tl.slot)];
    const Color c{tl.r.Evaluate(time), tl.g.Evaluate(time), tl.b.Evaluate(time), tl.a.Evaluate(time)};
    s.color = {s.color.r + (c.r - s.color.r) * alpha, s.color.g + (c.g - s.color.g) * alpha,
               s.color.b + (c.b - s.color.b) * alpha, s.color.a + (c.a - s.color.a) * alpha};
  }
}

// Tracks apply in rising order, so higher ones blend over lower ones. The skeleton isn't reset
// first: what no track keys stays as the caller left it.
void AnimationState::Apply(Skeleton& skeleton) const {
  for (auto& t : tracks_) {
    const TrackEntry* e = t.Get();
    if (!e || e->delay > 0) continue;
    float mix = 1;
    if (const TrackEntry* from = e->mixingFrom_.Get()) {
      if (from->animation) ApplyAnimation(*from->animation, skeleton, from->trackTime, from->loop, from->alpha);
      // The outgoing pose goes on at its own alpha and the new one is laid over it with growing
      // weight: 0.05 s into a 0.2 s mix gives 0.25.
      mix = e->mixDuration > 0 ? std::min(1.0f, e->mixTime_ / e->mixDuration) : 1;
    }
    if (e->animation) {
      // AnimationTime has already wrapped the time, hence no looping here; the outgoing entry
      // above passes its raw track time and loop flag instead.
      ApplyAnimation(*e->animation, skeleton, e->AnimationTime(), false, e->alpha * mix);
    } else if (e->mixingFrom_) {
      // Mixing out to nothing: back toward the setup pose.
      for (auto& b : skeleton.bones()) {
        b.x += (b.data->x - b.x) * mix;
        b.y += (b.data->y - b.y) * mix;
        b.rotation += (b.data->rotation - b.rotation) * mix;
        b.scaleX += (b.data->scaleX - b.scaleX) * mix;
        b.scaleY += (b.data->scaleY - b.scaleY) * mix;
      }
    }
  }
}

}  // namespace Kivra
