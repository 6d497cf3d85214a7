/*
 * Plays tweens and callbacks from one timeline. The Sequence handle works out where a part goes,
 * and SequenceCore::Add checks it, takes it over and stores it by start time. While playing,
 * TweenCore::Goto calls Apply, which handles changes of loop and eases the time, and MoveTo then
 * brings each part to the new playhead. lastT_ and lastLoop_ remember where the previous step
 * ended, so the parts and callbacks in between are not missed. Parts must be laid before the
 * sequence starts.
 */
#include <algorithm>
#include <cmath>

#include "Engine/Tween/SequenceCore.h"
#include "Engine/Tween/Tween.h"

namespace Kivra {
namespace detail {

SequenceCore::SequenceCore() { fallbackEase = Ease::Linear; }

bool SequenceCore::Add(Part part) {
  // MoveTo walks the parts vector while callbacks run, so an insertion from one of them would
  // break that walk.
  if (started || ended) {
    ReportTweenMisuse("a sequence takes no parts once it has started");
    return false;
  }
  if (TweenCore* t = part.tween.Get()) {
    if (t == this || t->nested || t->ended || t->started) {
      ReportTweenMisuse("only a fresh tween, in no other sequence, can join a sequence");
      return false;
    }
    if (!t->Finite() || t->speedBased) {
      ReportTweenMisuse("a tween in a sequence needs a known length (no endless loops, no speed)");
      return false;
    }
    // From here the sequence drives the tween: TweenRunner::Update skips nested tweens and drops
    // them from its list.
    t->nested = true;
    t->parent = this;
    // Its delay becomes room before it on the timeline.
    part.start += double(t->delay);
    t->delay = t->delayDone = 0;
    // FullDuration leaves out the delay, already added to the start. A tween of 1 s with 2 loops
    // and delay 0.5, laid at 2, starts at 2.5 with length 2 and ends at 4.5.
    part.length = t->FullDuration();
  }
  auto at =
      std::upper_bound(parts.begin(), parts.end(), part.start, [](double s, const Part& p) { return s < p.start; });
  duration = std::max(duration, float(part.start + part.length));
  parts.insert(at, std::move(part));
  return true;
}

void SequenceCore::Shift(double by) {
  for (auto& p : parts) p.start += by;
  lastStart += by;
  duration += float(by);
}

// One matching part is enough, so killing by target ends the whole sequence.
bool SequenceCore::Targets(const Object* object) const {
  if (target.Raw() == object) return true;
  for (auto& p : parts)
    if (p.tween && p.tween->Targets(object)) return true;
  return false;
}

// Parts end with the sequence and wake whoever waits on them, but their onKill is not called. The
// last call passes this on to sequences inside this one.
void SequenceCore::OnEnded() {
  for (auto& p : parts) {
    if (!p.tween) continue;
    TweenCore& t = *p.tween;
    if (t.ended) continue;
    t.ended = true;
    t.playing = false;
    if (t.signal) t.signal->Fire();
    t.OnEnded();
  }
}

void SequenceCore::RewindParts() {
  // Last part first: when two tweens drive the same property, the earlier one's starting value is
  // written last and stands.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    TweenCore* t = it->tween.Get();
    if (!t || !t->started) continue;
    if (t->LifeOk()) t->Rewind();
    // Before its start, so that the next pass plays it again.
    t->elapsed = -1;
    t->completedLoops = 0;
    t->completed = false;
  }
  // Below 0, so a callback at time 0 counts as crossed on the next pass.
  lastT_ = -1;
}

void SequenceCore::Rewind() {
  RewindParts();
  lastLoop_ = -1;
}

// Callbacks fire in the range (lastT_, t] going forward and [t, lastT_) going back. Moving 1.0 to
// 1.5 fires one at 1.5, and moving on to 2.0 does not repeat it.
bool SequenceCore::MoveTo(double t, bool callbacks) {
  if (t >= lastT_) {
    for (auto& p : parts) {
      if (p.callback) {
        if (callbacks && lastT_ < p.start && p.start <= t && !Call(p.callback)) return false;
        continue;
      }
      if (t < p.start) continue;
      // A part that was jumped over lands on its end. Once there it is skipped below, so it does
      // not overwrite a later tween of the same property.
      const double local = std::min(t - p.start, p.length);
      if (p.tween->started && local == p.tween->elapsed) continue;
      if (!p.tween->Goto(local, callbacks)) return false;
    }
  } else {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      Part& p = *it;
      if (p.callback) {
        if (callbacks && t <= p.start && p.start < lastT_ && !Call(p.callback)) return false;
        continue;
      }
      if (!p.tween->started) continue;
      // Clamping to 0 takes a part the playhead has backed past to its starting value.
      const double local = std::clamp(t - p.start, 0.0, p.length);
      if (local == p.tween->elapsed) continue;
      if (!p.tween->Goto(local, callbacks)) return false;
    }
  }
  lastT_ = t;
  return !Stopped();
}

bool SequenceCore::Apply(float local, int loopIndex, bool backward, bool callbacks) {
  const double length = duration;
  if (lastLoop_ >= 0 && loopIndex != lastLoop_) {
    // Finish the pass it was in, so that nothing at its end is skipped.
    if (loopType == LoopType::Yoyo) {
      // Odd yoyo passes run backward, so they finish at 0. The next pass continues from there and
      // needs no rewind.
      if (!MoveTo(lastLoop_ % 2 == 1 ? 0 : length, callbacks)) return false;
    } else if (loopIndex > lastLoop_) {
      if (!MoveTo(length, callbacks)) return false;
      RewindParts();
    } else {
      if (!MoveTo(0, callbacks)) return false;
      // Stepping back a loop puts the playhead at the end of the earlier pass, silently, so that
      // it can be unwound from there.
      if (!MoveTo(length, false)) return false;
    }
  }
  lastLoop_ = loopIndex;
  // The ease bends the time of the whole timeline: with length 4 and OutQuad, local 1 becomes 4 *
  // 0.4375 = 1.75.
  const double t = length > 0 ? length * double(EasedRatio(local / float(length))) : 0;
  return MoveTo(t, callbacks);
}

}  // namespace detail

Sequence Sequence::Create() {
  Tween t = Tween::Start(Make<detail::SequenceCore>());
  return Sequence(Own<detail::TweenCore>(t.core()));
}

Sequence& Sequence::Add(detail::TweenCore* t, Where where, float at) {
  auto* seq = static_cast<detail::SequenceCore*>(core_.Get());
  if (!Live() || !t) return *this;
  detail::SequenceCore::Part part;
  part.tween = Own<detail::TweenCore>(t);
  const double length = double(t->delay) + (t->Finite() ? t->FullDuration() : 0);
  switch (where) {
    case Where::End:
      part.start = seq->duration;
      break;
    case Where::Join:
      // The start of the last tween appended, joined or prepended, before its delay. Inserted
      // tweens and callbacks do not change it.
      part.start = seq->lastStart;
      break;
    case Where::At:
      part.start = std::max(at, 0.0f);
      break;
    case Where::Start:
      part.start = 0;
      break;
  }
  const double start = part.start;
  if (where == Where::Start) {
    // Checked before moving everything along.
    if (t->nested || t->ended || t->started || seq->started || !t->Finite() || t->speedBased) {
      seq->Add(std::move(part));  // reports why
      return *this;
    }
    seq->Shift(length);
  }
  if (seq->Add(std::move(part)) && where != Where::At) seq->lastStart = start;
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // A gap is just a longer duration; the next appended part starts after it.
  if (Live() && !core_->started) core_->duration += std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Live() && !core_->started) static_cast<detail::SequenceCore*>(core_.Get())->Shift(std::max(seconds, 0.0f));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) {
  return InsertCallback(Live() ? core_->duration : 0, std::move(f));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
  if (!Live() || !f) return *this;
  detail::SequenceCore::Part part;
  part.callback = std::make_shared<std::function<void()>>(std::move(f));
  part.start = std::max(at, 0.0f);
  static_cast<detail::SequenceCore*>(core_.Get())->Add(std::move(part));
  return *this;
}

}  // namespace Kivra
