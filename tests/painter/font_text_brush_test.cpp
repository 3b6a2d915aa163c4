// The program's text brush maker: text rendered in a font file becomes the painter's brush.
#include "app/FontTextBrushMaker.h"
#include "base/draw/Brush.h"
#include "tests/font/FontTestSupport.h"
#include "tests/tools/ToolFixture.h"

#include <gtest/gtest.h>

using namespace toolfixture;

namespace {

class FontTextBrushTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        p.reset();
        p = std::make_unique<Painter>(std::make_unique<FontTextBrushMaker>());
    }
};

} // namespace

TEST_F(FontTextBrushTest, RenderedTextBecomesTheBrush) {
    p->setText("ab");
    EXPECT_FALSE(p->loadFont("/nonexistent/font.fnt"));
    EXPECT_FALSE(p->hasFont());

    ASSERT_TRUE(p->loadFont(writeTemp("painter.fnt", tinyFontImage()).c_str()));
    EXPECT_TRUE(p->hasFont());
    p->makeTextBrush();
    EXPECT_EQ(5, p->brushWidth()); // 'a' 2 wide, 'b' 3 wide
    EXPECT_EQ(4, p->brushHeight());
    EXPECT_EQ(2, p->handleX());
    EXPECT_EQ(2, p->handleY());
    const Brush* brush = p->settings().brush();
    EXPECT_EQ(0, brush->mask()->getPixel(1, 0)); // the blank column of 'a' is transparent
    EXPECT_EQ(1, brush->mask()->getPixel(0, 0));

    // Empty text renders nothing: the brush stays.
    p->setText("");
    p->makeTextBrush();
    EXPECT_EQ(5, p->brushWidth());
}
