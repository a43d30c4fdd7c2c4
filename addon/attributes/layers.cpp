// Layer flags (show, hide, lock, unlock) written back through the attribute cursor, and the
// saver that records the user's layer setup and puts it back.
#include "attributes/layers.h"

#include <memory>

#include "attributes/specification.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"

namespace Archi_frame {

namespace ar = api::rec::attribute;

// Layer.

Archi_layer::Archi_layer() { api::set<std::uint32_t>(part_.data(), ar::LayerField, 1); }

// The masked bits are turned into a bool before the comparison with `on`, so any bit value works.
// Clearing bit 4 in flags 6 gives 6 & ~4 = 2 and a write; clearing it again finds it clear and
// returns before anything is written.
void Archi_layer::change_flag(Archi_specification& owner, std::int16_t bit, bool on) {
    if (((flags() & bit) != 0) == on) return;
    set_flags(static_cast<std::int16_t>(on ? flags() | bit : flags() & ~bit));
    write(owner);
}

void Archi_layer::show(Archi_specification& owner) { change_flag(owner, ar::LayerHidden, false); }
void Archi_layer::hide(Archi_specification& owner) { change_flag(owner, ar::LayerHidden, true); }
void Archi_layer::lock(Archi_specification& owner) { change_flag(owner, ar::LayerLocked, true); }
void Archi_layer::unlock(Archi_specification& owner) { change_flag(owner, ar::LayerLocked, false); }

// The host call comes first because it works on the caller's record; the new layer is then copied
// from that same record, index included.
Archi_layer* Archi_layer::create_in_project(attribute_record& record, Archi_specification* owner) {
    if (!Archi_attribute::create_in_project(record.data())) return nullptr;
    return new Archi_layer(record.data(), owner);
}

// Saver.

Archi_layer_saver::Archi_layer_saver() { save(); }

Archi_layer_saver::Archi_layer_saver(bool restore_on_destruction) : restore_on_destruction_(restore_on_destruction) {
    save();
}

Archi_layer_saver::~Archi_layer_saver() {
    if (restore_on_destruction_) restore();
}

bool Archi_layer_saver::save() {
    layer_combination_ = 0;
    // With a combination current, the flags of an earlier save stay in layer_states_, but
    // restore() ignores them because it tests the combination first.
    if (host::environment(api::code::GCLC, &layer_combination_) == api::err::NoError && layer_combination_ >= 1)
        return true;
    // Whatever the query left here is reset, since restore() chooses its path by this number
    // alone.
    layer_combination_ = 0;
    layer_states_.clear();
    Archi_specification& spec = application().project().specification();
    if (!spec.set_type_filter(ar::LayerType)) return true;
    do {
        std::unique_ptr<Archi_attribute> attribute(spec.create_current());
        // The cast also turns a null result into a skipped entry.
        if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get()))
            layer_states_.push_back({layer->index(), layer->flags()});
    } while (spec.next());
    return true;
}

bool Archi_layer_saver::restore() {
    if (layer_combination_ >= 1) {
        std::int16_t combination = layer_combination_;
        return host::environment(api::code::CCLC, &combination) == api::err::NoError;
    }
    Archi_specification& spec = application().project().specification();
    // Works from the recorded list, so layers added since save() are not in it and keep their
    // flags.
    for (const layer_flags& recorded : layer_states_) {
        std::unique_ptr<Archi_attribute> layer(spec.create_attribute(recorded.index, ar::LayerType));
        if (!layer || layer->flags() == recorded.flags) continue;
        layer->set_flags(recorded.flags);
        if (!layer->write(spec)) return false;
    }
    return true;
}

bool Archi_layer_saver::show_all_layers() { return application().project().specification().show_all_layers(); }

}  // namespace Archi_frame
