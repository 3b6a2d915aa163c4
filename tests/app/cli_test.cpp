// The command line as a black box: runs the built program and checks what it
// prints and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Outcome run(const std::vector<std::string>& args, const std::string& binary = TESSIL_BINARY,
            const std::string& script = "quit.script") {
    fs::path dir = fs::temp_directory_path() / ("tessil-cli-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The program runs on the headless display; a script with nothing in it ends the run.
    std::ofstream(dir / "quit.script") << "steps 2\n";
    std::string cmd = "cd " + quote(dir.string()) +
                      " && TESSIL_VIDEO=headless TESSIL_SCRIPT=" + quote(script) + " " + quote(binary);
    for (auto& a : args) cmd += " " + quote(a);
    cmd += " >out.txt 2>err.txt";
    int rc = std::system(cmd.c_str());
    Outcome r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
    fs::remove_all(dir);
    return r;
}

const std::string banner = "Tessil 1.0 Beta 3 (1997-3-16)\n";
const std::string usage = "Usage: tessil [switches] <filename>\n";
const std::string switchList =
    "Available switches:\n\n"
    "  /h this help\n"
    "  /f filename    load picture filename\n"
    "  /t filetype    loadpicture format. filetype is one letter in\n"
    "                  {g=gif, i=iff, p=pcx, t=tga, b=pbm}.\n"
    "  /vgapal        Try this if you encounter problems with the palette\n"
    "  /banked        Force tessil to use banked videomode, use this in Windows\n";
const std::string shortHelp = "Type tessil /h for help.\n";
const std::string exitLine = "Tessil Exit-handler\n";

} // namespace

TEST(CommandLine, UsageCases) {
    struct Case {
        std::vector<std::string> args;
        std::string tail;
    } cases[] = {
        {{"/h"}, usage + switchList},
        {{"/?"}, usage + switchList},
        {{"/x"}, usage + switchList},      // a bad switch asks for help
        {{"/H"}, usage + switchList},
        {{"/hn"}, usage + switchList},     // bundle of /h and /n
        {{"/f"}, usage + switchList},      // /f without its argument
        {{"a.iff", "b.iff"}, usage + shortHelp},
        {{"a.iff", "/h"}, usage + shortHelp}, // switches end at the first name
        {{"/n", "a", "b", "c"}, usage + shortHelp},
    };
    for (auto& c : cases) {
        Outcome r = run(c.args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, banner + c.tail);
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, UnknownPictureTypeEndsWithStatusOne) {
    Outcome r = run({"/TG", "a.gif"}); // the type letter is not folded
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, banner + "Unknown commandline switch\n" + exitLine);

    r = run({"/f", "a.gif", "/tz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Unknown commandline switch\n"), std::string::npos);
}

TEST(CommandLine, StartsNormally) {
    const std::vector<std::string> ok[] = {
        {},
        {"/t", "x"},               // no file, so the type is never looked at
        {"//", "a.iff"},           // // ends the switches
        {"/b", "pic.iff"},         // /b swallows the name
        {"/banked", "/vgapal"},    // screen-layer words pass as /b and /v
        {"/tgif", "missing.gif"},  // only the first letter counts
        {"-banked"},               // a name, not a switch
        {"/F", "a.iff", "b.iff"},  // trailing name replaces the /f one
    };
    for (auto& args : ok) {
        Outcome r = run(args);
        SCOPED_TRACE(args.empty() ? "" : args[0]);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.substr(0, banner.size()), banner);
        EXPECT_EQ(r.out.find("Usage"), std::string::npos);
    }
}

TEST(CommandLine, ReadsPreferencesBesideTheProgram) {
    fs::path dir = fs::temp_directory_path() / ("tessil-prefs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(TESSIL_BINARY, dir / "tessil", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "tessil.cfg") << "SCREEN_WIDTH: 1024\nbogus_key: 1\n";
    Outcome r = run({"/h"}, (dir / "tessil").string());
    fs::remove_all(dir);
    // The file is read before the switches: its unknown key shows up first.
    EXPECT_EQ(r.out, banner + "Unknown preferences chunk bogus_key:Unknown preferences chunk 1" +
                         usage + switchList);
}

TEST(CommandLine, DisplayThatCannotOpenEndsWithStatusOne) {
    // A screen size that no display mode has, from the preferences beside the program.
    fs::path dir = fs::temp_directory_path() / ("tessil-mode-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(TESSIL_BINARY, dir / "tessil", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "tessil.cfg") << "screen_width: 333\nscreen_height: 222\n";
    Outcome r = run({}, (dir / "tessil").string());
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, banner + exitLine);
    EXPECT_EQ(r.err,
              "ERROR: Required mode 333x222x8 not found\ncan't open screen (VESA, 333x222x8bpp)\n");

    r = run({}, TESSIL_BINARY, "no-such.script");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, banner + exitLine);
    EXPECT_EQ(r.err, "Can't read the input script no-such.script\n");
}
