// Reading, defaulting and writing the language settings file, the user's copy first.
#include "services/language_file.h"

#include <algorithm>
#include <memory>

#include "api/host_table.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/notify.h"
#include "platform/io/FileSystem.hpp"
#include "platform/io/Location.hpp"
#include "core/archi_file.h"
#include "core/string_utils.h"
#include "services/xml_document.h"

namespace Archi_frame {

namespace {

constexpr std::uint32_t language_file_creator = 0x20584D4C;  // ' XML'
constexpr const char16_t* english = u"English";

// A path that cannot be converted comes back as empty text, the same sign the two path methods use
// for a missing folder, so load() and read() need only test for empty.
std::u16string location_path(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError) return std::u16string();
    return path.str();
}

}  // namespace

// The result is dropped: a failed load leaves loaded_ false, and the next current_language() tries
// again. While a constructor runs, a virtual show_error() resolves to this class's own version,
// even for a derived object.
Archi_language_file::Archi_language_file() { load(); }

Archi_language_file& application_language() { return application().kept<Archi_language_file>(); }

// Both paths are worked out anew on each attempt until one sticks. When the add-on copy is broken
// and no user copy exists, read() writes the defaults as a user copy and answers false; the next
// call then finds and reads that file.
bool Archi_language_file::load() {
    if (loaded_) return true;
    addon_path_ = addon_file_path();
    user_path_ = user_file_path();
    if (addon_path_.empty()) return false;
    const bool read_now = read();
    // A broken user copy was reported once; its defaults stand rather than a new alert at
    // every call from the host.
    loaded_ = read_now || broken_user_copy_kept_;
    // For a broken user copy this first call answers false although loaded_ is now set; later
    // calls answer true at the top.
    return read_now;
}

std::u16string Archi_language_file::current_language() { return load() ? current_ : std::u16string(); }

bool Archi_language_file::read() {
    const bool user_copy = !user_path_.empty() && Archi_file(user_path_).is_file();
    Archi_xml_parser parser;
    // The tree lives only until this method returns, so read_element() must copy what it keeps.
    const std::unique_ptr<Archi_xml_node> root = xml_parse_file(parser, user_copy ? user_path_ : addon_path_);
    const char* problem = !root                               ? parse_error_text
                          : root->name_ref() != u"Language_File" ? invalid_file_text
                                                                 : nullptr;
    if (problem) {
        show_error(problem);
        if (user_copy) {
            // The user's file is kept for the user to mend; English holds meanwhile.
            apply_defaults();
            broken_user_copy_kept_ = true;
        } else {
            set_defaults();
        }
        return false;
    }
    // The root's own name matches none of the four settings, so the walk goes straight on to its
    // children. A setting whose element is absent keeps the value it had.
    read_element(*root);
    return true;
}

bool Archi_language_file::read_element(const Archi_xml_node& node) {
    const std::u16string& name = node.name_ref();
    if (name == u"Avaliable_Languages") {
        // Cleared first so that a second read replaces the list instead of adding to it. Each
        // child counts as one language, whatever its element name.
        available_.clear();
        available_.reserve(node.child_count());
        for (std::uint32_t i = 0; i < node.child_count(); ++i) available_.push_back(node.child(i)->text_ref());
    } else if (name == u"Default_Language") {
        default_ = node.text_ref();
    } else if (name == u"Current_Language") {
        current_ = node.text_ref();
    } else if (name == u"Show_on_Startup") {
        // Only the exact text "true" switches this on; "True" or a padded value reads as false.
        show_on_startup_ = node.text_ref() == u"true";
    } else {
        for (std::uint32_t i = 0; i < node.child_count(); ++i) read_element(*node.child(i));
    }
    return true;
}

bool Archi_language_file::set_language(const std::u16string& name) {
    const std::u16string wanted = wide_trim(name, false);
    const bool available = std::any_of(available_.begin(), available_.end(),
                                       [&](const std::u16string& l) { return wide_trim(l, false) == wanted; });
    if (!available) {
        show_error(not_available_text);
        return false;
    }
    // Set before write(), because file_text() builds the file from the members.
    current_ = name;
    if (write()) return true;
    show_error(update_failed_text);
    return false;
}

// Changes memory only, so read() can use it without touching a broken user copy.
void Archi_language_file::apply_defaults() {
    show_on_startup_ = true;
    current_ = english;
    default_ = english;
    available_.assign(1, english);
}

void Archi_language_file::set_defaults() {
    apply_defaults();
    write();
}

// The element names must match, letter for letter, those that read() and read_element() compare
// with; otherwise a file written here would not load again.
std::string Archi_language_file::file_text() const {
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n  <Avaliable_Languages>\r\n";
    for (const std::u16string& language : available_)
        text += u"    <Avaliable_Language>" + xml_encode_text(language) + u"</Avaliable_Language>\r\n";
    text += u"  </Avaliable_Languages>\r\n";
    text += u"  <Default_Language>" + xml_encode_text(default_) + u"</Default_Language>\r\n";
    text += u"  <Current_Language>" + xml_encode_text(current_) + u"</Current_Language>\r\n";
    text += u"  <Show_on_Startup>";
    text += show_on_startup_ ? u"true" : u"false";
    text += u"</Show_on_Startup>\r\n</Language_File>\r\n";
    return to_ansi_string(text);
}

bool Archi_language_file::write() {
    Archi_file file(user_path_);
    // An existing file is opened first; a new one is created only when that fails.
    if (!file.open(Archi_file::mode_read_write) &&
        !file.create(language_file_creator, ".xml", Archi_file::mode_read_write)) {
        file.close();
        return false;
    }
    const bool written = file.write(file_text());
    file.close();
    return written;
}

std::u16string Archi_language_file::addon_file_path() const {
    IO::Location own;
    if (host::call<api::fn::OwnLocationGet>(api::OwnLocationGet, static_cast<void*>(&own)) != api::err::NoError ||
        own.IsEmpty())
        return std::u16string();
    // The add-on file's own name is swapped for the settings file's name, which gives a path in
    // the same folder.
    if (own.DeleteLastLocalName() != NoError || own.AppendToLocal(GS::UniString(file_name)) != NoError)
        return std::u16string();
    return location_path(own);
}

std::u16string Archi_language_file::user_file_path() const {
    IO::Location folder;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &folder) != NoError) return std::u16string();
    for (const char* name : {Archi_application::host_maker_folder_name, Archi_application::tools_folder_name,
                             Archi_application::host_version_folder_name})
        if (folder.AppendToLocal(GS::UniString(name)) != NoError) return std::u16string();
    // Must run before the file name is appended, or a folder with the file's name would be asked
    // for.
    create_folder_tree(folder);  // a failure shows when the file is read or written
    if (folder.AppendToLocal(GS::UniString(file_name)) != NoError) return std::u16string();
    return location_path(folder);
}

void Archi_language_file::show_error(const std::string& text) { Archi_error("Error").show(text); }

}  // namespace Archi_frame
