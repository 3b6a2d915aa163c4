#include "base/draw/BrushStore.h"

#include "base/draw/Brush.h"
#include "base/draw/BrushTransformer.h"
#include "base/draw/DrawSettings.h"

BrushStore::BrushStore(DrawSettings* settings, BrushTransformer* transformer)
    : settings_(settings), transformer_(transformer) {
    for (Brush*& slot : slots_) slot = new Brush();
}

BrushStore::~BrushStore() {
    for (Brush* slot : slots_) delete slot;
}

void BrushStore::exchange(int i) {
    if (i < 0 || i >= kSlots) return;
    Brush* old = slots_[i];
    const Brush* current = settings_->brush();
    slots_[i] = current ? new Brush(*current) : nullptr;
    if (old->image()) {
        settings_->setBrush(old);
        if (transformer_) transformer_->setBaseAndSaved(*old);
    } else if (slots_[i]) {
        delete old;
    } else {
        slots_[i] = old; // no current brush and nothing stored: the slot stays empty
    }
    if (!slots_[i]) slots_[i] = new Brush(); // the stored brush went out; the slot is empty
}

DrawArea* BrushStore::imageOf(int i) const {
    if (i < 0 || i >= kSlots) return nullptr;
    return slots_[i]->image();
}

DrawArea* BrushStore::maskOf(int i) const {
    if (i < 0 || i >= kSlots) return nullptr;
    return slots_[i]->mask();
}
