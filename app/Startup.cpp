/*
 * Runs the program from start to end. It prints a banner, finds the program's directory, loads
 * preferences, parses the command-line switches, may load a picture named on the command line, and
 * then runs the application. Local unique_ptrs own the preferences, painter and application, and
 * the program-wide pointers point at them until they are released after run returns. tessilMain
 * wraps all of it and turns the exceptions it catches into messages on stderr.
 */
#include "app/Startup.h"

#include "app/Application.h"
#include "app/CommandLinePicture.h"
#include "app/ExitHandler.h"
#include "app/FontTextBrushMaker.h"
#include "app/SettingsPlace.h"
#include "app/SwitchParser.h"
#include "base/Error.h"
#include "base/Preferences.h"
#include "base/painter/Painter.h"
#include "gui/SystemProbe.h"
#include "platform/ProgramPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// A fixed buffer: setProgramDirectory cuts a longer path to 4095 characters plus the terminator.
static char programDir[4096] = "";

const char* programDirectory() {
    return programDir;
}

void setProgramDirectory(const std::string& dir) {
    std::snprintf(programDir, sizeof programDir, "%s", dir.c_str());
}

static void printUsage(bool helpWanted) {
    std::printf("Usage: tessil [switches] <filename>\n");
    if (helpWanted)
        std::printf("Available switches:\n\n"
                    "  /h this help\n"
                    "  /f filename    load picture filename\n"
                    "  /t filetype    loadpicture format. filetype is one letter in\n"
                    "                  {g=gif, i=iff, p=pcx, t=tga, b=pbm}.\n"
                    "  /vgapal        Try this if you encounter problems with the palette\n"
                    "  /banked        Force tessil to use banked videomode, use this in Windows\n");
    else
        std::printf("Type tessil /h for help.\n");
}

static bool knownPictureType(char letter) {
    // The zero test is needed because strchr finds the terminator when searching for '\0'; 'u',
    // the default type, is accepted too.
    return letter && std::strchr("bgiptu", letter);
}

static int startup(int argc, char** argv) {
    std::printf("Tessil %s (%d-%d-%d)\n", "1.0 Beta 3", 1997, 3, 16);
    setProgramDirectory(platform::executableDirectory(argc > 0 ? argv[0] : nullptr));
    systemProbe();

    // The run's preferences, painter and application, destroyed in the reverse order; the
    // program-wide pointers are views of them, which their destructors clear.
    auto ownedPreferences =
        std::make_unique<Preferences>(settingsReadPath(programDirectory()).c_str());
    preferences = ownedPreferences.get();

    bool helpWanted = false;
    const char* pictureName = nullptr;
    char pictureType = 'u';

    switchErrors = false;
    // Each switch is listed in both cases and folded to lower case below; b and v take an
    // argument, which is read and then ignored.
    for (int c; (c = nextSwitch(argc, argv, "b:v:B:V:NnHhF:f:T:t:")) > 0;) {
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        switch (c) {
        case 'h':
        // nextSwitch returns '?' for an unknown switch or a missing argument, so a bad switch
        // prints the full help.
        case '?':
            helpWanted = true;
            break;
        case 'f':
            pictureName = switchArgument;
            break;
        case 't':
            pictureType = switchArgument[0];
            break;
        default:
            break; // /b, /v and /n are for the screen layer or ignored
        }
    }
    // More than one argument left after the switches is a usage error; std::exit here does not run
    // the destructors of the local owners.
    if (helpWanted || switchIndex < argc - 1) {
        printUsage(helpWanted);
        std::fflush(stdout);
        std::exit(255);
    }
    // A single leftover argument replaces any /f name, while a /t type still applies: "/f a.gif /t
    // i b.iff" loads b.iff as type i.
    if (switchIndex == argc - 1) pictureName = argv[switchIndex];

    // It is registered only after the usage check, so a usage exit does not run the exit handler,
    // but the unknown-type exit below does.
    std::atexit(exitHandler);

    auto ownedPainter = std::make_unique<Painter>(std::make_unique<FontTextBrushMaker>());
    painter = ownedPainter.get();

    // An empty /t argument gives type 0, which skips loading a picture altogether.
    if (pictureName && pictureType != 0) {
        if (!knownPictureType(pictureType)) {
            std::printf("Unknown commandline switch\n");
            std::fflush(stdout);
            std::exit(1);
        }
        // A picture that cannot be read leaves the new blank picture in the first buffer.
        if (!loadCommandLinePicture(*painter, pictureName, pictureType))
            std::fprintf(stderr, "Can't load %s: %s; starting with an empty picture\n", pictureName,
                         pictureLoadProblem(pictureName, pictureType).c_str());
    }

    auto ownedApplication = std::make_unique<Application>();
    application = ownedApplication.get();
    application->run(argc, argv);
    ownedApplication.reset();
    ownedPainter.reset();
    ownedPreferences.reset();

    // Only this path sets it; the std::exit calls and the caught exceptions leave it as it was.
    exitedNormally = true;
    std::snprintf(exitMessage, sizeof exitMessage, "OK");
    return 0;
}

int tessilMain(int argc, char** argv) {
    try {
        return startup(argc, argv);
    } catch (const FatalError& e) {
        // A library met a condition the program cannot go on from.
        std::fputs(e.text(), stderr);
        std::fflush(stderr);
        // A FatalError ends the process with its own status; every other caught exception only
        // prints a message, and the function still returns 0.
        std::exit(e.exitStatus());
    } catch (OutOfMemoryError& e) {
        std::fprintf(stderr, "Out of memory. %s\n", e.text());
    } catch (Error& e) {
        std::fprintf(stderr, "Error %s\n", e.text());
    } catch (const char* text) {
        std::fprintf(stderr, "Error %s\n", text);
    } catch (...) {
        std::fprintf(stderr, "Unknown error\n");
    }
    return 0;
}
