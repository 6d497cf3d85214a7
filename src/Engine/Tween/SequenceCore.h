#pragma once
// The engine's side of a Sequence: parts laid at times on one timeline.
#include <vector>

#include "Engine/Tween/TweenCore.h"

namespace Kivra::detail {

class SequenceCore final : public TweenCore {
 public:
  struct Part {
    Own<TweenCore> tween;  // or a callback
    TweenCallback callback;
    double start = 0;
    double length = 0;
  };
  SequenceCore();
  // Lays a part; answers false when the tween cannot be taken.
  bool Add(Part part);
  void Shift(double by);
  bool Targets(const Object* object) const override;
  void EndParts();

  std::vector<Part> parts;  // by start time, then order of adding
  double lastStart = 0;     // where Join puts the next part

 protected:
  bool Startup() override { return true; }
  bool Apply(float local, int loopIndex, bool backward, bool callbacks) override;
  void Rewind() override;
  void OnEnded() override;

 private:
  bool MoveTo(double t, bool callbacks);
  void RewindParts();
  double lastT_ = -1;  // where the last pass left the playhead; -1 before the start
  int lastLoop_ = -1;
};

}  // namespace Kivra::detail
