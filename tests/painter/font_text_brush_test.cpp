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
    p->set_text("ab");
    EXPECT_FALSE(p->load_font("/nonexistent/font.fnt"));
    EXPECT_FALSE(p->has_font());

    ASSERT_TRUE(p->load_font(writeTemp("painter.fnt", tinyFontImage()).c_str()));
    EXPECT_TRUE(p->has_font());
    p->make_text_brush();
    EXPECT_EQ(5, p->brush_width()); // 'a' 2 wide, 'b' 3 wide
    EXPECT_EQ(4, p->brush_height());
    EXPECT_EQ(2, p->handle_x());
    EXPECT_EQ(2, p->handle_y());
    const Brush* brush = p->settings().brush();
    EXPECT_EQ(0, brush->mask()->get_pixel(1, 0)); // the blank column of 'a' is transparent
    EXPECT_EQ(1, brush->mask()->get_pixel(0, 0));

    // Empty text renders nothing: the brush stays.
    p->set_text("");
    p->make_text_brush();
    EXPECT_EQ(5, p->brush_width());
}
