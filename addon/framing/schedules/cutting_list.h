// The frame's cutting-list object of an elevation: found among the objects on visible
// layers by the part name the frame's "cuttingList" gives, or newly made from that part's
// defaults (not yet placed). The locator keeps the frame object it looked up for as long as
// it lives.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame {
class Archi_object;
}

// The library-part name a frame's "cuttingList" text stands for: the standard cutting list
// for its alias "frame cutting list" in any letter case, else the text itself.
std::string cutting_list_part_name(const std::string& cutting_list);

class cutting_list_locator {
public:
    // Looks up the first frame object of the current database.
    cutting_list_locator();
    ~cutting_list_locator();
    cutting_list_locator(const cutting_list_locator&) = delete;
    cutting_list_locator& operator=(const cutting_list_locator&) = delete;

    // The first object of the current database whose part derives from the wall-frame
    // subtype; null when there is none. Restarts the shared plan cursor.
    static std::unique_ptr<Archi_frame::Archi_object> find_frame();
    Archi_frame::Archi_object* frame() const { return frame_.get(); }

    // The first object on a visible layer (on `layer` unless it is 0) of the cutting-list
    // part the frame names; when none, a new unplaced one of that part and `created` set.
    // Null without a frame, for an empty name or a name that would pick frames, in an empty
    // database, or when the part is not loaded (`created` then stays set).
    std::unique_ptr<Archi_frame::Archi_object> find_or_create(bool& created, std::int32_t layer);

private:
    std::unique_ptr<Archi_frame::Archi_object> frame_;
};
