#pragma once

#include "gui/panel/ToolWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class Button;
class DrawArea;
class GuiObject;

// "Temporary Brush Storage": the six slots of the painter's brush store as
// small pictures. A click on a slot exchanges the current brush with it; the
// handle buttons move the current brush's handle to a corner or the centre.
class TempBrushWindow : public ToolWindow {
public:
    static constexpr int kHeight = 75;
    static constexpr int kSlots = 6;
    static constexpr int kPreviewSize = 46;

    TempBrushWindow(Screen* screen, PanelStack* panels);
    ~TempBrushWindow() override;

    // Draws the title text and the slots' pictures.
    void redraw() override;
    // Exchanges the current brush with slot i, then shows the slot anew.
    void exchange(int slot);
    // Shows slot i's brush squeezed into its button (nothing for an empty slot).
    void redrawSlot(int slot);

    // Window position of slot i's button.
    static int slotX(int slot) { return 120 + 53 * slot; }
    Button* slotButton(int slot) const;
    Button* closeButton() const { return close_; }

    // The handle places, as the buttons and the Brush menu set them.
    enum class HandlePlace { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCentre };
    static void setHandle(HandlePlace place);

    // The brush image squeezed into size x size: pixel (u, v) takes the image's
    // pixel (width * u / size, height * v / size), or background where the mask
    // (when given) leaves that pixel transparent, so the brush's shape shows.
    static void squeeze(const DrawArea& image, const DrawArea* mask, int background, int size,
                        uint8_t* out);

private:
    class SlotButton;
    static void slotClicked(GuiObject* object, void* self);
    static void handleClicked(GuiObject* object, void* self);
    static void closeClicked(GuiObject* object, void* self);
    static void drawTitle(Window* window, void* self);
    Button* addButton(int x, int y, int width, int height);

    Button* close_ = nullptr;
    std::vector<SlotButton*> slots_;
    // Every gadget, in creation order (destroyed in reverse).
    std::vector<std::unique_ptr<GuiObject>> gadgets_;
};

// The temporary brush window of the run (none before the application makes it).
extern TempBrushWindow* tempBrushWindow;
