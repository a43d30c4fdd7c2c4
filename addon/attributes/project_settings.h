// The project settings store: the root level of the settings tree of one open project and
// the record under which the host keeps it in the project file, as the add-on's module data
// with the empty name. Users hold the store through counted handles (Archi_settings_handle);
// when the last one goes and a setting was changed, the store writes itself back.
//
// Stored settings that cannot be used (damaged data, an unknown byte order, a newer data
// version, data the host does not hand over, a block with no setting this version reads)
// are left out: the defaults stand in for them, the user is told once, and the stored data
// stays in the project until a setting is changed. Older data versions are replaced by the
// defaults at the next save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "services/property_tree.h"
#include "platform/gsroot/GSTypes.hpp"

namespace Archi_frame {

class Archi_byte_stream;

// How a load went.
enum class settings_load {
    nothing_stored,  // the project holds no settings of the add-on
    loaded,
    older_version,   // not read; the defaults replace it
    newer_version,   // not read; kept until a setting changes
    unreadable,      // damaged, not handed over, or holding no setting this version reads;
                     // kept until a setting changes
};

class Archi_project_settings {
public:
    Archi_project_settings(std::uint32_t data_version, bool kept_in_project);
    // Deletes the tree and the stored-data handle without saving.
    ~Archi_project_settings();
    Archi_project_settings(const Archi_project_settings&) = delete;
    Archi_project_settings& operator=(const Archi_project_settings&) = delete;

    // Reads the settings kept in the project when their data version is the store's. A load
    // changes no setting as far as saving goes: what was read is what the project holds.
    settings_load load();
    // Writes the settings into the project (or, for a store not kept there, only forgets the
    // change); true when nothing is left to save.
    bool save();
    // Reads a settings block (from the project, or any other source) into the tree; refused
    // blocks leave the tree as it was. An empty text, or where and why it was refused.
    std::string read_block(Archi_byte_stream& stream);

    Archi_property* find(const std::string& path) const;
    Archi_property* find_by_name_or_list(const std::string& path) const;
    std::size_t count() const { return root_ ? root_->size() : 0; }
    // The root level (null after replace_root with none).
    const Archi_property_tree* root() const { return root_.get(); }
    // A deep copy of `level` in place of the root (none for null); not a change to save.
    void replace_root(const Archi_property_tree* level);

    // Each creates or updates the node of the path (inner parts become Vectors) and marks
    // the store changed.
    bool set_text(const std::string& path, const std::string& value, const std::string& type_name,
                  const std::string& list_name, bool limit2list, bool islocked, std::int32_t type, bool isnull);
    bool set_number(const std::string& path, std::int32_t value, const std::string& type_name,
                    const std::string& list_name, bool limit2list, bool islocked, const std::string& unit,
                    const std::string& minimum, const std::string& maximum, bool isnull);
    bool set_decimal(const std::string& path, double value, const std::string& type_name,
                     const std::string& list_name, bool limit2list, bool islocked, const std::string& unit,
                     const std::string& minimum, const std::string& maximum, bool isnull);

    void add_ref() { ++references_; }
    // The last release saves a changed store unless saving is held.
    void release();
    // Called once the loader has filled an empty store with its defaults: defaults that
    // stand in for stored settings that could not be used are no reason to replace them.
    void defaults_registered();

    std::int32_t version() const { return version_; }
    void set_version(std::int32_t version) { version_ = version; }
    void set_save_held(bool held) { save_held_ = held; }
    bool save_held() const { return save_held_; }
    std::uint32_t references() const { return references_; }
    bool modified() const { return modified_; }
    bool kept_in_project() const { return kept_in_project_; }
    GSPlatformSign platform() const { return platform_; }
    // The data handle of the module-data record.
    GSConstHandle stored_data() const { return data_; }
    // The data version found in the project by the last load (0 when none was found).
    std::int32_t stored_version() const { return stored_version_; }

private:
    Archi_property_tree& tree();
    // set_number and set_decimal: the value of a Number or Decimal node.
    bool set_numeric(const std::string& path, std::int32_t type, double value, const std::string& type_name,
                     const std::string& list_name, bool limit2list, bool islocked, const std::string& unit,
                     const std::string& minimum, const std::string& maximum, bool isnull);
    // Tells the user, once, why the stored settings are not used.
    void tell_unused(const std::string& why);

    std::uint32_t references_ = 0;
    bool modified_ = false;
    bool kept_in_project_ = false;
    bool save_held_ = false;
    // The stored data could not be used and must survive until a setting changes.
    bool keep_stored_ = false;
    bool told_ = false;
    std::int32_t version_ = 0;
    GSPlatformSign platform_ = GS_WIN_PLATFORM_SIGN;
    GSHandle data_ = nullptr;
    std::int32_t stored_version_ = 0;
    std::unique_ptr<Archi_property_tree> root_;
};

// A counted reference to the project settings store: taking or copying one adds a
// reference, dropping one releases it (the last release saves a changed store).
class Archi_settings_handle {
public:
    Archi_settings_handle() = default;
    explicit Archi_settings_handle(Archi_project_settings* store);
    Archi_settings_handle(const Archi_settings_handle& other);
    Archi_settings_handle& operator=(const Archi_settings_handle& other);
    ~Archi_settings_handle();

    bool valid() const { return store_ != nullptr; }
    Archi_project_settings* get() const { return store_; }
    Archi_project_settings* operator->() const { return store_; }
    Archi_project_settings& operator*() const { return *store_; }

private:
    Archi_project_settings* store_ = nullptr;
};

}  // namespace Archi_frame
