#pragma once
// The app store's in-app update, in its flexible form: ask whether a newer
// version exists, start the flow (the store's own prompt, then a download in
// the background while the game goes on), and once it is downloaded ask the
// store to install it. Every answer comes on a later frame.
//
//   Host::AppUpdate().RequestInfo({this, &Updater::OnInfo});
//   void Updater::OnInfo(Host::AppUpdateInfo info) {
//     if (info.availability != Host::UpdateAvailability::UpdateAvailable) return;
//     request_ = Host::AppUpdate().StartFlexibleUpdate(info);
//     // request_->isDone() once the player answered; then status() walks
//     // Pending, Downloading, Downloaded (or Failed, Canceled)
//   }
#include <memory>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Object.h"
#include "Host/Service.h"

namespace Host {

// Numbered as the store numbers them; their names are reported as they are.
enum class UpdateAvailability {
  Unknown = 0,
  UpdateNotAvailable = 1,
  UpdateAvailable = 2,
  DeveloperTriggeredUpdateInProgress = 3
};
KIVRA_ENUM_NAMES(UpdateAvailability, Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress)

enum class UpdateStatus {
  Unknown = 0,
  Pending = 1,
  Downloading = 2,
  Downloaded = 3,
  Installing = 4,
  Installed = 5,
  Failed = 6,
  Canceled = 7
};
KIVRA_ENUM_NAMES(UpdateStatus, Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled)

enum class UpdateError {
  NoError = 0,
  ErrorUnknown = 2,
  ErrorApiNotAvailable = 3,
  ErrorUpdateUnavailable = 5,
  ErrorUpdateNotAllowed = 6,
  ErrorDownloadNotPresent = 7,
  ErrorUpdateInProgress = 8,
  ErrorInternalError = 9,
  ErrorUserCanceled = 10,
  ErrorUpdateFailed = 11
};
KIVRA_ENUM_NAMES(UpdateError, NoError, ErrorUnknown, ErrorApiNotAvailable, ErrorUpdateUnavailable,
                 ErrorUpdateNotAllowed, ErrorDownloadNotPresent, ErrorUpdateInProgress, ErrorInternalError,
                 ErrorUserCanceled, ErrorUpdateFailed)

struct AppUpdateInfo {
  UpdateError error = UpdateError::NoError;  // of the request itself
  UpdateAvailability availability = UpdateAvailability::Unknown;
  int availableVersionCode = 0;
  UpdateStatus installStatus = UpdateStatus::Unknown;
  bool flexibleAllowed = false;
};

// A running flexible update, read each frame.
class UpdateRequest : public Kivra::Object {
 public:
  // The player has answered the prompt (or the flow failed to start).
  virtual bool isDone() const = 0;
  virtual UpdateStatus status() const = 0;
  virtual UpdateError error() const = 0;
  // The downloaded share, 0 to 1.
  virtual float downloadProgress() const = 0;
};

class IAppUpdate {
 public:
  virtual ~IAppUpdate() = default;

  virtual void RequestInfo(Kivra::Callback<AppUpdateInfo> done) = 0;
  // Shows the store's prompt on a later frame. An info that offers no
  // update gives a request that is done at once, Failed.
  virtual Kivra::Own<UpdateRequest> StartFlexibleUpdate(const AppUpdateInfo& info,
                                                        bool allowAssetPackDeletion = true) = 0;
  // Installs a downloaded update; answers whether the store could.
  virtual void CompleteUpdate(Kivra::Callback<UpdateError> done) = 0;

  static std::shared_ptr<IAppUpdate> MakePlatform();
};

inline IAppUpdate& AppUpdate() { return Service<IAppUpdate>::Get(); }

}  // namespace Host
