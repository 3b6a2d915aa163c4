/*
 * Closes a still-open screen through the stored callback, then prints the exit-handler line, with
 * exitMessage when it is not empty, unless exitedNormally is set.
 */
#include "app/ExitHandler.h"

#include <cstdio>

bool exitedNormally = false;
char exitMessage[256] = "";
void (*closeScreenAtExit)() = nullptr;

void exitHandler() {
    if (closeScreenAtExit) {
        auto close = closeScreenAtExit;
        // Cleared before the call, so the screen is closed at most once.
        closeScreenAtExit = nullptr;
        close();
    }
    if (!exitedNormally) {
        if (exitMessage[0])
            std::printf("Tessil Exit-Handler, Message='%s'\n", exitMessage);
        else
            std::printf("Tessil Exit-handler\n");
    }
    std::fflush(stdout);
}
