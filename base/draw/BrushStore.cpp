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
    const Brush* current = settings_->brush();
    std::unique_ptr<Brush> copy = current ? std::make_unique<Brush>(*current) : nullptr;
    if (slot && slot->image()) {
        Brush* stored = slot.release();
        settings_->setBrush(stored);
        if (transformer_) transformer_->setBaseAndSaved(*stored);
    }
    // A brush without an image leaves the slot empty.
    slot = copy && copy->image() ? std::move(copy) : nullptr;
}

DrawArea* BrushStore::imageOf(int i) const {
    if (i < 0 || i >= kSlots || !slots_[i]) return nullptr;
    return slots_[i]->image();
}

DrawArea* BrushStore::maskOf(int i) const {
    if (i < 0 || i >= kSlots || !slots_[i]) return nullptr;
    return slots_[i]->mask();
}
