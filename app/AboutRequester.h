#pragma once

class GuiObject;

// The about box ("ABOUT TESSIL"), made on first use and shown modally.
void showAbout();
// The action of File > "About".
void aboutCommand(GuiObject* object, void* data);
// Deletes the about box (the application's end).
void destroyAbout();
