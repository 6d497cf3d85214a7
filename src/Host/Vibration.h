#pragma once
// The device's vibrator: constant haptics and on-off patterns.
#include <cstdint>
#include <memory>
#include <vector>
#include "Host/Service.h"

namespace Host {

class IVibration {
 public:
  virtual ~IVibration() = default;

  virtual bool HasVibrator() const = 0;
  virtual bool HasAmplitudeControl() const = 0;
  // A constant haptic: amplitude and frequency from 0 to 1, for `seconds`.
  virtual void Play(float amplitude, float frequency, float seconds) = 0;
  // Off and on times in milliseconds, an amplitude each (0 to 255, or -1 for
  // the device's own), repeated from index `repeat` until cancelled (-1: once).
  virtual void PlayPattern(const std::vector<int64_t>& timingsMs, const std::vector<int32_t>& amplitudes,
                           int32_t repeat) = 0;
  virtual void Cancel() = 0;

  static std::shared_ptr<IVibration> MakePlatform();
};

inline IVibration& Vibration() { return Service<IVibration>::Get(); }

}  // namespace Host
