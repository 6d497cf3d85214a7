#pragma once
// Where the app's files live: the shipped package (the `assets/` folder next
// to the executable stands in for an installed package) and the user's data.
#include <string>

namespace Host {

// The folder holding the executable; tests and tools may point it elsewhere.
std::string AppFolder();
// `AppFolder()/assets`: what ships with the app.
std::string AssetsFolder();
// The user's data folder, made when missing: $XDG_DATA_HOME/tercet, else
// ~/.local/share/tercet. Tests point XDG_DATA_HOME at a scratch folder.
std::string DataFolder();

// Overrides for tests and tools; empty restores the default.
void SetAppFolder(std::string folder);

}  // namespace Host
