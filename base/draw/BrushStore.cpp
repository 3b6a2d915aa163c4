/*
 * Holds six brushes beside the current one in DrawSettings. exchange either swaps a stored brush
 * with the current one, making the incoming brush the transformer's new base and saved brush, or
 * stores a copy of the current brush in an empty slot.
 */
#include "base/draw/BrushStore.h"

#include "base/draw/Brush.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"

#include <memory>
#include <utility>

BrushStore::BrushStore(DrawSettings* settings, BrushTransformer* transformer)
    : settings_(settings), transformer_(transformer) {}

BrushStore::~BrushStore() = default;

void BrushStore::exchange(int i) {
    if (i < 0 || i >= kSlots) return;
    std::unique_ptr<Brush>& slot = slots_[i];
    if (slot) {
        // The stored brush and the current one change places.
        std::unique_ptr<Brush> current = settings_->takeBrush();
        settings_->setBrush(std::move(slot));
        if (transformer_) transformer_->setBaseAndSaved(*settings_->brush());
        slot = std::move(current);
    } else if (const Brush* current = settings_->brush()) {
        // With no current brush, an empty slot stays empty.
        slot = std::make_unique<Brush>(*current);
    }
    if (slot && !slot->image()) slot.reset(); // a brush without an image leaves the slot empty
}

DrawArea* BrushStore::imageOf(int i) const {
    if (i < 0 || i >= kSlots || !slots_[i]) return nullptr;
    return slots_[i]->image();
}

DrawArea* BrushStore::maskOf(int i) const {
    if (i < 0 || i >= kSlots || !slots_[i]) return nullptr;
    return slots_[i]->mask();
}
