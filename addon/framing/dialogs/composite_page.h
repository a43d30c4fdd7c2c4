// The composite page: a tab page for the host's settings dialog of a composite attribute,
// on which the user marks the composite as framed, chooses its wall-frame part and that
// part's values through the host's object settings dialog, and sees the skin presets of the
// chosen settings. The page keeps them as the composite's user data. No part of the add-on
// registers the panel with the host, so the host never shows the page;
// make_composite_panel is its one entry point.
#pragma once
#include <memory>

#include "api/host_records.h"
#include "api/record.h"
#include "framing/members/composite_data.h"
#include "platform/dg/DGPanel.hpp"
#include "platform/vbelem/VBAttrDialogs.hpp"

class composite_tabpage : public DG::TabPage {
public:
    // Item numbers of the page's dialog resource.
    static constexpr short framed_item = 2;
    static constexpr short settings_item = 3;
    static constexpr short presets_item = 4;

    composite_tabpage(const DG::TabControl& parent, VBAD::APIAttrUIDataObject* data);

    VBAD::APIAttrUIDataObject& attribute_data() const { return *data_; }

    DG::CheckBox framed;
    DG::Button settings;
    DG::LeftText presets;

private:
    VBAD::APIAttrUIDataObject* data_;  // the host's, not owned
};

class composite_observer : public DG::PanelObserver,
                           public DG::ButtonItemObserver,
                           public DG::CheckItemObserver,
                           public DG::CompoundItemObserver,
                           public VBAD::IAPIAttrUIDataObserver {
public:
    explicit composite_observer(composite_tabpage& page);
    composite_observer(const composite_observer&) = delete;
    composite_observer& operator=(const composite_observer&) = delete;
    ~composite_observer() override;

    void PanelOpened(const DG::PanelOpenEvent& event) override;
    void ButtonClicked(const DG::ButtonClickEvent& event) override;
    void CheckItemChanged(const DG::CheckItemChangeEvent& event) override;
    void APIAttributeChanged() override;

    const composite_data& data() const { return data_; }

private:
    using attribute_record = api::Record<api::rec::attribute::Size>;

    // The data from the attribute's user data; false (the data reset) when there is none
    // or it cannot be read.
    bool load();
    void refresh();
    void store();
    void show_presets();
    void choose_settings();
    // The data's part and values made the host's default object settings; false when the
    // part is not in the loaded libraries.
    bool prepare_object_defaults();
    attribute_record read_attribute() const;

    composite_data data_;
    composite_tabpage& page_;
    attribute_record current_attribute_;
};

class composite_panel : public VBAD::APIAttrUIPanel {
public:
    explicit composite_panel(Int32 ref_con) : VBAD::APIAttrUIPanel(ref_con) {}
    ~composite_panel() override;

    bool CreatePage(const DG::TabControl& tab_control, VBAD::APIAttrUIDataObject* data, DG::TabPage** tab_page) override;
    void DestroyPage() override;

    // The page's observer while the page is open (tests); null otherwise.
    const composite_observer* observer() const { return observer_.get(); }

private:
    std::unique_ptr<composite_tabpage> page_;
    std::unique_ptr<composite_observer> observer_;
};

// The composite panel, for a host dialog that asks for it.
std::unique_ptr<VBAD::APIAttrUIPanel> make_composite_panel(Int32 ref_con);
