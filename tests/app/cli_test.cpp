// The command line as a black box: runs the built program and checks what it
// prints and its exit status.
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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
        {{"-h"}, usage + switchList},
        {{"--help"}, usage + switchList},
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
        {"--", "/h"},              // after -- every argument is a file name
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

// With no display at all the program says so and ends at once, instead of
// running on one of SDL's invisible drivers.
TEST(CommandLine, NoDisplayEndsWithTheScreenMessage) {
    fs::path dir = fs::temp_directory_path() / ("tessil-nodisplay-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cmd = "cd " + quote(dir.string()) +
                      " && env -u DISPLAY -u WAYLAND_DISPLAY -u TESSIL_VIDEO -u SDL_VIDEODRIVER "
                      "-u TESSIL_SCRIPT timeout 10 " +
                      quote(TESSIL_BINARY) + " >out.txt 2>err.txt";
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string err = slurp(dir / "err.txt");
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1) << err;
    EXPECT_LT(seconds, 1.0);
    EXPECT_NE(err.find("can't open screen (VESA, 800x600x8bpp)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << err;
}

TEST(CommandLine, PictureThatCannotBeLoadedIsNamedWithTheReason) {
    fs::path dir = fs::temp_directory_path() / ("tessil-badpic-" + std::to_string(getpid()));
    fs::create_directories(dir / "folder.gif");
    std::ofstream(dir / "broken.gif") << "GIF89a and then nothing";
    // Named from the run's own directory, so that no name starts with the switch character.
    const std::string there = "../" + dir.filename().string() + "/";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{there + "missing.gif"}, "No such file or directory"},
        {{"/tg", there + "broken.gif"}, "not a readable GIF picture"},
        {{there + "broken.gif"},
         "not a readable GIF, IFF-ILBM, PCX, PBM/PGM/PPM or PNG picture (Targa needs /t t)"},
        {{there + "folder.gif"}, "it is a directory"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, 0); // the program starts with the empty picture
        EXPECT_EQ(r.err, "Can't load " + c.args.back() + ": " + c.line +
                             "; starting with an empty picture\n");
    }
    fs::remove_all(dir);
}

// cmake --install into a temporary prefix; the installed programs run from there
// and find their shipped files under share/tessil.
TEST(Install, InstalledProgramsRun) {
    fs::path prefix = fs::temp_directory_path() / ("tessil-install-" + std::to_string(getpid()));
    fs::remove_all(prefix);
    std::string install = "cmake --install " + quote(TESSIL_BUILD_DIR) + " --prefix " +
                          quote(prefix.string()) + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* file : {"bin/tessil", "bin/tessil-convert", "bin/bdf2fnt",
                             "share/tessil/fonts/tessil16.fnt", "share/applications/tessil.desktop",
                             "share/icons/hicolor/64x64/apps/tessil.png",
                             "share/man/man1/tessil.1", "share/man/man1/tessil-convert.1"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    Outcome help = run({"/h"}, (prefix / "bin/tessil").string());
    EXPECT_EQ(help.status, 255);
    EXPECT_EQ(help.out, banner + usage + switchList);

    // tessil-convert lists its options, then converts a small picture.
    std::string convert = quote((prefix / "bin/tessil-convert").string());
    fs::path pgm = prefix / "grey.pgm", gif = prefix / "grey.gif";
    std::ofstream(pgm, std::ios::binary) << "P5 2 2 255\n" << std::string("\x00\x40\x80\xff", 4);
    EXPECT_EQ(std::system((convert + " >" + quote((prefix / "usage.txt").string())).c_str()), 0);
    EXPECT_NE(slurp(prefix / "usage.txt").find("usage: tessil-convert"), std::string::npos);
    EXPECT_EQ(std::system((convert + " " + quote(pgm.string()) + " " + quote(gif.string())).c_str()),
              0);
    EXPECT_GT(fs::exists(gif) ? fs::file_size(gif) : 0u, 20u);
    fs::remove_all(prefix);
}

// An absolute path begins with '/' as switches do; an existing one is the picture's name (the
// temporary directory's /t... would otherwise be the type switch /t).
TEST(CommandLine, AbsolutePathsAreFileNames) {
    const fs::path dir = fs::absolute(fs::temp_directory_path()) / ("tessil-abs-" + std::to_string(getpid()));
    fs::create_directories(dir / "tiles");
    const fs::path picture = dir / "tiles" / "pic.pcx";
    std::ofstream(picture) << "not a picture";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{picture.string()}, {"/n", picture.string()},
          {"--", picture.string()}}) {
        SCOPED_TRACE(args[0]);
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find("Usage"), std::string::npos);
    }
    // Two existing names are two pictures: too many.
    Outcome r = run({picture.string(), picture.string()});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, banner + usage + shortHelp);
    fs::remove_all(dir);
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
