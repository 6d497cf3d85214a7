/*
 * Plays a flexible update from offer to install without touching the installed build. The request
 * handed to the caller is also kept as running_, so the caller watches its state change while the
 * steps here write to it. An accepted start leads to Download, which reschedules itself until the
 * request is Downloaded or Failed; CompleteUpdate accepts just a Downloaded one. Sheets and most
 * steps run through Later, a set number of frames on.
 */
#include "Host/Desktop/AppStore/DesktopAppUpdate.h"

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/Desktop/AppStore/TestSheet.h"

namespace Host {

std::shared_ptr<IAppUpdate> IAppUpdate::MakePlatform() { return std::make_shared<Desktop::DesktopAppUpdate>(); }

namespace Desktop {

// Throws std::bad_cast when the running implementation is another type.
DesktopAppUpdate& DesktopAppUpdate::Running() { return dynamic_cast<DesktopAppUpdate&>(AppUpdate()); }

int DesktopAppUpdate::InstalledVersionCode() {
#ifdef TERCET_VERSION_CODE
  return TERCET_VERSION_CODE;
#else
  return 1;
#endif
}

// The weak pointer guards the bare this that callers capture: once this object is gone, the step
// is dropped.
void DesktopAppUpdate::Later(std::function<void()> fn) {
  later_.After(script.answerAfterFrames, [alive = weak_from_this(), fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

TestSheet* DesktopAppUpdate::sheet() const {
  auto* s = static_cast<TestSheet*>(sheet_.Get());
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void DesktopAppUpdate::RequestInfo(Kivra::Callback<AppUpdateInfo> done) {
  // Filled in at the call, not at the answer, so later changes to the script or the running
  // request do not show. On an error the other fields keep their defaults.
  AppUpdateInfo info;
  info.error = script.infoError;
  if (info.error == UpdateError::NoError) {
    info.availability = script.availability;
    // With no version scripted and none set by the build, this offers 1 + 1 = 2.
    info.availableVersionCode = script.versionCode ? script.versionCode : InstalledVersionCode() + 1;
    info.installStatus = running_ ? running_->state : UpdateStatus::Unknown;
    info.flexibleAllowed = script.availability == UpdateAvailability::UpdateAvailable;
  }
  Later([info, done = std::move(done)]() mutable { done(info); });
}

// Returns null when the sheet cannot open. The caller has to set onAnswer on the sheet it gets.
TestSheet* DesktopAppUpdate::Ask(const char* heading, std::string title, std::string message, const char* confirm,
                                 bool canCancel) {
  TestSheet* s = TestSheet::Open(kSheet);
  if (!s) return nullptr;
  sheet_ = Kivra::Ref<Kivra::Object>(s);
  s->SetTexts(heading, title, message, confirm);
  if (!canCancel && s->cancel) s->cancel->node()->SetActive(false);
  if (script.player != Player::Taps) {
    // A sheet without a cancel button is confirmed even by a player scripted as Refuses, since it
    // has no way to say no.
    s->autoAnswer = script.player == Player::Accepts || !canCancel;
    s->autoAnswerAfter = script.answerAfterSeconds;
  }
  return s;
}

// Refusals are written into the returned request, not given as null. The unnamed flag has no
// effect here.
Kivra::Own<UpdateRequest> DesktopAppUpdate::StartFlexibleUpdate(const AppUpdateInfo& info, bool) {
  auto request = Kivra::Make<DesktopUpdateRequest>();
  request->state = UpdateStatus::Pending;
  // Setting done matters beyond the caller: the check for an update in progress lets a new start
  // through once the old request is done.
  auto fail = [](DesktopUpdateRequest& r, UpdateError why) {
    r.done = true;
    r.state = UpdateStatus::Failed;
    r.fault = why;
  };
  if (info.availability != UpdateAvailability::UpdateAvailable) {
    fail(*request, UpdateError::ErrorUpdateUnavailable);
    return request;
  }
  if (running_ && !running_->done) {
    fail(*request, UpdateError::ErrorUpdateInProgress);
    return request;
  }
  running_ = request;
  Later([this, request, fail, version = info.availableVersionCode] {
    if (script.startFails) return fail(*request, UpdateError::ErrorInternalError);
    TestSheet* s = Ask("Test update", fmt::format("Version {} is ready", version), "Download it in the background?",
                       "Update", true);
    if (!s) return fail(*request, UpdateError::ErrorInternalError);
    s->onAnswer = [alive = weak_from_this(), this, request](bool accepted) {
      if (!alive.lock()) return;
      // Done means the player has answered, not that the download is over; state and progress go
      // on changing afterwards.
      request->done = true;
      if (!accepted) {
        request->state = UpdateStatus::Canceled;
        request->fault = UpdateError::ErrorUserCanceled;
        return;
      }
      Download(request, RealNow());
    };
  });
  return request;
}

void DesktopAppUpdate::Download(Kivra::Own<DesktopUpdateRequest> request, double startedAt) {
  // Zero or negative seconds count as complete at once, which also avoids dividing by zero. With 3
  // seconds, 1.5 seconds in gives 0.5.
  const double share = script.downloadSeconds > 0 ? (RealNow() - startedAt) / script.downloadSeconds : 1;
  // Tested before completion, so a scripted failure also wins when a slow frame or a zero duration
  // jumps straight to 1.
  if (script.downloadFails && share >= 0.5) {
    request->state = UpdateStatus::Failed;
    request->fault = UpdateError::ErrorUpdateFailed;
    return;
  }
  if (share >= 1) {
    request->progress = 1;
    request->state = UpdateStatus::Downloaded;
    return;
  }
  // Pending when the player has just said yes, then downloading frame by frame.
  request->state = share > 0 ? UpdateStatus::Downloading : UpdateStatus::Pending;
  request->progress = float(share);
  Later([this, request, startedAt] { Download(request, startedAt); });
}

void DesktopAppUpdate::CompleteUpdate(Kivra::Callback<UpdateError> done) {
  // Shared so that the refusal, the sheet's answer and the delayed reply can each hold the one
  // callback.
  auto answer = std::make_shared<Kivra::Callback<UpdateError>>(std::move(done));
  if (!running_ || running_->state != UpdateStatus::Downloaded)
    return Later([answer] { (*answer)(UpdateError::ErrorDownloadNotPresent); });
  Kivra::Own<DesktopUpdateRequest> request = running_;
  // Set before the sheet opens, so a second call meanwhile gets ErrorDownloadNotPresent.
  request->state = UpdateStatus::Installing;
  Later([this, request, answer] {
    TestSheet* s = Ask("Test update", "Downloaded", "A phone would install it now and restart the game.", "OK", false);
    if (!s) return (*answer)(UpdateError::ErrorInternalError);
    // The answer's value is ignored: closing this sheet either way leads to the scripted install
    // result.
    s->onAnswer = [alive = weak_from_this(), this, request, answer](bool) {
      if (!alive.lock()) return;
      const UpdateError why = script.installError;
      request->state = why == UpdateError::NoError ? UpdateStatus::Installed : UpdateStatus::Failed;
      if (why == UpdateError::NoError) Kivra::Log::Infof("update: a test update; nothing was installed");
      Later([answer, why] { (*answer)(why); });
    };
  });
}

}  // namespace Desktop
}  // namespace Host
