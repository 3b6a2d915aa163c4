// The panel stack: tool windows stacked at the bottom of the screen over a
// full-screen window that stands for the picture view.

#include "WindowTestSupport.h"

#include "base/Preferences.h"
#include "gui/panel/PanelStack.h"
#include "gui/panel/ToolWindow.h"

namespace {

class PanelTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        prefs.setMinDrawAreaPercent(33); // the panel area may take 268 of 400 rows
        prefs.use();
        RecordingWindow& view = open(0, 0, 640, 400);
        fillWindowBitmap(view, kViewColour);
        view.refresh();
        panels = std::make_unique<PanelStack>(screen.get(), &prefs);
        toolbox = make(105, "Toolbox");
        palette = make(100, "Palette");
        brushes = make(80, "Brushes");
        modes = make(50, "Modes");
    }
    void TearDown() override {
        tools.clear();
        panels.reset();
        WindowTest::TearDown();
    }
    ToolWindow* make(int height, const char* title) {
        tools.push_back(
            std::make_unique<ToolWindow>(screen.get(), panels.get(), height, title, false, 0, 0));
        return tools.back().get();
    }

    // The open panels in list order with their y.
    std::string layout() const {
        std::string out;
        for (int i = 0; i < panels->count(); ++i) {
            Window* w = panels->panel(i);
            if (!w->isOpen()) continue;
            if (!out.empty()) out += " ";
            out += std::string(w->windowRec()->title) + "@" + std::to_string(w->y());
        }
        return out;
    }
    // Pixels of the view's colour above y and none below it (on the screen).
    void expectViewDownTo(int y) {
        int wrong = 0;
        for (int yy = 0; yy < 400; ++yy)
            for (int x = 0; x < 640; x += 7) wrong += (at(x, yy) == kViewColour) != (yy < y);
        EXPECT_EQ(wrong, 0) << y;
    }

    static constexpr uint8_t kViewColour = 200;
    Preferences prefs;
    std::unique_ptr<PanelStack> panels;
    std::vector<std::unique_ptr<ToolWindow>> tools;
    ToolWindow *toolbox = nullptr, *palette = nullptr, *brushes = nullptr, *modes = nullptr;
};

TEST_F(PanelTest, ArrangeClosesThePanelsThatDoNotFit) {
    EXPECT_EQ(panels->count(), 4);
    EXPECT_EQ(toolbox->width(), 640);
    struct Case {
        ToolWindow* shown;
        const char* layout;
        int area;
    };
    const Case cases[] = {
        {toolbox, "Toolbox@295", 105},
        {palette, "Toolbox@195 Palette@300", 205},
        {brushes, "Toolbox@215 Brushes@320", 185},           // second place; Palette no longer fits
        {modes, "Toolbox@165 Modes@270 Brushes@320", 235},   //
        {palette, "Toolbox@145 Palette@250 Modes@350", 255}, // now Brushes is closed instead
        {toolbox, "Toolbox@145 Palette@250 Modes@350", 255}, // the first stays first
    };
    for (const Case& c : cases) {
        panels->showPanel(c.shown);
        EXPECT_EQ(layout(), c.layout);
        EXPECT_EQ(panels->panelAreaHeight(), c.area);
        steps();
        std::vector<uint8_t> now = frame();
        EXPECT_EQ(now, composite(now)) << c.layout;
        expectViewDownTo(400 - c.area);
    }
    shot("panels.png");

    // A larger minimum share of the picture leaves less room.
    prefs.setMinDrawAreaPercent(50);
    prefs.use();
    panels->arrange();
    EXPECT_EQ(layout(), "Toolbox@245 Modes@350");
    EXPECT_EQ(panels->panelAreaHeight(), 155);
}

TEST_F(PanelTest, HideAllAndShowAllRestoreTheSamePanels) {
    panels->showPanel(toolbox);
    panels->showPanel(palette);
    panels->closePanel(palette); // closed for good: show all leaves it closed
    for (ToolWindow* w : {brushes, modes}) panels->showPanel(w);
    const std::string open = layout();
    EXPECT_EQ(open, "Toolbox@165 Modes@270 Brushes@320");
    steps();
    std::vector<uint8_t> before = frame();

    for (int round = 0; round < 2; ++round) {
        panels->hideAll();
        EXPECT_TRUE(panels->allHidden());
        EXPECT_EQ(layout(), "");
        EXPECT_EQ(panels->panelAreaHeight(), 0);
        EXPECT_EQ(panels->state(toolbox), PanelStack::kHidden);
        EXPECT_EQ(panels->state(palette), PanelStack::kAsIs);
        steps();
        expectViewDownTo(400);

        panels->showAll();
        EXPECT_FALSE(panels->allHidden());
        EXPECT_EQ(layout(), open);
        EXPECT_EQ(panels->panelAreaHeight(), 235);
        EXPECT_EQ(panels->state(toolbox), PanelStack::kAsIs);
        steps();
        EXPECT_EQ(frame(), before) << round;
    }
}

TEST_F(PanelTest, SoloKeepsOnlyTheFirstPanel) {
    for (ToolWindow* w : {toolbox, brushes, modes}) panels->showPanel(w);
    panels->toggleSolo();
    EXPECT_TRUE(panels->solo());
    EXPECT_EQ(layout(), "Toolbox@295");
    panels->toggleSolo();
    EXPECT_FALSE(panels->solo());
    EXPECT_EQ(layout(), "Toolbox@165 Modes@270 Brushes@320");

    // Showing a panel during solo closes for good what solo hid.
    panels->toggleSolo();
    panels->showPanel(palette);
    EXPECT_FALSE(panels->solo());
    EXPECT_EQ(layout(), "Toolbox@195 Palette@300");
    panels->toggleSolo();
    EXPECT_EQ(layout(), "Toolbox@295");

    // Show all during solo brings back only the first panel.
    panels->hideAll();
    EXPECT_EQ(layout(), "");
    panels->showAll();
    EXPECT_EQ(layout(), "Toolbox@295");
    EXPECT_EQ(panels->state(palette), PanelStack::kAsIs);
    steps();
    expectViewDownTo(295);
}

TEST_F(PanelTest, ClosingAPanelMovesTheOthersDownAtOnce) {
    for (ToolWindow* w : {toolbox, brushes, modes}) panels->showPanel(w);
    steps();
    fillWindowBitmap(*brushes, 7);
    panels->closePanel(modes);
    EXPECT_FALSE(modes->isOpen());
    EXPECT_EQ(layout(), "Toolbox@215 Brushes@320");
    EXPECT_EQ(panels->panelAreaHeight(), 185);
    // The panels are refreshed at their new places before the step ends.
    EXPECT_EQ(at(300, 330), 7);
    EXPECT_EQ(at(300, 300), toolbox->windowRec()->bitmap[85 * 640 + 300]);
    steps();
    expectViewDownTo(215);
}

} // namespace
