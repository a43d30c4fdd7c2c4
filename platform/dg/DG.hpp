// The host's dialog library, headless. Dialogs, their items, lists, list views, pop-ups,
// push menus, tree views and tab pages live in memory; alerts and modal dialogs are
// answered by the user driver that the host installs (its scripted user), and every alert
// and dialog shown is recorded.
//
// Conventions of this library:
//  - Dialog ids and item numbers are 16-bit; item numbers count from 1 in the order the
//    items were made (resource order, then DGAppendDialogItem).
//  - List, list-view, pop-up and push-menu positions count from 1. In inserts and deletes
//    DG_LIST_BOTTOM (-1, 0xFFFF) is the end or the last item; 0 in a delete is all items.
//    An insert at a position above the count appends.
//  - Tree-view items are 32-bit ids (from 1, never reused within a tree). Parent 0 is the
//    root. Insert positions: DG_TVI_TOP, DG_TVI_BOTTOM, or the id of the sibling after which
//    the new item goes. -1 (DG_TVI_NONE) means no item.
//  - Texts are GS::UniString. Every text read also has a buffer form for narrow callers:
//    it writes Windows-1252 text into `buffer` of `bufferSize` bytes, the terminating NUL
//    included (longer texts are cut), and returns the number of characters written without
//    the NUL. With a null buffer it writes nothing and returns the whole text's length
//    without the NUL, so a full read needs a buffer of that length + 1. It returns -1 when
//    the dialog, item or position does not exist.
//  - Calls on a dialog id that is not open, or an item that does not exist, do nothing and
//    answer 0 (or an empty text).
//
// Modal runs (DGModalDialog): DG sends message 1 (init), then asks the user driver for
// the next action on the dialog and delivers it as the real library does:
//  - a text or value typed into an edit item: the item changes, then message 6 (change);
//  - a list, list-view, pop-up, push-menu, tab-control or tree-view row selected: the
//    selection changes, then message 6;
//  - a check box or radio button checked: its value changes, then message 4 (click);
//  - a click on an item (buttons, or any item), or a double click (message 5 after the 4);
//  - a close: a click on the window's close box, item DG_CLOSEBOX (-1).
// The rule for clicks (message 4 on any item, close box included): the callback's answer
// r != 0 closes the dialog; DG sends message 3 (close) with item r, frees the dialog id
// and DGModalDialog returns r. An answer of 0 leaves the dialog open. DGAbortModalDialog
// closes it the same way with r = 0 (DGModalDialog then answers 0).
// When the driver has nothing for the dialog and defaults are allowed, DG clicks the
// dialog's default item once: the item marked default in its resource, otherwise the first
// visible, enabled push button (type 1) in item order. When the dialog is still open
// after that, or defaults are not allowed, the run closes the dialog (message 3, item 0)
// and throws DG::UnansweredDialog naming it (its title and resource id) — never a hang.
//
// Message data: message 4, 5 and 6 carry 0; message 9 (focus) and 14 (activate) carry 1 for
// gained/activated and 0 for lost; message 12 (grow) carries the width change in its low
// 16 bits and the height change in its high 16 bits; message 16 (update of a user item)
// points to a DGUserUpdateData.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"
#include "platform/gsroot/Guid.hpp"
#include "platform/gsroot/UniString.hpp"

// ---------------------------------------------------------------------------------------
// Types and numbers

using DGUserData = Int64;     // the 64-bit word given when a dialog is opened
using DGMessageData = Int64;  // the 64-bit word that comes with a message
using DGImage = Int64;        // an item image: a host handle or a number, as given

// The callback of a dialog: every message of the dialog (and of its tab pages) arrives here.
using DGDialCallBack = short (*)(short message, short dialId, short item, DGUserData userData,
                                 DGMessageData msgData);

// Messages.
constexpr short DG_MSG_NULL = 0;  // idle
constexpr short DG_MSG_INIT = 1;
constexpr short DG_MSG_CLOSEREQUEST = 2;
constexpr short DG_MSG_CLOSE = 3;
constexpr short DG_MSG_CLICK = 4;
constexpr short DG_MSG_DOUBLECLICK = 5;
constexpr short DG_MSG_CHANGE = 6;
constexpr short DG_MSG_TRACK = 7;
constexpr short DG_MSG_MOUSEMOVE = 8;
constexpr short DG_MSG_FOCUS = 9;
constexpr short DG_MSG_FILTERCHAR = 10;
constexpr short DG_MSG_HOTKEY = 11;
constexpr short DG_MSG_GROW = 12;
constexpr short DG_MSG_ACTIVATE = 14;
constexpr short DG_MSG_TOPSTATUSCHANGE = 15;
constexpr short DG_MSG_UPDATE = 16;
constexpr short DG_MSG_DRAGDROP = 17;
constexpr short DG_MSG_ITEMHELP = 21;
constexpr short DG_MSG_27 = 27;
constexpr short DG_MSG_USER = 16383;

constexpr short DG_CLOSEBOX = -1;  // the window's close box, as a clicked item

// Item types (DGAppendDialogItem and dialog resources) and their subtypes.
constexpr short DG_ITM_BUTTON = 1;        // subtype 1 push button, 2 bevel button
constexpr short DG_ITM_CHECKBOX = 2;      // value 0 / 1
constexpr short DG_ITM_RADIOBUTTON = 3;   // subtype: the radio group; value 0 / 1
constexpr short DG_ITM_LISTBOX = 4;       // subtype 1 single selection, 2 multiple selection
constexpr short DG_ITM_POPUP = 5;         // value: the selected position
constexpr short DG_ITM_PUSHMENU = 6;      // value: the selected position
constexpr short DG_ITM_LISTVIEW = 7;      // subtype 1 single selection, 2 multiple selection
constexpr short DG_ITM_TREEVIEW = 8;      // subtype 1 single selection, 2 multiple selection
constexpr short DG_ITM_TABCONTROL = 9;    // value: the shown page (from 1)
constexpr short DG_ITM_EDITTEXT = 10;     // one-line text
constexpr short DG_ITM_INTEDIT = 11;      // integer with minimum and maximum
constexpr short DG_ITM_TEXTEDIT = 12;     // subtype 0 one line, 10 several lines with a scroll bar
constexpr short DG_ITM_STATICTEXT = 13;
constexpr short DG_ITM_GROUPBOX = 14;
constexpr short DG_ITM_USERITEM = 15;     // drawn by the add-on on message 16
constexpr short DG_ITM_ICON = 16;
constexpr short DG_ITM_PICTURE = 17;
constexpr short DG_ITM_REALEDIT = 18;     // double with minimum and maximum
constexpr short DG_ITM_USERCONTROL = 19;  // a host user control
constexpr short DG_ITM_SEPARATOR = 20;
constexpr short DG_ITM_PROGRESSBAR = 21;  // value within its range (0 to 100 unless given)

// Fonts of items (DGSetItemFont, DGFontTypeToFont): a size and a style, added.
constexpr short DG_IS_LARGE = 0x0000;
constexpr short DG_IS_SMALL = 0x0001;
constexpr short DG_IS_EXTRASMALL = 0x0002;
constexpr short DG_IS_PLAIN = 0x0000;
constexpr short DG_IS_BOLD = 0x0010;
constexpr short DG_IS_ITALIC = 0x0020;
constexpr short DG_IS_UNDERLINE = 0x0040;

// Positions.
constexpr short DG_LIST_BOTTOM = -1;
constexpr short DG_ALL_ITEMS = 0;
constexpr Int32 DG_TVI_TOP = -65535;
constexpr Int32 DG_TVI_BOTTOM = -65534;
constexpr Int32 DG_TVI_NONE = -1;
constexpr Int32 DG_TVI_ROOT = 0;
// Relations of DGTreeViewGetItem.
constexpr short DG_TVG_NEXT = 1;
constexpr short DG_TVG_PREV = 2;
constexpr short DG_TVG_PARENT = 3;
constexpr short DG_TVG_CHILD = 4;

// Size types of DGGetDialogSize / DGSetDialogSize / DGSetDialogMinSize: 0 the client area,
// 1 the frame (client plus border and title bar); 2 and 3 the same in pixels, which equal
// dialog units here. Position types of DGGetDialogPosition / DGSetDialogPosition: 0 the
// client area's origin, 1 the frame's; their flag 1 asks for coordinates relative to the
// monitor that holds the dialog, 0 for screen coordinates (the same with one monitor at 0, 0).
constexpr short DG_CLIENT = 0;
constexpr short DG_FRAME = 1;
constexpr short DG_FRAME_BORDER = 4;   // frame = client grown by this on the left, right and bottom
constexpr short DG_FRAME_TITLE = 24;   // ... and by this at the top

// Image types of DGListViewSetItemImage / DGListViewSetImage (what Archi_image gives).
constexpr short DG_IMAGE_NONE = 0;
constexpr short DG_IMAGE_HANDLE = 2;    // the address of a bitmap info header
constexpr short DG_IMAGE_RESOURCE = 3;  // a dialog-library picture resource number

// Modeless dialog statuses.
constexpr short DG_PALETTE_DOCKED = 1;
constexpr short DG_DF_FIRST = static_cast<short>(0x8000);  // DGShowModelessDialog: in front of all

// The rectangle of a user item and the drawing context to draw it in (message 16's data).
struct DGUserUpdateData {
    short dialog = 0;
    short item = 0;
    void* drawContext = nullptr;  // a device context of the recorded GDI layer (HDC)
    short left = 0, top = 0, right = 0, bottom = 0;  // the item's rectangle in dialog coordinates
};

struct DGRect {
    short left = 0, top = 0, right = 0, bottom = 0;
};

// DGGetMousePosition: where the mouse is, as DG last saw it.
struct DGMousePosData {
    short dialog = 0;
    short item = 0;  // the item under the mouse, 0 for none
    short h = 0, v = 0;
    short modifiers = 0;
    short reserved = 0;
};

// DGGetUnit: the size of one dialog unit (56 bytes).
struct DGUnitData {
    Int32 hUnit = 1, vUnit = 1;      // dialog units per pixel (1 here)
    Int32 hPixels = 1, vPixels = 1;  // pixels per dialog unit
    double scale = 1.0;
    char reserved[32] = {};
};
static_assert(sizeof(DGUnitData) == 56, "the unit record is 56 bytes");

// One column of a list box (DGListSetTabData), 10 bytes.
struct DGTabData {
    short begPos = 0;
    short endPos = 0;
    short justFlag = 0;
    short truncFlag = 0;
    short reserved = 0;
};
static_assert(sizeof(DGTabData) == 10, "a tab field is 10 bytes");

// ---------------------------------------------------------------------------------------
// Alerts

// Alert kinds as the add-on passes them.
constexpr short DG_ERROR = -1;
constexpr short DG_WARNING = -2;
constexpr short DG_INFORMATION = -3;

// A modal alert. Null texts are absent; an absent button is not shown (with no button
// at all, "OK" is shown as button 1). Returns the number (1, 2 or 3) of the argument that
// named the button the user pressed. A user answer outside the buttons shown throws
// std::logic_error naming the alert.
GSROOT_EXPORT short DGAlert(short type, const char16_t* largeText, const char16_t* smallText,
                            const char16_t* guideText, const char16_t* button1, const char16_t* button2,
                            const char16_t* button3);

// ---------------------------------------------------------------------------------------
// Dialogs
//
// Dialog resources are raw resources 'GDLG' <resource id> of the active resource module
// (files addon/resources/GDLG/<id>.txt of the add-on), in the text form described at the
// top of platform/dg/DG.cpp; a malformed one throws std::invalid_argument naming the
// resource and the line. Resource id 0 opens an empty 500 x 70 dialog whose items the init
// handler appends.

// Runs a modal dialog; returns the answer that closed it (see the rule above), or 0 when the
// resource does not exist. Throws DG::UnansweredDialog when the user leaves it unanswered.
GSROOT_EXPORT short DGModalDialog(short resId, DGDialCallBack callback, DGUserData userData);
// Opens a modeless dialog; message 1 is sent before this returns. Returns its id, 0 on failure.
GSROOT_EXPORT short DGModelessInit(short resId, DGDialCallBack callback, DGUserData userData, short show);
// Opens a dockable palette; its id, 0 on failure. Message 1 is sent by DGBeginProcessEvents.
GSROOT_EXPORT short DGCreateDockablePalette(short resId, DGDialCallBack callback, DGUserData userData,
                                            const GS::Guid& identity);
GSROOT_EXPORT void DGBeginProcessEvents(short dialId);
GSROOT_EXPORT void DGShowModelessDialog(short dialId, short refDialId);
GSROOT_EXPORT short DGHideModelessDialog(short dialId);  // 1 when it was shown
GSROOT_EXPORT void DGModelessClose(short dialId);      // sends message 3 (item 0) and frees the id
GSROOT_EXPORT short DGActivateModelessDialog(short dialId);
GSROOT_EXPORT short DGAbortModalDialog(short dialId);  // 1 when a modal dialog was closed
GSROOT_EXPORT short DGSetModelessDialogStatus(short dialId, short status);  // the previous status
GSROOT_EXPORT short DGGetModelessDialogStatus(short dialId);
GSROOT_EXPORT short DGIsDialogOpen(short dialId);  // the id when open (tab pages included), else 0
GSROOT_EXPORT short DGIsModelessDialogVisible(short dialId);  // 1 shown, 0 hidden, -1 not modeless

// Tab pages: the id of page `pageIndex` (from 1) of a tab control; 0 when there is none.
GSROOT_EXPORT short DGTabControlGetTabPageId(short dialId, short tabItem, short pageIndex);
// A page made at run time from resource `resId` of the active resource module, added as
// the last page of a tab control (as a host dialog adds an add-on's page); its id, 0 when
// the item is no tab control or the resource does not exist. Its messages go to its
// dialog's callback unless a panel handler is set for it (DG::SetPanelMessageHandler).
GSROOT_EXPORT short DGCreateTabPage(short dialId, short tabItem, short resId);
// Removes such a page from its tab control and closes it without messages.
GSROOT_EXPORT void DGDestroyTabPage(short pageId);
// The rectangle of a tab page inside its dialog (for a dialog: its client area from 0, 0).
GSROOT_EXPORT void DGGetTabPageRect(short dialId, short* left, short* top, short* right, short* bottom);

GSROOT_EXPORT void DGSetDialogTitle(short dialId, const GS::UniString& title);
GSROOT_EXPORT GS::UniString DGGetDialogTitle(short dialId);
GSROOT_EXPORT Int32 DGGetDialogTitle(short dialId, char* buffer, Int32 bufferSize);

GSROOT_EXPORT void DGGetDialogSize(short dialId, short sizeType, short* width, short* height);
// Sends message 12 when the client size changed (growable or not). `anchor` 1 keeps the
// top-left corner; `redraw` is recorded only.
GSROOT_EXPORT void DGSetDialogSize(short dialId, short sizeType, short width, short height, short anchor, bool redraw);
GSROOT_EXPORT void DGSetDialogMinSize(short dialId, short sizeType, short width, short height);
GSROOT_EXPORT void DGGetDialogPosition(short dialId, short posType, short relative, short* h, short* v);
GSROOT_EXPORT void DGSetDialogPosition(short dialId, short posType, short relative, short h, short v);
GSROOT_EXPORT void DGMoveDialog(short dialId, short dh, short dv);
// The monitor that holds most of the rectangle (the first one when none does).
GSROOT_EXPORT bool DGGetMonitorRectFromRect(const DGRect& rect, DGRect* monitor);

// ---------------------------------------------------------------------------------------
// Items

// Appends an item; returns its number, 0 when the dialog is not open.
GSROOT_EXPORT short DGAppendDialogItem(short dialId, short type, short subtype, short value, short left, short top,
                                       short width, short height);
GSROOT_EXPORT void DGShowItem(short dialId, short item);
GSROOT_EXPORT void DGHideItem(short dialId, short item);
GSROOT_EXPORT void DGEnableItem(short dialId, short item);
GSROOT_EXPORT void DGDisableItem(short dialId, short item);
GSROOT_EXPORT short DGIsItemEnabled(short dialId, short item);  // 1 / 0
GSROOT_EXPORT short DGIsItemVisible(short dialId, short item);  // 1 / 0
// Sends message 16 for a user item (with a DGUserUpdateData); other items are only recorded.
GSROOT_EXPORT void DGRedrawItem(short dialId, short item);
GSROOT_EXPORT void DGSetFocus(short dialId, short item);  // sends message 9 (lost, then gained)
GSROOT_EXPORT short DGGetFocus(short dialId);
// Asks DG to send `message` for the item; `flags` are recorded.
GSROOT_EXPORT void DGEnableMessage(short dialId, short item, short message, short flags);

GSROOT_EXPORT void DGSetItemText(short dialId, short item, const GS::UniString& text);
GSROOT_EXPORT GS::UniString DGGetItemText(short dialId, short item);
GSROOT_EXPORT Int32 DGGetItemText(short dialId, short item, char* buffer, Int32 bufferSize);
GSROOT_EXPORT void DGSetItemFont(short dialId, short item, short fontType);
GSROOT_EXPORT short DGGetItemFont(short dialId, short item);
// The drawing font (HFONT of the recorded GDI layer) of a DG font type; never null.
GSROOT_EXPORT void* DGFontTypeToFont(short fontType);

GSROOT_EXPORT void DGSetItemImageId(short dialId, short item, short imageId);
GSROOT_EXPORT short DGGetItemImageId(short dialId, short item);
GSROOT_EXPORT void DGSetItemImage(short dialId, short item, DGImage image);
GSROOT_EXPORT DGImage DGGetItemImage(short dialId, short item);

GSROOT_EXPORT short DGGetMousePosition(short dialId, DGMousePosData* position);  // 1 over the dialog
GSROOT_EXPORT void DGGetUnit(DGUnitData* unit);

// Values: edits (integer, real; text edits read their text as a number), check boxes, radio
// buttons (0/1), pop-ups and push menus (the selected position), tab controls (the page).
// Setting a value clamps it to the item's minimum and maximum.
GSROOT_EXPORT Int32 DGGetItemValLong(short dialId, short item);
GSROOT_EXPORT void DGSetItemValLong(short dialId, short item, Int32 value);
GSROOT_EXPORT void DGSetItemMinLong(short dialId, short item, Int32 value);
GSROOT_EXPORT void DGSetItemMaxLong(short dialId, short item, Int32 value);
GSROOT_EXPORT double DGGetItemValDouble(short dialId, short item);
GSROOT_EXPORT void DGSetItemValDouble(short dialId, short item, double value);
GSROOT_EXPORT void DGSetItemMinDouble(short dialId, short item, double value);
GSROOT_EXPORT void DGSetItemMaxDouble(short dialId, short item, double value);
// Radio buttons of one group (their subtype): the checked one, 0 when none.
GSROOT_EXPORT short DGGetCheckedRadio(short dialId, short groupId);
GSROOT_EXPORT void DGSelectRadio(short dialId, short item);  // unchecks the rest of its group

// Layout. Moves and growths inside a Begin/End batch are applied at once as well; the
// batch is recorded.
GSROOT_EXPORT void DGMoveItem(short dialId, short item, short dx, short dy);
GSROOT_EXPORT void DGGrowItem(short dialId, short item, short dw, short dh);
GSROOT_EXPORT void DGMoveGrowItem(short dialId, short item, short dx, short dy, short dw, short dh);
GSROOT_EXPORT void DGBeginMoveGrowItems(short dialId);
GSROOT_EXPORT void DGEndMoveGrowItems(short dialId);
// The item's edges; right = left + width, bottom = top + height. 1 on success, else 0 with
// all four 0.
GSROOT_EXPORT short DGGetItemRect(short dialId, short item, short* left, short* top, short* right, short* bottom);

// ---------------------------------------------------------------------------------------
// List boxes (rows with tab-field columns; column 1 is the row's first text)

GSROOT_EXPORT short DGListGetItemCount(short dialId, short item);
GSROOT_EXPORT void DGListInsertItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGListDeleteItem(short dialId, short item, short pos);
// The first selected row at or after `startItem` (from 1); 0 when none.
GSROOT_EXPORT short DGListGetSelected(short dialId, short item, short startItem);
GSROOT_EXPORT void DGListSelectItem(short dialId, short item, short pos);  // single selection lists deselect the rest
GSROOT_EXPORT short DGListGetSelCount(short dialId, short item);
GSROOT_EXPORT short DGListGetItemStatus(short dialId, short item, short pos);
GSROOT_EXPORT void DGListSetItemStatus(short dialId, short item, short pos, short status);
GSROOT_EXPORT DGUserData DGListGetItemUserData(short dialId, short item, short pos);
GSROOT_EXPORT void DGListSetItemUserData(short dialId, short item, short pos, DGUserData value);
GSROOT_EXPORT short DGListGetItemWidth(short dialId, short item);
GSROOT_EXPORT void DGListSetTabFieldCount(short dialId, short item, short count);
GSROOT_EXPORT short DGListGetTabFieldCount(short dialId, short item);
GSROOT_EXPORT void DGListSetTabData(short dialId, short item, short count, const DGTabData* tabs);
GSROOT_EXPORT std::vector<DGTabData> DGListGetTabData(short dialId, short item);
GSROOT_EXPORT void DGListSetTabItemText(short dialId, short item, short pos, short tabIndex, const GS::UniString& text);
GSROOT_EXPORT GS::UniString DGListGetTabItemText(short dialId, short item, short pos, short tabIndex);
GSROOT_EXPORT Int32 DGListGetTabItemText(short dialId, short item, short pos, short tabIndex, char* buffer,
                                         Int32 bufferSize);
GSROOT_EXPORT short DGListGetTabItemIconId(short dialId, short item, short pos, short tabIndex);
GSROOT_EXPORT void DGListSetTabItemIconId(short dialId, short item, short pos, short tabIndex, short iconId);
GSROOT_EXPORT void DGListSetItemBackgroundColor(short dialId, short item, short pos, unsigned short red,
                                                unsigned short green, unsigned short blue);
GSROOT_EXPORT void DGListSetItemStyle(short dialId, short item, short pos, short style);
// An edit item of the dialog shown in place over one column (tab field, from 1) of the
// list's selected row, as an in-place editor: the item is moved there and shown, and it
// follows the selection; with no row selected it is hidden. Tab field 0 detaches it.
GSROOT_EXPORT void DGListSetDialItemOnTabField(short dialId, short item, short tabIndex, short dialItem);
GSROOT_EXPORT short DGListGetDialItemOnTabField(short dialId, short item, short tabIndex);  // 0 when none
// Drawing of a list box: switched off and on (counted), and one row redrawn (recorded).
GSROOT_EXPORT void DGListDisableDraw(short dialId, short item);
GSROOT_EXPORT void DGListEnableDraw(short dialId, short item);
GSROOT_EXPORT void DGListRedrawItem(short dialId, short item, short pos);
// The height of a list box's rows, in pixels.
constexpr short DG_LIST_ROW_HEIGHT = 16;

// ---------------------------------------------------------------------------------------
// List views

GSROOT_EXPORT short DGListViewGetItemCount(short dialId, short item);
GSROOT_EXPORT void DGListViewInsertItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGListViewDeleteItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGListViewSetItemText(short dialId, short item, short pos, const GS::UniString& text);
GSROOT_EXPORT GS::UniString DGListViewGetItemText(short dialId, short item, short pos);
GSROOT_EXPORT Int32 DGListViewGetItemText(short dialId, short item, short pos, char* buffer, Int32 bufferSize);
GSROOT_EXPORT short DGListViewGetSelected(short dialId, short item, short startItem);  // 0 when none
GSROOT_EXPORT void DGListViewSelectItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGListViewDeselectItem(short dialId, short item, short pos);
GSROOT_EXPORT DGUserData DGListViewGetItemUserData(short dialId, short item, short pos);
GSROOT_EXPORT void DGListViewSetItemUserData(short dialId, short item, short pos, DGUserData value);
// The list view's image strip: its type and value, and its layout (number of images, width).
GSROOT_EXPORT void DGListViewSetImage(short dialId, short item, UInt32 imageType, DGImage image, short imageCount,
                                      short imageWidth);
GSROOT_EXPORT DGImage DGListViewGetImage(short dialId, short item);  // 0 when it has none
GSROOT_EXPORT void DGListViewGetImageLayout(short dialId, short item, short* imageCount, short* imageWidth);
// An item's image: by type and value, by resource id, by index into the strip, or drawn by
// the add-on (owner draw). Each replaces the others.
GSROOT_EXPORT void DGListViewSetItemImage(short dialId, short item, short pos, short imageType, DGImage image);
GSROOT_EXPORT void DGListViewSetItemImageId(short dialId, short item, short pos, short imageType, short imageId);
GSROOT_EXPORT void DGListViewSetItemImageIndex(short dialId, short item, short pos, short index);
GSROOT_EXPORT void DGListViewSetItemOwnerDrawFlag(short dialId, short item, short pos);
GSROOT_EXPORT short DGListViewGetItemImageId(short dialId, short item, short pos);
GSROOT_EXPORT DGImage DGListViewGetItemImage(short dialId, short item, short pos);
GSROOT_EXPORT void DGListViewSetItemStyle(short dialId, short item, short pos, short style);
GSROOT_EXPORT void DGListViewSetItemColor(short dialId, short item, short pos, unsigned short red,
                                          unsigned short green, unsigned short blue);
GSROOT_EXPORT void DGListViewGetItemColor(short dialId, short item, short pos, unsigned short* red,
                                          unsigned short* green, unsigned short* blue);
GSROOT_EXPORT void DGListViewSetItemSize(short dialId, short item, short width, short height);
GSROOT_EXPORT void DGListViewGetItemSize(short dialId, short item, short* width, short* height);
GSROOT_EXPORT void DGListViewDisableDraw(short dialId, short item);
GSROOT_EXPORT void DGListViewEnableDraw(short dialId, short item);

// ---------------------------------------------------------------------------------------
// Pop-ups and push menus (push menus take the pop-up item calls as well)

GSROOT_EXPORT short DGPopUpGetItemCount(short dialId, short item);
GSROOT_EXPORT void DGPopUpInsertItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGPopUpDeleteItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGPopUpSetItemText(short dialId, short item, short pos, const GS::UniString& text);
GSROOT_EXPORT GS::UniString DGPopUpGetItemText(short dialId, short item, short pos);
GSROOT_EXPORT Int32 DGPopUpGetItemText(short dialId, short item, short pos, char* buffer, Int32 bufferSize);
GSROOT_EXPORT DGUserData DGPopUpGetItemUserData(short dialId, short item, short pos);
GSROOT_EXPORT void DGPopUpSetItemUserData(short dialId, short item, short pos, DGUserData value);
GSROOT_EXPORT short DGPopUpGetSelected(short dialId, short item);  // 0 when empty
GSROOT_EXPORT void DGPopUpSelectItem(short dialId, short item, short pos);
GSROOT_EXPORT void DGPopUpSetItemIconId(short dialId, short item, short pos, short iconId);
GSROOT_EXPORT short DGPopUpGetItemIconId(short dialId, short item, short pos);
GSROOT_EXPORT short DGPushMenuGetItemCount(short dialId, short item);
GSROOT_EXPORT void DGPushMenuSelectItem(short dialId, short item, short pos);
GSROOT_EXPORT short DGPushMenuGetSelected(short dialId, short item);

// ---------------------------------------------------------------------------------------
// Tree views

// Inserts under `parent` (0: the root) at DG_TVI_TOP, DG_TVI_BOTTOM or after the sibling
// `insertAfter`; the new id, or DG_TVI_NONE when the parent or sibling does not exist.
GSROOT_EXPORT Int32 DGTreeViewInsertItem(short dialId, short item, Int32 parent, Int32 insertAfter);
GSROOT_EXPORT void DGTreeViewDeleteItem(short dialId, short item, Int32 treeItem);  // 0: all; with its children
GSROOT_EXPORT Int32 DGTreeViewGetItem(short dialId, short item, Int32 treeItem, short relation);
GSROOT_EXPORT Int32 DGTreeViewGetItemCount(short dialId, short item);
GSROOT_EXPORT void DGTreeViewSetItemText(short dialId, short item, Int32 treeItem, const GS::UniString& text);
GSROOT_EXPORT GS::UniString DGTreeViewGetItemText(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT Int32 DGTreeViewGetItemText(short dialId, short item, Int32 treeItem, char* buffer, Int32 bufferSize);
GSROOT_EXPORT short DGTreeViewGetItemIconId(short dialId, short item, Int32 treeItem, short iconType);
GSROOT_EXPORT void DGTreeViewSetItemIconId(short dialId, short item, Int32 treeItem, short iconType, short iconId);
GSROOT_EXPORT DGUserData DGTreeViewGetItemUserData(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT void DGTreeViewSetItemUserData(short dialId, short item, Int32 treeItem, DGUserData value);
GSROOT_EXPORT void DGTreeViewSetItemColor(short dialId, short item, Int32 treeItem, unsigned short red,
                                          unsigned short green, unsigned short blue);
GSROOT_EXPORT void DGTreeViewSelectItem(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT void DGTreeViewDeselectItem(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT Int32 DGTreeViewGetSelCount(short dialId, short item);
// Writes at most maxCount selected ids, in tree order; returns how many it wrote.
GSROOT_EXPORT Int32 DGTreeViewGetSelItems(short dialId, short item, Int32 maxCount, Int32* items);
GSROOT_EXPORT void DGTreeViewExpandItem(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT bool DGTreeViewIsItemExpanded(short dialId, short item, Int32 treeItem);
GSROOT_EXPORT void DGTreeViewDisableDraw(short dialId, short item);
GSROOT_EXPORT void DGTreeViewEnableDraw(short dialId, short item);

// ---------------------------------------------------------------------------------------
// The user, and what was shown

namespace DG {

struct Alert {
    short type = 0;
    std::u16string largeText, smallText, guideText;
    std::vector<std::u16string> buttons;  // the buttons shown, in order
};

// What the user sees of one item.
struct ItemView {
    short number = 0;
    short type = 0, subtype = 0;
    std::u16string text;      // the item's text (a pop-up, push menu or list: the selected row's)
    double value = 0;         // the item's value (check box, radio, pop-up position, edit number)
    bool visible = true, enabled = true;
    short left = 0, top = 0, width = 0, height = 0;
    std::vector<std::u16string> rows;  // list, list-view, pop-up, push-menu rows; tree items depth-first
    short imageId = 0;                 // the item's image (icon) id, 0 for none
    std::vector<short> rowIcons;       // pop-up and push-menu rows: each row's icon id (0 none)
    std::vector<std::vector<std::u16string>> cells;  // list-box rows: the texts of columns 1 to the column count
};

// A dialog as the user sees it; also the record of a dialog shown.
struct DialogView {
    short id = 0;
    short resId = 0;
    std::u16string name;   // the resource's name ("" for dialogs built at run time)
    std::u16string title;
    enum class Kind { Modal, Modeless, Palette } kind = Kind::Modal;
    short width = 0, height = 0;  // client size
    std::vector<ItemView> items;
    short result = 0;       // the answer that closed a modal dialog
    bool closed = false;
    std::vector<DialogView> pages;  // the embedded tab pages, in item order, then page order
};

// One thing the user does in a dialog.
struct DialogAction {
    enum class Kind {
        SetText,      // type `text` into edit item `item` (message 6)
        SetValue,     // set the number `value` in an edit item (message 6)
        Select,       // select row `row` (or the row whose text is `text` when row is 0) of a
                      // list, list view, pop-up, push menu, tab control (page) or tree view (6)
        Check,        // set a check box or radio button to `value` != 0 (message 4)
        Click,        // click item `item` (message 4)
        DoubleClick,  // double-click item `item`, after selecting `row` when given (4, then 5)
        Close,        // the window's close box (message 4 with item -1)
        Hover,        // move the mouse over item `item` (0: off every dialog); a dialog that
                      // asked for idle messages (DGEnableMessage item 0, message 0) gets one
    };
    Kind kind = Kind::Click;
    short item = 0;
    std::u16string text;
    double value = 0;
    Int32 row = 0;
    // The resource id of an embedded tab page whose item `item` is meant; 0 the dialog's
    // own items. A page inside a hidden item cannot be used.
    short page = 0;
};

// Raised by a modal run that the user left unanswered; what() names the dialog.
class GSROOT_EXPORT UnansweredDialog : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user: answers what the add-on asks. The host's scripted user implements it.
class GSROOT_EXPORT UserDriver {
public:
    virtual ~UserDriver();
    // The button pressed for an alert (1-based, within the buttons shown).
    virtual short AnswerAlert(const Alert& alert) = 0;
    // The next action in an open modal dialog; nothing when the user has none for it.
    virtual std::optional<DialogAction> NextDialogAction(const DialogView&) { return std::nullopt; }
    // Whether an unanswered dialog may take its default button.
    virtual bool DialogDefaultsAllowed() const { return true; }
    // A dialog was closed (modal, modeless or palette); its last state.
    virtual void DialogClosed(const DialogView&) {}
    // A modal dialog was left unanswered (or a scripted action did not fit it); `what` names
    // the dialog and says why. DGModalDialog throws UnansweredDialog right after.
    virtual void DialogUnanswered(const DialogView&, const std::string& /*what*/) {}
};

// Installs the user (not owned); null restores the default, which presses button 1 of
// alerts and lets every dialog take its default.
GSROOT_EXPORT void SetUserDriver(UserDriver* driver);
GSROOT_EXPORT UserDriver* GetUserDriver();

// What was shown since the last Clear, in order (for tests and the host's report). A
// dialog is recorded when it closes, with its items as they were then.
GSROOT_EXPORT const std::vector<Alert>& ShownAlerts();
GSROOT_EXPORT const std::vector<DialogView>& ShownDialogs();
GSROOT_EXPORT void ClearShown();

// The current state of an open dialog (tab pages included); nothing when it is not open.
GSROOT_EXPORT std::optional<DialogView> ViewDialog(short dialId);
// The ids of the open dialogs (not their tab pages), oldest first.
GSROOT_EXPORT std::vector<short> OpenDialogs();
// Delivers one user action to an open dialog (modal or modeless) as a modal run would;
// returns false (and *error says why) when the dialog is not open or the action does not
// fit the item (no such item, hidden or disabled, no such row, not an edit field, ...).
GSROOT_EXPORT bool Deliver(short dialId, const DialogAction& action, std::string* error = nullptr);
// Sends any message to an open dialog's callback (tests); its answer.
GSROOT_EXPORT short SendMessage(short dialId, short message, short item, DGMessageData msgData);

// The monitors (the first holds the dialogs); by default one of 1920 x 1080 at 0, 0.
GSROOT_EXPORT void SetMonitors(const std::vector<DGRect>& monitors);
// Where new dialogs open (client origin); by default 100, 100.
GSROOT_EXPORT void SetDefaultDialogPosition(short h, short v);

// The device context that message 16 hands the add-on; by default null. The recorded GDI
// layer sets a provider that gives one per update.
GSROOT_EXPORT void SetDrawContextProvider(std::function<void*(short dialId, short item)> provider);
// The font handle provider of DGFontTypeToFont; by default a distinct dummy per font type.
GSROOT_EXPORT void SetFontProvider(std::function<void*(short fontType)> provider);

// The messages of one dialog or tab page, for the library's C++ panels (DGPanel.hpp): set,
// every message of that dialog or page goes to the handler instead of its dialog's
// callback; an empty handler gives them back to the callback.
using PanelMessageHandler = std::function<short(short message, short item, DGMessageData msgData)>;
GSROOT_EXPORT void SetPanelMessageHandler(short dialId, PanelMessageHandler handler);

// Closes every open dialog without messages and forgets them (tests, host shut-down).
GSROOT_EXPORT void ResetDialogs();

}  // namespace DG
