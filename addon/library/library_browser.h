// The library browser: the library-part files of one library-part type that lie in the
// folders of the project's loaded libraries and their sub-folders, optionally only those
// whose names pass a name pattern, and the loaded library part of a listed file.
//
// The walk stays inside the library folders: it never follows a link to another folder
// (a link can lead back up the tree and loop), it goes at most max_depth folders deep and
// enters at most max_folders folders per library folder, and a name pattern that could name
// a path (a separator or "..") selects nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "api/core_records.h"
#include "api/record.h"
#include "core/archi_file.h"

namespace Archi_frame {

using libpart_record = api::Record<api::rec::libpart::Size>;

class Archi_library_browser {
public:
    static constexpr int max_depth = 32;
    static constexpr std::size_t max_folders = 4096;
    static constexpr const char* creator_code = "GSAC";

    // The file extension and the file-type code of a library-part type.
    struct file_kind {
        std::uint32_t type;
        const char* extension;
        const char* file_type;
    };
    // The kind of a type code, null for a type whose parts are not listed (0, pictures).
    static const file_kind* kind_of(std::uint32_t type);

    Archi_library_browser();

    // Lists the files of that type (0: none). Selecting the type already selected does nothing.
    void set_type(std::uint32_t type);
    std::uint32_t type() const { return type_; }
    // Lists the files of the selected type again under the new name pattern ("*" wildcards;
    // empty: every name); true when at least one name passes.
    bool set_name_filter(const std::u16string& name);
    const std::u16string& name_filter() const { return name_filter_; }

    std::size_t name_count() const { return names_.size(); }
    // The i-th listed file name with its extension; throws Archi_except_badindex outside the list.
    std::u16string name_at(std::int32_t i) const;
    // The host's record of the loaded library part of the i-th listed file; true when the
    // host found it. Throws as name_at for an index outside the list.
    bool find_part(libpart_record& record, std::int32_t i) const;

private:
    void scan();
    void walk(const IO::Location& folder, const file_kind& kind);

    std::uint32_t type_ = 0;
    std::u16string name_filter_;
    std::vector<std::u16string> names_;
};

// True for a name pattern that can only name files of a folder, never a path.
bool is_plain_name_pattern(const std::u16string& pattern);

}  // namespace Archi_frame

namespace Library {

// The folder walk's callback: records the name of every file it is shown, and enters a
// sub-folder only when it is no link and lies within the walk's bounds.
class Record_libparts : public Archi_frame::Archi_file_inspector {
public:
    Record_libparts(std::vector<std::u16string>& names, const Archi_frame::Archi_file& root);
    bool inspect(const Archi_frame::Archi_file& file) override;
    bool enter_folder(const Archi_frame::Archi_file& folder) override;

private:
    std::vector<std::u16string>& names_;
    std::string root_path_;
    std::size_t folders_entered_ = 0;
};

}  // namespace Library
