#pragma once
// The game's application manager: the four start-up stages, and what the app
// does when it goes to the background and comes back.
#include <cstdint>

#include "ZorvFramework/Scripts/Framework/App/AbstractApplicationMgr.h"

namespace MainGame {

class ApplicationMgr : public ZorvFramework::AbstractApplicationMgr<ApplicationMgr> {
  KIVRA_COMPONENT(ApplicationMgr, ZorvFramework::AbstractApplicationMgr<ApplicationMgr>)
 public:
  static constexpr const char* kSingletonPath = "[App]/ApplicationMgr";
  // The stored analytics table of services.
  static constexpr const char* kEventConfig = "Config/event_config";

  // The first scene: a node whose loader hands over to the manager.
  static void BuildFirstScene();
  // Starts the start-up routine on this component; once.
  void Init();
  // Whether the start-up routine has run to its end.
  bool started() const { return m_Started; }

  void ShowLogoPanel() override;
  Kivra::Routine InitAppEnvironment() override;
  Kivra::Routine InitFramework() override;
  Kivra::Routine InitThirdSDK() override;
  Kivra::Routine StartGame() override;

  void OnApplicationPause(bool pauseStatus) override;

  bool _paused = false;
  // When the app last went to the background, ms since 1970.
  int64_t _time = 0;

 private:
  Kivra::Routine Run();
  bool m_Inited = false;
  bool m_Started = false;
};

// The component of the first scene that hands over to the manager.
class AppLoader : public Kivra::Component {
  KIVRA_COMPONENT(AppLoader, Kivra::Component)
 public:
  void Awake() override;
};

}  // namespace MainGame
