// The lamp: an object of the lamp type, made from the host's default lamp settings.
#include "library/lamp.h"

#include "api/library_records.h"

namespace Archi_frame {

Archi_lamp::Archi_lamp(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_object(record, drawing, pick) {}

// The object part is copied, but the memo part starts empty, so nothing loaded there is carried
// over from the source.
Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_memo(), Archi_object(other) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
    return new Archi_lamp(record, drawing, pick);
}

// Asks for defaults under the lamp type but places the library index at the object's offset, since
// a lamp is kept as an object. Null when no default record is available.
std::unique_ptr<Archi_lib_part> Archi_lamp::create_default_for_part(const void* part_record, std::uint32_t variation) {
    host_record record;
    if (!default_record_for_part(api::rec::library::LampType, part_record, variation,
                                 api::rec::element::ObjectLibraryIndex, record))
        return nullptr;
    return std::make_unique<Archi_lamp>(record, nullptr, nullptr);
}

// Null for null and for an element of another class.
Archi_lamp* as_lamp(Archi_element* element) { return dynamic_cast<Archi_lamp*>(element); }

}  // namespace Archi_frame
