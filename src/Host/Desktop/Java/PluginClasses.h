#pragma once
// The desktop's stand-ins for the game's own Android plugins register themselves
// at start-up. A test that replaced or removed one puts them all back with this.
namespace Host::Desktop {

void RegisterPluginClasses();

}  // namespace Host::Desktop
