// The project settings store: loading from and saving into the project's module data.
#include "attributes/project_settings.h"

#include <cstring>

#include "api/host_records.h"
#include "api/record.h"
#include "services/byte_stream.h"
#include "attributes/settings_stream.h"
#include "core/host_call.h"
#include "core/notify.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

// The add-on's settings are its module data without a name.
constexpr const char16_t* module_data_name = u"";
// Handles of the module-data record are allocated with these flags.
constexpr Int32 data_handle_flags = 2;

}  // namespace

// data_ starts as a one-byte handle that save() resizes or load() replaces; the store owns it and
// frees it in its destructor.
Archi_project_settings::Archi_project_settings(std::uint32_t data_version, bool kept_in_project)
    : kept_in_project_(kept_in_project),
      version_(static_cast<std::int32_t>(data_version)),
      data_(BMAllocateHandle(1, data_handle_flags, 0)),
      root_(std::make_unique<Archi_property_tree>()) {}

Archi_project_settings::~Archi_project_settings() { BMKillHandle(&data_); }

// replace_root() can leave the store without a tree. Writers come through here and get a fresh
// empty one, while the const lookups just answer null.
Archi_property_tree& Archi_project_settings::tree() {
    if (!root_) root_ = std::make_unique<Archi_property_tree>();
    return *root_;
}

void Archi_project_settings::tell_unused(const std::string& why) {
    // Set before the told_ test, so a second failure still protects the stored settings though the
    // user is warned only once.
    keep_stored_ = true;
    if (told_) return;
    told_ = true;
    Archi_warning("Project Settings")
        .show("The framing settings stored in this project are not used: " + why +
              ". The default settings apply; the stored settings stay in the project until a setting is changed.");
}

// With version_ 100, a stored 99 returns older_version and 101 newer_version; only 100 goes on to
// the data. Finding nothing or an older version shows no warning and leaves keep_stored_ alone, so
// registered defaults may then be saved over older settings. The other refusals go through
// tell_unused(), which holds that off until a setting changes.
settings_load Archi_project_settings::load() {
    namespace mdi = api::rec::module_data_info;
    api::Record<mdi::Size> info;
    if (host::call<api::fn::ModuleDataInfoGet>(api::ModuleDataInfoGet, module_data_name, info.data()) !=
        api::err::NoError)
        return settings_load::nothing_stored;
    stored_version_ = info.get<std::int32_t>(mdi::DataVersion);
    if (stored_version_ < version_) return settings_load::older_version;
    if (stored_version_ > version_) {
        tell_unused("they were written by a newer version of the add-on (data version " +
                    std::to_string(stored_version_) + ")");
        return settings_load::newer_version;
    }
    const GSPlatformSign sign = info.get<std::uint16_t>(mdi::Platform);
    GSHandle data = nullptr;
    if (host::call<api::fn::ModuleDataGet>(api::ModuleDataGet, module_data_name, &data) != api::err::NoError) {
        BMKillHandle(&data);
        tell_unused("the host did not hand them over");
        return settings_load::unreadable;
    }
    // The old handle is freed only once the host has delivered a new one, which the store then
    // owns.
    BMKillHandle(&data_);
    data_ = data;
    platform_ = sign;
    if (!known_platform_sign(sign)) {
        tell_unused("they were written with the unknown platform sign " + std::to_string(sign));
        return settings_load::unreadable;
    }
    Archi_byte_stream stream;
    stream.load_handle(data_, sign, 0);
    const std::string refused = read_block(stream);
    if (!refused.empty()) {
        tell_unused("they are damaged at " + refused);
        return settings_load::unreadable;
    }
    // A block that holds no setting this version reads (no records, or only records of types
    // it does not know) gives the defaults nothing to stand beside; what it holds stays.
    if (count() == 0) {
        tell_unused("they hold no setting that this version of the add-on can read");
        return settings_load::unreadable;
    }
    return settings_load::loaded;
}

// An empty string means success; otherwise it is the stream's failure text, which load() puts
// after "they are damaged at".
std::string Archi_project_settings::read_block(Archi_byte_stream& stream) {
    return read_settings_block(stream, tree()) ? std::string() : stream.failure();
}

bool Archi_project_settings::save() {
    if (!kept_in_project_) {
        modified_ = false;
        return true;
    }
    Archi_byte_stream stream;
    // The conditional yields a temporary, a copy of the tree or an empty one, which lives until
    // the call returns.
    write_settings_block(root_ ? *root_ : Archi_property_tree(), stream);
    const Int64 size = stream.written_size();
    // The result goes into its own variable so that a null does not overwrite data_, which the
    // destructor must still free.
    GSHandle resized = data_ ? BMReallocHandle(data_, size, 0, 0) : BMAllocateHandle(size, data_handle_flags, 0);
    if (!resized) return false;
    data_ = resized;
    std::memcpy(*data_, stream.data(), static_cast<std::size_t>(size));
    platform_ = GS_WIN_PLATFORM_SIGN;
    // If the host refuses, modified_ and keep_stored_ keep their values, so changed settings still
    // count as unsaved.
    if (host::call<api::fn::ModuleDataStore>(api::ModuleDataStore, module_data_name, version_, data_) !=
        api::err::NoError)
        return false;
    modified_ = false;
    keep_stored_ = false;  // what the project holds now is this store's own
    return true;
}

// Counts handles down and does not delete the store. With two handles the first release goes from
// 2 to 1 and saves nothing; the second reaches 0 and saves if something changed and saving is not
// held. A call at 0 returns early, so the count stays at zero.
void Archi_project_settings::release() {
    if (references_ == 0) return;
    if (--references_ == 0 && modified_ && !save_held_) save();
}

// Registering defaults goes through the setters, which set modified_. Without this reset the last
// release() would save the defaults over stored settings that load() could not use.
void Archi_project_settings::defaults_registered() {
    if (keep_stored_) modified_ = false;
}

Archi_property* Archi_project_settings::find(const std::string& path) const {
    return root_ ? root_->find(path) : nullptr;
}

Archi_property* Archi_project_settings::find_by_name_or_list(const std::string& path) const {
    return root_ ? root_->find_by_name_or_list(path) : nullptr;
}

// Copies the level, so the caller keeps its own. The copy is finished before the old tree is
// destroyed, so `level` may be the present tree itself; pointers that find() gave into the old
// tree must not be used afterwards.
void Archi_project_settings::replace_root(const Archi_property_tree* level) {
    root_ = level ? std::make_unique<Archi_property_tree>(*level) : nullptr;
}

bool Archi_project_settings::set_text(const std::string& path, const std::string& value, const std::string& type_name,
                                      const std::string& list_name, bool limit2list, bool islocked, std::int32_t type,
                                      bool isnull) {
    modified_ = tree().set_value(path, type, type_name, list_name, limit2list, islocked, value, 0, "", "", "", isnull);
    return modified_;
}

bool Archi_project_settings::set_number(const std::string& path, std::int32_t value, const std::string& type_name,
                                        const std::string& list_name, bool limit2list, bool islocked,
                                        const std::string& unit, const std::string& minimum,
                                        const std::string& maximum, bool isnull) {
    // A double holds any int32 exactly, so whole numbers share set_numeric() with decimals and
    // differ only by the Number type.
    return set_numeric(path, Archi_property::Number, value, type_name, list_name, limit2list, islocked, unit, minimum,
                       maximum, isnull);
}

bool Archi_project_settings::set_decimal(const std::string& path, double value, const std::string& type_name,
                                         const std::string& list_name, bool limit2list, bool islocked,
                                         const std::string& unit, const std::string& minimum,
                                         const std::string& maximum, bool isnull) {
    return set_numeric(path, Archi_property::Decimal, value, type_name, list_name, limit2list, islocked, unit, minimum,
                       maximum, isnull);
}

bool Archi_project_settings::set_numeric(const std::string& path, std::int32_t type, double value,
                                         const std::string& type_name, const std::string& list_name, bool limit2list,
                                         bool islocked, const std::string& unit, const std::string& minimum,
                                         const std::string& maximum, bool isnull) {
    modified_ = tree().set_value(path, type, type_name, list_name, limit2list, islocked, "", value, unit, minimum,
                                 maximum, isnull);
    return modified_;
}

// The counted handle.

Archi_settings_handle::Archi_settings_handle(Archi_project_settings* store) : store_(store) {
    if (store_) store_->add_ref();
}

Archi_settings_handle::Archi_settings_handle(const Archi_settings_handle& other) : store_(other.store_) {
    if (store_) store_->add_ref();
}

Archi_settings_handle& Archi_settings_handle::operator=(const Archi_settings_handle& other) {
    // Add first, release second: assigning a handle to itself with a count of 1 goes to 2 and back
    // to 1. The other way round it would reach 0 and could start a save.
    if (other.store_) other.store_->add_ref();
    if (store_) store_->release();
    store_ = other.store_;
    return *this;
}

Archi_settings_handle::~Archi_settings_handle() {
    if (store_) store_->release();
}

}  // namespace Archi_frame
