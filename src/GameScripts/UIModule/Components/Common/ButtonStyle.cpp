/*
 * Group 3 of the wood test gets the wooden sprites, every other group the normal ones.
 */
#include "GameScripts/UIModule/Components/Common/ButtonStyle.h"

#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ButtonStyle)

void ButtonStyle::Start() {
  const bool isWood = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3;
  if (background) {
    background->sprite = isWood ? wood : normal;
    background->SetNativeSize();
  }
  if (icon) {
    icon->sprite = isWood ? iconWood : iconNormal;
    // The wooden icon sits 5 units higher; x and z become 0 in both looks.
    icon->node()->SetLocalPosition({0, isWood ? 5.0f : 0.0f, 0});
    icon->SetNativeSize();
  }
}

}  // namespace MainGame
