// The composite page, its observer and its panel: the page shows and edits a composite's
// framing data, which it reads from the composite's user data whenever it opens or the
// host's dialog turns to another composite, and writes back at every change.
#include "framing/dialogs/composite_page.h"

#include <cstring>
#include <string>

#include "api/object_records.h"
#include "attributes/layers.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "core/notify.h"
#include "core/project.h"
#include "core/resources.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "elements/user_data.h"
#include "framing/part_names.h"
#include "library/lib_part.h"
#include "library/libpart_definition.h"
#include "library/library.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"

using namespace Archi_frame;

namespace {

namespace ar = api::rec::attribute;
namespace os = api::rec::object_settings;
namespace hd = api::rec::header;

constexpr short page_resource = 32414;
constexpr char unreadable_data[] =
    "Failed to load Composite Data, Unknown Platform Sign.  You will need to reset your composite Frame types.";

std::string part_missing_text(const std::string& name) {
    return "This tool requires '" + name +
           "' to be in the loaded libraries.  Please add framing objects to the loaded libraries using the Library "
           "Manager... menu.";
}

}  // namespace

// ---- the page ----

composite_tabpage::composite_tabpage(const DG::TabControl& parent, VBAD::APIAttrUIDataObject* data)
    : DG::TabPage(parent, addon_resource_module(), short(resource_base() + page_resource)),
      framed(*this, framed_item),
      settings(*this, settings_item),
      presets(*this, presets_item),
      data_(data) {}

// ---- the observer ----

composite_observer::composite_observer(composite_tabpage& page) : page_(page) {
    // Registers with three sources: the page for its opening, its items for clicks and ticks, and
    // the attribute data for a change of attribute. The observer holds a reference to the page, so
    // the page must outlive it.
    page_.Attach(static_cast<DG::PanelObserver&>(*this));
    AttachToAllItems(page_);
    page_.attribute_data().Attach(*this);
}

// Undoes the three registrations in reverse order. It works through the page and its attribute
// data, so both must still exist at this point.
composite_observer::~composite_observer() {
    page_.attribute_data().Detach(*this);
    DetachFromAllItems(page_);
    page_.Detach(static_cast<DG::PanelObserver&>(*this));
}

composite_observer::attribute_record composite_observer::read_attribute() const {
    attribute_record record;
    page_.attribute_data().GetAPIAttribute(record.data());
    return record;
}

void composite_observer::PanelOpened(const DG::PanelOpenEvent&) {
    refresh();
    // Remembers which attribute is on show, so that APIAttributeChanged() can tell a switch to
    // another one from a change to this one. The name and GUID given to the frame object are also
    // taken from this record.
    current_attribute_ = read_attribute();
}

void composite_observer::APIAttributeChanged() {
    const attribute_record shown = read_attribute();
    // A notice about the attribute already shown is ignored; the page then keeps its data and its
    // items without reading them again.
    if (shown.get<std::int16_t>(ar::Index) == current_attribute_.get<std::int16_t>(ar::Index)) return;
    current_attribute_ = shown;
    refresh();
}

// Returns false in two cases: the attribute has no user data, which passes silently, or the data
// can't be read, which shows an alert. Both reset data_, so nothing of the previously shown
// composite is carried over.
bool composite_observer::load() {
    Archi_user_data record{std::uint16_t(composite_data::stored_version)};
    page_.attribute_data().GetAPIAttributeUserData(record.host_record().data());
    if (record.data() == nullptr) {
        data_.reset();
        return false;
    }
    // Data of another platform sign is refused as it stands: its counts and sizes are in
    // that platform's byte order (composite_data::read).
    bool loaded = false;
    try {
        loaded = data_.read(record.data(), record.platform(), std::int16_t(record.version()));
    } catch (const Archi_exception&) {
        // An exception from reading counts as refused data, so control still reaches the release
        // of the record below and the page falls back to its empty state.
        loaded = false;
    }
    record.free_data();
    if (!loaded) {
        Archi_error("Error").show(unreadable_data);
        data_.reset();
    }
    return loaded;
}

void composite_observer::show_presets() { page_.presets.SetText(to_unicode_string(data_.skin_preset_list())); }

void composite_observer::refresh() {
    if (load()) {
        show_presets();
        page_.framed.SetState(data_.enabled());
        page_.settings.SetStatus(data_.enabled());
        return;
    }
    page_.framed.Uncheck();
    page_.settings.Disable();
    page_.presets.SetText(GS::UniString());
}

// Writes data_ into a block, copies that into a user data record and hands the record to the
// attribute. The block and the record's copy are separate allocations and both are released here,
// the block even when the copy fails. The record's data must last until the attribute has taken
// it.
void composite_observer::store() {
    GSHandle block = nullptr;
    std::uint32_t size = 0;
    // Without a block there is nothing to store: the attribute keeps what it had.
    if (!data_.write(block, size)) return;
    Archi_user_data record{std::uint16_t(composite_data::stored_version)};
    const bool copied = record.set_data(block, std::int32_t(size));
    BMKillHandle(&block);
    if (copied) page_.attribute_data().SetAPIAttributeUserData(record.host_record().data());
    record.free_data();
}

void composite_observer::CheckItemChanged(const DG::CheckItemChangeEvent& event) {
    if (event.source != &page_.framed) return;
    const bool ticked = page_.framed.IsChecked();
    page_.settings.SetStatus(ticked);
    // data_ has to change before the next two calls, because the preset text and the stored block
    // are both made from it.
    data_.set_enabled(ticked);
    show_presets();
    store();
}

void composite_observer::ButtonClicked(const DG::ButtonClickEvent& event) {
    if (event.source != &page_.settings) return;
    choose_settings();
}

void composite_observer::choose_settings() {
    // Declared first, so that they put the layers and the user's object defaults back last.
    Archi_layer_saver layers(true);
    object_defaults_saver defaults;
    // The defaults are set up before the dialog opens, so that it starts from this composite's
    // object. On failure the two savers still run their destructors.
    if (!prepare_object_defaults()) return;
    api::Record<os::Size> block;
    block.set<std::int32_t>(hd::Type, std::int32_t(element_type::object));
    std::memcpy(api::at(block.data(), os::SubtypeId), part_names::wall_frame_subtype_id,
                sizeof part_names::wall_frame_subtype_id);
    // With any other result, such as a cancelled dialog, data_ and the attribute's stored data
    // stay as they were.
    if (host::interface(api::code::OBJS, block.data()) == api::err::NoError) {
        data_.read_object_settings(block.data());
        show_presets();
        store();
    }
    // The parameters are disposed of whether or not the dialog was accepted, and not before
    // read_object_settings() has had the block that refers to them.
    GSHandle params = block.get<GSHandle>(os::Parameters);
    if (params) host::call<api::fn::ParamsDispose>(api::ParamsDispose, &params);
}

// Makes the composite's library part the host's default object: finds the part, shows and unlocks
// its layer, fills in the stored settings, then the composite's name and GUID. It changes layers
// and defaults without restoring them, so it must run while the savers in choose_settings() are
// alive. False means that no dialog should open.
bool composite_observer::prepare_object_defaults() {
    const std::string name = data_.library_part_name();
    if (!application().project().library().definition_by_name(to_unicode(name))) {
        Archi_message("Information").alert(Archi_notify::warning_kind, "Loaded Libraries", part_missing_text(name), "OK",
                                           "", "");
        return false;
    }
    std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(name, &application().project().library());
    // This pointer refers to the part held by the unique_ptr above, so it is good for as long as
    // that is; it is null when the part is not an object.
    Archi_object* object = Archi_object::as_object(part.get());
    if (object == nullptr) return false;
    application().project().specification().show_and_unlock_layer(std::uint16_t(object->layer()));
    object->reload_memo();
    data_.apply_to_object(*object);
    const char* attribute_name = reinterpret_cast<const char*>(api::at(current_attribute_.data(), ar::Name));
    // The attribute's name is a fixed-size field, so its length is bounded by the field in case no
    // zero closes it.
    object->set_string(part_names::frame::composite_name,
                       to_unicode(std::string(attribute_name, strnlen(attribute_name, ar::NameSize))));
    object->set_string(part_names::frame::composite_guid,
                       guid_to_unicode_string(current_attribute_.get<API_Guid>(ar::Guid)).str());
    return object->make_default(&application().project().plan());
}

// ---- the panel ----

composite_panel::~composite_panel() { DestroyPage(); }

// Refuses null arguments before creating anything. The panel keeps ownership of the page; tabPage
// and the caller's pointer merely refer to it and are no longer valid after DestroyPage(). The
// observer comes last because its constructor attaches to the finished page.
bool composite_panel::CreatePage(const DG::TabControl& tab_control, VBAD::APIAttrUIDataObject* data,
                                 DG::TabPage** tab_page) {
    if (data == nullptr || tab_page == nullptr) return false;
    Own_resources own;
    page_ = std::make_unique<composite_tabpage>(tab_control, data);
    tabPage = page_.get();
    *tab_page = page_.get();
    observer_ = std::make_unique<composite_observer>(*page_);
    return true;
}

// The observer must go before the page, since its destructor detaches from it. A second call does
// no harm, as both pointers are then empty, so the destructor can call this after the page has
// already been destroyed.
void composite_panel::DestroyPage() {
    observer_.reset();
    page_.reset();
    tabPage = nullptr;
}

std::unique_ptr<VBAD::APIAttrUIPanel> make_composite_panel(Int32 ref_con) {
    return std::make_unique<composite_panel>(ref_con);
}
