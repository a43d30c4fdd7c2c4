// How the host hands its elements to the add-on and takes them back: the 2768-byte record
// (filled from the stored record with the host's own header fields over it), the 344-byte
// memo (a handle per asked part, freed again by dispose), changes under a byte mask, and
// the host's default settings of each element type.
#pragma once
#include <array>
#include <vector>
#include <cstdint>
#include <string>

#include "api/host_records.h"
#include "host/model/model.h"

namespace host {

// The header fields the host keeps apart from an element's stored bytes: its type, index,
// GUID, story, layer and has-memo flag. They stay zero in the stored record, however the
// element came (created, changed or read from a project file), and are filled in when a
// record is handed out.
struct Record_span {
    std::size_t offset, size;
};
inline constexpr Record_span kKeptHeaderFields[] = {{api::rec::header::Type, 4},  {api::rec::header::Index, 4},
                                                    {api::rec::header::Guid, 16}, {api::rec::header::Story, 2},
                                                    {api::rec::header::Layer, 2}, {api::rec::header::HasMemo, 1}};
// Zeroes those fields in stored record bytes (as far as the bytes reach).
void clear_kept_header_fields(std::vector<std::uint8_t>& record);

// Elements are handed out from the store of their database.
// Fills a whole record: the kept bytes, zeros after them, the identity, story and layer,
// the has-memo flag, and for a wall the flags that say it has windows or doors.
void fill_record(const ElementStore& store, const Element& e, void* record);
// A new element's content from a record the add-on gives: every byte but the kept header
// fields, with story and layer taken from the header.
void take_record(Element& e, const void* record);
// A change: the bytes of `source` where `mask` is not zero (every byte when no mask is
// given); the identity never changes.
void change_record(Element& e, const void* source, const void* mask);

// The memo parts the mask asks for, each in a new handle; a wall's windows and doors are
// the GUIDs of the openings it owns, in index order. The memo is zeroed first.
void fill_memo(const ElementStore& store, const Element& e, void* memo, std::uint32_t mask);
// Takes the asked parts the memo holds: a handle's bytes replace the part (an empty
// handle empties it); a part without handle stays as it was.
void take_memo(Element& e, const void* memo, std::uint32_t mask);
// A library-part element's parameter list from the memo, when the mask asks for it and
// the memo has one; false, with *error set and the element as it was, when a record of it
// is malformed.
bool take_parameters(Element& e, const void* memo, std::uint32_t mask, std::string* error);
// Element types that place a library part and keep its parameters.
bool is_library_part_type(std::int32_t type);
// The library index of the part an element places; 0 for other elements.
std::int32_t placed_part(const Element& e);
// Where an element's record keeps the GUID of the label attached to it: objects and lamps
// after their placement point, fills in their own record; 0 for the types that keep none.
// The host fills the field when a label is placed and clears it when the label goes; a new
// element starts without one, and a change of an object keeps the object's.
std::size_t label_guid_field(std::int32_t type);
// The element's name as its record keeps it (walls, objects, lamps, windows and doors);
// empty for other types.
std::string element_name(const Element& e);
// Frees every handle of a memo and zeroes it; harmless on a zeroed memo.
void dispose_memo(void* memo);
// True when the element has memo data to give.
bool has_memo(const ElementStore& store, const Element& e);

// The openings a wall owns, windows then doors, each in index order.
std::vector<const Element*> openings_of(const ElementStore& store, const GS::Guid& wall, std::int32_t type);

// The host's default settings of a type: those the add-on set, else the host's own.
Element default_element(const Model& m, std::int32_t type);

// Corner n (1 to 4) of an object's or lamp's box: its sizes A and B (its part's sizes for
// the record's ratio fields; the ratios themselves without a part), turned by its angle
// about the insertion point, the x axis reversed when mirrored. Corner 1 is the insertion
// point, 2 along A, 3 opposite, 4 along B. False for another n.
bool object_corner(const Model& m, const Element& e, std::int32_t n, double xy[2]);
// Hotspot n (from 1) of an object among the points its part's script gives in the part's
// own axes, placed as the corners are. False for an n beyond them.
bool object_hotspot(const Element& e, const std::vector<std::array<double, 2>>& local, std::int32_t n, double xy[2]);

}  // namespace host
