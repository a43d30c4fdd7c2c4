// The attribute cache: a specification that keeps every attribute object it makes, by
// type and index, so that a command reads each attribute (and a composite its skins)
// once. It also owns the list of the project's font families that the font pop-ups show.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "attributes/specification.h"
#include "services/font_families.h"
#include "attributes/attribute.h"

namespace Archi_frame {

// The project's fonts as families, each with the scripts that follow its name in the
// fonts' names (a font named "<family> Western" is the family with the script "Western").
class Archi_font_list {
public:
    // Builds the list from the project's font attributes.
    Archi_font_list();
    // Builds the list from names as the project gives them (what the constructor reads).
    explicit Archi_font_list(const std::vector<std::string>& font_names);

    struct family_entry {
        std::string family;
        mutable std::set<std::string> scripts;  // not part of the order
        bool operator<(const family_entry& other) const { return family < other.family; }
    };

    void rewind();
    // The next family, or (with scripts) the next family and one of its scripts joined by
    // a space; false at the end.
    bool next_family(std::string& name, bool with_scripts);
    std::vector<std::string> scripts(const std::string& family) const;

    // Splits a known script suffix off a font name and adds the two ("Other" when no
    // suffix fits).
    void add_by_suffix(const std::string& font_name);
    static bool split_script(std::string& name, std::string& script);

private:
    void build(const std::set<std::string>& names);
    void add(const std::string& family, const std::string& script);

    std::set<family_entry> families_;
    std::vector<std::string> current_scripts_;
    std::set<family_entry>::const_iterator family_position_;
    std::size_t script_position_ = 0;
};

class Archi_spec_cache : public Archi_specification, public Archi_font_families {
public:
    explicit Archi_spec_cache(Archi_project* owner);
    ~Archi_spec_cache() override;

    // The kept object for (type, index), made and kept on first use; null when the project
    // has no such attribute. The cache owns it until it is dropped or flushed.
    virtual Archi_attribute* get_attribute(std::uint16_t index, std::uint32_t type);
    // The kept object for the current record; null for types without a class.
    virtual Archi_attribute* get_current();

    // Copies of the kept objects, owned by the caller.
    Archi_attribute* create_attribute(std::int16_t index, std::uint32_t type) override;
    Archi_attribute* create_current() override;

    void drop(std::int16_t index, std::uint32_t type);
    void drop(const Archi_attribute& attribute);
    void flush();
    std::size_t kept_count() const { return cache_.size(); }
    // The host's count of the type; 0 when it refuses.
    std::int16_t attribute_count(std::uint32_t type) const;

    bool first_font_family(std::string& name, bool with_scripts) override;
    bool next_font_family(std::string& name, bool with_scripts) override;
    std::vector<std::string> font_scripts(const std::string& family) override;

    // Keys order by type, then index: every pen before every layer.
    struct attr_key {
        std::int16_t index = 0;
        std::uint32_t type = 0;
        bool operator<(const attr_key& other) const {
            if (static_cast<std::int32_t>(type) != static_cast<std::int32_t>(other.type))
                return static_cast<std::int32_t>(type) < static_cast<std::int32_t>(other.type);
            return index < other.index;
        }
    };
    // The keys held, in the cache's order.
    std::vector<attr_key> kept_keys() const;

private:
    Archi_font_list& fonts();

    std::map<attr_key, std::unique_ptr<Archi_attribute>> cache_;
    std::unique_ptr<Archi_font_list> font_list_;
};

}  // namespace Archi_frame
