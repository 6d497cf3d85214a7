#pragma once
// The short vibration of a tile tap, when the experiments and the player's
// setting allow it.
namespace MainGame {

class VibrateHelper {
 public:
  static void Vibrate();
  static void Vibrate(float amplitude, float frequency, float duration);
  // Off under group 1 of "TEST_Shockoff"; the player's setting under group 2
  // of it or of "test_shock"; off otherwise.
  static bool GetHapticSetting();

  // The tap's strength; the debug panel may change them.
  static inline float _amplitude = 0.12f;
  static inline float _frequency = 0.12f;
  static inline float _duration = 0.05f;
};

}  // namespace MainGame
