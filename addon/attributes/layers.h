// Layers and the layer-state saver. Commands that draw into the plan need their layers
// visible and unlocked, and must leave the user's layer setup as they found it: a saver
// records the current layer combination, or else every layer's flags, before a command
// changes them, and puts back what it recorded on request or when it goes.
#pragma once
#include <cstdint>
#include <vector>

#include "attributes/attribute_wrappers.h"

namespace Archi_frame {

class Archi_layer : public Archi_attribute_of<Archi_layer, 2, ar_part::LayerPart> {
public:
    Archi_layer();
    using Archi_attribute_of::Archi_attribute_of;

    bool is_hidden() const { return (flags() & api::rec::attribute::LayerHidden) != 0; }
    bool is_locked() const { return (flags() & api::rec::attribute::LayerLocked) != 0; }

    // Each changes one flag and writes the layer through the owner, only when the flag
    // changes; a refused write goes unreported.
    void show(Archi_specification& owner);
    void hide(Archi_specification& owner);
    void lock(Archi_specification& owner);
    void unlock(Archi_specification& owner);

    // Creates a layer from the header of the caller's record (type 2, name, flags; index
    // 0): a new layer object holding the host's index, owned by the caller, or null when
    // the host refuses.
    Archi_layer* create_in_project(attribute_record& record, Archi_specification* owner);

private:
    void change_flag(Archi_specification& owner, std::int16_t bit, bool on);
};

class Archi_layer_saver {
public:
    // Records the layer state now; with `restore_on_destruction` the destructor puts it back.
    Archi_layer_saver();
    explicit Archi_layer_saver(bool restore_on_destruction);
    Archi_layer_saver(const Archi_layer_saver&) = delete;
    Archi_layer_saver& operator=(const Archi_layer_saver&) = delete;
    ~Archi_layer_saver();

    struct layer_flags {
        std::int16_t index = 0;
        std::int16_t flags = 0;
    };

    // Records the current layer combination, or every layer's flags when none is current.
    bool save();
    // Makes the recorded combination current again, or writes back the flags of each
    // recorded layer that no longer has them; false when the host refuses (the layers
    // after a refused one are then left as they are). Layers since deleted are skipped.
    bool restore();
    // Shows and unlocks every layer of the project, writing only those that change.
    bool show_all_layers();

    std::int16_t layer_combination() const { return layer_combination_; }
    const std::vector<layer_flags>& layer_states() const { return layer_states_; }

private:
    std::vector<layer_flags> layer_states_;
    bool restore_on_destruction_ = false;
    std::int16_t layer_combination_ = 0;
};

}  // namespace Archi_frame
