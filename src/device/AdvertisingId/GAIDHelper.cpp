#include "device/AdvertisingId/GAIDHelper.h"

#include "Engine/Core/Log.h"

namespace Tarvo::Tools {

GAIDHelper::GAIDCallbackProxy::GAIDCallbackProxy(Answer cb) : Host::JavaProxy(InterfaceName), callback(std::move(cb)) {
  On("onResult", [this](const Host::JavaArgs& args) {
    std::optional<std::string> gaid;
    if (!args.empty() && !args[0].IsNull()) gaid = args[0].As<std::string>();
    const bool limited = args.size() > 1 && args[1].As<bool>();
    if (callback) callback(gaid, limited);
    return Host::JavaValue();
  });
}

void GAIDHelper::GetGAID(Answer callback) {
  try {
    Host::JavaClass player(Host::kEnginePlayerClass);
    auto activity = player.GetStatic<Host::JavaObject>("currentActivity");
    Host::JavaClass reader(ClassName);
    std::shared_ptr<Host::JavaProxy> proxy = std::make_shared<GAIDCallbackProxy>(callback);
    reader.CallStatic("getGAID", activity, proxy);
  } catch (const std::exception& e) {
    Kivra::Log::Info(std::string("调用 GAIDReader 出错: ") + e.what());
    if (callback) callback(std::nullopt, false);
  }
}

}  // namespace Tarvo::Tools
