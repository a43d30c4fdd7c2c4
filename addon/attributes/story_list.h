// The project's stories (floors): each has a signed story index, a level (its elevation in
// model units) and a name. A story list reads them from the host in one call ('GSTO') and
// answers lookups by position, by story index and by name; a lookup that finds nothing
// answers an empty story, whose level 0.0 callers may read as it stands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_story_list;

class Archi_story {
public:
    // The empty story: not valid, index 0, level 0.0, no name, no owner.
    Archi_story() = default;
    Archi_story(std::int16_t index, double level, std::string name);
    Archi_story(std::int16_t index, double level, std::string name, Archi_story_list* owner);
    // A copy, with the owner or without it.
    Archi_story(const Archi_story& other, bool without_owner);
    Archi_story(const Archi_story& other) = default;
    Archi_story& operator=(const Archi_story& other) = default;

    std::int16_t index() const { return index_; }
    double level() const { return level_; }
    std::string name() const { return name_; }
    bool is_empty() const { return !valid_; }
    Archi_story_list* owner() const { return owner_; }

    // Story commands ('CSTO'). Each answers false, and changes nothing, when it is refused
    // here or by the host; after success the owner list (when there is one) reads its
    // stories again, which replaces every story in it, this one included.
    bool command_0();
    bool command_1();
    bool command_2(const Archi_story& templ);
    bool command_3(const Archi_story& templ);
    // Refused for the empty story and for negative story indices.
    bool set_level(double level);

private:
    bool send(std::uint32_t action, const Archi_story* templ, const double* level);

    bool valid_ = false;
    std::int16_t index_ = 0;
    double level_ = 0.0;
    std::string name_;
    Archi_story_list* owner_ = nullptr;
};

class Archi_story_list {
public:
    // Reads the stories (reload).
    Archi_story_list();
    Archi_story_list(const Archi_story_list&) = delete;
    Archi_story_list& operator=(const Archi_story_list&) = delete;

    // Reads the stories again: false, with an empty list, when the host refuses. The
    // current position moves only when the host's current story is among those read.
    bool reload();

    std::int32_t count() const { return static_cast<std::int32_t>(stories_.size()); }
    // The story at a position from 0; the empty story out of range.
    const Archi_story& at(std::int32_t position) const;
    const Archi_story& current_story() const { return at(current_position_); }
    std::int32_t current_position() const { return current_position_; }
    // The first story of the index; the empty story when there is none.
    const Archi_story& find_by_index(std::int32_t index) const;
    // The first story whose name is the given one, letter case aside.
    const Archi_story& find_by_name(const std::string& name) const;

private:
    std::int32_t current_position_ = -1;
    std::vector<Archi_story> stories_;
};

}  // namespace Archi_frame
