#pragma once
// Plays the game as a player would, by taps on the real screens: home's
// Play, the board in a winning order the solver finds (greedily when it
// finds none), and the win's Next.
#include <string>

#include "Game.h"

namespace bench {

// The level the player is on.
int CurrentLevel();
// Saves `level` as the player's and starts the game again on it: the way a
// returning player on that level starts. False when the first start stalls.
bool SetLevel(std::unique_ptr<Game>& game, const std::string& dataHome, int level, bool window);
// Until the start-up screen shows.
bool WaitForStartup(Game& game, double seconds = 20);
// Until home shows and has settled, answering what opens over it.
bool WaitForHome(Game& game, double seconds = 30);
// From home (or a start-up screen on its way there) to a level on, its board
// built and taking taps.
bool EnterLevel(Game& game, double seconds = 30);
// Taps the board in its solved order, one tap every `gapFrames` frames after
// each down and up; stops after `maxTaps` taps (negative: all). False when
// a tap finds no tile to take it.
bool PlayBoard(Game& game, int gapFrames, int maxTaps = -1);
// After the last tap on level `from`: the win's screens, Next, until the next
// level's board is on. False when it never comes.
bool NextLevel(Game& game, int from, double seconds = 60);
// Wherever the game is, on to the next level's board.
bool PlayLevel(Game& game, int gapFrames);

// What went wrong last, for the log.
const std::string& PlayError();

}  // namespace bench
