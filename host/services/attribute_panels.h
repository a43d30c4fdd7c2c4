// The host's attribute settings dialog as far as an add-on's attribute panel meets it: the
// dialog opens with a tab control, asks the panel to make its page on it for the attribute
// being edited, tells the page it opened, can be switched to another attribute of the same
// type, and asks the panel to destroy its page when it closes. The data object it hands the
// page reads the attribute's record and keeps the attribute's user data in the project.
#pragma once
#include <cstdint>
#include <memory>

#include "host/services/host_state.h"
#include "platform/vbelem/VBAttrDialogs.hpp"

namespace host::services {

// The attribute of one type and index that a settings dialog edits.
class AttributeDataObject final : public VBAD::APIAttrUIDataObject {
public:
    AttributeDataObject(HostState& d, std::int32_t type, std::int16_t index) : d_(d), type_(type), index_(index) {}

    GSErrCode GetAPIAttribute(void* attribute968) const override;
    GSErrCode GetAPIAttributeUserData(void* userData24) const override;
    GSErrCode SetAPIAttributeUserData(const void* userData24) override;

    std::int16_t index() const { return index_; }
    // The dialog shows another attribute (or the same one again); the observers hear of it.
    void show(std::int16_t index);

private:
    HostState& d_;
    std::int32_t type_;
    std::int16_t index_;
};

class AttributeSettingsDialog {
public:
    // Opens the dialog for the attribute and asks the panel for its page; the page is told
    // it opened. Throws std::runtime_error when the panel makes no page.
    AttributeSettingsDialog(HostState& d, std::int32_t type, std::int16_t index, VBAD::APIAttrUIPanel& panel);
    AttributeSettingsDialog(const AttributeSettingsDialog&) = delete;
    AttributeSettingsDialog& operator=(const AttributeSettingsDialog&) = delete;
    // Closes the dialog, the panel destroying its page first.
    ~AttributeSettingsDialog();

    short dialog() const { return dialog_; }
    short page() const { return page_; }
    AttributeDataObject& data() { return data_; }

private:
    HostState& d_;
    AttributeDataObject data_;
    VBAD::APIAttrUIPanel& panel_;
    short dialog_ = 0;
    short page_ = 0;
};

}  // namespace host::services
