// Selections of elements: a list of element wrappers from one drawing, each in an item
// with a mark, that can be made the host's selection in one call. A selection normally
// owns its wrappers and deletes them when it is cleared or destroyed; items made by
// copying another item never delete their element.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame {

class Archi_drawing;
class Archi_element;

class Archi_pick {
public:
    explicit Archi_pick(Archi_element* element) : element_(element) {}
    // A copy: the element and mark of the source; an owning selection never deletes it.
    Archi_pick(const Archi_pick& other) : element_(other.element_), mark_(other.mark_), copy_(true) {}
    Archi_pick& operator=(const Archi_pick&) = delete;

    virtual ~Archi_pick() = default;
    virtual Archi_element* element() const { return element_; }
    virtual void set_element(Archi_element* element) { element_ = element; }
    virtual bool select() { return select_in_host(true); }
    virtual bool deselect() { return select_in_host(false); }

    bool mark() const { return mark_; }
    void set_mark(bool mark) { mark_ = mark; }
    bool is_copy() const { return copy_; }
    // Adds the element to the host selection (or removes it); false also when no handle
    // can be had.
    bool select_in_host(bool select);

private:
    Archi_element* element_ = nullptr;
    bool mark_ = false;
    bool copy_ = false;
};

class Archi_select {
public:
    Archi_select(Archi_drawing* drawing, std::int32_t capacity);
    virtual ~Archi_select();
    Archi_select(const Archi_select&) = delete;
    Archi_select& operator=(const Archi_select&) = delete;

    // The selection's operations, which subclasses may override.
    virtual void clear(bool deselect_in_host);
    virtual bool add_element(Archi_element* element, bool select_in_host);
    virtual bool add_pick(Archi_pick* pick, bool select_in_host);
    virtual bool remove_element(const Archi_element* element, bool deselect_in_host);
    virtual bool remove_at(std::int32_t position, bool deselect_in_host);
    virtual std::int32_t count() const;
    virtual bool select_all();
    virtual bool deselect_all();
    virtual void disown() { owns_ = false; }
    virtual void own() { owns_ = true; }
    virtual Archi_pick* pick_at(std::int32_t position) const;
    virtual Archi_select& take_over(Archi_select& other);

    Archi_drawing* drawing() const { return drawing_; }
    bool owns_elements() const { return owns_; }
    bool select_in_host(bool select);
    // Deletes the elements from the project in one call, then clears the selection.
    void delete_elements();
    void mark_all(bool mark);
    void remove_marked();
    void keep_marked();

private:
    void delete_item(std::unique_ptr<Archi_pick>& item);
    void drop_marked(bool marked);

    Archi_drawing* drawing_ = nullptr;
    bool owns_ = true;
    std::vector<std::unique_ptr<Archi_pick>> items_;
};

}  // namespace Archi_frame
