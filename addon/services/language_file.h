// The add-on's language settings, kept in the XML file "Tarnwick_Language.xml": the
// available languages, the default and the current language, and whether a language
// choice is offered at start-up. A copy ships beside the add-on file; the user's copy lives
// in the per-user settings folder and is read in preference when it exists.
//
// The application makes the one object on first use; every entry from the host asks for
// the current language, which loads the settings when they are not loaded yet. The name is
// read and used for nothing else: every text comes from the same string resources.
//
// A copy that cannot be read is reported in an error alert and English stands in. A broken
// user copy is left as it is (the user may mend it); the defaults then hold for the session
// and the alert is not repeated. Only when there is no user copy are the defaults written
// as a new one.
#pragma once
#include <string>
#include <vector>

namespace Archi_frame {

class Archi_xml_node;

class Archi_language_file {
public:
    static constexpr const char* file_name = "Tarnwick_Language.xml";
    static constexpr const char* root_name = "Language_File";
    // Alert texts.
    static constexpr const char* parse_error_text = "Error Parsing Language File. Language will Default to English.";
    static constexpr const char* invalid_file_text = "Invalid Language File. Language will Default to English.";
    static constexpr const char* not_available_text =
        "The Given language is not avaliable, the language could not be changed.";
    static constexpr const char* update_failed_text =
        "Failed to update the language file, the language could not be changed.";

    Archi_language_file();  // initial values, then load()
    virtual ~Archi_language_file() = default;
    Archi_language_file(const Archi_language_file&) = delete;
    Archi_language_file& operator=(const Archi_language_file&) = delete;

    // True when the settings are loaded. A load that failed before is tried again, unless
    // a broken user copy was reported: its defaults stand from then on.
    bool load();
    // The current language after load(); the empty text when nothing could be loaded.
    std::u16string current_language();

    // Reads the user copy when it exists, otherwise the add-on copy; true when read.
    bool read();
    // Takes over one element and, for elements of other names, their children.
    bool read_element(const Archi_xml_node& node);
    // Makes an available language (compared with blanks, tabs and CRs trimmed) the current
    // one, as given, and rewrites the user copy; an alert and false otherwise.
    bool set_language(const std::u16string& name);
    // English everywhere, then the user copy is written.
    void set_defaults();
    // Writes the user copy; true on success.
    bool write();
    // The file's text as write() stores it (narrow, plain ASCII).
    std::string file_text() const;

    // The two locations as path texts ("\"-separated); empty when unavailable. The user
    // copy's folders are created where missing.
    std::u16string addon_file_path() const;
    std::u16string user_file_path() const;
    // An error alert titled "Error".
    virtual void show_error(const std::string& text);

    bool loaded() const { return loaded_; }
    const std::vector<std::u16string>& available_languages() const { return available_; }
    const std::u16string& current() const { return current_; }
    const std::u16string& default_language() const { return default_; }
    bool show_on_startup() const { return show_on_startup_; }
    const std::u16string& user_copy_path() const { return user_path_; }
    const std::u16string& addon_copy_path() const { return addon_path_; }
    // True once a user copy that could not be read was kept and the defaults stand in.
    bool broken_user_copy_kept() const { return broken_user_copy_kept_; }

private:
    void apply_defaults();

    std::vector<std::u16string> available_;
    std::u16string current_;
    std::u16string default_;
    std::u16string user_path_;
    std::u16string addon_path_;
    bool show_on_startup_ = true;
    bool loaded_ = false;
    bool broken_user_copy_kept_ = false;
};

// The language settings of the loaded add-on: made (and loaded) on first use, kept by the
// application until it is released.
Archi_language_file& application_language();

}  // namespace Archi_frame
