#include "app/SwitchParser.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int switchIndex = 1;
const char* switchArgument = nullptr;
bool switchErrors = true;
char switchCharacter = 0;

static const char* nextChar = nullptr; // position inside a bundle of letters

void resetSwitches() {
    switchIndex = 1;
    switchArgument = nullptr;
    switchErrors = true;
    switchCharacter = 0;
    nextChar = nullptr;
}

static int badSwitch() {
    switchArgument = nullptr;
    errno = EBADF; // error number 9
    if (switchErrors) std::fprintf(stderr, "get command line option: %s\n", std::strerror(EBADF));
    return '?';
}

// Absolute paths begin with the switch character too: a name that exists is never a switch.
// A lone switch character and a doubled one keep their meaning (they end the switches),
// although they name the root directory.
static bool isFileName(const char* arg) {
    if (arg[0] == switchCharacter && (arg[1] == '\0' || arg[1] == switchCharacter)) return false;
    struct stat info;
    return stat(arg, &info) == 0;
}

int nextSwitch(int argc, char* const* argv, const char* options) {
    if (switchCharacter == 0) switchCharacter = '/';
    if (switchIndex >= argc) {
        switchArgument = nullptr;
        return -1;
    }
    if (!nextChar) {
        const char* arg = argv[switchIndex];
        if (!arg || isFileName(arg)) return -1;
        if (std::strcmp(arg, "--") == 0) {
            ++switchIndex;
            return -1;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            ++switchIndex;
            switchArgument = nullptr;
            return 'h';
        }
        if (arg[0] != switchCharacter) return -1;
        if (arg[1] == switchCharacter) {
            ++switchIndex;
            return -1;
        }
        nextChar = arg + 1;
    }
    char letter = *nextChar;
    if (letter == '\0') { // a lone '/'
        ++switchIndex;
        nextChar = nullptr;
        return -1;
    }
    ++nextChar;
    const char* entry = letter == ':' ? nullptr : std::strchr(options, letter);
    if (!entry) return badSwitch();

    if (entry[1] == ':') {
        ++switchIndex;
        const char* rest = nextChar;
        nextChar = nullptr;
        if (*rest) {
            switchArgument = rest;
        } else if (switchIndex < argc) {
            switchArgument = argv[switchIndex++];
        } else {
            return badSwitch();
        }
        return letter;
    }
    if (*nextChar == '\0') {
        ++switchIndex;
        nextChar = nullptr;
    }
    switchArgument = nullptr;
    return letter;
}
