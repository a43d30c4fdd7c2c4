// Lamps (host element type 7): library-part objects of the host's light subtype. The host
// keeps a lamp in the object record, so the lamp is an object of another type with its own
// creators; walks, the selection and the library-part factory give lamps this class.
#pragma once
#include <cstdint>
#include <memory>

#include "library/object.h"

namespace Archi_frame {

class Archi_lamp : public Archi_object {
public:
    Archi_lamp(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // The copy reads its parameters again on first use.
    Archi_lamp(const Archi_lamp& other);
    ~Archi_lamp() override;

    static Archi_element* create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick);
    // An unplaced lamp of a light part; null when the host gives no default lamp settings.
    static std::unique_ptr<Archi_lib_part> create_default_for_part(const void* part_record, std::uint32_t variation);
};

Archi_lamp* as_lamp(Archi_element* element);

}  // namespace Archi_frame
