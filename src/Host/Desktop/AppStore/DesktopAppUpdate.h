#pragma once
// The desktop's in-app update: by default the build is the newest, as a
// desktop has no store to update from. A test offers a version; the flow
// then asks on a small sheet (Host/TestUpdateSheet), "downloads" for a few
// seconds of real time while the game goes on, and "installs" on a second
// sheet that says nothing was installed. Scripted: what is offered, the
// player's answers, a failing start, download or install.
#include <memory>
#include <optional>

#include "Host/AppUpdate.h"
#include "Host/Desktop/LaterFrames.h"

namespace Host::Desktop {

class TestSheet;

class DesktopUpdateRequest final : public UpdateRequest {
 public:
  bool isDone() const override { return done; }
  UpdateStatus status() const override { return state; }
  UpdateError error() const override { return fault; }
  float downloadProgress() const override { return progress; }

  bool done = false;
  UpdateStatus state = UpdateStatus::Unknown;
  UpdateError fault = UpdateError::NoError;
  float progress = 0;
};

class DesktopAppUpdate final : public IAppUpdate, public std::enable_shared_from_this<DesktopAppUpdate> {
 public:
  static constexpr const char* kSheet = "Host/TestUpdateSheet";

  enum class Player { Taps, Accepts, Refuses };
  struct Script {
    UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
    int versionCode = 0;  // offered; 0 is the installed one plus one
    UpdateError infoError = UpdateError::NoError;
    // Who answers both sheets: the player's taps, or a scripted player after
    // `answerAfterSeconds` on the sheet's clock.
    Player player = Player::Taps;
    double answerAfterSeconds = 0.5;
    bool startFails = false;
    double downloadSeconds = 3;  // of real time
    bool downloadFails = false;  // half way
    UpdateError installError = UpdateError::NoError;
    int answerAfterFrames = 1;
  };

  DesktopAppUpdate() = default;
  static DesktopAppUpdate& Running();
  static int InstalledVersionCode();

  void RequestInfo(Kivra::Callback<AppUpdateInfo> done) override;
  Kivra::Own<UpdateRequest> StartFlexibleUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion) override;
  void CompleteUpdate(Kivra::Callback<UpdateError> done) override;

  TestSheet* sheet() const;

  Script script;

 private:
  void Later(std::function<void()> fn);
  TestSheet* Ask(const char* heading, std::string title, std::string message, const char* confirm, bool canCancel);
  void Download(Kivra::Own<DesktopUpdateRequest> request, double startedAt);

  LaterFrames later_;
  Kivra::Own<DesktopUpdateRequest> running_;
  Kivra::Ref<Kivra::Object> sheet_;
};

}  // namespace Host::Desktop
