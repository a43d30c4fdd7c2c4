// The 3D model's reading from the host is built with the model's bodies; until then a
// model never loads.
#include "elements/description_3d.h"

namespace Archi_frame {

bool Archi_3d_description::load(std::int32_t, std::uint32_t) { return loaded_; }

}  // namespace Archi_frame
