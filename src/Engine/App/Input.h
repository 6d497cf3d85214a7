#pragma once
// What game code reads of the player's input outside the UI's events: the
// back key, the keyboard's keys and the one touch (the mouse while pressed). The app fills it in
// the input phase of each frame; "this frame" flags last until the next one.
// While a host overlay is up it takes all of this, and the game sees nothing.
#include "Engine/Core/Math.h"
#include "Engine/Platform/KeyCode.h"

namespace Kivra::Input {

// The back key (Escape, a phone's back key) went down this frame.
bool GetBackDown();

// Keys by code. Down and up are this frame's; a key is held from its down to
// its up. The back key counts as Escape going down.
bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);

// Touch 0.
int touchCount();  // 1 while pressed
bool GetPointerDown();
bool GetPointer();
bool GetPointerUp();
// Screen pixels of the 1080-wide screen, origin bottom-left; the last known.
Vec2 pointerPosition();

}  // namespace Kivra::Input

// Filled by the app's input phase.
namespace Kivra::Input::detail {
void BeginFrame();
void Back();
void Key(KeyCode key, bool down);
void Pointer(int phase, Vec2 position);  // 0 down, 1 move, 2 up
}  // namespace Kivra::Input::detail
