// Memo parts: the variable-length data of an element (texts, gables, polylines, mesh level
// lines) in the add-on's own form, converted from and to the host's 344-byte element
// memo. Every memo kind derives virtually from Archi_memo, so that all kinds of one
// wrapper share one loaded flag; the element class that combines them answers the load,
// reload, read and write slots once for all its kinds.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "geometry/path.h"
#include "geometry/point.h"

namespace Archi_frame {

using host_memo = api::Record<api::rec::memo::Size>;

// Polygon description of an element record: i32 coordinate count, contour count, arc count.
struct polygon_counts {
    std::int32_t coordinates = 0;
    std::int32_t contours = 0;
    std::int32_t arcs = 0;
};
// Level-line description of a mesh record: i32 point count, line count.
struct level_counts {
    std::int32_t points = 0;
    std::int32_t lines = 0;
};

class Archi_memo {
public:
    Archi_memo() = default;
    Archi_memo(const Archi_memo& other) : loaded_(other.loaded_) {}
    Archi_memo& operator=(const Archi_memo& other) {
        if (this != &other) loaded_ = other.loaded_;
        return *this;
    }
    virtual ~Archi_memo() = default;

    virtual bool load_memo() = 0;
    virtual bool reload_memo() = 0;
    virtual bool read_memo_from_host() = 0;
    virtual bool write_memo_to_host(host_memo& memo) = 0;

    bool is_loaded() const { return loaded_; }
    void set_loaded(bool loaded) { loaded_ = loaded; }

private:
    bool loaded_ = false;
};

// Host handles of a memo: a new handle of `bytes` bytes put at the memo's `offset` (the
// memo owns it; false when it cannot be had), and a handle's size (0 when there is none).
bool allocate_memo_part(host_memo& memo, std::size_t offset, std::size_t bytes);
std::size_t memo_part_size(const host_memo& memo, std::size_t offset);
char* memo_part(const host_memo& memo, std::size_t offset);
// Frees every handle of a memo the host or the add-on filled and zeroes it.
void dispose_memo(host_memo& memo);

class Archi_text_memo : public virtual Archi_memo {
public:
    bool has_text() const { return !text_.empty(); }
    // The text after loading; none when it cannot be loaded.
    std::optional<std::string> text();
    void set_text(const std::string& text);
    // Reads the memo's text up to its first NUL and releases the memo; true.
    bool read_memo(host_memo& memo);
    bool write_memo(host_memo& memo) const;

private:
    std::string text_;
};

class Archi_gable_memo : public virtual Archi_memo {
public:
    using gable = api::Record<api::rec::memo::GableSize>;
    bool has_gables() const { return true; }
    const std::vector<gable>& gables() { load_memo(); return gables_; }
    void add_gable(const gable& g) { load_memo(); gables_.push_back(g); }
    void clear_gables() { gables_.clear(); }
    bool read_memo(const host_memo& memo);
    bool write_memo(host_memo& memo) const;

private:
    std::vector<gable> gables_;
};

class Archi_polyline_memo : public virtual Archi_memo {
public:
    Archi_polyline_memo() : path_(5) {}
    bool has_path() const { return path_.has_points(); }
    // The path after loading; null when it cannot be loaded.
    const Archi_path* path();
    void set_path(const Archi_path& path);
    // `counts` is the record's polygon description; trailing repeats lower its coordinates.
    bool read_memo(polygon_counts& counts, const host_memo& memo);
    bool write_memo(polygon_counts& counts, host_memo& memo, bool with_ids, bool with_z) const;

private:
    Archi_path path_;
};

class Archi_mesh_memo : public virtual Archi_memo {
public:
    Archi_mesh_memo() = default;
    Archi_mesh_memo(const Archi_mesh_memo& other);
    Archi_mesh_memo& operator=(const Archi_mesh_memo& other);

    bool no_empty_level_line() const;
    std::size_t level_line_count() const { return lines_.size(); }
    // Line i after loading; null when loading fails or i is out of range.
    const Archi_path* level_line(std::size_t i);
    void add_level_line(const Archi_path& path);
    void add_level_point(const Archi_point& point);
    void clear_level_lines() { lines_.clear(); }
    bool read_memo(const level_counts& counts, const host_memo& memo);
    bool write_memo(level_counts& counts, host_memo& memo) const;

private:
    std::vector<std::unique_ptr<Archi_path>> lines_;
};

class Archi_spline_memo : public virtual Archi_memo {
public:
    bool has_contents() const { return false; }
    bool read_memo(const host_memo&) { return false; }
    bool write_memo(host_memo&) const { return false; }
};

class Archi_group_memo : public virtual Archi_memo {
public:
    bool has_contents() const { return false; }
    bool read_memo(const host_memo&) { return false; }
    bool write_memo(host_memo&) const { return true; }
};

}  // namespace Archi_frame
