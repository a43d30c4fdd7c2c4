#include "services/language_file.h"

namespace Archi_frame {

Archi_language_file::Archi_language_file() { load(); }

bool Archi_language_file::load() {
    if (loaded_) return true;
    ++load_attempts_;
    return loaded_;
}

std::u16string Archi_language_file::current_language() { return load() ? current_ : std::u16string(); }

}  // namespace Archi_frame
