// Archi_file: the add-on's handle on one entry of the file system (a file or a folder),
// named by a host location. It opens, creates, reads and writes files through the host's
// file layer, answers questions about names, paths, parents and entry types, lists and
// copies folder entries, and walks folder trees for an inspector.
//
// No operation throws: failures are false, an empty text or an empty file object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"
#include "core/text_containers.h"

namespace IO {
class Location;
class File;
}  // namespace IO

namespace Archi_frame {

class Archi_file {
public:
    // Open modes (the host's values, passed on unchanged). Reading is allowed in 0 and 3,
    // writing in 1 to 4.
    static constexpr std::int32_t mode_read = 0;
    static constexpr std::int32_t mode_write = 1;
    static constexpr std::int32_t mode_write_empty = 2;
    static constexpr std::int32_t mode_read_write = 3;  // the default
    static constexpr std::int32_t mode_append = 4;
    // Entry types.
    static constexpr int type_unknown = -1;
    static constexpr int type_file = 0;
    static constexpr int type_folder = 1;

    Archi_file();  // empty: no location
    explicit Archi_file(const IO::Location& location);
    explicit Archi_file(const std::string& path);     // a path in add-on form ("\" between parts)
    explicit Archi_file(const std::u16string& path);  // the same, in UTF-16
    explicit Archi_file(const char* path);            // null gives an empty file object
    // folder + "\" + name, then the extension unless no_extension is set. A name that is
    // not one plain local name gives an empty file object.
    Archi_file(const std::string& folder, const std::string& name, const std::string& extension,
               bool no_extension);
    // An empty file object; the arguments are not used.
    Archi_file(std::int16_t, std::int32_t, const std::string&);
    Archi_file(const Archi_file& other);
    Archi_file& operator=(const Archi_file& other);
    virtual ~Archi_file();

    bool has_location() const { return location_ != nullptr; }
    const IO::Location* location() const { return location_.get(); }
    std::int32_t mode() const { return mode_; }

    // Opening, creating and closing. open never creates a file; create makes a missing
    // file in its (existing) parent folder and opens it.
    bool open(std::int32_t mode);
    bool close();
    bool is_open() const { return file_ != nullptr; }
    bool create(std::uint32_t creator, const std::string& type_text, std::int32_t mode);

    // Reading and writing; read, write and append open the file in mode 3 when it is closed.
    // read: size bytes from the current position into the handle's block.
    bool read(GSHandle handle, std::uint32_t size);
    bool data_length(std::uint32_t& length) const;
    // write empties the file first; a size of 0 means the whole pointer block.
    bool write(const void* buffer, std::uint32_t size);
    bool write(const std::string& text);  // an empty text writes nothing and answers true
    bool append(const std::string& text);  // at the end of the file; closes the file
    // One line up to a CR or LF (not included); empty at the end of the file.
    std::string read_line();
    // True when the last read_line (or read) stopped at the end of the file.
    bool at_end() const { return at_end_; }
    bool type_info(std::uint32_t& type, std::uint32_t& creator) const;

    // Names and paths.
    std::string path() const;  // add-on form; empty without a location
    bool folder_path(std::string& out) const;  // the path, "\" added for a folder
    bool ends_with_separator(const std::string& text) const;
    bool name(std::string& out) const;
    bool wide_name(std::u16string& out) const;
    std::string base_name() const;  // the last name up to its first "."
    Archi_file parent() const;
    std::string parent_path() const;
    // The sub-folder of exactly that name (case counts); empty when there is none or the
    // name is not one plain local name.
    Archi_file child_folder(const std::string& name) const;
    int entry_type() const;
    bool is_file() const { return entry_type() == type_file; }
    bool is_folder() const { return entry_type() == type_folder; }
    // Names of the sub-folders (folders set), or of the files with the extension, the
    // extension removed (folders clear).
    void list_folder(std::vector<std::string>& out, bool folders, const std::string& extension) const;
    bool copy_to(const Archi_file& destination) const;

    // The result code of the last read, write, append or data_length that failed to
    // open or prepare the file (-7003), or of the host call that failed; 0 after success.
    GSErrCode last_error() const { return last_error_; }

private:
    void release();

    std::unique_ptr<IO::Location> location_;
    std::unique_ptr<IO::File> file_;
    std::int32_t mode_ = mode_read_write;
    mutable GSErrCode last_error_ = NoError;
    bool at_end_ = false;
};

bool file_exists(const std::string& path);
bool create_folder(const IO::Location& folder);
bool create_folder_tree(const IO::Location& folder);

// A file's description tested against name and extension patterns ("*" wildcards). The
// creator and type patterns are kept ("????" becomes the empty pattern) but take no part
// in the test.
class Archi_file_filter {
public:
    Archi_file_filter(const std::string& name, const std::string& extension, const std::string& creator,
                      const std::string& type);
    bool accept(const Archi_file& file) const;
    std::string to_string() const;

private:
    Archi_wildcard_pattern name_;
    Archi_wildcard_pattern extension_;
    Archi_wildcard_pattern creator_;
    Archi_wildcard_pattern type_;
};

// The callback base of folder walks.
class Archi_file_inspector {
public:
    virtual ~Archi_file_inspector() = default;
    // Called for each accepted file; false stops the whole walk.
    virtual bool inspect(const Archi_file& file) = 0;
    // Asked before a sub-folder is walked; false skips that folder only.
    virtual bool enter_folder(const Archi_file& folder);
};

// The state of one folder walk; the object that walks derives from it.
class Archi_folder_walker {
public:
    Archi_folder_walker() = default;
    // Walks the start folder (or, for a file, the folder that holds it): files first, then
    // sub-folders depth first. False when the inspector stopped the walk or no folder
    // path exists for a start that is a file.
    bool for_each_file(const Archi_file& start, Archi_file_inspector* inspector, Archi_file_filter* filter);
    bool walk_folder(const Archi_file& folder);

protected:
    Archi_file_inspector* inspector_ = nullptr;
    Archi_file_filter* filter_ = nullptr;
};

}  // namespace Archi_frame
