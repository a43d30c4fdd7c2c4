#include "attributes/specification.h"

namespace Archi_frame {

bool Archi_spec_cache::first_font_family(std::string& name, bool flag) {
    position_ = 0;
    return next_font_family(name, flag);
}

bool Archi_spec_cache::next_font_family(std::string& name, bool /*flag*/) {
    if (position_ >= families_.size()) return false;
    name = families_[position_++];
    return true;
}

std::vector<std::string> Archi_spec_cache::font_scripts(const std::string& /*family*/) { return {}; }

}  // namespace Archi_frame
