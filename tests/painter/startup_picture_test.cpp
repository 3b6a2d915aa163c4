// The picture named on the command line, loaded through the loader of its type letter.
#include "app/CommandLinePicture.h"
#include "files/IffSaver.h"
#include "files/PngSaver.h"
#include "palette/Palette.h"
#include "tests/tools/ToolFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace toolfixture;

namespace {

// Writes a 7 x 5 IFF picture whose pixel (x, y) holds colour x + 10y into the test temp directory,
// named with the process id so concurrent runs do not share a file; TearDown deletes it.
class CommandLinePictureTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        DrawArea picture(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) picture.setPixel(x, y, x + 10 * y);
        Palette palette;
        picture.set_palette(&palette);
        path = ::testing::TempDir() + "tessil-startup-picture-" + std::to_string(getpid()) + ".iff";
        IffSaver saver;
        saver.setName(path.c_str());
        ASSERT_TRUE(saver.savePicture(picture));
    }
    void TearDown() override {
        std::remove(path.c_str());
        PainterFixture::TearDown();
    }
    std::string path;
};

} // namespace

TEST_F(CommandLinePictureTest, LoadsThroughTheLoaderOfTheTypeLetter) {
    // Both the universal loader 'u' and 'i' must read the IFF file; pixel (6, 3) is 6 + 30 = 36.
    for (char type : {'u', 'i'}) {
        SCOPED_TRACE(type);
        reset();
        EXPECT_TRUE(loadCommandLinePicture(*p, path.c_str(), type));
        EXPECT_EQ(7, p->width());
        EXPECT_EQ(5, p->height());
        EXPECT_EQ(36, working().getPixel(6, 3));
        // The loaded picture replaces the blank buffer rather than adding one.
        EXPECT_EQ(1, p->bufferCount());
    }
}

TEST_F(CommandLinePictureTest, UniversalLoaderReadsPng) {
    DrawArea picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.setPixel(x, y, 200 + x + 10 * y);
    Palette palette;
    picture.set_palette(&palette);
    const std::string png = path + ".png";
    PngSaver saver;
    saver.setName(png.c_str());
    ASSERT_TRUE(saver.savePicture(picture));
    EXPECT_TRUE(loadCommandLinePicture(*p, png.c_str(), 'u'));
    std::remove(png.c_str());
    EXPECT_EQ(7, p->width());
    EXPECT_EQ(5, p->height());
    EXPECT_EQ(246, working().getPixel(6, 4));
}

TEST_F(CommandLinePictureTest, UnreadablePictureLeavesTheBlankOne) {
    const struct {
        std::string name;
        char type;
    } cases[] = {
        {"/nonexistent/picture.iff", 'u'}, // missing file
        {"", 'g'},                         // an IFF file is no GIF
        {"", 'x'},                         // no such type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        reset();
        // An empty name stands for the fixture's IFF file, so only the type letter is wrong.
        const std::string name = c.name.empty() ? path : c.name;
        EXPECT_FALSE(loadCommandLinePicture(*p, name.c_str(), c.type));
        EXPECT_EQ(24, p->width());
        EXPECT_EQ(16, p->height());
        // A failed load leaves the starting blank 24 x 16 picture untouched.
        EXPECT_EQ(blank(24, 16), committed());
    }
}
