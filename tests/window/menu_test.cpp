// Pull-down menus on a full-screen window, driven through the event loop as
// the desktop would: the right button goes down on the top row, the pointer
// travels over the bar and a pull-down, the button comes up.

#include "WindowTestSupport.h"

#include "gui/font/TextContext.h"
#include "gui/menu/MenuObjects.h"

namespace {

std::vector<std::string> picked;
int pickData = 0;

void recordPick(GuiObject* object, void* data) {
    EXPECT_EQ(data, &pickData);
    picked.push_back(static_cast<MenuItemObject*>(object)->item()->label);
}

struct Point {
    int x, y;
};

class MenuTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen->setPaletteEntry(40, 40, 60, 110);
        screen->setPaletteEntry(41, 60, 90, 150);
        view = &open(0, 0, 640, 400);
        WindowRec* r = view->windowRec();
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                r->bitmap[y * 640 + x] = static_cast<uint8_t>(40 + ((x / 16 + y / 16) & 1));
        view->refresh();

        strip = std::make_unique<MenuStripObject>(view);
        menus.push_back(std::make_unique<MenuObject>(strip.get(), "File"));
        menus.push_back(std::make_unique<MenuObject>(strip.get(), "Brush"));
        add(0, "Load", "L");
        add(0, "Save", "S");
        add(0, nullptr);
        add(0, "DOS");
        add(0, "Quit");
        add(1, "Restore");
        add(1, nullptr);
        add(1, "Flip X");
        picked.clear();
        move(320, 200);
        steps();
        view->take(true);
    }
    void TearDown() override {
        items.clear();
        menus.clear();
        strip.reset();
        WindowTest::TearDown();
    }
    void add(int menu, const char* label, const char* shortcut = nullptr) {
        items.push_back(std::make_unique<MenuItemObject>(menus[menu].get(), label, shortcut));
        items.back()->setAction(recordPick, &pickData);
    }

    int width(const char* text) {
        TextContext ctx;
        ctx.font = screen->screenRec()->font;
        return textWidth(&ctx, text);
    }
    // Title boxes start at x 19, each text width + 8 wide and 16 apart, 3..15 high.
    int boxX(int menu) { return menu == 0 ? 19 : 19 + width("File") + 8 + 16; }
    Point title(int menu) { return {boxX(menu) + 3, 8}; }
    // The pull-down opens under its box at y 15; item k lies at 18 + 12k, 12 high.
    Point item(int menu, int k) { return {boxX(menu) + 10, 18 + 12 * k + 6}; }

    // A button change ends one pump of the menu loop, so a left click after
    // each move makes the menus see every position.
    void hop(Point p) {
        move(p.x, p.y);
        press(0);
        release(0);
    }
    void rightPress(Point at) {
        move(at.x, at.y);
        press(1);
    }
    void rightRelease() { release(1); }
    // A whole press: down at the trigger, along the path, up.
    void menuPress(Point at, const std::vector<Point>& path) {
        rightPress(at);
        for (Point p : path) hop(p);
        rightRelease();
        // Every button change needs a poll of its own when the menus stay shut;
        // then the MENU_PICK after the button message, and the release.
        while (dev->hasEvents()) steps();
        steps(2);
    }

    RecordingWindow* view = nullptr;
    std::unique_ptr<MenuStripObject> strip;
    std::vector<std::unique_ptr<MenuObject>> menus;
    std::vector<std::unique_ptr<MenuItemObject>> items;
};

TEST_F(MenuTest, StripRecordsFollowTheObjects) {
    MenuStrip* s = view->windowRec()->menuStrip;
    ASSERT_EQ(s, strip->strip());
    EXPECT_EQ(s->triggerWidth, 640);
    EXPECT_EQ(s->triggerHeight, 1);
    EXPECT_EQ(s->font, screen->screenRec()->font);
    std::vector<std::string> seen;
    for (Menu* m = s->menus; m; m = m->next) {
        seen.push_back(std::string("menu ") + m->title);
        for (MenuItem* i = m->items; i; i = i->next)
            seen.push_back(i->separator ? "----"
                                        : std::string(i->label) + (i->shortcut ? " " : "") +
                                              (i->shortcut ? i->shortcut : ""));
    }
    EXPECT_EQ(seen, (Log{"menu File", "Load L", "Save S", "----", "DOS", "Quit", "menu Brush",
                         "Restore", "----", "Flip X"}));
    EXPECT_EQ(strip->id(), -1);
    // An item destroyed leaves its menu's list.
    items.erase(items.begin() + 1);
    EXPECT_STREQ(s->menus->items->next->label, nullptr);
    EXPECT_TRUE(s->menus->items->next->separator);
    strip.reset();
    EXPECT_EQ(view->windowRec()->menuStrip, nullptr);
}

TEST_F(MenuTest, PickPostsMenuPickAndCallsTheItemsAction) {
    std::vector<uint8_t> before = frame();
    Font* font = screen->screenRec()->font;
    rightPress({30, 0});
    hop(title(0));
    hop(item(0, 1));
    dev->injectScanByte(0x1E); // typed while the menus are shown: flushed
    rightRelease();
    steps();
    // The pick was the window's only message (the press was the menus'): the same step
    // dispatched it, and the item acted then.
    EXPECT_EQ(queuedClasses(*view), std::vector<int>{});
    EXPECT_EQ(picked, Log{"Save"});
    EXPECT_EQ(frame(), before) << "bar and pull-down leave no trace";
    EXPECT_EQ(font->mode, kFontOpaque);
    EXPECT_EQ(windowSystem().keys().available(), 0);
    EXPECT_EQ(activeWindow(), view->windowRec());
    steps(2);
    EXPECT_EQ(picked, Log{"Save"});
    // The press and its release belonged to the menus: the window heard neither.
    EXPECT_EQ(view->take(), Log{});
}

TEST_F(MenuTest, WhatTheReleasePicks) {
    std::vector<uint8_t> before = frame();
    Point pullFrame{boxX(0) + 1, item(0, 0).y};
    struct Case {
        const char* name;
        std::vector<Point> path;
        Log expected;
    };
    const Case cases[] = {
        {"an item", {title(0), item(0, 0)}, {"Load"}},
        {"a separator", {title(0), item(0, 2)}, {}},
        {"outside the pull-down", {title(0), item(0, 1), {400, 300}}, {}},
        {"back on the title", {title(0), item(0, 1), title(0)}, {}},
        {"the pull-down's frame", {title(0), pullFrame}, {}},
        {"an item of the other menu", {title(0), item(0, 0), title(1), item(1, 2)}, {"Flip X"}},
        {"the other menu's separator", {title(1), item(1, 1)}, {}},
        {"no title was ever hovered", {item(0, 1)}, {}},
        {"the last item", {title(0), item(0, 4)}, {"Quit"}},
    };
    for (const Case& c : cases) {
        picked.clear();
        menuPress({30, 0}, c.path);
        EXPECT_EQ(picked, c.expected) << c.name;
        EXPECT_EQ(frame(), before) << c.name;
    }
}

TEST_F(MenuTest, MenusOpenOnlyFromTheTopRow) {
    for (int y : {1, 2, 0}) {
        picked.clear();
        view->take();
        menuPress({30, y}, {title(0), item(0, 0)});
        EXPECT_EQ(picked, y == 0 ? Log{"Load"} : Log{}) << y;
        // Below the top row the right button is only a button; on it, it is the menus' alone.
        const Log heard = view->take();
        EXPECT_EQ(heard.empty() ? "" : heard.front(), y == 0 ? "" : "down 2 30," + std::to_string(y));
    }
    // Without the mask bit the menus still show but nothing is posted.
    view->windowRec()->mask &= ~kMaskMenuPick;
    picked.clear();
    menuPress({30, 0}, {title(0), item(0, 0)});
    EXPECT_EQ(picked, Log{});
}

TEST_F(MenuTest, ScreenshotOfAnOpenMenu) {
    rightPress({30, 0});
    hop(title(0));
    hop(item(0, 1));
    rightRelease();
    steps();
    // The display last showed the menus just before the release closed them.
    presentedShot("menu_open.png");
    auto* headless = dynamic_cast<platform::HeadlessVideoDevice*>(dev);
    ASSERT_NE(headless, nullptr);
    auto shown = [&](Point p) { return headless->shownPixels()[p.y * 640 + p.x] & 0xFFFFFF; };
    auto colour = [&](int pen) {
        const uint8_t* e = screen->paletteEntry(screen->pen(pen));
        return static_cast<uint32_t>(e[0] << 16 | e[1] << 8 | e[2]);
    };
    EXPECT_EQ(shown({boxX(0) + 1, 4}), colour(3)) << "the selected title";
    EXPECT_EQ(shown({boxX(0) + 4, item(0, 1).y - 5}), colour(3)) << "the highlighted item";
    EXPECT_EQ(shown({boxX(0) + 4, item(0, 0).y}), colour(0)) << "an item not highlighted";
}

} // namespace
