#pragma once
// The desktop's local notifications, vibrator and reachability. The first
// two record each call in the journal; a test scripts the permission answers,
// the player's choice on the settings pages, the vibrator's abilities and the
// network. A settings page takes the app's focus while it is open, as on a
// phone.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Host/Desktop/Journal.h"
#include "Host/Desktop/LaterFrames.h"
#include "Host/Notifications.h"
#include "Host/Reachability.h"
#include "Host/Vibration.h"

namespace Host::Desktop {

class DesktopNotifications final : public INotifications {
 public:
  struct Script {
    bool permitted = true;      // what the player answers when asked
    bool forGood = false;       // a refusal is for good: no dialog from then on
    bool rationale = false;     // the system explains before asking
    int answerAfterFrames = 1;  // the prompt's answer
    // What the player leaves switched on when back from a settings page,
    // and how long the page is open.
    bool permittedInSettings = true;
    bool overlayInSettings = true;
    int settingsFrames = 30;
    bool overlay = false;     // the draw-over-other-apps permission, at start
    std::string pushToken{};  // the push service's token; none on a desktop
  };
  explicit DesktopNotifications(std::shared_ptr<Journal> journal);
  static DesktopNotifications& Running();

  void Schedule(const LocalNotification& notification) override;
  void Cancel(int32_t id) override;
  void CancelAll() override;
  std::vector<LocalNotification> Scheduled() const override;
  bool HasPermission() const override { return granted_; }
  void RequestPermission(Kivra::Callback<bool> granted) override;
  void AskPermission(Kivra::Callback<PermissionAnswer> answer) override;
  bool ShouldShowRationale() const override { return script.rationale && !deniedForGood_ && !granted_; }
  void OpenSettingsPage(bool guide) override;
  bool HasOverlayPermission() const override { return overlay_.value_or(script.overlay); }
  void OpenOverlaySettings(bool guide) override;
  std::string PushToken() const override { return script.pushToken; }
  // The player's own change in the system settings, outside the game.
  void SetPermission(bool granted) { granted_ = granted; }
  // The push service hands over a new token on a later frame.
  void DeliverPushToken(std::string token);

  Script script;

 private:
  void VisitSettings(const char* page, bool guide, std::function<void()> choose);

  std::shared_ptr<Journal> journal_;
  LaterFrames later_;
  std::map<int32_t, LocalNotification> scheduled_;
  bool granted_ = false;
  bool deniedForGood_ = false;
  std::optional<bool> overlay_;
};

class DesktopVibration final : public IVibration {
 public:
  struct Script {
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
  };
  explicit DesktopVibration(std::shared_ptr<Journal> journal);
  static DesktopVibration& Running();

  bool HasVibrator() const override { return script.hasVibrator; }
  bool HasAmplitudeControl() const override { return script.hasAmplitudeControl; }
  void Play(float amplitude, float frequency, float seconds) override;
  void PlayPattern(const std::vector<int64_t>& timingsMs, const std::vector<int32_t>& amplitudes,
                   int32_t repeat) override;
  void Cancel() override;

  Script script;

 private:
  std::shared_ptr<Journal> journal_;
};

// Wi-Fi while any interface but the loopback is up and running, else none:
// a desktop has no mobile network. Looked up at most once a second.
class DesktopReachability final : public IReachability {
 public:
  static DesktopReachability& Running();
  Reachability Current() override;
  // A test's network, in place of the machine's; nullopt gives it back.
  void Script(std::optional<Reachability> forced) { forced_ = forced; }

 private:
  std::optional<Reachability> forced_;
  Reachability last_ = Reachability::None;
  double lookedAt_ = -1;
};

}  // namespace Host::Desktop
