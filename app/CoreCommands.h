#pragma once

class GuiObject;

// The commands behind the File menu: each is an action of a menu item (or a
// button), called with the object and its data.
void loadPictureCommand(GuiObject* object, void* data);
void savePictureCommand(GuiObject* object, void* data);
void dosShellCommand(GuiObject* object, void* data);
// "Terminate TESSIL?": "Yes" sets the screen's quit flag.
void quitRequestCommand(GuiObject* object, void* data);
// The desktop's close button: the same question, unless it is already asked.
void closeButtonRequest();

// The shell command without the menu: suspends the display, runs the command
// interpreter in the terminal the program was started from, resumes and
// redraws. Nothing runs without a terminal or an interpreter.
void runShell();

// Deletes the requesters these commands made (the application's end).
void destroyCommandRequesters();
