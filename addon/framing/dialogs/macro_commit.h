// Committing the framing macro manager's changes to the loaded libraries: each changed macro
// is written through the host's library-part services by copying library-part sections.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/Location.hpp"

struct macro_item;

// Commits the items, each in a state other than unchanged, in the order given. Every section
// to be copied is read before anything is written, so that a part that is to be deleted, or
// to get a new name, still gives its sections to the parts made from it. By state:
//  - edited: the part's copied sections are rewritten from their own content;
//  - new: a part of the item's name is made beside its source from the source's sections;
//  - new name and edited: the item replaced a macro of its name; unless it is its source
//    itself (rewritten as when edited), that macro's part is deleted and the item is made as
//    a new one;
//  - new name: the part takes the item's name;
//  - deleted: the part is deleted, unless the item was made while the manager was open
//    (its definition is then its source's, which stays).
// Overwriting a loaded part is allowed for the one part being written only. A failure leaves
// that item uncommitted and the commit goes on.
void commit_macros(const std::vector<macro_item*>& items);

// Puts the name (at most 255 characters) into the 1344-byte record's name field and has the
// host's search fill the record; false when no loaded part has the name. The location the
// search leaves in the record is the host's (api/core_records.h).
bool find_loaded_part(const std::u16string& name, void* record1344);

// Whether the sections of that type are copied (the 18 types that make up a part's content).
bool is_copied_section(std::uint32_t section_type);
// Whether a part named `name`, written beside the part at `source`, stays in that part's folder.
bool stays_in_folder(const IO::Location& source, const std::string& name);
