/*
 * Starts the app-events service, activates it at launch and on each return to the front, and
 * passes on events by name. Init and the pause listener share ActiveFbApp, which starts the
 * service first if it is not yet running.
 */
#include "SdkAdapter/EventReports/FacebookEventAdapter.h"

#include "Engine/Core/Format.h"
#include "Host/AppEvents.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"

namespace SdkAdapter {

void FacebookEventAdapter::Init(EventPlatform plat, std::string_view appId) {
  if (inited) return;
  // Set without waiting for the service, so events are handed to it even before its start has
  // finished.
  inited = true;
  platform = plat;
  ActiveFbApp();
  if (auto* behaviour = ZorvFramework::KivraBehaviour::S())
    behaviour->AddAppPauseListener(ZorvFramework::KivraBehaviour::PauseAction(this, &FacebookEventAdapter::OnAppPause));
  EventReportMgr::Log(Kivra::Format("init {0}:{1}", PlatformName(), appId));
}

void FacebookEventAdapter::OnAppPause(bool paused) {
  if (!paused) ActiveFbApp();
}

void FacebookEventAdapter::ActiveFbApp() {
  Host::IAppEvents& service = Host::AppEvents();
  if (service.started()) {
    service.Activate();
    return;
  }
  // A first activation has to wait for the start to finish, so it runs from the callback.
  service.Start(Kivra::Callback<>::Bind(this, [] { Host::AppEvents().Activate(); }));
}

void FacebookEventAdapter::ReportEvent(std::string_view eventName) {
  Host::AppEvents().LogEvent(eventName);
  EventReportMgr::Log(Kivra::Format("{0}:{1}", PlatformName(), eventName));
}

}  // namespace SdkAdapter
