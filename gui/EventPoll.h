#pragma once

struct ScreenRec;

// One poll: takes the platform's input into the pointer and keyboard state,
// updates the button latches, lets the active window follow the pointer, and
// posts that window its button, motion and key messages; then runs its
// gadgets and menus, and a title-bar drag when one starts.
void pollScreen(ScreenRec* screen);
