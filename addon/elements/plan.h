// The project's drawings: a cursor over one element database (Archi_drawing), of which
// the floor plan (Archi_plan) is the one the project context shares. What stands here yet
// is the pick list that restricts the cursor and the two rebuild calls; the element model
// builds the cursor itself.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_project;

class Archi_drawing {
public:
    Archi_drawing() = default;
    virtual ~Archi_drawing();

    // Restricts the cursor to these elements.
    void set_pick_list(std::vector<API_Guid> elements);
    bool has_pick_list() const { return pick_list_loaded_; }
    const std::vector<API_Guid>& pick_list() const { return pick_list_; }
    // Drops the pick list, so that the cursor runs over the whole database again.
    void use_all();

    // The host's database rebuild ('RBDB') and view rebuild and redraw ('RBLD', flag 1);
    // the host's answers are not used.
    void rebuild_database();
    void rebuild();

private:
    std::vector<API_Guid> pick_list_;
    bool pick_list_loaded_ = false;
};

class Archi_plan : public Archi_drawing {
public:
    Archi_plan(Archi_project* owner, std::int32_t option, bool flag)
        : owner_(owner), option_(option), flag_(flag) {}

    Archi_project* owner() const { return owner_; }
    std::int32_t option() const { return option_; }
    bool flag() const { return flag_; }

private:
    Archi_project* owner_ = nullptr;
    std::int32_t option_ = 0;
    bool flag_ = false;
};

}  // namespace Archi_frame
