// The dialog control classes' operations, each one host dialog call on its item.
#include "services/controls.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/localised_strings.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace {

// Gives dialog items, addressed by dialog_id_ and item_, an object interface over DG calls. Text
// controls add row and column counts, and the list box also owns the tab fields that hold its
// column edges. Its set_size() brings the counts, the tab fields and DG's own rows into line,
// which is why the edge setters end by calling it. The tree view keeps no items itself: it asks DG
// for children, siblings and parents, and walk_tree() turns those answers into a depth-first
// visit.
constexpr std::int32_t tree_top = -65535;
constexpr std::int32_t tree_bottom = -65534;
// The answer get_item() can give for a parent; depth() stops on it without counting a further
// level.
constexpr std::int32_t tree_none = -1;
constexpr short relation_next = 1;
constexpr short relation_parent = 3;
constexpr short relation_child = 4;

// Cuts towards zero: 12.9 gives 12 and -3.7 gives -3. Coordinates have to fit in 16 bits.
short to16(double v) { return static_cast<short>(static_cast<std::int32_t>(v)); }

GS::UniString uni(const std::string& text) { return GS::UniString(text); }

// A narrow read into a buffer of `size` bytes: the characters DG wrote.
template <typename Read>
std::string buffer_read(std::size_t size, Read read) {
    // Zero-filled, so the text is terminated even where DG writes no 0.
    std::vector<char> buffer(size, '\0');
    const Int32 n = read(buffer.data(), static_cast<Int32>(size));
    if (n <= 0) return std::string();
    // The count DG answers is capped by the buffer size and then by the first 0, so it may include
    // the terminator: an answer of 5 for "Wall" still gives 4 characters.
    return std::string(buffer.data(), strnlen(buffer.data(), std::min<std::size_t>(std::size_t(n), size)));
}

}  // namespace

// Compares byte by byte over the shorter length only. When one text begins with the other, neither
// sorts before the other, so "Wall" and "Wall 2" count as equal here.
bool sorts_before(const std::string& text, const std::string& other) {
    const std::size_t n = std::min(text.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared unsigned, so that bytes above 127 come after the ASCII letters where char is
        // signed.
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(other[i]);
        if (a != b) return a < b;
    }
    return false;
}

// ---- Archi_control ----

Archi_control::Archi_control(std::uint16_t dialog_id, std::uint16_t item) : dialog_id_(dialog_id), item_(item) {}

Archi_control::~Archi_control() = default;

std::uint16_t Archi_control::item_id() const { return item_; }

void Archi_control::show() { DGShowItem(dialog_id_, item_); }
void Archi_control::hide() { DGHideItem(dialog_id_, item_); }
void Archi_control::disable() { DGDisableItem(dialog_id_, item_); }
void Archi_control::enable() { DGEnableItem(dialog_id_, item_); }

void Archi_control::set_rect(const Archi_rect& r) {
    const short left = to16(r.first().x());
    const short top = to16(r.first().y());
    const short width = to16(r.second().x() - r.first().x());
    const short height = to16(r.second().y() - r.first().y());
    short l = 0, t = 0, rt = 0, b = 0;
    DGGetItemRect(dialog_id_, item_, &l, &t, &rt, &b);
    // DG moves and grows by differences, so the wanted rectangle is compared with the current one.
    // From (10, 20)-(110, 50) to (15, 20)-(135, 50) gives dx 5, dy 0, dw 20 and dh 0, which takes
    // the combined call.
    const short dx = static_cast<short>(left - l);
    const short dy = static_cast<short>(top - t);
    const short dw = static_cast<short>(width - (rt - l));
    const short dh = static_cast<short>(height - (b - t));
    // Leaves before the move is begun, so an unchanged rectangle causes no work in the dialog and
    // no begin without its end.
    if (dx == 0 && dy == 0 && dw == 0 && dh == 0) return;
    DGBeginMoveGrowItems(dialog_id_);
    if (dx == 0 && dy == 0)
        DGGrowItem(dialog_id_, item_, dw, dh);
    else if (dw == 0 && dh == 0)
        DGMoveItem(dialog_id_, item_, dx, dy);
    else
        DGMoveGrowItem(dialog_id_, item_, dx, dy, dw, dh);
    DGEndMoveGrowItems(dialog_id_);
}

Archi_rect Archi_control::rect() const {
    short l = 0, t = 0, r = 0, b = 0;
    DGGetItemRect(dialog_id_, item_, &l, &t, &r, &b);
    // Left-top first and right-bottom second, the same corner order set_rect() expects, so a
    // rectangle read here can be set again unchanged.
    return Archi_rect(Archi_point(l, t, 0.0), Archi_point(r, b, 0.0));
}

void Archi_control::move_by(const Archi_point& d) {
    DGBeginMoveGrowItems(dialog_id_);
    DGMoveItem(dialog_id_, item_, to16(d.x()), to16(d.y()));
    DGEndMoveGrowItems(dialog_id_);
}

void Archi_control::grow_by(const Archi_point& d) {
    DGBeginMoveGrowItems(dialog_id_);
    DGGrowItem(dialog_id_, item_, to16(d.x()), to16(d.y()));
    DGEndMoveGrowItems(dialog_id_);
}

bool Archi_control::is_enabled() const { return DGIsItemEnabled(dialog_id_, item_) != 0; }

// ---- Archi_text_control ----

Archi_text_control::Archi_text_control(std::uint16_t dialog_id, std::uint16_t item, std::int16_t columns,
                                       std::int16_t rows)
    : Archi_control(dialog_id, item), columns_(columns), rows_(rows) {}

// Accepts every cell, so for a plain text control the checks below pass; Archi_list_box has its
// own test against its counts.
bool Archi_text_control::is_valid(std::int16_t, std::int16_t) const { return true; }

// A negative number keeps the current count. Rows come first here, while the constructors take
// columns first.
void Archi_text_control::set_size(std::int16_t rows, std::int16_t columns) {
    if (rows >= 0) rows_ = rows;
    if (columns >= 0) columns_ = columns;
}

void Archi_text_control::row_added(std::int16_t) { ++rows_; }

// Position 0 leaves one row whatever the count was: with 5 rows, removing position 3 leaves 4 and
// position 0 leaves 1.
void Archi_text_control::row_removed(std::int16_t position) {
    if (position == 0)
        rows_ = 1;
    else
        --rows_;
}

// Row and column serve only the validity check; the icon belongs to the whole item. The same holds
// for set_text() and the two getters.
void Archi_text_control::set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column) {
    if (is_valid(row, column)) DGSetItemImageId(dialog_id_, item_, image_id);
}

void Archi_text_control::set_text(const std::string& text, std::int16_t row, std::int16_t column) {
    if (is_valid(row, column)) DGSetItemText(dialog_id_, item_, uni(text));
}

void Archi_text_control::icon(std::int16_t& image_id, std::int16_t row, std::int16_t column) const {
    image_id = is_valid(row, column) ? DGGetItemImageId(dialog_id_, item_) : 0;
}

void Archi_text_control::text(std::string& text, std::int16_t row, std::int16_t column) const {
    text.clear();
    if (!is_valid(row, column)) return;
    text = buffer_read(256, [&](char* b, Int32 n) { return DGGetItemText(dialog_id_, item_, b, n); });
}

// Here the row does choose the entry, while the column is only checked.
void Archi_text_control::popup_set_text(const std::string& text, std::int16_t row, std::int16_t column) {
    if (is_valid(row, column)) DGPopUpSetItemText(dialog_id_, item_, row, uni(text));
}

void Archi_text_control::popup_text(std::string& text, std::int16_t row, std::int16_t column) const {
    text.clear();
    if (!is_valid(row, column)) return;
    // A 256-byte buffer read with the limit 254.
    text = buffer_read(254, [&](char* b, Int32 n) { return DGPopUpGetItemText(dialog_id_, item_, row, b, n); });
}

void Archi_text_control::popup_set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column) {
    if (is_valid(row, column)) DGPopUpSetItemIconId(dialog_id_, item_, row, image_id);
}

void Archi_text_control::popup_icon(std::int16_t& image_id, std::int16_t row, std::int16_t) const {
    image_id = DGPopUpGetItemIconId(dialog_id_, item_, row);
}

bool Archi_text_control::popup_is_selected(std::int16_t row) const {
    return is_valid(row, 1) && selected_item(1) == row;
}

// The popup's choice is kept as the item's long value, the number popup_selected() reads back.
void Archi_text_control::popup_select(std::int16_t row) {
    if (is_valid(row, 1)) DGSetItemValLong(dialog_id_, item_, row);
}

std::int32_t Archi_text_control::popup_selected() const { return DGGetItemValLong(dialog_id_, item_); }

// ---- Archi_static_text ----

Archi_static_text::Archi_static_text(std::uint16_t dialog_id, std::uint16_t item)
    : Archi_text_control(dialog_id, item, 1, 1) {}

// The answer of DG goes to the caller; item_ stays as the constructor set it.
short Archi_static_text::create() { return DGAppendDialogItem(dialog_id_, DG_ITM_STATICTEXT, 0, 0, 0, 0, 0, 0); }

bool Archi_static_text::is_selected(std::int16_t) const { return false; }

// The same "nothing selected" answer that the list box gives.
std::int16_t Archi_static_text::selected_item(std::int16_t) const { return -1; }

// ---- Archi_tab_field ----

Archi_tab_field::Archi_tab_field(std::int16_t begin, std::int16_t width)
    : begin_(begin), end_(static_cast<std::int16_t>(begin + width)) {}

void Archi_tab_field::copy_to(void* record10) const {
    DGTabData d;
    d.begPos = begin_;
    d.endPos = end_;
    d.justFlag = justification_;
    d.truncFlag = truncation_;
    d.reserved = reserved_;
    // The target needs room for one whole DGTabData. Copying bytes also means it need not be
    // aligned.
    std::memcpy(record10, &d, sizeof d);
}

// ---- Archi_list_box ----

Archi_list_box::Archi_list_box(std::uint16_t dialog_id, std::uint16_t item, std::int16_t columns, std::int16_t rows)
    : Archi_text_control(dialog_id, item, columns, rows) {
    // Negative arguments keep the counts the base just stored; the call is made to create the tab
    // fields, send them to DG and match its rows.
    Archi_list_box::set_size(-1, -1);
}

Archi_list_box::~Archi_list_box() {
    // The list box owns its tab fields through raw pointers. set_size() and clear() delete them
    // too, so a pointer from tab_field() must not be kept across those calls.
    for (Archi_tab_field* f : tab_fields_) delete f;
}

short Archi_list_box::create() { return DGAppendDialogItem(dialog_id_, DG_ITM_LISTBOX, 2, 0, 0, 0, 0, 0); }

// Rows and columns count from 1. A list of 3 rows and 2 columns accepts (3, 2) but refuses (4, 1)
// and (0, 1).
bool Archi_list_box::is_valid(std::int16_t row, std::int16_t column) const {
    return row != 0 && column != 0 && row <= rows_ && column <= columns_;
}

void Archi_list_box::set_size(std::int16_t rows, std::int16_t columns) {
    Archi_text_control::set_size(rows, columns);
    const std::size_t wanted = columns_ > 0 ? std::size_t(columns_) : 0;
    // Has to be noted before the fields are added or removed, since the decision to send them
    // depends on it.
    const bool matched = tab_fields_.size() == wanted;
    // Here columns_ is at least 1, so the division is defined. A width of 200 and 3 columns give
    // 66 each: the columns start at 0, 66 and 132, and the last one ends at 198.
    if (tab_fields_.size() < wanted) {
        // Every column is spread evenly again, also the ones that had been moved.
        const auto w = static_cast<std::int16_t>(DGListGetItemWidth(dialog_id_, item_) / columns_);
        std::int16_t x = 0;
        for (std::size_t i = 0; i < wanted; ++i) {
            if (i < tab_fields_.size()) {
                tab_fields_[i]->set_begin(x);
                tab_fields_[i]->set_end(static_cast<std::int16_t>(x + w));
            } else {
                tab_fields_.push_back(new Archi_tab_field(x, w));
            }
            x = static_cast<std::int16_t>(x + w);
        }
    } else {
        // Fewer columns are dropped from the right; the remaining ones keep their edges.
        while (tab_fields_.size() > wanted) {
            delete tab_fields_.back();
            tab_fields_.pop_back();
        }
    }
    // Sending is skipped only when the number of fields already fitted and the caller named a
    // column count. A call with (-1, -1) therefore always sends, and the edge setters use it to
    // pass on edges they moved.
    if (!(matched && columns >= 0)) send_tab_fields();
    match_rows();
}

void Archi_list_box::send_tab_fields() const {
    // The columns go to DG as one host block of 10-byte records.
    const std::size_t n = tab_fields_.size();
    // Comes from the host's allocator and so goes back through BMKillPtr. When it cannot be had,
    // DG keeps the tabs it has.
    GSPtr block = BMAllocatePtr(Int64(n * sizeof(DGTabData)), ALLOCATE_CLEAR, 0);
    if (!block) return;
    for (std::size_t i = 0; i < n; ++i) tab_fields_[i]->copy_to(block + i * sizeof(DGTabData));
    DGListSetTabData(dialog_id_, item_, static_cast<short>(n), reinterpret_cast<const DGTabData*>(block));
    BMKillPtr(&block);
}

void Archi_list_box::match_rows() const {
    // DG answers 0 rows for a dialog that is not open and ignores the inserts, so a row
    // count that does not move ends the loop.
    short have = DGListGetItemCount(dialog_id_, item_);
    // The count is asked again after each insert instead of being assumed: going from 2 rows to 5
    // takes three inserts at the bottom.
    while (have < rows_) {
        DGListInsertItem(dialog_id_, item_, DG_LIST_BOTTOM);
        const short now = DGListGetItemCount(dialog_id_, item_);
        if (now <= have) break;
        have = now;
    }
    // Surplus rows go from the bottom, so the upper rows keep their content. The second condition
    // stops at an empty list.
    while (have > rows_ && have > 0) {
        DGListDeleteItem(dialog_id_, item_, DG_LIST_BOTTOM);
        const short now = DGListGetItemCount(dialog_id_, item_);
        if (now >= have) break;
        have = now;
    }
}

void Archi_list_box::row_added(std::int16_t position) {
    // The count is raised first, then DG gets its row, so both agree and match_rows() has nothing
    // to add later.
    Archi_text_control::row_added(position);
    DGListInsertItem(dialog_id_, item_, position);
}

void Archi_list_box::row_removed(std::int16_t position) {
    Archi_text_control::row_removed(position);
    DGListDeleteItem(dialog_id_, item_, position);
}

void Archi_list_box::set_icon(std::int16_t image_id, std::int16_t row, std::int16_t column) {
    DGListSetTabItemIconId(dialog_id_, item_, row, column, image_id);
}

void Archi_list_box::set_text(const std::string& text, std::int16_t row, std::int16_t column) {
    if (is_valid(row, column)) DGListSetTabItemText(dialog_id_, item_, row, column, uni(text));
}

void Archi_list_box::icon(std::int16_t& image_id, std::int16_t row, std::int16_t column) const {
    // Set first, so a cell outside the list answers 0 and not the caller's old value.
    image_id = 0;
    if (is_valid(row, column)) image_id = DGListGetTabItemIconId(dialog_id_, item_, row, column);
}

void Archi_list_box::text(std::string& text, std::int16_t row, std::int16_t column) const {
    text.clear();
    if (!is_valid(row, column)) return;
    // DG's length leaves the NUL out: the buffer takes one byte more.
    const Int32 n = DGListGetTabItemText(dialog_id_, item_, row, column, nullptr, 0);
    // The first call has no buffer and only asks for the length; an empty cell needs no second
    // one.
    if (n <= 0) return;
    text = buffer_read(std::size_t(n) + 1,
                       [&](char* b, Int32 size) { return DGListGetTabItemText(dialog_id_, item_, row, column, b, size); });
}

// DG searches from the given row on, so the answer must be that row itself: a search from 3 that
// answers 5 means row 3 is not selected.
bool Archi_list_box::is_selected(std::int16_t row) const {
    return is_valid(row, 1) && DGListGetSelected(dialog_id_, item_, row) == row;
}

std::int16_t Archi_list_box::selected_item(std::int16_t start) const {
    const short s = DGListGetSelected(dialog_id_, item_, start);
    // DG answers 0 for no selection, which becomes -1 here.
    return s == 0 ? -1 : s;
}

void Archi_list_box::set_item_status(std::int16_t row, std::int16_t status) {
    DGListSetItemStatus(dialog_id_, item_, row, status);
}

std::int16_t Archi_list_box::item_status(std::int16_t row) const { return DGListGetItemStatus(dialog_id_, item_, row); }

std::int32_t Archi_list_box::selection_count() const { return DGListGetSelCount(dialog_id_, item_); }

void Archi_list_box::select_item(std::int16_t row) {
    if (is_valid(row, 1)) DGListSelectItem(dialog_id_, item_, row);
}

// Counts from 0, unlike the list's columns: index 0 is column 1. Null outside the range tells the
// edge setters that a field or its right neighbour does not exist.
Archi_tab_field* Archi_list_box::tab_field(std::int32_t index) const {
    if (index < 0 || std::size_t(index) >= tab_fields_.size()) return nullptr;
    return tab_fields_[std::size_t(index)];
}

// Returns the start really used, or -1 when there is no such field; the requested one is clamped
// so that the columns concerned stay at least 1 wide.
std::int16_t Archi_list_box::set_tab_field_start(std::int32_t index, std::int16_t p) {
    Archi_tab_field* f = tab_field(index);
    if (!f) return -1;
    if (p >= f->begin()) {
        // For a column from 50 to 100, a start of 120 becomes 99.
        if (p >= f->end()) p = static_cast<std::int16_t>(f->end() - 1);
    } else if (index >= 1) {
        // Moving left takes room from the previous column. With that one at 0 to 50, a start of 30
        // shortens it to 30, and a start of -5 becomes 1. Moving right leaves its end alone, so a
        // gap can open.
        Archi_tab_field* prev = tab_field(index - 1);
        if (p <= prev->begin()) p = static_cast<std::int16_t>(prev->begin() + 1);
        if (prev->end() > p) prev->set_end(p);
    } else if (p < 0) {
        p = 0;
    }
    f->set_begin(p);
    set_size(-1, -1);
    return p;
}

// Mirrors set_tab_field_start() for the right edge and likewise returns the position really used.
std::int16_t Archi_list_box::set_tab_field_end(std::int32_t index, std::int16_t p) {
    Archi_tab_field* f = tab_field(index);
    if (!f) return -1;
    if (p <= f->end()) {
        // An end at or before the start leaves a width of 1: for a column from 0 to 50, an end of
        // -3 becomes 1.
        if (p <= f->begin()) p = static_cast<std::int16_t>(f->begin() + 1);
    } else if (Archi_tab_field* next = tab_field(index + 1)) {
        // Growing pushes the next column's start but leaves that column a width of 1. With it at
        // 50 to 100, an end of 120 becomes 99 and the next column starts at 99. The last column
        // has no neighbour and no such limit.
        p = std::min<std::int16_t>(p, static_cast<std::int16_t>(next->end() - 1));
        if (next->begin() < p) next->set_begin(p);
    }
    f->set_end(p);
    set_size(-1, -1);
    return p;
}

std::int64_t Archi_list_box::row_data(std::int16_t row) const { return DGListGetItemUserData(dialog_id_, item_, row); }

void Archi_list_box::set_row_data(std::int16_t row, std::int32_t data) {
    DGListSetItemUserData(dialog_id_, item_, row, data);
}

void Archi_list_box::set_row_data(std::int16_t row, std::int64_t data) {
    DGListSetItemUserData(dialog_id_, item_, row, data);
}

void Archi_list_box::set_row_background(std::int16_t row, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    DGListSetItemBackgroundColor(dialog_id_, item_, row, red, green, blue);
}

// Same DG call as set_icon(), but with the image last instead of first; all three are 16-bit
// numbers, so the compiler does not notice a swap.
void Archi_list_box::set_cell_icon(std::int16_t row, std::int16_t column, std::int16_t image_id) {
    DGListSetTabItemIconId(dialog_id_, item_, row, column, image_id);
}

void Archi_list_box::set_row_style(std::int16_t row, std::int16_t style) {
    DGListSetItemStyle(dialog_id_, item_, row, style);
}

// Moved column edges are lost with the tab fields; the next set_size() builds them anew, evenly
// spread. The row and column counts themselves are not changed here.
void Archi_list_box::clear() {
    DGListDeleteItem(dialog_id_, item_, DG_ALL_ITEMS);
    DGListSetTabFieldCount(dialog_id_, item_, 1);
    for (Archi_tab_field* f : tab_fields_) delete f;
    tab_fields_.clear();
}

// ---- Archi_tree_view ----

Archi_tree_view::Archi_tree_view(std::uint16_t dialog_id, std::uint16_t item) : Archi_control(dialog_id, item) {}

short Archi_tree_view::create() { return 0; }

std::int32_t Archi_tree_view::get_item(std::int32_t tree_item, short relation) const {
    return DGTreeViewGetItem(dialog_id_, item_, tree_item, relation);
}

// Item 0 stands for the tree's root, so its first child is the first top-level item.
std::int32_t Archi_tree_view::first_root() const { return get_item(0, relation_child); }

std::int32_t Archi_tree_view::depth(std::int32_t tree_item) const {
    // Walked up iteratively; a parent chain that does not reach the root within the
    // tree's size is cut off there.
    std::int32_t d = 0;
    // One more than the number of items, with a negative answer taken as 0, so even a circular
    // parent chain ends.
    const std::int32_t limit = std::max<std::int32_t>(DGTreeViewGetItemCount(dialog_id_, item_), 0) + 1;
    for (std::int32_t at = tree_item; d <= limit; ++d) {
        const std::int32_t parent = get_item(at, relation_parent);
        if (parent == tree_none) return d;
        // Parent 0 means a top-level item, which has depth 1; its child is found one step later
        // with depth 2. walk_tree() counts the same way.
        if (parent == 0) return d + 1;
        at = parent;
    }
    return d;
}

namespace {

// Visits every item of the tree, depth first: `pre` before an item's children, `post`
// after them; `descend` says whether to go below an item (from its depth, 1 = top).
template <typename Pre, typename Post, typename Descend>
void walk_tree(const Archi_tree_view& tree, Pre pre, Post post, Descend descend) {
    // An item stays on the stack while its children are visited: children_done is false when it is
    // first met and true when it comes up again.
    struct Frame {
        std::int32_t item;
        std::int32_t depth;
        bool children_done;
    };
    // An explicit stack, so a deep tree does not use up the call stack.
    std::vector<Frame> stack;
    std::vector<std::int32_t> level;
    auto push_children = [&](std::int32_t parent, std::int32_t depth) {
        level.clear();
        // The sibling chain ends at the first answer that is 0 or negative.
        for (std::int32_t c = tree.get_item(parent, relation_child); c > 0; c = tree.get_item(c, relation_next))
            level.push_back(c);
        // Pushed in reverse so that the first child ends on top: for A, B, C the stack receives C,
        // B, A and A is visited first.
        for (auto it = level.rbegin(); it != level.rend(); ++it) stack.push_back({*it, depth, false});
    };
    push_children(0, 1);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.children_done) {
            // Copied because pop_back() destroys the frame that f refers to.
            const std::int32_t item = f.item;
            stack.pop_back();
            post(item);
            continue;
        }
        // Must be set before the children are pushed: push_back() may move the stack's storage and
        // leave f dangling. The item and depth are copied next for the same reason.
        f.children_done = true;
        const std::int32_t item = f.item, depth = f.depth;
        pre(item, depth);
        if (descend(depth)) push_children(item, depth + 1);
    }
}

}  // namespace

// Appends to data without clearing it. The walk stops at the wanted level: for depth 2 the top
// items are passed through, their children collected and nothing below them visited.
void Archi_tree_view::items_at_depth(std::int32_t depth, std::vector<std::int64_t>& data) const {
    if (depth < 1) return;
    walk_tree(
        *this, [&](std::int32_t item, std::int32_t d) { if (d == depth) data.push_back(user_data(item)); },
        [](std::int32_t) {}, [&](std::int32_t d) { return d < depth; });
}

void Archi_tree_view::expand_all() {
    walk_tree(
        *this, [&](std::int32_t item, std::int32_t) { DGTreeViewExpandItem(dialog_id_, item_, item); },
        [](std::int32_t) {}, [](std::int32_t) { return true; });
}

void Archi_tree_view::deselect_all() {
    walk_tree(
        *this, [](std::int32_t, std::int32_t) {},
        [&](std::int32_t item) { DGTreeViewDeselectItem(dialog_id_, item_, item); }, [](std::int32_t) { return true; });
}

void Archi_tree_view::disable_draw() { DGTreeViewDisableDraw(dialog_id_, item_); }
void Archi_tree_view::enable_draw() { DGTreeViewEnableDraw(dialog_id_, item_); }

std::string Archi_tree_view::text(std::int32_t tree_item) const {
    // Texts are cut to this buffer, which also limits what the sorted inserts can compare.
    return buffer_read(1000, [&](char* b, Int32 n) { return DGTreeViewGetItemText(dialog_id_, item_, tree_item, b, n); });
}

std::int32_t Archi_tree_view::icon(std::int32_t tree_item, short icon_type) const {
    return DGTreeViewGetItemIconId(dialog_id_, item_, tree_item, icon_type);
}

std::int64_t Archi_tree_view::user_data(std::int32_t tree_item) const {
    return DGTreeViewGetItemUserData(dialog_id_, item_, tree_item);
}

void Archi_tree_view::set_user_data(std::int32_t tree_item, std::int32_t data) {
    DGTreeViewSetItemUserData(dialog_id_, item_, tree_item, data);
}

void Archi_tree_view::set_user_data(std::int32_t tree_item, std::int64_t data) {
    DGTreeViewSetItemUserData(dialog_id_, item_, tree_item, data);
}

void Archi_tree_view::set_text(std::int32_t tree_item, const std::string& text) {
    DGTreeViewSetItemText(dialog_id_, item_, tree_item, uni(text));
}

// The image comes before the icon type here, while DG takes them the other way round.
void Archi_tree_view::set_icon(std::int32_t tree_item, short image_id, short icon_type) {
    DGTreeViewSetItemIconId(dialog_id_, item_, tree_item, icon_type, image_id);
}

void Archi_tree_view::set_colour(std::int32_t tree_item, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    DGTreeViewSetItemColor(dialog_id_, item_, tree_item, red, green, blue);
}

void Archi_tree_view::select(std::int32_t tree_item) { DGTreeViewSelectItem(dialog_id_, item_, tree_item); }

void Archi_tree_view::delete_item(std::int32_t tree_item) { DGTreeViewDeleteItem(dialog_id_, item_, tree_item); }

std::int32_t Archi_tree_view::selection_count() const { return DGTreeViewGetSelCount(dialog_id_, item_); }

std::int32_t Archi_tree_view::selected_items(std::vector<std::int32_t>& items) const {
    items.clear();
    const std::int32_t n = selection_count();
    if (n <= 0) return 0;
    std::vector<std::int32_t> buffer(std::size_t(n), 0);
    const Int32 got = DGTreeViewGetSelItems(dialog_id_, item_, n, buffer.data());
    // DG may deliver fewer items than it counted; clamping its answer to 0..n keeps the range
    // within the buffer.
    items.assign(buffer.begin(), buffer.begin() + std::clamp<Int32>(got, 0, n));
    return static_cast<std::int32_t>(items.size());
}

// Inserted at tree_top, so the newest root comes first: adding A and then B shows B, A.
std::int32_t Archi_tree_view::insert_root(const std::string& text, std::int64_t data) {
    const std::int32_t id = DGTreeViewInsertItem(dialog_id_, item_, 0, tree_top);
    set_text(id, text);
    set_user_data(id, data);
    return id;
}

// Ignores case when comparing but stores the text as given. The siblings must already be in this
// order, since the search ends at the first one that sorts later. With Beam and Door present,
// "column" passes Beam, stops at Door and goes in after Beam.
std::int32_t Archi_tree_view::insert_sorted(std::int32_t parent, const std::string& text, std::int64_t data) {
    const std::string key = make_lower(text);
    // Stays tree_top when there are no children or the first one already sorts later, which puts
    // the new item first.
    std::int32_t previous = tree_top;
    for (std::int32_t c = get_item(parent, relation_child); c > 0; c = get_item(c, relation_next)) {
        if (sorts_before(key, make_lower(this->text(c)))) break;
        previous = c;
    }
    const std::int32_t id = DGTreeViewInsertItem(dialog_id_, item_, parent, previous);
    set_text(id, text);
    set_user_data(id, data);
    return id;
}

// Finds the sibling to insert after, but with case, unlike insert_sorted(): "Wall" comes before
// "beam" because W is 87 and b is 98. Without a later sibling the answer is tree_bottom.
std::int32_t Archi_tree_view::sorted_position(std::int32_t parent, const std::string& text) const {
    std::int32_t previous = tree_top;
    for (std::int32_t c = get_item(parent, relation_child); c > 0; c = get_item(c, relation_next)) {
        if (sorts_before(text, this->text(c))) return previous;
        previous = c;
    }
    return tree_bottom;
}

std::int32_t Archi_tree_view::insert(std::int32_t parent, const std::string& text, std::int64_t data,
                                     std::int32_t position, short image_id) {
    // 0 asks for the sorted place; another value goes to DG as it is, so tree_top, tree_bottom or
    // a sibling's id can be given.
    if (position == 0) position = sorted_position(parent, text);
    const std::int32_t id = DGTreeViewInsertItem(dialog_id_, item_, parent, position);
    set_text(id, text);
    set_user_data(id, data);
    DGTreeViewSetItemIconId(dialog_id_, item_, id, 0, image_id);
    return id;
}

}  // namespace Archi_frame
