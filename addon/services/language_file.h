// The add-on's language settings, read from "Tarnwick_Language.xml". The application
// makes the one object on first use; every entry from the host asks for the current
// language, which loads the settings when they are not loaded yet.
//
// The file itself is read by the language-file service; until it stands no settings are
// loaded, so the current language is the empty text.
#pragma once
#include <string>

namespace Archi_frame {

class Archi_language_file {
public:
    Archi_language_file();

    // True when the settings are loaded; a load that failed before is tried again.
    bool load();
    // The current language after load(); the empty text when nothing could be loaded.
    std::u16string current_language();
    bool loaded() const { return loaded_; }
    int load_attempts() const { return load_attempts_; }

private:
    std::u16string current_;
    bool loaded_ = false;
    int load_attempts_ = 0;
};

}  // namespace Archi_frame
