// The attribute specification of the project (the attribute cursor) and the attribute
// cache with its font family list. The attribute wrappers and their factory come with the
// attributes subsystem; what stands here is the part the project context owns.
#pragma once
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_project;

class Archi_specification {
public:
    explicit Archi_specification(Archi_project* owner) : owner_(owner) {}
    virtual ~Archi_specification() = default;
    Archi_project* owner() const { return owner_; }

private:
    Archi_project* owner_ = nullptr;
};

class Archi_spec_cache : public Archi_specification {
public:
    explicit Archi_spec_cache(Archi_project* owner) : Archi_specification(owner) {}

    // The project's font families, one after the other; false when there is none (or no
    // more). The font list is read with the attributes subsystem; until then it is empty.
    bool first_font_family(std::string& name, bool flag);
    bool next_font_family(std::string& name, bool flag);
    std::vector<std::string> font_scripts(const std::string& family);

private:
    std::vector<std::string> families_;
    std::size_t position_ = 0;
};

}  // namespace Archi_frame
