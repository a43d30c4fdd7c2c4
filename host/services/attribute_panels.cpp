// The host's attribute settings dialog with an add-on's attribute panel on it, and the data
// object of the attribute it edits: the attribute's record through the attribute service,
// the user data kept with a composite in the project.
#include "host/services/attribute_panels.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace host::services {

namespace {

namespace ar = api::rec::attribute;
namespace ud = api::rec::user_data;
constexpr std::int32_t kCompositeType = 5;
constexpr short kDialogWidth = 480, kDialogHeight = 160;
constexpr short kTabItemHeight = 120;

// The dialog needs a callback, but nothing in it reacts to messages, so each is answered with 0.
short no_messages(short, short, short, DGUserData, DGMessageData) { return 0; }

// Only composites carry user data here, so other types give null. The pointer leads into the
// model's own list and holds only until that list changes.
Composite* composite_of(Model& m, std::int32_t type, std::int16_t index) {
    if (type != kCompositeType) return nullptr;
    for (Composite& c : m.composites)
        if (c.index == index) return &c;
    return nullptr;
}

}  // namespace

GSErrCode AttributeDataObject::GetAPIAttribute(void* attribute968) const {
    if (!attribute968) return api::err::BadParameter;
    // The record is cleared first so that the service sees only the type and index, which tell it
    // what to fetch, and no leftovers from the caller.
    std::memset(attribute968, 0, ar::Size);
    api::set<std::int32_t>(attribute968, ar::Type, type_);
    api::set<std::int16_t>(attribute968, ar::Index, index_);
    // The call goes through the same function table that add-ons use, so a panel sees what the
    // attribute service would give it. An empty slot is answered with an error.
    auto get = reinterpret_cast<api::fn::AttributeGet>(d_.table.slot[api::AttributeGet]);
    return get ? get(d_.module_handle, attribute968) : api::err::BadParameter;
}

GSErrCode AttributeDataObject::GetAPIAttributeUserData(void* userData24) const {
    if (!userData24) return api::err::BadParameter;
    const Composite* c = composite_of(d_.model, type_, index_);
    // Checked before the record is cleared, so an unknown composite leaves the caller's record as
    // it was.
    if (!c) return api::err::BadIndex;
    std::memset(userData24, 0, ud::Size);
    if (!c->user_data) return api::err::NoError;  // no data: version 0, no handle
    const UserData& u = *c->user_data;
    api::set<std::uint16_t>(userData24, ud::Version, u.version);
    api::set<std::uint16_t>(userData24, ud::Platform, u.platform);
    api::set<std::uint32_t>(userData24, ud::Flags, u.flags);
    api::set<std::uint32_t>(userData24, ud::Field8, u.extra);
    // The caller gets a fresh copy of the bytes in a new handle. Nothing here keeps or frees that
    // handle, and changing it does not alter the composite.
    GSHandle h = BMAllocateHandle(Int64(u.bytes.size()), 0, 0);
    if (!h) return ErrMemoryFull;
    if (!u.bytes.empty()) std::memcpy(*h, u.bytes.data(), u.bytes.size());
    api::set<GSHandle>(userData24, ud::Data, h);
    return api::err::NoError;
}

GSErrCode AttributeDataObject::SetAPIAttributeUserData(const void* userData24) {
    if (!userData24) return api::err::BadParameter;
    Composite* c = composite_of(d_.model, type_, index_);
    if (!c) return api::err::BadIndex;
    // The new data is put together in full before it replaces the old, so nothing of the earlier
    // version, flags or bytes remains.
    UserData u;
    u.version = api::get<std::uint16_t>(userData24, ud::Version);
    u.platform = api::get<std::uint16_t>(userData24, ud::Platform);
    u.flags = api::get<std::uint32_t>(userData24, ud::Flags);
    u.extra = api::get<std::uint32_t>(userData24, ud::Field8);
    const GSHandle h = api::get<GSHandle>(userData24, ud::Data);
    const Int64 size = h ? BMGetHandleSize(h) : 0;
    // The bytes are copied, so the handle stays the caller's. A null or empty handle stores user
    // data without bytes, which still counts as present.
    if (size > 0) u.bytes.assign(*h, *h + size);
    c->user_data = std::move(u);
    d_.changed();
    d_.add_log("attribute settings: user data of composite " + std::to_string(index_) + " stored, " +
               std::to_string(size > 0 ? size : 0) + " bytes");
    return api::err::NoError;
}

void AttributeDataObject::show(std::int16_t index) {
    // The index must change before the notice goes out, because a panel that reads the attribute
    // in response gets the one index_ names.
    index_ = index;
    NotifyAttributeChanged();
}

AttributeSettingsDialog::AttributeSettingsDialog(HostState& d, std::int32_t type, std::int16_t index,
                                                 VBAD::APIAttrUIPanel& panel)
    : d_(d), data_(d, type, index), panel_(panel) {
    dialog_ = DGModelessInit(0, &no_messages, 0, 1);
    if (dialog_ == 0) throw std::runtime_error("the attribute settings dialog cannot be opened");
    DGSetDialogTitle(dialog_, GS::UniString(u"Attribute Settings"));
    DGSetDialogSize(dialog_, DG_CLIENT, kDialogWidth, kDialogHeight, 1, false);
    const short tab = DGAppendDialogItem(dialog_, DG_ITM_TABCONTROL, 0, 0, 0, 0, kDialogWidth, kTabItemHeight);
    DGShowItem(dialog_, tab);
    DG::TabPage* made = nullptr;
    // The page is given a pointer to data_, a member of this dialog, so the dialog must stay in
    // place for as long as the page lives.
    if (!panel_.CreatePage(DG::TabControl(dialog_, tab), &data_, &made) || made == nullptr) {
        // A constructor that throws never reaches its destructor, so the dialog has to be closed
        // here.
        DGModelessClose(dialog_);
        throw std::runtime_error("the attribute panel made no page");
    }
    page_ = made->GetId();
    d_.add_log("attribute settings dialog opened with the page of panel " + std::to_string(panel_.GetRefCon()));
    // Sent last, once the page exists and page_ is known, so that the panel can fill its items
    // from the data object.
    DG::SendMessage(page_, DG_MSG_INIT, 0, 0);
}

AttributeSettingsDialog::~AttributeSettingsDialog() {
    // The page goes before the dialog that holds its tab. data_ is still alive at this point,
    // since members are destroyed only after this body.
    panel_.DestroyPage();
    DGModelessClose(dialog_);
}

}  // namespace host::services
