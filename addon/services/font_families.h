// The font families a dialog's font pop-ups list, with the scripts of each. The dialogs
// ask for them through this face; the project's attribute cache gives them
// (attributes/spec_cache.h).
#pragma once
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_font_families {
public:
    // The first or next family's name in `name`; false when there is none.
    virtual bool first_font_family(std::string& name, bool with_scripts) = 0;
    virtual bool next_font_family(std::string& name, bool with_scripts) = 0;
    // The scripts of a family, in the order the fonts name them.
    virtual std::vector<std::string> font_scripts(const std::string& family) = 0;

protected:
    ~Archi_font_families() = default;
};

}  // namespace Archi_frame
