// What the host does for placed objects beyond storing them: the object settings dialog
// ('OBJS', api/object_records.h), answered by the scripted user. An object's hotspots are
// answered with the other neighbour coordinates ('NTOC', drafting_services.h).
#pragma once
#include "host/services/service_util.h"

namespace host::services {

// 'OBJS': p1 = the 5808-byte dialog block. err::Cancelled when the user cancels (or no
// answer is queued and defaults are not allowed); err::BadIndex when the chosen part or
// layer does not exist.
api::GSErrCode object_settings_dialog(HostState& d, void* block);

}  // namespace host::services
