#include "app/SwitchParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the parser over a command line and returns "letter[=arg]" per switch.
std::vector<std::string> parse(std::vector<const char*> args, int* endIndex = nullptr) {
    args.insert(args.begin(), "tessil");
    resetSwitches();
    switchErrors = false;
    std::vector<std::string> seen;
    int c;
    while ((c = nextSwitch(int(args.size()), const_cast<char* const*>(args.data()),
                           "b:v:B:V:NnHhF:f:T:t:")) > 0) {
        std::string s(1, char(c));
        if (switchArgument) s += "=" + std::string(switchArgument);
        seen.push_back(s);
    }
    if (endIndex) *endIndex = switchIndex;
    return seen;
}

} // namespace

TEST(SwitchParser, Rules) {
    int end = 0;
    using V = std::vector<std::string>;
    EXPECT_EQ(parse({"/hn"}, &end), (V{"h", "n"}));
    EXPECT_EQ(end, 2);
    EXPECT_EQ(parse({"/fpic.iff"}), (V{"f=pic.iff"}));
    EXPECT_EQ(parse({"/f", "pic.iff", "x"}, &end), (V{"f=pic.iff"}));
    EXPECT_EQ(end, 3);
    EXPECT_EQ(parse({"/banked"}), (V{"b=anked"}));
    EXPECT_EQ(parse({"/nq"}), (V{"n", "?"})); // bad letter inside a bundle
    EXPECT_EQ(parse({"/:"}), (V{"?"}));
    EXPECT_EQ(parse({"/f"}), (V{"?"}));
    EXPECT_EQ(parse({"//", "/h"}, &end), V{});
    EXPECT_EQ(end, 2);
    EXPECT_EQ(parse({"/", "/h"}, &end), V{}); // a lone '/' ends the switches
    EXPECT_EQ(end, 2);
    EXPECT_EQ(parse({"name", "/h"}, &end), V{});
    EXPECT_EQ(end, 1);
}

TEST(SwitchParser, ReportsBadSwitchWhenAsked) {
    const char* args[] = {"tessil", "/q"};
    resetSwitches();
    testing::internal::CaptureStderr();
    EXPECT_EQ(nextSwitch(2, const_cast<char* const*>(args), "h"), '?');
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "get command line option: Bad file descriptor\n");
}

// Absolute paths begin with '/': a name that exists is a file name, never a switch; "--" ends
// the switches; "-h" and "--help" ask for help.
TEST(SwitchParser, FileNamesAndTheUsualHelpSwitches) {
    const std::string dir = testing::TempDir(); // absolute, such as /tmp/
    ASSERT_EQ(dir[0], '/');
    const std::string existing = dir + "tessil-switch-" + std::to_string(getpid()) + ".gif";
    std::fclose(std::fopen(existing.c_str(), "w"));
    int end = 0;
    using V = std::vector<std::string>;
    EXPECT_EQ(parse({existing.c_str()}, &end), V{});
    EXPECT_EQ(end, 1);
    EXPECT_EQ(parse({"/n", existing.c_str()}, &end), V{"n"});
    EXPECT_EQ(end, 2);
    EXPECT_EQ(parse({dir.c_str()}, &end), V{}); // a directory too
    EXPECT_EQ(end, 1);
    EXPECT_EQ(parse({"/f", existing.c_str()}), V{"f=" + existing});
    std::remove(existing.c_str());
    EXPECT_EQ(parse({existing.c_str()}), V{"t=" + existing.substr(2)}); // gone: a switch again
    EXPECT_EQ(parse({"--", "/h"}, &end), V{});
    EXPECT_EQ(end, 2);
    EXPECT_EQ(parse({"-h"}), V{"h"});
    EXPECT_EQ(parse({"/n", "--help"}, &end), (V{"n", "h"}));
    EXPECT_EQ(end, 3);
}
