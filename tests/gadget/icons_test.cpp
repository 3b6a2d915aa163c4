// The icons: sizes, pens, and the window system's three pictures as drawn in
// their rows.

#include "gui/icons/Icons.h"

#include <gtest/gtest.h>

namespace {

TEST(Icons, EveryIconHasItsSizeAndOnlyGuiPens) {
    for (int id = 0; id < static_cast<int>(IconId::kCount); ++id) {
        const Icon& i = icon(static_cast<IconId>(id));
        ASSERT_NE(i.pixels, nullptr) << id;
        bool about = static_cast<IconId>(id) == IconId::kAbout;
        EXPECT_EQ(i.width, about ? 100 : kIconSize) << id;
        EXPECT_EQ(i.height, about ? 25 : kIconSize) << id;
        int ink = 0;
        for (int k = 0; k < i.width * i.height; ++k) {
            EXPECT_LE(i.pixels[k], 20) << id;
            ink += i.pixels[k] != 0;
        }
        if (static_cast<IconId>(id) != IconId::kBlank) {
            EXPECT_GT(ink, 20) << id;
        }
    }
    GuiImage image = iconImage(IconId::kAbout);
    EXPECT_EQ(image.pitch, 100);
    EXPECT_EQ(image.visibleHeight, 25);
    EXPECT_EQ(image.mode, kCopyPens);
}

TEST(Icons, WindowSystemPicturesFollowTheirRows) {
    auto at = [](IconId id, int x, int y) { return icon(id).pixels[y * kIconSize + x]; };
    // Corner row 1: "...........3113...........".
    EXPECT_EQ(at(IconId::kCorner, 10, 1), 0);
    EXPECT_EQ(at(IconId::kCorner, 11, 1), 3);
    EXPECT_EQ(at(IconId::kCorner, 12, 1), 1);
    // Row 10 ("............312413........") holds the one pen 2 and a pen 4.
    EXPECT_EQ(at(IconId::kCorner, 14, 10), 2);
    EXPECT_EQ(at(IconId::kCorner, 15, 10), 4);
    // The disks differ only in their arrows: the load disk's tip below the disk.
    EXPECT_EQ(at(IconId::kDiskLoad, 12, 24), 1);
    EXPECT_EQ(at(IconId::kDiskSave, 12, 24), 1);
    EXPECT_EQ(at(IconId::kDiskSave, 10, 24), 1);
    EXPECT_EQ(at(IconId::kDiskLoad, 10, 24), 0);
    int differ = 0;
    for (int k = 0; k < kIconSize * kIconSize; ++k)
        differ += icon(IconId::kDiskLoad).pixels[k] != icon(IconId::kDiskSave).pixels[k];
    EXPECT_GT(differ, 0);
    EXPECT_LT(differ, 80);
}

} // namespace
