// How gadgets look: the pens of buttons, knobs, entries and lists in both
// looks, ghosting, images; and screenshots of every kind for people to check.

#include "GadgetTestSupport.h"

#include "gui/font/TextContext.h"
#include "gui/gadget/ArrowButton.h"
#include "gui/gadget/Button.h"
#include "gui/gadget/ScrollList.h"
#include "gui/gadget/Scroller.h"
#include "gui/gadget/Slider.h"
#include "gui/gadget/TextEntry.h"
#include "gui/gadget/ToolButton.h"
#include "gui/icons/Icons.h"
#include "gui/requester/Requester.h"

namespace {

// A 620 x 380 window at (10, 10). at reads the window's bitmap, and pixel reads the screen.
class DrawingTest : public WindowGadgetTest {
protected:
    DrawingTest() : WindowGadgetTest(620, 380, "Gadgets", 10, 10) {}
    int at(int x, int y) { return bitmapPixel(*window, x, y); }
};

TEST_F(DrawingTest, ButtonPensInBothLooks) {
    Button& b = make<Button>(window.get(), 40, 40, 30, 20);
    window->redraw();
    struct Look {
        int fill, outline, light, dark;
    };
    auto check = [&](Look l, const char* what) {
        // Outline at both outer corners, light on the left column and top row, dark on the right
        // column and bottom row.
        EXPECT_EQ(at(40, 40), l.outline) << what;
        EXPECT_EQ(at(69, 59), l.outline) << what;
        EXPECT_EQ(at(41, 45), l.light) << what;
        EXPECT_EQ(at(45, 41), l.light) << what;
        EXPECT_EQ(at(68, 45), l.dark) << what;
        EXPECT_EQ(at(45, 58), l.dark) << what;
        EXPECT_EQ(at(50, 50), l.fill) << what;
        EXPECT_EQ(at(68, 41), l.fill) << "the light line stops at width - 3: " << what;
    };
    check({13, 11, 12, 14}, "unselected");
    b.gadgetRec()->state |= kGadgetSelected;
    b.redrawGadget();
    // Each selected pen is 5 above its unselected one.
    check({18, 16, 17, 19}, "selected");
    // Window (40, 40) is screen (50, 50), so redrawGadget also updated the screen.
    EXPECT_EQ(pixel(10 + 40, 10 + 40), 16) << "the gadget was copied to the screen";

    // A flat gadget shows fill where the light and dark lines would be.
    b.gadgetRec()->state = kGadgetFlat;
    b.redrawGadget();
    EXPECT_EQ(at(41, 45), 13) << "flat: no bevel";
    EXPECT_EQ(at(68, 45), 13);

    b.gadgetRec()->state = 0;
    b.disable();
    // The checker from the top left corner: odd x + y in the outline pen.
    EXPECT_EQ(at(43, 42), 11);
    // (44, 42) sums to 86, even, so the fill 13 shows; (43, 42) and (50, 51) sum to 85 and 101,
    // both odd.
    EXPECT_EQ(at(44, 42), 13);
    EXPECT_EQ(at(50, 51), 11);

    // A bevelled gadget of 6 x 6 or less gets no frame.
    make<Button>(window.get(), 100, 40, 6, 6);
    window->redraw();
    // Window pen 0 at the corner shows that no outline was drawn.
    EXPECT_EQ(at(100, 40), 0);
}

TEST_F(DrawingTest, ImagesAndLabels) {
    Button& b = make<Button>(window.get(), 40, 40, 30, 30);
    b.setImage(icon(IconId::kCorner).pixels, kIconSize, kIconSize);
    // Centred at (2, 2); the corner icon has pen 3 at (11, 1).
    EXPECT_EQ(at(40 + 2 + 11, 40 + 2 + 1), 3);
    EXPECT_EQ(at(40 + 2 + 12, 40 + 2 + 1), 1);
    // Selecting shifts the image one pixel right and down, and its old spot clears to 0.
    b.gadgetRec()->state |= kGadgetSelected;
    b.redrawGadget();
    EXPECT_EQ(at(40 + 3 + 11, 40 + 3 + 1), 3) << "selected: one pixel right and down";
    EXPECT_EQ(at(40 + 2 + 11, 40 + 2 + 1), 0);

    // Images go through the pen table.
    screen->setPen(3, 77);
    b.redrawGadget();
    EXPECT_EQ(at(40 + 3 + 11, 40 + 3 + 1), 77);
    screen->setPen(3, 3);

    // A centred label in pen 15 on the fill, and side labels in pen 1 on pen 0.
    Button& t = make<Button>(window.get(), 40, 100, 60, 15);
    t.setLabel("Ok");
    t.setRightLabel("right");
    t.setLeftLabel("left", 30);
    window->redraw();
    int label = 0, right = 0, left = 0;
    for (int y = 100; y < 115; ++y)
        for (int x = 40; x < 100; ++x) label += at(x, y) == 15;
    for (int y = 100; y < 115; ++y)
        for (int x = 106; x < 200; ++x) right += at(x, y) == 1;
    for (int y = 100; y < 115; ++y)
        for (int x = 10; x < 37; ++x) left += at(x, y) == 1;
    // Counting more than 10 pixels proves each label was drawn without depending on glyph shapes.
    EXPECT_GT(label, 10);
    EXPECT_GT(right, 10);
    EXPECT_GT(left, 10);
}

TEST_F(DrawingTest, KnobEntryAndListPens) {
    // Travel 100 - 20 = 80 over positions 0..4, so position 2 gives 80 * 2 / 4 = 40, at window x
    // 80.
    Slider& s = make<Slider>(window.get(), 40, 40, 100, 16, 20, 16, 5, 1, 2, 0);
    TextEntry& e = make<TextEntry>(window.get(), 40, 80, 100, 16, 10, "abc", 0);
    ScrollList& l = make<ScrollList>(window.get(), 200, 40, 150, 100, 2);
    l.appendEntry("first");
    l.appendEntry("second");
    l.select(1);
    l.contentsChanged();
    window->redraw();

    // Knob at 40 in a pen-3 container outlined in pen 1.
    EXPECT_EQ(s.prop().knobX, 40);
    EXPECT_EQ(at(40, 40), 1);
    EXPECT_EQ(at(45, 48), 3);
    EXPECT_EQ(at(80, 40), 1); // knob outline
    EXPECT_EQ(at(81, 42), 2); // light line inside
    EXPECT_EQ(at(98, 48), 3); // dark line inside
    EXPECT_EQ(at(90, 48), 0); // knob fill

    // Sunken entry field.
    EXPECT_EQ(at(40, 85), 3);
    EXPECT_EQ(at(41, 85), 1);
    EXPECT_EQ(at(139, 85), 2);
    EXPECT_EQ(at(42, 85), 2);
    // The cursor in pen 5, counted along row 88; after activate the same loop must find some.
    int cursor = 0;
    for (int x = 40; x < 140; ++x) cursor += at(x, 88) == 5;
    EXPECT_EQ(cursor, 0) << "no cursor while not editing";
    e.activate();
    for (int x = 40; x < 140; ++x) cursor += at(x, 88) == 5;
    EXPECT_GT(cursor, 0);

    // The selected row's bar in pen 5 with its text in pen 2.
    int rowTop = 40 + 2 + l.rowHeight();
    EXPECT_EQ(at(203, rowTop + 1), 5);
    EXPECT_EQ(at(203, rowTop - 1), 2);
    int ink = 0;
    for (int x = 203; x < 250; ++x)
        for (int y = rowTop; y < rowTop + l.rowHeight(); ++y) ink += at(x, y) == 2;
    EXPECT_GT(ink, 10);
}

// Every kind in its normal look (left) and its selected or active look (right).
TEST_F(DrawingTest, ScreenshotOfEveryKind) {
    // Column 0 holds the normal looks and column 1 the selected or active ones, chosen by k.
    const int col[2] = {20, 320};
    ToggleButton* toggles[2];
    Button* buttons[2];
    TextEntry* entries[2];
    ToolButton* tools[2][3];
    for (int k = 0; k < 2; ++k) {
        int x = col[k];
        buttons[k] = &make<Button>(window.get(), x, 30, 60, 15);
        buttons[k]->setLabel(k ? "Pressed" : "Button");
        Button& disabled = make<Button>(window.get(), x + 70, 30, 60, 15);
        disabled.setLabel("Ghost");
        disabled.disable();
        toggles[k] = &make<ToggleButton>(window.get(), x, 55, 20, 10);
        toggles[k]->setRightLabel(k ? "Toggle on" : "Toggle off");
        ArrowButton* arrows[4] = {
            &make<ArrowButton>(window.get(), ArrowDirection::kUp, x + 140, 30, 18, 14),
            &make<ArrowButton>(window.get(), ArrowDirection::kDown, x + 160, 30, 18, 14),
            &make<ArrowButton>(window.get(), ArrowDirection::kLeft, x + 180, 30, 18, 14),
            &make<ArrowButton>(window.get(), ArrowDirection::kRight, x + 200, 30, 18, 14)};
        make<Slider>(window.get(), x, 75, 200, 16, 16, 16, 64, 1, k ? 50 : 10, 0);
        make<Scroller>(window.get(), x, 97, 200, 16, 32, 16, 20, 1, k ? 15 : 3, 0);
        entries[k] = &make<TextEntry>(window.get(), x + 50, 120, 150, 16, 40,
                                      k ? "editing here" : "Some text", 0);
        entries[k]->setLeftLabel("Text:", 50);
        IntegerEntry& number =
            make<IntegerEntry>(window.get(), x + 50, 140, 60, 16, 5, 255, k ? 16 : 10);
        number.setLeftLabel("Number:", 50);
        number.setRightLabel(k ? "hex" : "decimal");
        ScrollList& list = make<ScrollList>(window.get(), x, 165, 150, 100, 2);
        for (const char* name : {"..", "art/", "cat.iff", "dog.gif", "emu.pcx", "fox.tga",
                                 "gnu.pbm", "hen.lbm", "ibis.raw", "jay.gif"})
            list.appendEntry(name, name[0] == '.' || name[3] == '/' ? 5 : 1);
        if (k) list.select(2);
        list.contentsChanged();
        make<Scroller>(window.get(), x + 160, 165, 15, 100, 15, 15, 1, 4, 0, k ? 3 : 1);
        RadioGroup& group = make<RadioGroup>(window.get());
        IconId pics[3] = {IconId::kFreehand, IconId::kLine, IconId::kFloodFill};
        for (int i = 0; i < 3; ++i) {
            tools[k][i] = &make<ToolButton>(&group, x + i * 32, 275, 30, 30);
            tools[k][i]->addLooks(0, icon(pics[i]).pixels, kIconSize, kIconSize);
        }
        ToolButton& mode = make<ToolButton>(&group, x + 110, 280, 20, 10);
        mode.setLabel(k ? "Mode (on)" : "Mode");
        if (k) mode.select();
        Button& pic = make<Button>(window.get(), x, 315, 30, 30);
        pic.setImage(icon(IconId::kDiskLoad).pixels, kIconSize, kIconSize);
        Button& pic2 = make<Button>(window.get(), x + 32, 315, 30, 30);
        pic2.setImage(icon(IconId::kDiskSave).pixels, kIconSize, kIconSize);
        Button& about = make<Button>(window.get(), x + 70, 315, 104, 29);
        about.setImage(icon(IconId::kAbout).pixels, 100, 25);
        if (k) {
            // Selected states set on the records show at the redraw below.
            for (ArrowButton* a : arrows) a->gadgetRec()->state |= kGadgetSelected;
            pic.gadgetRec()->state |= kGadgetSelected;
            about.gadgetRec()->state |= kGadgetSelected;
        }
    }
    buttons[1]->gadgetRec()->state |= kGadgetSelected;
    toggles[1]->select();
    tools[1][0]->select();
    window->redraw();
    // Activated after the redraw, then the cursor is moved to the end (12) and redrawn for the
    // screenshot.
    entries[1]->activate();
    std::string endOfText = "editing here";
    entries[1]->stringInfo().cursor = static_cast<int>(endOfText.size());
    entries[1]->redrawGadget();
    screenshot("gadgets.png");
    // The light line of column 1's button, at x 321.
    EXPECT_EQ(at(col[1] + 1, 35), 17) << "the pressed button's light line in pen 17";
}

TEST_F(DrawingTest, ScreenshotOfARequesterAndTheIcons) {
    // Every icon on a button.
    int n = 0;
    // Every id below kAbout, 16 per row with 36-pixel spacing.
    for (int id = 0; id < static_cast<int>(IconId::kAbout); ++id, ++n) {
        Button& b = make<Button>(window.get(), 20 + (n % 16) * 36, 30 + (n / 16) * 36, 30, 30);
        b.setImage(icon(static_cast<IconId>(id)).pixels, kIconSize, kIconSize);
    }
    window->redraw();
    const char* lines[] = {"Terminate TESSIL?", nullptr};
    const char* labels[] = {"Yes", "No", nullptr};
    GuiImage question = iconImage(IconId::kQuestion);
    Requester r(screen.get(), 320, "TESSIL CORE REQUEST", lines, labels, &question);
    r.show();
    screenshot("requester.png");
    // The image is centred at y 30, the line below it.
    EXPECT_EQ(r.height(), 15 + 26 + 75);
    int rx = r.window().x(), ry = r.window().y();
    const Icon& q = icon(IconId::kQuestion);
    // The centre pixel (12, 12) of the 26-wide question icon, centred across the 320-wide
    // requester at y 30.
    EXPECT_EQ(pixel(rx + (320 - 26) / 2 + 12, ry + 30 + 12), q.pixels[12 * 26 + 12]);
}

} // namespace
