// The attribute-panel interface of the host's element-dialog library: an add-on's panel
// object, which the host asks to make its tab page when an attribute settings dialog opens
// and to destroy it when the dialog closes, and the data object of the attribute being
// edited that the host hands to the page. Observers of the data object hear when the
// dialog shows another attribute.
#pragma once
#include <vector>

#include "platform/dg/DGPanel.hpp"
#include "platform/gsroot/GSTypes.hpp"

namespace VBAD {

class GSROOT_EXPORT IAPIAttrUIDataObserver {
public:
    virtual ~IAPIAttrUIDataObserver();
    // The dialog now edits another attribute, or the attribute was changed.
    virtual void APIAttributeChanged() {}
};

// The attribute being edited, as the host gives it to a page. Records are the host's: the
// 968-byte attribute record and the 24-byte user-data record (api/host_records.h).
class GSROOT_EXPORT APIAttrUIDataObject {
public:
    APIAttrUIDataObject() = default;
    APIAttrUIDataObject(const APIAttrUIDataObject&) = delete;
    APIAttrUIDataObject& operator=(const APIAttrUIDataObject&) = delete;
    virtual ~APIAttrUIDataObject();

    void Attach(IAPIAttrUIDataObserver& observer);
    void Detach(IAPIAttrUIDataObserver& observer);

    // The attribute's record.
    virtual GSErrCode GetAPIAttribute(void* attribute968) const = 0;
    // The attribute's user data: version, platform sign, flags and a new handle of its
    // bytes that the caller frees (null when there is none).
    virtual GSErrCode GetAPIAttributeUserData(void* userData24) const = 0;
    // Stores the record's bytes (of its handle) as the attribute's user data.
    virtual GSErrCode SetAPIAttributeUserData(const void* userData24) = 0;

protected:
    void NotifyAttributeChanged();

private:
    std::vector<IAPIAttrUIDataObserver*> observers_;
};

class GSROOT_EXPORT APIAttrUIPanel {
public:
    explicit APIAttrUIPanel(Int32 refCon) : refCon_(refCon) {}
    APIAttrUIPanel(const APIAttrUIPanel&) = delete;
    APIAttrUIPanel& operator=(const APIAttrUIPanel&) = delete;
    virtual ~APIAttrUIPanel();

    // Makes the page on the host's tab control for the attribute of `data`; true with the
    // page in *tabPage when it was made.
    virtual bool CreatePage(const DG::TabControl& tabControl, APIAttrUIDataObject* data, DG::TabPage** tabPage) = 0;
    virtual void DestroyPage() = 0;
    // The page the panel made; null when there is none.
    DG::TabPage* GetTabPage() const { return tabPage; }
    Int32 GetRefCon() const { return refCon_; }

protected:
    DG::TabPage* tabPage = nullptr;

private:
    Int32 refCon_;
};

}  // namespace VBAD
