// The add-on's view of one host element set: the set's GUID, its element GUIDs and its
// user data, edited in memory and written back as a whole (a new host set replaces the
// old one).
#pragma once
#include <memory>
#include <vector>

#include "elements/user_data.h"
#include "platform/gsroot/Guid.hpp"

namespace Archi_frame {

class Archi_element;
class Archi_select;

class Archi_element_set {
public:
    // A view of an existing host set, read on first use.
    explicit Archi_element_set(const API_Guid& set);
    // A new set of the selection's (or the list's) elements; takes over the user data.
    Archi_element_set(const Archi_select& selection, Archi_user_data* user_data);
    Archi_element_set(const std::vector<const Archi_element*>& elements, Archi_user_data* user_data);
    ~Archi_element_set();
    Archi_element_set(const Archi_element_set&) = delete;
    Archi_element_set& operator=(const Archi_element_set&) = delete;

    bool create();
    bool remove();
    bool read();
    bool add_element(const Archi_element* element);
    bool remove_element(const Archi_element* element);
    bool set_elements(const std::vector<const Archi_element*>& elements);
    Archi_user_data* user_data();
    void set_user_data(Archi_user_data* user_data);
    bool add_to_selection(Archi_select& selection);

    const API_Guid& guid() const { return set_; }
    const std::vector<API_Guid>& elements() const { return elements_; }
    bool is_changed() const { return changed_; }
    bool exists() const { return exists_; }
    bool is_loaded() const { return loaded_; }

private:
    bool ensure_loaded();
    void drop_user_data();

    API_Guid set_;
    std::vector<API_Guid> elements_;
    std::unique_ptr<Archi_user_data> user_data_;
    bool changed_ = false;
    bool exists_ = false;
    bool loaded_ = false;
};

}  // namespace Archi_frame
