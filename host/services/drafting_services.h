// What the host does for the drafting elements beyond storing their records and memos:
// the coordinate of a hatch vertex or line point ('NTOC'), the database a new detail, cut
// plane or elevation owns and that goes with it, and the deletion of a database ('DDAT').
#pragma once
#include "host/services/service_util.h"

namespace host::services {

// 'NTOC': p1 = neighbour record (api/drafting_records.h), p2 = x, y doubles out.
api::GSErrCode neighbour_coordinate(HostState& d, const void* p1, void* p2);
// A new element of the store: a detail gets its drawing database, a cut plane its section
// window, an elevation its elevation window; the element's record takes the database id.
void element_created(HostState& d, Element& e);
// An element leaving the store: the database it owns goes with it.
void element_removed(HostState& d, const Element& e);
// 'DDAT': p1 = database info (type, number) of a database other than the floor plan.
api::GSErrCode delete_database(HostState& d, const void* p1);
// 'GDLN': p1 = a placed drawing's GUID, p2 = its drawing link out (api/drafting_records.h);
// the location object and the pointer block are the caller's. err::BadIndex for an element
// that is not a placed drawing or a drawing without a link; the record is then untouched.
api::GSErrCode drawing_link(HostState& d, const void* p1, void* p2);

}  // namespace host::services
