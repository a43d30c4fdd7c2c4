#include "attributes/project_data.h"

namespace Archi_frame {

void project_data::load(Archi_settings_handle& /*store*/, std::int32_t /*number*/) {}

}  // namespace Archi_frame
