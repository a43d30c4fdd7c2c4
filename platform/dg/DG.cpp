// Headless alerts and dialogs, answered by the installed user driver.
//
// Dialog resources are raw resources 'GDLG' <id> of the active resource module, in a small
// text form, one statement a line ('#' starts a comment; texts are double-quoted UTF-8
// with the escapes \" \\ \n \r \t):
//
//     name  "existing_frames"                     the dialog's name for scripts (optional)
//     title "Existing Frames"                     (optional)
//     size  400 250                               client width and height (required)
//     grow                                        the user may resize it (optional)
//     item  <type> <subtype> <left> <top> <width> <height> ["text"] [default] [hidden] [disabled]
//     rows  "first" "second" ...                  rows of the item above (lists, pop-ups, push menus)
//     range <min> <max>                           value range of the item above (edits)
//     value <number>                              value of the item above
//     icons <id> <id> ...                         row icons of the pop-up or push menu above
//                                                 (rows without text are added as needed)
//     length <n>                                  most characters the edit item above takes
//     page  <tab control item> <resource id>      a page of a tab control, in page order
//
// Items are numbered from 1 in the order of their lines. A tab page is a resource of the
// same form (its size is the page's); its own items count from 1.
#include "platform/dg/DG.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/Resources.hpp"

namespace DG {

UserDriver::~UserDriver() = default;

namespace {

// The user when nobody is installed: presses the first button, lets every dialog take its default.
class DefaultDriver final : public UserDriver {
public:
    // Button 1 is a valid answer to every alert DGAlert builds, since it adds an OK button when
    // none was named.
    short AnswerAlert(const Alert&) override { return 1; }
};

constexpr GSType kDialogResourceType = 0x47444C47;  // 'GDLG'
// Bounds the loop in DGModalDialog. A driver that keeps supplying actions to a dialog that stays
// open would otherwise run without end.
constexpr int kMaxActionsPerRun = 100000;

// One row type serves list boxes, list views, pop-ups, push menus and tab controls, and each kind
// of item uses a part of the fields.
struct Row {
    GS::UniString text;
    std::map<short, GS::UniString> tabTexts;  // list boxes: columns from 2 (column 1 is text)
    std::map<short, short> tabIcons;
    DGUserData userData = 0;
    // Read for list boxes and list views. Pop-ups, push menus and tab controls keep their chosen
    // row as a position in Item::value instead.
    bool selected = false;
    short status = 0, style = 0, iconId = 0;
    unsigned short red = 0, green = 0, blue = 0, bgRed = 0xFFFF, bgGreen = 0xFFFF, bgBlue = 0xFFFF;
    // The type tells which source is in use: the image, the image id, the image index or owner
    // drawing. The list view setters clear the others before setting one.
    short imageType = 0, imageId = 0, imageIndex = 0;
    DGImage image = 0;
    bool ownerDraw = false;
};

// Tree items are linked to their parent and siblings, so that walking a level is linear.
struct TreeNode {
    // The links are tree item ids, not pointers. Parent 0 is the hidden root, which holds the
    // top-level items as its children.
    Int32 parent = 0;
    Int32 first = DG_TVI_NONE, last = DG_TVI_NONE, next = DG_TVI_NONE, prev = DG_TVI_NONE;
    GS::UniString text;
    std::map<short, short> icons;
    DGUserData userData = 0;
    bool selected = false, expanded = false;
    unsigned short red = 0, green = 0, blue = 0;
};

// A single struct for all item types. Items are kept by value in their dialog's vector, so a
// pointer to one is good only until an item is appended.
struct Item {
    short type = 0, subtype = 0;
    short left = 0, top = 0, width = 0, height = 0;
    GS::UniString text;
    bool visible = true, enabled = true, isDefault = false;
    short font = 0, imageId = 0;
    DGImage image = 0;
    // Holds the number of an edit, the 0 or 1 of a check box or radio button, and the chosen row
    // of a pop-up, push menu or tab control, counted from 1 with 0 for none.
    double value = 0;
    bool hasMin = false, hasMax = false;
    double minimum = 0, maximum = 0;
    std::vector<Row> rows;
    // The number of columns, which starts at 1 while the tab data below is still empty. Code that
    // reads the tab data must therefore check its size first.
    short tabFieldCount = 1;
    std::vector<DGTabData> tabs;
    // list views
    UInt32 stripType = 0;
    DGImage strip = 0;
    short stripCount = 0, stripWidth = 0, rowWidth = 0, rowHeight = 0;
    // Counts nested disable calls; each enable call takes one back and the count stops at zero.
    int drawDisabled = 0;
    // tree views
    std::map<Int32, TreeNode> tree{{0, TreeNode{}}};
    // Ids go up and are not handed out again within the item, even after the whole tree was
    // deleted, so a stale id cannot name a newer tree item.
    Int32 nextTreeId = 1;
    // tab controls: page dialog ids in page order
    std::vector<short> pages;
    std::map<short, short> enabledMessages;
    int redraws = 0;
    // edits: most characters taken (0 no limit)
    short maxLength = 0;
    // list boxes: the in-place editors by tab field, and the rows redrawn
    std::map<short, short> tabEditors;
    int rowRedraws = 0;
};

// Stands for a top dialog or for a tab page. A page has an id and items of its own, names its
// dialog in parent, and is not listed in State::order.
struct Dialog {
    short id = 0;
    short resId = 0;
    GS::UniString name, title;
    DialogView::Kind kind = DialogView::Kind::Modal;
    DGDialCallBack callback = nullptr;
    DGUserData userData = 0;
    short parent = 0;  // a tab page: its dialog
    short width = 0, height = 0, minWidth = 0, minHeight = 0;
    // The corner of the client area in global coordinates. The frame and the monitor offset are
    // added or removed when the position is read or set.
    short h = 100, v = 100;
    // The processing flag makes DGBeginProcessEvents send the initial message once.
    bool growable = false, visible = false, processing = false;
    short status = 0, focus = 0;
    int moveGrowDepth = 0;
    std::map<short, short> enabledMessages;  // asked for the whole dialog (item 0)
    std::vector<Item> items;
    // Set before the close message is sent. The dialog can still be found during that message, and
    // this flag is what tells that it is on its way out.
    bool closed = false;
    short result = 0;
    // A panel of the C++ layer (DGPanel.hpp): its messages go here, not to its dialog's callback.
    PanelMessageHandler panelHandler;
};

// Everything the library remembers between calls. Dialogs refer to one another by id through the
// open map, not by pointer.
struct State {
    DefaultDriver fallback;
    UserDriver* driver = nullptr;
    // The alerts and closed dialogs seen so far. They pile up until ClearShown is called, and
    // ResetDialogs leaves them alone.
    std::vector<Alert> alerts;
    std::vector<DialogView> dialogs;
    // A Dialog keeps its address while others are opened or closed, but it is destroyed as soon as
    // its own id is forgotten. After a message was sent, look it up again by id.
    std::map<short, std::unique_ptr<Dialog>> open;
    std::vector<short> order;  // top dialogs, oldest first
    short lastId = 0;
    // Must not become empty, since the position functions take the first monitor without a check.
    // SetMonitors puts the default rectangle back when given an empty list.
    std::vector<DGRect> monitors{DGRect{0, 0, 1920, 1080}};
    short defaultH = 100, defaultV = 100;
    std::function<void*(short, short)> drawContext;
    std::function<void*(short)> fonts;
    short mouseDialog = 0, mouseItem = 0;  // where the user last moved the mouse
};

State& TheState() {
    static auto* state = new State();  // outlives static destructors that may still show alerts
    return *state;
}

// With no driver installed, or after a null one was set, the built-in fallback answers, so callers
// need no null check.
UserDriver& Driver() {
    State& s = TheState();
    return s.driver != nullptr ? *s.driver : s.fallback;
}

// ---- resources ---------------------------------------------------------------------

struct DialogSpec {
    GS::UniString name, title;
    // A width of -1 marks a resource whose size statement has not been seen, which ParseResource
    // refuses at its end.
    short width = -1, height = -1;
    bool growable = false;
    std::vector<Item> items;
    // The page resources are only named here; they are loaded when the dialog is opened.
    std::vector<std::pair<short, short>> pages;  // tab item, page resource id
};

// A cursor over one line of a dialog resource. Each read skips leading blanks and moves on, and a
// read that fails throws with the resource id and the line number.
class Lexer {
public:
    // Keeps a view, not a copy, so the resource text has to stay alive while the line is read.
    Lexer(std::string_view line, short resId, int lineNo) : s_(line), resId_(resId), line_(lineNo) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("dialog resource GDLG " + std::to_string(resId_) + ", line " +
                                    std::to_string(line_) + ": " + what);
    }
    void SkipBlanks() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r')) ++p_;
    }
    // A comment sign counts as the end of the line, so a statement may be followed by a remark.
    // The call also moves past blanks.
    bool AtEnd() {
        SkipBlanks();
        return p_ >= s_.size() || s_[p_] == '#';
    }
    bool PeekQuote() {
        SkipBlanks();
        return p_ < s_.size() && s_[p_] == '"';
    }
    // Ends at a blank or at a comment sign, and returns an empty word when nothing is left. A
    // quote does not end it.
    std::string Word() {
        SkipBlanks();
        std::size_t b = p_;
        while (p_ < s_.size() && s_[p_] != ' ' && s_[p_] != '\t' && s_[p_] != '\r' && s_[p_] != '#') ++p_;
        return std::string(s_.substr(b, p_ - b));
    }
    double Number(const char* what) {
        std::string w = Word();
        if (w.empty()) Fail(std::string("expected ") + what);
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);
        // The whole word must be consumed, so "12px" is refused. The finite test turns away "inf"
        // and overflowing numbers such as "1e999", which strtod accepts.
        if (end == nullptr || *end != '\0' || !std::isfinite(d)) Fail(std::string("\"") + w + "\" is not a number (" + what + ")");
        return d;
    }
    short Short(const char* what) {
        double d = Number(what);
        // Refuses fractions such as 12.5 and values such as 40000. The range must be checked
        // before the cast, because converting an out-of-range double to short is undefined.
        if (d != std::floor(d) || d < -32768 || d > 32767) Fail(std::string(what) + " is not a 16-bit integer");
        return static_cast<short>(d);
    }
    GS::UniString Text() {
        SkipBlanks();
        if (p_ >= s_.size() || s_[p_] != '"') Fail("expected a text in double quotes");
        ++p_;
        std::string out;
        // Inside the quotes only a quote and a backslash have a meaning, so a comment sign is
        // ordinary text there.
        while (true) {
            if (p_ >= s_.size()) Fail("the text has no closing quote");
            char c = s_[p_++];
            if (c == '"') break;
            if (c == '\\') {
                if (p_ >= s_.size()) Fail("the text ends in a lone backslash");
                char e = s_[p_++];
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: Fail(std::string("unknown escape \\") + e);
                }
            } else {
                out += c;
            }
        }
        // The bytes are gathered first and decoded once, so a UTF-8 character of several bytes
        // passes through the loop unbroken.
        return GS::UniString(GS::UTF8ToUTF16(out));
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;
    short resId_;
    int line_;
};

// Reads the text statement by statement into a spec and opens nothing. Statements about an item
// apply to the last item read, so their order matters. The first mistake throws.
DialogSpec ParseResource(std::string_view text, short resId) {
    DialogSpec spec;
    int lineNo = 0;
    std::size_t pos = 0;
    // The test includes equality so that an empty text still counts as one line. A text that ends
    // in a newline gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        Lexer lx(line, resId, lineNo);
        if (lx.AtEnd()) continue;
        std::string key = lx.Word();
        if (key == "name") {
            spec.name = lx.Text();
        } else if (key == "title") {
            spec.title = lx.Text();
        } else if (key == "size") {
            spec.width = lx.Short("width");
            spec.height = lx.Short("height");
            if (spec.width < 0 || spec.height < 0) lx.Fail("the size is negative");
        } else if (key == "grow") {
            spec.growable = true;
        } else if (key == "item") {
            Item it;
            it.type = lx.Short("type");
            if (it.type < DG_ITM_BUTTON || it.type > DG_ITM_PROGRESSBAR) lx.Fail("unknown item type " + std::to_string(it.type));
            it.subtype = lx.Short("subtype");
            // A progress bar starts with the range 0 to 100, which a later range statement
            // replaces.
            if (it.type == DG_ITM_PROGRESSBAR) {
                it.hasMin = it.hasMax = true;
                it.maximum = 100;
            }
            it.left = lx.Short("left");
            it.top = lx.Short("top");
            it.width = lx.Short("width");
            it.height = lx.Short("height");
            // The text has to come before the flags, because the loop below reads plain words
            // only.
            if (lx.PeekQuote()) it.text = lx.Text();
            while (!lx.AtEnd()) {
                std::string flag = lx.Word();
                if (flag == "default") it.isDefault = true;
                else if (flag == "hidden") it.visible = false;
                else if (flag == "disabled") it.enabled = false;
                else lx.Fail("unknown item flag \"" + flag + "\"");
            }
            // From here on the item is the one that rows, range, value, icons and length refer to.
            spec.items.push_back(std::move(it));
        } else if (key == "icons" || key == "length") {
            if (spec.items.empty()) lx.Fail("\"" + key + "\" before any item");
            Item& it = spec.items.back();
            if (key == "length") {
                it.maxLength = lx.Short("length");
                if (it.maxLength < 1) lx.Fail("the length is below 1");
            } else {
                if (it.type != DG_ITM_POPUP && it.type != DG_ITM_PUSHMENU) lx.Fail("\"icons\" goes with a pop-up or push menu");
                // Icon k goes to row k. With two rows and three ids, a third row without text is
                // added for the last icon.
                for (std::size_t row = 0; !lx.AtEnd(); ++row) {
                    if (row == it.rows.size()) it.rows.emplace_back();
                    it.rows[row].iconId = lx.Short("icon id");
                }
                // A menu that has rows gets its first one chosen, unless a value of 1 or more was
                // given before.
                if (!it.rows.empty() && it.value < 1) it.value = 1;
            }
        } else if (key == "rows" || key == "range" || key == "value") {
            if (spec.items.empty()) lx.Fail("\"" + key + "\" before any item");
            Item& it = spec.items.back();
            if (key == "rows") {
                // Rows are appended, so several rows statements for one item add up.
                while (!lx.AtEnd()) {
                    Row r;
                    r.text = lx.Text();
                    it.rows.push_back(std::move(r));
                }
                // A pop-up or push menu with rows shows a choice from the start. Lists are left
                // out because their selection is kept in the rows.
                if ((it.type == DG_ITM_POPUP || it.type == DG_ITM_PUSHMENU) && !it.rows.empty() && it.value < 1) it.value = 1;
            } else if (key == "range") {
                it.minimum = lx.Number("minimum");
                it.maximum = lx.Number("maximum");
                it.hasMin = it.hasMax = true;
                if (it.minimum > it.maximum) lx.Fail("the range's minimum is above its maximum");
            } else {
                it.value = lx.Number("value");
            }
        } else if (key == "page") {
            short item = lx.Short("tab control item");
            short page = lx.Short("page resource id");
            // Only the items read so far count, so the page statement must follow its tab control.
            // The number is tested before it is used as an index.
            if (item < 1 || item > static_cast<short>(spec.items.size()) || spec.items[item - 1].type != DG_ITM_TABCONTROL)
                lx.Fail("item " + std::to_string(item) + " is not a tab control");
            spec.pages.emplace_back(item, page);
        } else {
            lx.Fail("unknown statement \"" + key + "\"");
        }
        // Checked after each statement, so a surplus value is reported and not silently dropped.
        if (!lx.AtEnd()) lx.Fail("unexpected text after the statement");
    }
    // The empty lexer serves only to build the usual message, with the last line's number.
    if (spec.width < 0) Lexer("", resId, lineNo).Fail("the resource has no size");
    return spec;
}

// The resource of the active module; nothing when absent.
std::optional<DialogSpec> LoadResource(short resId) {
    // Resource id 0 asks for a blank dialog of 500 by 70 without items, to which the caller can
    // append its own.
    if (resId == 0) {
        DialogSpec empty;
        empty.width = 500;
        empty.height = 70;
        return empty;
    }
    USize size = 0;
    const unsigned char* bytes = RSSearchResource(kDialogResourceType, resId, &size, 0);
    // A missing resource is an ordinary outcome that callers answer with 0 or an error of their
    // own. A malformed one throws from ParseResource.
    if (bytes == nullptr) return std::nullopt;
    return ParseResource(std::string_view(reinterpret_cast<const char*>(bytes), size), resId);
}

// ---- the open dialogs -----------------------------------------------------------------

Dialog* Find(short id) {
    auto& open = TheState().open;
    auto it = open.find(id);
    return it == open.end() ? nullptr : it->second.get();
}

// Item numbers count from 1, so item 1 is the vector's entry 0. The pointer is lost when an item
// is appended or the dialog is forgotten.
Item* FindItem(short dialId, short item) {
    Dialog* d = Find(dialId);
    if (d == nullptr || item < 1 || item > static_cast<short>(d->items.size())) return nullptr;
    return &d->items[static_cast<std::size_t>(item - 1)];
}

short NewId() {
    State& s = TheState();
    // Ids run from 1 to 32767 and then start again, skipping those still open. Going round this
    // way keeps a closed dialog's id out of use for as long as possible. Zero is left out because
    // it means no dialog.
    for (int tries = 0; tries < 32767; ++tries) {
        s.lastId = static_cast<short>(s.lastId >= 32767 ? 1 : s.lastId + 1);
        if (s.open.count(s.lastId) == 0) return s.lastId;
    }
    throw std::runtime_error("the dialog library has no free dialog id");
}

// The top dialog a page belongs to (the dialog itself when it is no page).
Dialog* Top(Dialog* d) {
    while (d != nullptr && d->parent != 0) d = Find(d->parent);
    return d;
}

// All messages leave through here. A panel handler takes precedence; otherwise the message goes to
// the callback of the top dialog, with the page's own id when it comes from a page. Without a
// receiver the answer is 0, which closes nothing.
short Send(short dialId, short message, short item, DGMessageData data) {
    Dialog* d = Find(dialId);
    if (d != nullptr && d->panelHandler) {
        PanelMessageHandler handler = d->panelHandler;  // the panel may go while it answers
        return handler(message, item, data);
    }
    Dialog* top = Top(d);
    if (d == nullptr || top == nullptr || top->callback == nullptr) return 0;
    // The callback may close or destroy the dialog, so neither pointer may be used after this
    // call.
    return top->callback(message, dialId, item, top->userData, data);
}

// Removes a dialog and its pages without a message and without a record. CloseDialog is the way to
// close one with both.
void Forget(short id) {
    State& s = TheState();
    Dialog* d = Find(id);
    if (d == nullptr) return;
    // The page ids are copied out because erasing the dialog destroys the items that hold them.
    std::vector<short> pages;
    for (const Item& it : d->items) pages.insert(pages.end(), it.pages.begin(), it.pages.end());
    s.open.erase(id);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
    for (short p : pages) Forget(p);
}

// Registers a dialog and then opens its tab pages by calling itself with the new dialog as parent.
// It sends no message; the callers send the initial one at their own time.
short OpenFromSpec(const DialogSpec& spec, short resId, short parent, DGDialCallBack cb, DGUserData ud,
                   DialogView::Kind kind) {
    State& s = TheState();
    auto d = std::make_unique<Dialog>();
    d->id = NewId();
    d->resId = resId;
    d->name = spec.name;
    d->title = spec.title;
    d->kind = kind;
    d->callback = cb;
    d->userData = ud;
    d->parent = parent;
    d->width = spec.width;
    d->height = spec.height;
    d->growable = spec.growable;
    d->items = spec.items;
    d->h = s.defaultH;
    d->v = s.defaultV;
    // Read before the move, since the pointer is empty afterwards.
    short id = d->id;
    s.open[id] = std::move(d);
    // Pages stay out of the list of top dialogs, so OpenDialogs and the idle messages do not see
    // them.
    if (parent == 0) s.order.push_back(id);
    try {
        for (const auto& [tabItem, pageRes] : spec.pages) {
            std::optional<DialogSpec> page = LoadResource(pageRes);
            if (!page) {
                throw std::invalid_argument("dialog resource GDLG " + std::to_string(resId) + ": the tab page GDLG " +
                                            std::to_string(pageRes) + " does not exist");
            }
            // A page gets no callback of its own; Send finds the one of its top dialog.
            short pageId = OpenFromSpec(*page, pageRes, id, nullptr, 0, kind);
            Item& tab = Find(id)->items[static_cast<std::size_t>(tabItem - 1)];
            tab.pages.push_back(pageId);
            // The first page opened becomes the chosen one.
            if (tab.value < 1) tab.value = 1;
            Row r;
            r.text = page->title;
            // Rows and pages are kept in step: row k carries the title of page k. This is what
            // lets a user action select a page by its title.
            tab.rows.push_back(r);
        }
    } catch (...) {
        // Takes back the dialog and the pages already attached to it, so a missing or malformed
        // page leaves no half-open dialog.
        Forget(id);
        throw;
    }
    return id;
}

// Builds the name used in error texts, for example "Existing Frames" (existing_frames) (resource
// 100). Without a title the name takes its place in the quotes.
std::u16string Describe(const Dialog& d) {
    std::u16string out = u"\"" + (d.title.IsEmpty() ? d.name.str() : d.title.str()) + u"\"";
    if (!d.name.IsEmpty() && !d.title.IsEmpty()) out += u" (" + d.name.str() + u")";
    out += u" (resource ";
    for (char c : std::to_string(d.resId)) out += static_cast<char16_t>(c);
    return out + u")";
}

// Adds the items below a node, depth first and in sibling order, with two spaces of indent for
// each level. The node itself is not added, so a walk from the root begins with the top-level
// items at no indent.
void CollectTree(const Item& it, Int32 node, std::vector<std::u16string>& rows, int depth) {
    auto n = it.tree.find(node);
    if (n == it.tree.end()) return;
    for (Int32 c = n->second.first; c != DG_TVI_NONE;) {
        auto child = it.tree.find(c);
        if (child == it.tree.end()) break;
        rows.push_back(std::u16string(static_cast<std::size_t>(depth) * 2, u' ') + child->second.text.str());
        CollectTree(it, c, rows, depth + 1);
        c = child->second.next;
    }
}

// Copies a dialog, its items and its pages into a plain view. The view holds no pointer into the
// dialog, so it can be recorded and read after the dialog is gone.
DialogView MakeView(const Dialog& d) {
    DialogView v;
    v.id = d.id;
    v.resId = d.resId;
    v.name = d.name.str();
    v.title = d.title.str();
    v.kind = d.kind;
    v.width = d.width;
    v.height = d.height;
    v.result = d.result;
    v.closed = d.closed;
    short n = 0;
    for (const Item& it : d.items) {
        ItemView iv;
        iv.number = ++n;
        iv.type = it.type;
        iv.subtype = it.subtype;
        iv.text = it.text.str();
        iv.value = it.value;
        iv.visible = it.visible;
        iv.enabled = it.enabled;
        iv.left = it.left;
        iv.top = it.top;
        iv.width = it.width;
        iv.height = it.height;
        iv.imageId = it.imageId;
        // A tree keeps its texts in nodes and not in rows, so the view receives them flattened and
        // indented.
        if (it.type == DG_ITM_TREEVIEW) {
            CollectTree(it, 0, iv.rows, 0);
        } else {
            for (const Row& r : it.rows) iv.rows.push_back(r.text.str());
        }
        if (it.type == DG_ITM_POPUP || it.type == DG_ITM_PUSHMENU)
            for (const Row& r : it.rows) iv.rowIcons.push_back(r.iconId);
        if (it.type == DG_ITM_LISTBOX)
            for (const Row& r : it.rows) {
                std::vector<std::u16string> cells{r.text.str()};
                // Column 1 is the row's own text. Columns without a text become empty cells, so
                // the cells of each row line up with the column count.
                for (short tab = 2; tab <= it.tabFieldCount; ++tab) {
                    auto t = r.tabTexts.find(tab);
                    cells.push_back(t == r.tabTexts.end() ? std::u16string() : t->second.str());
                }
                iv.cells.push_back(std::move(cells));
            }
        // For these types the view's text is that of the chosen row. With rows "A" and "B" and the
        // value 2 it reads "B", whatever text the item itself holds.
        if ((it.type == DG_ITM_POPUP || it.type == DG_ITM_PUSHMENU || it.type == DG_ITM_TABCONTROL) && it.value >= 1 &&
            it.value <= it.rows.size())
            iv.text = it.rows[static_cast<std::size_t>(it.value) - 1].text.str();
        v.items.push_back(std::move(iv));
    }
    for (const Item& it : d.items)
        for (short page : it.pages)
            if (const Dialog* p = Find(page)) v.pages.push_back(MakeView(*p));
    return v;
}

// Closes a dialog: message 3 with the item, recorded with its items as they were.
void CloseDialog(short id, short item) {
    Dialog* d = Find(id);
    // A close handler may ask for the same dialog to be closed again. The flag set below makes
    // that second call do nothing.
    if (d == nullptr || d->closed) return;
    d->closed = true;
    d->result = item;
    // Taken before the message, because the handler may change the items while it answers.
    DialogView view = MakeView(*d);
    view.closed = true;
    // Runs on leaving the function, so the handler can still read the items during the close
    // message, and the dialog is removed even when the handler throws.
    struct Cleanup {
        short id;
        ~Cleanup() { Forget(id); }
    } cleanup{id};
    Send(id, DG_MSG_CLOSE, item, 0);
    TheState().dialogs.push_back(view);
    Driver().DialogClosed(view);
}

// A click: message 4; a non-zero answer closes the dialog with that answer.
short Click(short id, short item) {
    // The result is the callback's answer and not the item number. A callback that answers 7 to a
    // click on item 3 closes the dialog with 7.
    short r = Send(id, DG_MSG_CLICK, item, 0);
    // Looked up after the message, because the handler may have closed the dialog itself. A click
    // on a tab page closes the top dialog, not just the page.
    Dialog* d = Find(id);
    Dialog* top = Top(d);
    if (r != 0 && top != nullptr && !top->closed) CloseDialog(top->id, r);
    return r;
}

// Item types whose content is kept in rows. Tree views are not among them, so the row functions
// leave them alone.
bool IsList(short type) {
    return type == DG_ITM_LISTBOX || type == DG_ITM_LISTVIEW || type == DG_ITM_POPUP || type == DG_ITM_PUSHMENU ||
           type == DG_ITM_TABCONTROL;
}

bool IsEdit(short type) {
    return type == DG_ITM_EDITTEXT || type == DG_ITM_INTEDIT || type == DG_ITM_TEXTEDIT || type == DG_ITM_REALEDIT;
}

// A limit counts only once it was set. The upper one is applied last.
double Clamp(const Item& it, double v) {
    if (it.hasMin && v < it.minimum) v = it.minimum;
    if (it.hasMax && v > it.maximum) v = it.maximum;
    return v;
}

std::string Utf8(const std::u16string& s) { return GS::UTF16ToUTF8(s); }

// The position of a row by its text (exact, then ignoring case); 0 when none.
Int32 RowByText(const Item& it, const std::u16string& text) {
    for (std::size_t i = 0; i < it.rows.size(); ++i)
        if (it.rows[i].text.str() == text) return static_cast<Int32>(i + 1);
    // Case is ignored only when no exact match exists. With rows "Stud" and "stud", the text
    // "stud" picks row 2 and "STUD" picks row 1.
    GS::UniString lower = GS::UniString(text).ToLowerCase();
    for (std::size_t i = 0; i < it.rows.size(); ++i)
        if (it.rows[i].text.ToLowerCase() == lower) return static_cast<Int32>(i + 1);
    return 0;
}

Int32 TreeByText(const Item& it, const std::u16string& text) {
    // Walks the map by id, so among equal texts the item inserted first wins, wherever it stands
    // in the tree. The root is skipped because its id 0 means not found.
    for (const auto& [id, node] : it.tree)
        if (id != 0 && node.text.str() == text) return id;
    return 0;
}

// The row must have been checked by the caller. For types with a single choice the position goes
// into the value.
void SelectRow(Item& it, Int32 row) {
    if (it.type == DG_ITM_POPUP || it.type == DG_ITM_PUSHMENU || it.type == DG_ITM_TABCONTROL) {
        it.value = row;
        return;
    }
    // Subtype 2 allows several selected rows, so the new one is added to them. Otherwise the other
    // rows are cleared.
    bool multiple = it.subtype == 2;
    for (std::size_t i = 0; i < it.rows.size(); ++i) {
        if (static_cast<Int32>(i + 1) == row) it.rows[i].selected = true;
        else if (!multiple) it.rows[i].selected = false;
    }
}

void SelectTreeNode(Item& it, Int32 id) {
    if (it.subtype != 2)
        for (auto& [k, n] : it.tree) n.selected = false;
    // The index operator would create a node for an unknown id, so callers make sure the tree item
    // exists.
    it.tree[id].selected = true;
}

// The in-place editors of a list box over its selected row (hidden with none selected).
void PlaceEditors(Dialog& d, const Item& list) {
    // The editors follow the first selected row, also when several rows are selected.
    short row = 0;
    for (std::size_t i = 0; i < list.rows.size() && row == 0; ++i)
        if (list.rows[i].selected) row = static_cast<short>(i + 1);
    for (const auto& [tab, editor] : list.tabEditors) {
        // Skips a binding whose number is not an item of this dialog.
        if (editor < 1 || editor > static_cast<short>(d.items.size())) continue;
        Item& e = d.items[static_cast<std::size_t>(editor - 1)];
        e.visible = row != 0;
        if (row == 0) continue;
        const std::size_t field = static_cast<std::size_t>(tab - 1);
        // Columns count from 1 and the tab data from 0. A column without tab data is taken to span
        // the list's full width.
        const DGTabData column = field < list.tabs.size() ? list.tabs[field] : DGTabData{0, list.width, 0, 0, 0};
        e.left = static_cast<short>(list.left + column.begPos);
        // Row 1 starts at the top of the list. Row 3 puts the editor two row heights lower.
        e.top = static_cast<short>(list.top + (row - 1) * DG_LIST_ROW_HEIGHT);
        e.width = static_cast<short>(column.endPos - column.begPos);
    }
}

// Looks both up by id and does nothing when the list has no editors, so the selection functions
// can call it for any list.
void PlaceEditors(short dialId, short item) {
    Dialog* d = Find(dialId);
    Item* it = FindItem(dialId, item);
    if (d != nullptr && it != nullptr && !it->tabEditors.empty()) PlaceEditors(*d, *it);
}

// A page of the dialog by its resource id, and whether the item that holds it is shown.
Dialog* FindPage(const Dialog& d, short pageResId, bool& shown) {
    // Searches the pages this dialog holds directly. The shown flag is set only when a page is
    // found.
    for (const Item& it : d.items)
        for (short id : it.pages)
            if (Dialog* p = Find(id); p != nullptr && p->resId == pageResId) {
                shown = it.visible;
                return p;
            }
    return nullptr;
}

// The mouse moved over an item of a dialog (0, 0: off every dialog); the dialogs that asked
// for idle messages get one.
void MoveMouse(short dialId, short item) {
    State& s = TheState();
    s.mouseDialog = dialId;
    s.mouseItem = dialId == 0 ? 0 : item;
    // A copy, because the handlers may open or close dialogs while the loop runs.
    const std::vector<short> open = s.order;
    for (short id : open) {
        Dialog* d = Find(id);
        // Each id is looked up again, as an earlier handler may have closed it. Only dialogs that
        // enabled the idle message as a whole receive it.
        if (d != nullptr && !d->closed && d->enabledMessages.count(DG_MSG_NULL) != 0) Send(id, DG_MSG_NULL, 0, 0);
    }
}

// Returns false so that a caller can report and leave in one statement. The error pointer may be
// null.
bool Fail(std::string* error, const std::string& what) {
    if (error != nullptr) *error = what;
    return false;
}

}  // namespace

// The driver is not owned. It has to outlive its use here or be replaced before it goes; null
// brings back the fallback.
void SetUserDriver(UserDriver* driver) { TheState().driver = driver; }

UserDriver* GetUserDriver() { return &Driver(); }

const std::vector<Alert>& ShownAlerts() { return TheState().alerts; }
const std::vector<DialogView>& ShownDialogs() { return TheState().dialogs; }

// DGModalDialog reads its result from the record of closed dialogs, so the record must not be
// cleared between the close and that reading, for instance from DialogClosed.
void ClearShown() {
    TheState().alerts.clear();
    TheState().dialogs.clear();
}

// Works for tab pages as well as for top dialogs, since both are found by id.
std::optional<DialogView> ViewDialog(short dialId) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return std::nullopt;
    return MakeView(*d);
}

std::vector<short> OpenDialogs() { return TheState().order; }

// Carries out one user action: it checks that a user could do it, changes the item, then sends the
// message the program would get. False comes with a reason in error. True means the action was
// done and says nothing about whether the dialog is still open.
bool Deliver(short dialId, const DialogAction& a, std::string* error) {
    Dialog* d = Find(dialId);
    if (d == nullptr || d->closed) return Fail(error, "the dialog is not open");
    if (a.page != 0) {
        bool shown = false;
        Dialog* page = FindPage(*d, a.page, shown);
        if (page == nullptr)
            return Fail(error, Utf8(Describe(*d)) + " has no page " + std::to_string(a.page));
        if (!shown)
            return Fail(error, Utf8(Describe(*d)) + ": its page " + std::to_string(a.page) + " is hidden and cannot be used");
        // The action is repeated on the page's own dialog with the page number cleared; otherwise
        // the page would go looking for a page inside itself.
        DialogAction onPage = a;
        onPage.page = 0;
        return Deliver(page->id, onPage, error);
    }
    const std::string where = Utf8(Describe(*d)) + ", item " + std::to_string(a.item);
    if (a.kind == DialogAction::Kind::Hover) {
        if (a.item != 0 && FindItem(dialId, a.item) == nullptr)
            return Fail(error, Utf8(Describe(*d)) + " has no item " + std::to_string(a.item));
        // Hovering is allowed over hidden and disabled items, since it is handled before those
        // checks. Item 0 takes the mouse off the dialogs.
        MoveMouse(a.item == 0 ? 0 : dialId, a.item);
        return true;
    }
    if (a.kind == DialogAction::Kind::Close) {
        // The close box is an ordinary click with its own item number. The callback can answer 0
        // and so keep the dialog open.
        Click(dialId, DG_CLOSEBOX);
        return true;
    }
    Item* it = FindItem(dialId, a.item);
    if (it == nullptr) return Fail(error, Utf8(Describe(*d)) + " has no item " + std::to_string(a.item));
    // A user can neither see a hidden item nor operate a disabled one, so the script is refused in
    // the same way.
    if (!it->visible || !it->enabled)
        return Fail(error, where + " is " + (it->visible ? "disabled" : "hidden") + " and cannot be used");
    switch (a.kind) {
    case DialogAction::Kind::SetText:
        if (!IsEdit(it->type)) return Fail(error, where + " is no edit field");
        // The user cannot type beyond the edit's length.
        it->text = GS::UniString(it->maxLength > 0 && a.text.size() > static_cast<std::size_t>(it->maxLength)
                                     ? a.text.substr(0, static_cast<std::size_t>(it->maxLength))
                                     : a.text);
        if (it->type == DG_ITM_INTEDIT || it->type == DG_ITM_REALEDIT) {
            char* end = nullptr;
            std::string t = Utf8(a.text);
            double v = std::strtod(t.c_str(), &end);
            if (end == t.c_str() || *end != '\0') return Fail(error, where + ": \"" + t + "\" is not a number");
            // An integer edit rounds before the range is applied, so 2.6 becomes 3, or 2 where the
            // maximum is 2.
            it->value = Clamp(*it, it->type == DG_ITM_INTEDIT ? std::round(v) : v);
        }
        Send(dialId, DG_MSG_CHANGE, a.item, 0);
        return true;
    case DialogAction::Kind::SetValue:
        if (it->type == DG_ITM_USERCONTROL) {  // a pen or layer chosen in a host control
            it->value = Clamp(*it, std::round(a.value));
            Send(dialId, DG_MSG_CHANGE, a.item, 0);
            return true;
        }
        if (!IsEdit(it->type)) return Fail(error, where + " is no edit field");
        // Only real edits keep their fraction. Elsewhere 7.6 rounds to 8 and is then limited,
        // giving 7 with a maximum of 7.
        it->value = Clamp(*it, it->type == DG_ITM_REALEDIT ? a.value : std::round(a.value));
        {
            std::ostringstream os;
            os << it->value;
            it->text = GS::UniString(os.str());
        }
        Send(dialId, DG_MSG_CHANGE, a.item, 0);
        return true;
    case DialogAction::Kind::Select:
    case DialogAction::Kind::DoubleClick: {
        bool dbl = a.kind == DialogAction::Kind::DoubleClick;
        if (it->type == DG_ITM_TREEVIEW) {
            // In a tree the action's row is the id of a tree item, not its position on the screen.
            Int32 id = a.row != 0 ? a.row : TreeByText(*it, a.text);
            if (id == 0 && !dbl) return Fail(error, where + " has no tree item \"" + Utf8(a.text) + "\"");
            if (id != 0) {
                if (it->tree.count(id) == 0 || id <= 0) return Fail(error, where + " has no tree item " + std::to_string(id));
                SelectTreeNode(*it, id);
                Send(dialId, DG_MSG_CHANGE, a.item, 0);
            }
        } else if (IsList(it->type)) {
            // A row number wins over a text. Zero means that neither names a row, which only a
            // double-click may leave open.
            Int32 row = a.row != 0 ? a.row : (a.text.empty() ? 0 : RowByText(*it, a.text));
            if (row == 0 && !dbl)
                return Fail(error, where + " has no row \"" + Utf8(a.text) + "\"");
            if (row != 0) {
                if (row < 1 || row > static_cast<Int32>(it->rows.size()))
                    return Fail(error, where + " has no row " + std::to_string(row) + " (it has " +
                                           std::to_string(it->rows.size()) + ")");
                // The selection is set and the editors are moved before the change message, so the
                // handler finds both in their new state.
                SelectRow(*it, row);
                PlaceEditors(*d, *it);
                Send(dialId, DG_MSG_CHANGE, a.item, 0);
            }
        } else if (!dbl) {
            return Fail(error, where + " has no rows to select");
        }
        if (dbl) {
            // The change handler may have closed the dialog. The click then has no target, and the
            // action still counts as done.
            if (!Find(dialId) || Find(dialId)->closed) return true;
            short r = Click(dialId, a.item);
            // A double-click begins with a click. Its own message follows only when the click was
            // answered with 0 and the dialog is still open.
            if (r == 0 && Find(dialId) && !Find(dialId)->closed) Send(dialId, DG_MSG_DOUBLECLICK, a.item, 0);
        }
        return true;
    }
    case DialogAction::Kind::Check:
        if (it->type == DG_ITM_CHECKBOX) {
            // The new state is stored before the click is sent, so the handler reads the box as
            // the user left it.
            it->value = a.value != 0 ? 1 : 0;
        } else if (it->type == DG_ITM_RADIOBUTTON) {
            if (a.value == 0) return Fail(error, where + ": a radio button is checked, never unchecked");
            // Going through the group function also clears the other buttons of the same group.
            DGSelectRadio(dialId, a.item);
        } else {
            return Fail(error, where + " is no check box or radio button");
        }
        Click(dialId, a.item);
        return true;
    case DialogAction::Kind::Click:
        Click(dialId, a.item);
        return true;
    // Both kinds returned earlier and are listed only to make the switch complete.
    case DialogAction::Kind::Close:
    case DialogAction::Kind::Hover: break;
    }
    return Fail(error, where + ": unknown action");
}

short SendMessage(short dialId, short message, short item, DGMessageData msgData) {
    // A click takes the full path, so a non-zero answer closes the dialog. Other messages are
    // passed on and only their answer is returned.
    if (message == DG_MSG_CLICK) return Click(dialId, item);
    return Send(dialId, message, item, msgData);
}

void SetMonitors(const std::vector<DGRect>& monitors) {
    // An empty list falls back to one monitor of 1920 by 1080, which keeps the list from becoming
    // empty.
    TheState().monitors = monitors.empty() ? std::vector<DGRect>{DGRect{0, 0, 1920, 1080}} : monitors;
}

// Applies to dialogs opened from now on; those already open stay where they are.
void SetDefaultDialogPosition(short h, short v) {
    TheState().defaultH = h;
    TheState().defaultV = v;
}

void SetDrawContextProvider(std::function<void*(short, short)> provider) { TheState().drawContext = std::move(provider); }
void SetFontProvider(std::function<void*(short)> provider) { TheState().fonts = std::move(provider); }

void SetPanelMessageHandler(short dialId, PanelMessageHandler handler) {
    // An unknown id is ignored. Once set, the handler receives the messages of this dialog or page
    // in place of the callback.
    if (Dialog* d = Find(dialId)) d->panelHandler = std::move(handler);
}

// Drops all open dialogs without close messages and without recording them. The driver, the
// monitors, the shown records and the id counter remain.
void ResetDialogs() {
    State& s = TheState();
    s.open.clear();
    s.order.clear();
}

// Records the alert, asks the user and checks the answer against the buttons shown.
static std::size_t AskAlert(const Alert& alert) {
    // Recorded before the question is put, so an alert whose answer throws is still among those
    // shown.
    TheState().alerts.push_back(alert);
    short answer = Driver().AnswerAlert(alert);
    // A script may hold a button number the alert does not have. This counts as a mistake in the
    // script and throws, with the number of buttons in the text.
    if (answer < 1 || static_cast<std::size_t>(answer) > alert.buttons.size()) {
        throw std::logic_error("alert \"" + GS::UTF16ToUTF8(alert.largeText) + "\" was answered with button " +
                               std::to_string(answer) + ", but it shows " + std::to_string(alert.buttons.size()) +
                               (alert.buttons.size() == 1 ? " button" : " buttons"));
    }
    return static_cast<std::size_t>(answer);
}

}  // namespace DG

using namespace DG;

short DGAlert(short type, const char16_t* largeText, const char16_t* smallText, const char16_t* guideText,
              const char16_t* button1, const char16_t* button2, const char16_t* button3) {
    DG::Alert alert;
    alert.type = type;
    if (largeText != nullptr) alert.largeText = largeText;
    if (smallText != nullptr) alert.smallText = smallText;
    if (guideText != nullptr) alert.guideText = guideText;
    // The buttons shown, and for each the number of the argument that named it, so that
    // the answer comes back as that number also when an earlier button is absent.
    short numbers[3] = {1, 0, 0};
    const char16_t* given[3] = {button1, button2, button3};
    // With only the first and third button named, the numbers become 1 and 3. The user's answer 2,
    // the second button shown, then returns as 3.
    for (short i = 0; i < 3; ++i) {
        if (given[i] == nullptr) continue;
        numbers[alert.buttons.size()] = static_cast<short>(i + 1);
        alert.buttons.emplace_back(given[i]);
    }
    // An alert must be closable: without any named button the host shows its "OK" as button 1.
    if (alert.buttons.empty()) alert.buttons.emplace_back(u"OK");
    // The answer counts the shown buttons from 1 and the array from 0. For the added OK button the
    // first entry is still 1.
    return numbers[DG::AskAlert(alert) - 1];
}

// ---- dialogs ------------------------------------------------------------------------------

namespace {

// The default item: marked in the resource, else the first visible, enabled push button.
short DefaultItem(const Dialog& d) {
    for (std::size_t i = 0; i < d.items.size(); ++i)
        if (d.items[i].isDefault && d.items[i].visible && d.items[i].enabled) return static_cast<short>(i + 1);
    for (std::size_t i = 0; i < d.items.size(); ++i)
        if (d.items[i].type == DG_ITM_BUTTON && d.items[i].visible && d.items[i].enabled) return static_cast<short>(i + 1);
    return 0;
}

// Ends a modal run that got no usable answer: the dialog is closed with result 0, the driver is
// told, and the exception leaves through DGModalDialog.
[[noreturn]] void Unanswered(short id, const std::string& why) {
    Dialog* d = Find(id);
    std::string what = "the dialog " + (d ? Utf8(Describe(*d)) : std::string("?")) + " was not answered: " + why;
    // Taken before the close, which forgets the dialog; the driver is told afterwards and needs
    // the view.
    DialogView view = d ? MakeView(*d) : DialogView{};
    CloseDialog(id, 0);
    Driver().DialogUnanswered(view, what);
    throw DG::UnansweredDialog(what);
}

}  // namespace

// Runs a dialog to its end within this call. Each round asks the driver for one action and
// delivers it. With none left, the default button is tried once where defaults are allowed. The
// result is the answer that closed the dialog, or 0 when the resource does not exist.
short DGModalDialog(short resId, DGDialCallBack callback, DGUserData userData) {
    std::optional<DialogSpec> spec = LoadResource(resId);
    if (!spec) return 0;
    short id = OpenFromSpec(*spec, resId, 0, callback, userData, DialogView::Kind::Modal);
    Find(id)->visible = true;
    // Whatever happens in the handlers, the dialog does not outlive the run.
    struct Guard {
        short id;
        // After a normal close the dialog is already gone and this does nothing. When an exception
        // passes through, it records the dialog as closed and removes it, without sending a close
        // message.
        ~Guard() {
            Dialog* d = Find(id);
            if (d == nullptr) return;
            DialogView view = MakeView(*d);
            view.closed = true;
            TheState().dialogs.push_back(view);
            Forget(id);
        }
    } guard{id};
    Send(id, DG_MSG_INIT, 0, 0);
    bool defaultTried = false;
    // The dialog is looked up anew for each test, since any handler may have destroyed it. If the
    // initial message already closed it, no action is asked for.
    for (int steps = 0; Find(id) != nullptr && !Find(id)->closed; ++steps) {
        if (steps > kMaxActionsPerRun) Unanswered(id, "the user's actions did not close it");
        // A fresh view for each round, so the driver sees what the previous action changed.
        DialogView view = MakeView(*Find(id));
        std::optional<DialogAction> action = Driver().NextDialogAction(view);
        if (action) {
            std::string error;
            // An action that cannot be carried out ends the run with its reason; it is not
            // skipped, which would hide a script that no longer fits the dialog.
            if (!Deliver(id, *action, &error)) Unanswered(id, "the action on it failed: " + error);
            continue;
        }
        if (!Driver().DialogDefaultsAllowed()) Unanswered(id, "nothing was scripted for it and defaults are not allowed");
        short def = DefaultItem(*Find(id));
        // Pressing the same button again would most likely change nothing, so after one attempt,
        // or without a default button, the dialog counts as unanswered.
        if (defaultTried || def == 0) {
            Unanswered(id, def == 0 ? "nothing was scripted for it and it has no default button"
                                    : "nothing was scripted for it and its default button (item " + std::to_string(def) +
                                          ") did not close it");
        }
        defaultTried = true;
        Click(id, def);
    }
    // Closed: CloseDialog recorded it and forgot it; the result is the answer that closed it.
    const std::vector<DialogView>& shown = TheState().dialogs;
    // Searched from the newest record backwards, because ids come round again and an older dialog
    // may have carried the same one.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->id == id) return it->result;
    return 0;
}

// Opens the dialog, sends the initial message and returns while it stays open. The caller keeps
// the id to close it later.
short DGModelessInit(short resId, DGDialCallBack callback, DGUserData userData, short show) {
    std::optional<DialogSpec> spec = LoadResource(resId);
    if (!spec) return 0;
    short id = OpenFromSpec(*spec, resId, 0, callback, userData, DialogView::Kind::Modeless);
    Find(id)->visible = show != 0;
    Send(id, DG_MSG_INIT, 0, 0);
    // The initial handler may have closed the dialog, in which case the caller gets 0 and not a
    // dead id.
    return Find(id) != nullptr ? id : 0;
}

// Only opens the palette. It starts hidden and gets its initial message later, from
// DGBeginProcessEvents.
short DGCreateDockablePalette(short resId, DGDialCallBack callback, DGUserData userData, const GS::Guid&) {
    std::optional<DialogSpec> spec = LoadResource(resId);
    if (!spec) return 0;
    return OpenFromSpec(*spec, resId, 0, callback, userData, DialogView::Kind::Palette);
}

void DGBeginProcessEvents(short dialId) {
    Dialog* d = Find(dialId);
    // A repeated call does nothing, so the initial message is not sent twice.
    if (d == nullptr || d->processing) return;
    d->processing = true;
    Send(dialId, DG_MSG_INIT, 0, 0);
}

void DGShowModelessDialog(short dialId, short) {
    if (Dialog* d = Find(dialId)) d->visible = true;
}

// Returns whether the dialog was visible before, 1 or 0, so a caller can restore it. No message is
// sent.
short DGHideModelessDialog(short dialId) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return 0;
    short was = d->visible ? 1 : 0;
    d->visible = false;
    return was;
}

void DGModelessClose(short dialId) {
    Dialog* d = Find(dialId);
    // Pages go with their dialog or through DGDestroyTabPage, and a modal dialog ends through
    // DGAbortModalDialog, so both are ignored here.
    if (d == nullptr || d->parent != 0 || d->kind == DialogView::Kind::Modal) return;
    CloseDialog(dialId, 0);
}

short DGActivateModelessDialog(short dialId) {
    Dialog* d = Find(dialId);
    if (d == nullptr || d->kind == DialogView::Kind::Modal) return 0;
    d->visible = true;
    // The data 1 goes with the activation. The dialog is made visible first, so the handler
    // already sees it as shown.
    Send(dialId, DG_MSG_ACTIVATE, 0, 1);
    return 1;
}

short DGAbortModalDialog(short dialId) {
    Dialog* d = Find(dialId);
    if (d == nullptr || d->kind != DialogView::Kind::Modal || d->parent != 0 || d->closed) return 0;
    // Closes with result 0. The loop in DGModalDialog notices on its next test and returns that 0.
    CloseDialog(dialId, 0);
    return 1;
}

short DGSetModelessDialogStatus(short dialId, short status) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return 0;
    short was = d->status;
    d->status = status;
    return was;
}

short DGGetModelessDialogStatus(short dialId) {
    Dialog* d = Find(dialId);
    return d ? d->status : 0;
}

short DGIsDialogOpen(short dialId) {
    Dialog* d = Find(dialId);
    // Returns the dialog's own id as the true value. A dialog that is just closing counts as not
    // open.
    return d != nullptr && !d->closed ? dialId : 0;
}

short DGIsModelessDialogVisible(short dialId) {
    Dialog* d = Find(dialId);
    // The answer -1 sets an unknown or modal dialog apart from a hidden one, which gives 0.
    if (d == nullptr || d->kind == DialogView::Kind::Modal) return -1;
    return d->visible ? 1 : 0;
}

short DGTabControlGetTabPageId(short dialId, short tabItem, short pageIndex) {
    Item* it = FindItem(dialId, tabItem);
    // Pages count from 1, in the order they were attached. An index outside that range gives 0.
    if (it == nullptr || it->type != DG_ITM_TABCONTROL || pageIndex < 1 || pageIndex > static_cast<short>(it->pages.size()))
        return 0;
    return it->pages[static_cast<std::size_t>(pageIndex - 1)];
}

// For a dialog this is its client area from 0, 0. For a tab page it is the part of the tab control
// below the tabs, in the parent's coordinates. Each output pointer may be null.
void DGGetTabPageRect(short dialId, short* left, short* top, short* right, short* bottom) {
    short l = 0, t = 0, r = 0, b = 0;
    if (Dialog* d = Find(dialId)) {
        r = d->width;
        b = d->height;
        // A top dialog has parent 0, which no dialog has as its id, so this branch is for pages. A
        // tab control at 10, 20 of 300 by 200 gives 10, 44, 310, 220.
        if (Dialog* parent = Find(d->parent)) {
            for (const Item& it : parent->items) {
                if (std::find(it.pages.begin(), it.pages.end(), dialId) == it.pages.end()) continue;
                l = it.left;
                t = static_cast<short>(it.top + 24);  // below the tabs
                r = static_cast<short>(it.left + it.width);
                b = static_cast<short>(it.top + it.height);
            }
        }
    }
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
}

// Adds a page to an open dialog in the same way a page statement does at opening: the page is
// opened, then its id and its title row are appended together. The page takes over the dialog's
// kind.
short DGCreateTabPage(short dialId, short tabItem, short resId) {
    Item* it = FindItem(dialId, tabItem);
    if (it == nullptr || it->type != DG_ITM_TABCONTROL) return 0;
    std::optional<DialogSpec> page = LoadResource(resId);
    if (!page) return 0;
    Dialog* d = Find(dialId);
    short pageId = OpenFromSpec(*page, resId, dialId, nullptr, 0, d->kind);
    // Fetched again after the page was opened, so that no item pointer is carried across that
    // call.
    it = FindItem(dialId, tabItem);
    it->pages.push_back(pageId);
    if (it->value < 1) it->value = 1;
    Row r;
    r.text = page->title;
    it->rows.push_back(r);
    return pageId;
}

void DGDestroyTabPage(short pageId) {
    Dialog* page = Find(pageId);
    if (page == nullptr || page->parent == 0) return;
    if (Dialog* d = Find(page->parent)) {
        for (Item& it : d->items) {
            auto at = std::find(it.pages.begin(), it.pages.end(), pageId);
            if (at == it.pages.end()) continue;
            // The index is worked out before the erase, which invalidates the iterator. The same
            // index then removes the title row, so rows and pages stay in step.
            const auto k = at - it.pages.begin();
            it.pages.erase(at);
            if (std::size_t(k) < it.rows.size()) it.rows.erase(it.rows.begin() + k);
            // Keeps the chosen page within those left. With three pages and the third chosen,
            // removing one leaves the value 2; removing the last page leaves 0.
            if (it.value > static_cast<double>(it.pages.size())) it.value = static_cast<double>(it.pages.size());
        }
    }
    Forget(pageId);
}

void DGSetDialogTitle(short dialId, const GS::UniString& title) {
    if (Dialog* d = Find(dialId)) d->title = title;
}

GS::UniString DGGetDialogTitle(short dialId) {
    Dialog* d = Find(dialId);
    return d ? d->title : GS::UniString();
}

namespace {

// Copies at most bufferSize - 1 characters and ends them with a zero. "Stud" into 3 bytes gives
// "St" and returns 2. With a null buffer it returns the full length, which a caller can use to
// size one.
Int32 CopyOut(const GS::UniString& text, char* buffer, Int32 bufferSize) {
    std::string s = text.ToCStr();
    if (buffer == nullptr) return static_cast<Int32>(s.size());
    if (bufferSize <= 0) return 0;
    std::size_t n = std::min(s.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<Int32>(n);
}

// The common way to a row by its position from 1, with DG_LIST_BOTTOM for the last. Position 0, an
// empty item and a position past the end give null. The pointer is good until rows are inserted or
// deleted.
Row* FindRow(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->rows.empty()) return nullptr;
    if (pos == DG_LIST_BOTTOM) return &it->rows.back();
    if (pos < 1 || pos > static_cast<short>(it->rows.size())) return nullptr;
    return &it->rows[static_cast<std::size_t>(pos - 1)];
}

TreeNode* FindNode(short dialId, short item, Int32 id) {
    Item* it = FindItem(dialId, item);
    // Ids of zero and below are refused, so the hidden root cannot be read or changed through the
    // item functions.
    if (it == nullptr || it->type != DG_ITM_TREEVIEW || id <= 0) return nullptr;
    auto n = it->tree.find(id);
    return n == it->tree.end() ? nullptr : &n->second;
}

}  // namespace

Int32 DGGetDialogTitle(short dialId, char* buffer, Int32 bufferSize) {
    Dialog* d = Find(dialId);
    // An unknown dialog gives -1, while an empty title gives 0.
    if (d == nullptr) return -1;
    return CopyOut(d->title, buffer, bufferSize);
}

void DGGetDialogSize(short dialId, short sizeType, short* width, short* height) {
    short w = 0, h = 0;
    if (Dialog* d = Find(dialId)) {
        w = d->width;
        h = d->height;
        // Size types 1 and 3 include the frame: a border on both sides, and a border below with
        // the title bar above. The other types give the client area.
        if (sizeType == 1 || sizeType == 3) {
            w = static_cast<short>(w + 2 * DG_FRAME_BORDER);
            h = static_cast<short>(h + DG_FRAME_BORDER + DG_FRAME_TITLE);
        }
    }
    if (width) *width = w;
    if (height) *height = h;
}

void DGSetDialogSize(short dialId, short sizeType, short width, short height, short, bool) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return;
    // A framed size is turned into the client size that is stored, the reverse of DGGetDialogSize.
    if (sizeType == 1 || sizeType == 3) {
        width = static_cast<short>(width - 2 * DG_FRAME_BORDER);
        height = static_cast<short>(height - DG_FRAME_BORDER - DG_FRAME_TITLE);
    }
    // The result is raised to the minimum size, and to zero when even that is negative.
    width = std::max<short>(std::max<short>(width, d->minWidth), 0);
    height = std::max<short>(std::max<short>(height, d->minHeight), 0);
    short dw = static_cast<short>(width - d->width), dh = static_cast<short>(height - d->height);
    d->width = width;
    d->height = height;
    // The grow message is sent after the new size is stored and only when it changed. Setting the
    // same size again is therefore silent.
    if (dw != 0 || dh != 0) {
        // The width change goes into the low 16 bits and the height change into the next 16.
        // Growing by 10 and 20 gives 0x14000A. The step through UInt16 keeps a negative width
        // change from filling the upper half.
        DGMessageData data = static_cast<DGMessageData>(static_cast<UInt16>(dw)) |
                             (static_cast<DGMessageData>(static_cast<UInt16>(dh)) << 16);
        Send(dialId, DG_MSG_GROW, 0, data);
    }
}

void DGSetDialogMinSize(short dialId, short sizeType, short width, short height) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return;
    if (sizeType == 1 || sizeType == 3) {
        width = static_cast<short>(width - 2 * DG_FRAME_BORDER);
        height = static_cast<short>(height - DG_FRAME_BORDER - DG_FRAME_TITLE);
    }
    // Takes effect at the next DGSetDialogSize; the present size is left as it is.
    d->minWidth = width;
    d->minHeight = height;
}

void DGGetDialogPosition(short dialId, short posType, short relative, short* h, short* v) {
    short x = 0, y = 0;
    if (Dialog* d = Find(dialId)) {
        x = d->h;
        y = d->v;
        // Position type 1 means the corner of the frame, which lies one border to the left of the
        // client area and one title height above it.
        if (posType == 1) {
            x = static_cast<short>(x - DG_FRAME_BORDER);
            y = static_cast<short>(y - DG_FRAME_TITLE);
        }
        // Relative positions are measured from the corner of the first monitor.
        if (relative != 0) {
            const DGRect& m = TheState().monitors.front();
            x = static_cast<short>(x - m.left);
            y = static_cast<short>(y - m.top);
        }
    }
    if (h) *h = x;
    if (v) *v = y;
}

void DGSetDialogPosition(short dialId, short posType, short relative, short h, short v) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return;
    // The two conversions of DGGetDialogPosition in reverse, so a position that was read can be
    // set again with the same arguments.
    if (relative != 0) {
        const DGRect& m = TheState().monitors.front();
        h = static_cast<short>(h + m.left);
        v = static_cast<short>(v + m.top);
    }
    if (posType == 1) {
        h = static_cast<short>(h + DG_FRAME_BORDER);
        v = static_cast<short>(v + DG_FRAME_TITLE);
    }
    d->h = h;
    d->v = v;
}

void DGMoveDialog(short dialId, short dh, short dv) {
    if (Dialog* d = Find(dialId)) {
        d->h = static_cast<short>(d->h + dh);
        d->v = static_cast<short>(d->v + dv);
    }
}

// Finds the monitor that shares the largest area with the rectangle. Between equals the earlier
// one wins.
bool DGGetMonitorRectFromRect(const DGRect& rect, DGRect* monitor) {
    const std::vector<DGRect>& ms = TheState().monitors;
    const DGRect* best = &ms.front();
    // Starts below zero, so the first monitor is taken even with no overlap. A rectangle off every
    // monitor thus gets the first one.
    long bestArea = -1;
    for (const DGRect& m : ms) {
        long w = std::min<long>(rect.right, m.right) - std::max<long>(rect.left, m.left);
        long h = std::min<long>(rect.bottom, m.bottom) - std::max<long>(rect.top, m.top);
        // A negative width or height means the two lie apart. Without the test, two negative
        // values would multiply to a positive area.
        long area = (w > 0 && h > 0) ? w * h : 0;
        if (area > bestArea) {
            bestArea = area;
            best = &m;
        }
    }
    if (monitor) *monitor = *best;
    return true;
}

// ---- items ----------------------------------------------------------------------------------

short DGAppendDialogItem(short dialId, short type, short subtype, short value, short left, short top, short width,
                         short height) {
    Dialog* d = Find(dialId);
    // The limit keeps item numbers within a short.
    if (d == nullptr || d->closed || d->items.size() >= 32767) return 0;
    Item it;
    it.type = type;
    it.subtype = subtype;
    it.value = value;
    it.left = left;
    it.top = top;
    it.width = width;
    it.height = height;
    it.visible = false;  // appended items are shown by the caller
    // The append may move all items of the dialog, so item pointers obtained earlier are lost. The
    // new item's number is the new count.
    d->items.push_back(std::move(it));
    return static_cast<short>(d->items.size());
}

void DGShowItem(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) it->visible = true;
}
void DGHideItem(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) it->visible = false;
}
void DGEnableItem(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) it->enabled = true;
}
void DGDisableItem(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) it->enabled = false;
}
short DGIsItemEnabled(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it && it->enabled ? 1 : 0;
}
short DGIsItemVisible(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it && it->visible ? 1 : 0;
}

void DGRedrawItem(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    // Counted for each item type, while only user items go on to receive an update message.
    ++it->redraws;
    if (it->type != DG_ITM_USERITEM) return;
    // The message data is the address of this local struct, so a handler may use it during the
    // message and must not keep it.
    DGUserUpdateData update;
    update.dialog = dialId;
    update.item = item;
    update.left = it->left;
    update.top = it->top;
    update.right = static_cast<short>(it->left + it->width);
    update.bottom = static_cast<short>(it->top + it->height);
    if (TheState().drawContext) update.drawContext = TheState().drawContext(dialId, item);
    Send(dialId, DG_MSG_UPDATE, item, reinterpret_cast<DGMessageData>(&update));
}

void DGSetFocus(short dialId, short item) {
    Dialog* d = Find(dialId);
    // Setting the focus to the item that has it sends nothing, which also stops a focus handler
    // from calling itself without end.
    if (d == nullptr || FindItem(dialId, item) == nullptr || d->focus == item) return;
    short old = d->focus;
    // Stored before the messages, so a handler that asks for the focus gets the new item. The old
    // item then receives 0 and the new one 1.
    d->focus = item;
    if (old != 0) Send(dialId, DG_MSG_FOCUS, old, 0);
    Send(dialId, DG_MSG_FOCUS, item, 1);
}

short DGGetFocus(short dialId) {
    Dialog* d = Find(dialId);
    return d ? d->focus : 0;
}

void DGEnableMessage(short dialId, short item, short message, short flags) {
    // Item 0 stands for the dialog as a whole. An idle message must be enabled here to be sent
    // when the mouse moves.
    if (item == 0) {
        if (Dialog* d = Find(dialId)) d->enabledMessages[message] = flags;
        return;
    }
    if (Item* it = FindItem(dialId, item)) it->enabledMessages[message] = flags;
}

// Set by the program, so no change message is sent; Deliver sends one when the user types.
void DGSetItemText(short dialId, short item, const GS::UniString& text) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    it->text = text;
    if (it->type == DG_ITM_INTEDIT || it->type == DG_ITM_REALEDIT) {
        std::string t = text.ToCStr();
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        // For number edits the leading number becomes the value, so "12 mm" gives 12. A text
        // without a number leaves the value alone.
        if (end != t.c_str()) it->value = Clamp(*it, v);
    }
}

GS::UniString DGGetItemText(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->text : GS::UniString();
}

Int32 DGGetItemText(short dialId, short item, char* buffer, Int32 bufferSize) {
    Item* it = FindItem(dialId, item);
    // An unknown item gives -1, an empty text 0.
    if (it == nullptr) return -1;
    return CopyOut(it->text, buffer, bufferSize);
}

void DGSetItemFont(short dialId, short item, short fontType) {
    if (Item* it = FindItem(dialId, item)) it->font = fontType;
}
short DGGetItemFont(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->font : 0;
}

void* DGFontTypeToFont(short fontType) {
    if (TheState().fonts) return TheState().fonts(fontType);
    // Without a font provider each font type gets an address of its own that is not null. It can
    // be compared but points to no font. Types with the same low byte share one.
    static char dummies[256];
    return &dummies[static_cast<UInt8>(fontType)];
}

void DGSetItemImageId(short dialId, short item, short imageId) {
    if (Item* it = FindItem(dialId, item)) it->imageId = imageId;
}
short DGGetItemImageId(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->imageId : 0;
}
void DGSetItemImage(short dialId, short item, DGImage image) {
    if (Item* it = FindItem(dialId, item)) it->image = image;
}
DGImage DGGetItemImage(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->image : 0;
}

// Reports the dialog and item the mouse was last moved to. Before the first move, or when that
// dialog is gone, it falls back to the dialog asked for. The return value tells only whether
// dialId exists.
short DGGetMousePosition(short dialId, DGMousePosData* position) {
    if (position) {
        *position = DGMousePosData{};
        const State& s = TheState();
        // The dialog and item under the mouse, once the user has moved it.
        position->dialog = s.mouseDialog != 0 && Find(s.mouseDialog) != nullptr ? s.mouseDialog : dialId;
        position->item = position->dialog == s.mouseDialog ? s.mouseItem : 0;
    }
    return Find(dialId) != nullptr ? 1 : 0;
}

void DGGetUnit(DGUnitData* unit) {
    if (unit) *unit = DGUnitData{};
}

Int32 DGGetItemValLong(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return 0;
    double v = it->value;
    // Plain text edits keep no number, so theirs is read from the text, with 0 when it does not
    // start with one.
    if (it->type == DG_ITM_EDITTEXT || it->type == DG_ITM_TEXTEDIT) v = std::strtod(it->text.ToCStr().c_str(), nullptr);
    // The limits are tested before rounding, because a result outside Int32 could not be
    // converted. The negated form also catches a value that is no number, which gives INT32_MIN.
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<Int32>(std::llround(v));
}

void DGSetItemValLong(short dialId, short item, Int32 value) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    // Selecting a radio button has to clear the rest of its group. Setting it to 0 goes on below
    // and clears this button alone.
    if (it->type == DG_ITM_RADIOBUTTON && value != 0) {
        DGSelectRadio(dialId, item);
        return;
    }
    if (it->type == DG_ITM_CHECKBOX) value = value != 0 ? 1 : 0;
    if (it->type == DG_ITM_POPUP || it->type == DG_ITM_PUSHMENU || it->type == DG_ITM_TABCONTROL) {
        // A choice outside the rows is ignored and the present one stays. It is not moved to the
        // nearest row.
        if (value < 1 || value > static_cast<Int32>(it->rows.size())) return;
    }
    it->value = Clamp(*it, value);
    // The text follows the value after limiting, so it shows what was stored: 150 with a maximum
    // of 100 reads "100".
    if (IsEdit(it->type)) it->text = GS::UniString(std::to_string(static_cast<long long>(it->value)));
}

namespace {

// Sets an item's lower (minimum) or upper limit and keeps its value within the range.
void SetLimit(short dialId, short item, double value, bool minimum) {
    // The limit is stored first and the value then fitted to it. A value of 5 becomes 10 when the
    // minimum is set to 10. No message is sent.
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    (minimum ? it->hasMin : it->hasMax) = true;
    (minimum ? it->minimum : it->maximum) = value;
    it->value = Clamp(*it, it->value);
}

}  // namespace

void DGSetItemMinLong(short dialId, short item, Int32 value) { SetLimit(dialId, item, value, true); }
void DGSetItemMaxLong(short dialId, short item, Int32 value) { SetLimit(dialId, item, value, false); }

double DGGetItemValDouble(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return 0;
    // As in DGGetItemValLong, plain text edits are read from their text, but nothing is rounded.
    if (it->type == DG_ITM_EDITTEXT || it->type == DG_ITM_TEXTEDIT) return std::strtod(it->text.ToCStr().c_str(), nullptr);
    return it->value;
}

void DGSetItemValDouble(short dialId, short item, double value) {
    Item* it = FindItem(dialId, item);
    // Infinity and values that are no number are ignored, so the item keeps what it had.
    if (it == nullptr || !std::isfinite(value)) return;
    it->value = Clamp(*it, value);
    if (IsEdit(it->type)) {
        std::ostringstream os;
        // Fifteen digits keep a long value readable in the text without rounding noise: 0.1 shows
        // as 0.1, and 1234567.5 keeps its last digit.
        os.precision(15);
        os << it->value;
        it->text = GS::UniString(os.str());
    }
}

void DGSetItemMinDouble(short dialId, short item, double value) { SetLimit(dialId, item, value, true); }
void DGSetItemMaxDouble(short dialId, short item, double value) { SetLimit(dialId, item, value, false); }

short DGGetCheckedRadio(short dialId, short groupId) {
    Dialog* d = Find(dialId);
    if (d == nullptr) return 0;
    for (std::size_t i = 0; i < d->items.size(); ++i) {
        const Item& it = d->items[i];
        // Radio buttons form a group through their subtype, which is what groupId is compared
        // with.
        if (it.type == DG_ITM_RADIOBUTTON && it.subtype == groupId && it.value != 0) return static_cast<short>(i + 1);
    }
    return 0;
}

void DGSelectRadio(short dialId, short item) {
    Item* chosen = FindItem(dialId, item);
    if (chosen == nullptr || chosen->type != DG_ITM_RADIOBUTTON) return;
    // The whole group is cleared, the chosen button included, and that one is set afterwards. The
    // group is the button's subtype within this dialog, so a tab page has groups of its own.
    for (Item& it : Find(dialId)->items)
        if (it.type == DG_ITM_RADIOBUTTON && it.subtype == chosen->subtype) it.value = 0;
    chosen->value = 1;
}

void DGMoveItem(short dialId, short item, short dx, short dy) { DGMoveGrowItem(dialId, item, dx, dy, 0, 0); }
void DGGrowItem(short dialId, short item, short dw, short dh) { DGMoveGrowItem(dialId, item, 0, 0, dw, dh); }
void DGMoveGrowItem(short dialId, short item, short dx, short dy, short dw, short dh) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    it->left = static_cast<short>(it->left + dx);
    it->top = static_cast<short>(it->top + dy);
    // The size stops at zero when an item is shrunk too far, while the position may become
    // negative.
    it->width = static_cast<short>(std::max(0, it->width + dw));
    it->height = static_cast<short>(std::max(0, it->height + dh));
}
void DGBeginMoveGrowItems(short dialId) {
    if (Dialog* d = Find(dialId)) ++d->moveGrowDepth;
}
void DGEndMoveGrowItems(short dialId) {
    // Calls nest. A surplus end call leaves the depth at zero.
    if (Dialog* d = Find(dialId)) d->moveGrowDepth = std::max(0, d->moveGrowDepth - 1);
}

// An unknown item gives 0 and an empty rectangle at 0, 0, so the outputs are set in either case.
// Each pointer may be null.
short DGGetItemRect(short dialId, short item, short* left, short* top, short* right, short* bottom) {
    Item* it = FindItem(dialId, item);
    short l = 0, t = 0, r = 0, b = 0;
    if (it) {
        l = it->left;
        t = it->top;
        r = static_cast<short>(it->left + it->width);
        b = static_cast<short>(it->top + it->height);
    }
    if (left) *left = l;
    if (top) *top = t;
    if (right) *right = r;
    if (bottom) *bottom = b;
    return it ? 1 : 0;
}

// ---- list boxes -----------------------------------------------------------------------------

namespace {

void InsertRow(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    // Rows are counted in shorts, so nothing is inserted beyond 32767.
    if (it == nullptr || !IsList(it->type) || it->rows.size() >= 32767) return;
    // The new row goes in front of the row at pos. Zero, DG_LIST_BOTTOM and positions past the end
    // append it instead.
    std::size_t at = (pos == DG_LIST_BOTTOM || pos < 1 || pos > static_cast<short>(it->rows.size()))
                         ? it->rows.size()
                         : static_cast<std::size_t>(pos - 1);
    if (pos == 0) at = it->rows.size();
    it->rows.insert(it->rows.begin() + static_cast<std::ptrdiff_t>(at), Row{});
    // Keeps the same row chosen after the shift. With row 2 chosen, inserting at 1 moves the
    // choice to 3, and inserting at 3 leaves it at 2. The first row of an empty menu becomes the
    // choice.
    if (it->type == DG_ITM_POPUP || it->type == DG_ITM_PUSHMENU) {
        if (it->value < 1) it->value = 1;
        else if (static_cast<std::size_t>(it->value) > at) it->value += 1;
    }
}

void DeleteRow(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || !IsList(it->type) || it->rows.empty()) {
        if (it && pos == 0) it->rows.clear();
        return;
    }
    // Position 0 deletes all rows and leaves a menu without a choice.
    if (pos == 0) {
        it->rows.clear();
        if (it->type == DG_ITM_POPUP || it->type == DG_ITM_PUSHMENU) it->value = 0;
        return;
    }
    std::size_t at;
    if (pos == DG_LIST_BOTTOM) at = it->rows.size() - 1;
    else if (pos >= 1 && pos <= static_cast<short>(it->rows.size())) at = static_cast<std::size_t>(pos - 1);
    else return;
    it->rows.erase(it->rows.begin() + static_cast<std::ptrdiff_t>(at));
    if (it->type == DG_ITM_POPUP || it->type == DG_ITM_PUSHMENU) {
        // Deleting a row above the chosen one moves the choice up by one: 3 becomes 2 when row 1
        // goes. Deleting the chosen row itself leaves the number, so the row after it is now
        // chosen.
        if (static_cast<std::size_t>(it->value) > at + 1) it->value -= 1;
        // Covers the case where the chosen row was the last one: the new last row is taken, or 0
        // when none is left.
        if (it->value > static_cast<double>(it->rows.size())) it->value = static_cast<double>(it->rows.size());
    }
}

short Count(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? static_cast<short>(it->rows.size()) : 0;
}

// Looks from start onwards, including it, and treats anything below 1 as 1. To walk several
// selected rows, call again with the row found plus one, until the answer is 0.
short FirstSelected(short dialId, short item, short start) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return 0;
    for (std::size_t i = static_cast<std::size_t>(std::max<short>(start, 1) - 1); i < it->rows.size(); ++i)
        if (it->rows[i].selected) return static_cast<short>(i + 1);
    return 0;
}

// Selection by the program: it moves the in-place editors but sends no change message, which only
// a user action does.
void Select(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->rows.empty()) return;
    if (pos == DG_LIST_BOTTOM) pos = static_cast<short>(it->rows.size());
    if (pos == 0) {  // deselect all
        for (Row& r : it->rows) r.selected = false;
        PlaceEditors(dialId, item);
        return;
    }
    // Anything else outside the rows is ignored and the selection stays.
    if (pos < 1 || pos > static_cast<short>(it->rows.size())) return;
    SelectRow(*it, pos);
    PlaceEditors(dialId, item);
}

}  // namespace

short DGListGetItemCount(short dialId, short item) { return Count(dialId, item); }
void DGListInsertItem(short dialId, short item, short pos) { InsertRow(dialId, item, pos); }
void DGListDeleteItem(short dialId, short item, short pos) { DeleteRow(dialId, item, pos); }
short DGListGetSelected(short dialId, short item, short startItem) { return FirstSelected(dialId, item, startItem); }
void DGListSelectItem(short dialId, short item, short pos) { Select(dialId, item, pos); }
short DGListGetSelCount(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return 0;
    // Counts the selected flags in the rows, so it also serves lists with several selected rows.
    return static_cast<short>(std::count_if(it->rows.begin(), it->rows.end(), [](const Row& r) { return r.selected; }));
}
short DGListGetItemStatus(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    // As with the other row getters, a missing row reads as 0 and cannot be told from a stored 0.
    return r ? r->status : 0;
}
void DGListSetItemStatus(short dialId, short item, short pos, short status) {
    if (Row* r = FindRow(dialId, item, pos)) r->status = status;
}
DGUserData DGListGetItemUserData(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->userData : 0;
}
void DGListSetItemUserData(short dialId, short item, short pos, DGUserData value) {
    if (Row* r = FindRow(dialId, item, pos)) r->userData = value;
}
short DGListGetItemWidth(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->width : 0;
}
void DGListSetTabFieldCount(short dialId, short item, short count) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || count < 1) return;
    it->tabFieldCount = count;
    // Columns that remain keep their data, and new ones start with default tab data.
    it->tabs.resize(static_cast<std::size_t>(count));
}
short DGListGetTabFieldCount(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->tabFieldCount : 0;
}
void DGListSetTabData(short dialId, short item, short count, const DGTabData* tabs) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || count < 1 || tabs == nullptr) return;
    it->tabFieldCount = count;
    // The entries are copied, so the caller's array is free afterwards. It must hold count
    // entries.
    it->tabs.assign(tabs, tabs + count);
}
std::vector<DGTabData> DGListGetTabData(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->tabs : std::vector<DGTabData>{};
}
void DGListSetTabItemText(short dialId, short item, short pos, short tabIndex, const GS::UniString& text) {
    Row* r = FindRow(dialId, item, pos);
    if (r == nullptr || tabIndex < 1) return;
    // Column 1 is the row's own text, the one RowByText searches. The other columns go into a map,
    // so unset ones take no space.
    if (tabIndex == 1) r->text = text;
    else r->tabTexts[tabIndex] = text;
}
GS::UniString DGListGetTabItemText(short dialId, short item, short pos, short tabIndex) {
    Row* r = FindRow(dialId, item, pos);
    if (r == nullptr || tabIndex < 1) return {};
    if (tabIndex == 1) return r->text;
    auto t = r->tabTexts.find(tabIndex);
    return t == r->tabTexts.end() ? GS::UniString() : t->second;
}
Int32 DGListGetTabItemText(short dialId, short item, short pos, short tabIndex, char* buffer, Int32 bufferSize) {
    // The row is checked first so that a missing one gives -1. Without that it would look like an
    // empty text, which gives 0.
    if (FindRow(dialId, item, pos) == nullptr || tabIndex < 1) return -1;
    return CopyOut(DGListGetTabItemText(dialId, item, pos, tabIndex), buffer, bufferSize);
}
short DGListGetTabItemIconId(short dialId, short item, short pos, short tabIndex) {
    Row* r = FindRow(dialId, item, pos);
    if (r == nullptr) return 0;
    auto i = r->tabIcons.find(tabIndex);
    return i == r->tabIcons.end() ? 0 : i->second;
}
void DGListSetTabItemIconId(short dialId, short item, short pos, short tabIndex, short iconId) {
    // Unlike the texts, the icons of all columns are in the map, column 1 included.
    if (Row* r = FindRow(dialId, item, pos)) r->tabIcons[tabIndex] = iconId;
}
void DGListSetItemBackgroundColor(short dialId, short item, short pos, unsigned short red, unsigned short green,
                                  unsigned short blue) {
    if (Row* r = FindRow(dialId, item, pos)) {
        r->bgRed = red;
        r->bgGreen = green;
        r->bgBlue = blue;
    }
}
// Binds another item of the same dialog to a column as its in-place editor. PlaceEditors then
// moves that item over the selected row, and hides it while no row is selected.
void DGListSetDialItemOnTabField(short dialId, short item, short tabIndex, short dialItem) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_LISTBOX || tabIndex < 0 || tabIndex > it->tabFieldCount) return;
    // Column 0 removes the bindings of all columns.
    if (tabIndex == 0) {
        it->tabEditors.clear();
        return;
    }
    if (dialItem != 0 && FindItem(dialId, dialItem) == nullptr) return;
    // Item 0 releases this one column.
    if (dialItem == 0) it->tabEditors.erase(tabIndex);
    else it->tabEditors[tabIndex] = dialItem;
    // Done at once, so that the editor fits a row that is already selected.
    PlaceEditors(dialId, item);
}
short DGListGetDialItemOnTabField(short dialId, short item, short tabIndex) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return 0;
    auto e = it->tabEditors.find(tabIndex);
    return e == it->tabEditors.end() ? 0 : e->second;
}
void DGListDisableDraw(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) ++it->drawDisabled;
}
void DGListEnableDraw(short dialId, short item) {
    // One enable undoes one disable, and a surplus enable leaves the count at zero.
    if (Item* it = FindItem(dialId, item)) it->drawDisabled = std::max(0, it->drawDisabled - 1);
}
void DGListRedrawItem(short dialId, short item, short pos) {
    // A redraw counts only for a row that exists; DG_LIST_BOTTOM is accepted for the last.
    if (FindRow(dialId, item, pos) == nullptr) return;
    if (Item* it = FindItem(dialId, item)) ++it->rowRedraws;
}
void DGListSetItemStyle(short dialId, short item, short pos, short style) {
    if (Row* r = FindRow(dialId, item, pos)) r->style = style;
}

// ---- list views -----------------------------------------------------------------------------

short DGListViewGetItemCount(short dialId, short item) { return Count(dialId, item); }
// List views keep their content in the same rows as list boxes and share the helpers, so
// positions, DG_LIST_BOTTOM and the limits behave alike.
void DGListViewInsertItem(short dialId, short item, short pos) { InsertRow(dialId, item, pos); }
void DGListViewDeleteItem(short dialId, short item, short pos) { DeleteRow(dialId, item, pos); }
void DGListViewSetItemText(short dialId, short item, short pos, const GS::UniString& text) {
    if (Row* r = FindRow(dialId, item, pos)) r->text = text;
}
GS::UniString DGListViewGetItemText(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->text : GS::UniString();
}
Int32 DGListViewGetItemText(short dialId, short item, short pos, char* buffer, Int32 bufferSize) {
    Row* r = FindRow(dialId, item, pos);
    return r ? CopyOut(r->text, buffer, bufferSize) : -1;
}
short DGListViewGetSelected(short dialId, short item, short startItem) { return FirstSelected(dialId, item, startItem); }
void DGListViewSelectItem(short dialId, short item, short pos) { Select(dialId, item, pos); }
void DGListViewDeselectItem(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr) return;
    // Position 0 clears the whole selection; any other position clears that row alone.
    if (pos == 0) {
        for (Row& r : it->rows) r.selected = false;
    } else if (Row* r = FindRow(dialId, item, pos)) {
        r->selected = false;
    }
}
DGUserData DGListViewGetItemUserData(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->userData : 0;
}
void DGListViewSetItemUserData(short dialId, short item, short pos, DGUserData value) {
    if (Row* r = FindRow(dialId, item, pos)) r->userData = value;
}
void DGListViewSetImage(short dialId, short item, UInt32 imageType, DGImage image, short imageCount, short imageWidth) {
    if (Item* it = FindItem(dialId, item)) {
        it->stripType = imageType;
        // With DG_IMAGE_NONE a passed image is not kept, and the getter then returns 0.
        it->strip = imageType == DG_IMAGE_NONE ? 0 : image;
        it->stripCount = imageCount;
        it->stripWidth = imageWidth;
    }
}
DGImage DGListViewGetImage(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    return it ? it->strip : 0;
}
void DGListViewGetImageLayout(short dialId, short item, short* imageCount, short* imageWidth) {
    Item* it = FindItem(dialId, item);
    if (imageCount) *imageCount = it ? it->stripCount : 0;
    if (imageWidth) *imageWidth = it ? it->stripWidth : 0;
}
namespace {
// A row shows its picture from one source at a time. Each setter below calls this first, so
// nothing of an earlier source remains.
void ClearRowImage(Row& r) {
    r.imageType = 0;
    r.image = 0;
    r.imageId = 0;
    r.imageIndex = 0;
    r.ownerDraw = false;
}
}  // namespace
void DGListViewSetItemImage(short dialId, short item, short pos, short imageType, DGImage image) {
    if (Row* r = FindRow(dialId, item, pos)) {
        ClearRowImage(*r);
        r->imageType = imageType;
        r->image = image;
    }
}
void DGListViewSetItemImageId(short dialId, short item, short pos, short imageType, short imageId) {
    if (Row* r = FindRow(dialId, item, pos)) {
        ClearRowImage(*r);
        r->imageType = imageType;
        r->imageId = imageId;
    }
}
void DGListViewSetItemImageIndex(short dialId, short item, short pos, short index) {
    if (Row* r = FindRow(dialId, item, pos)) {
        ClearRowImage(*r);
        // The type 5 marks a row whose picture is given by an index. DGListViewGetItemImageId
        // relies on it.
        r->imageType = 5;
        r->imageIndex = index;
    }
}
void DGListViewSetItemOwnerDrawFlag(short dialId, short item, short pos) {
    if (Row* r = FindRow(dialId, item, pos)) {
        ClearRowImage(*r);
        r->imageType = 6;
        r->ownerDraw = true;
    }
}
short DGListViewGetItemImageId(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    // The same getter serves both ways of setting: it returns the index for type 5 and the image
    // id for the others.
    return r ? (r->imageType == 5 ? r->imageIndex : r->imageId) : 0;
}
DGImage DGListViewGetItemImage(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->image : 0;
}
void DGListViewSetItemStyle(short dialId, short item, short pos, short style) {
    if (Row* r = FindRow(dialId, item, pos)) r->style = style;
}
void DGListViewSetItemColor(short dialId, short item, short pos, unsigned short red, unsigned short green,
                            unsigned short blue) {
    if (Row* r = FindRow(dialId, item, pos)) {
        r->red = red;
        r->green = green;
        r->blue = blue;
    }
}
void DGListViewGetItemColor(short dialId, short item, short pos, unsigned short* red, unsigned short* green,
                            unsigned short* blue) {
    // A missing row gives 0 for all three components, so the outputs are set in either case. Each
    // pointer may be null.
    Row* r = FindRow(dialId, item, pos);
    if (red) *red = r ? r->red : 0;
    if (green) *green = r ? r->green : 0;
    if (blue) *blue = r ? r->blue : 0;
}
void DGListViewSetItemSize(short dialId, short item, short width, short height) {
    if (Item* it = FindItem(dialId, item)) {
        it->rowWidth = width;
        it->rowHeight = height;
    }
}
void DGListViewGetItemSize(short dialId, short item, short* width, short* height) {
    Item* it = FindItem(dialId, item);
    if (width) *width = it ? it->rowWidth : 0;
    if (height) *height = it ? it->rowHeight : 0;
}
void DGListViewDisableDraw(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) ++it->drawDisabled;
}
void DGListViewEnableDraw(short dialId, short item) {
    // Works like DGListEnableDraw: the calls pair up with the disable calls and the count does not
    // go below zero.
    if (Item* it = FindItem(dialId, item)) it->drawDisabled = std::max(0, it->drawDisabled - 1);
}

// ---- pop-ups and push menus ---------------------------------------------------------------------

short DGPopUpGetItemCount(short dialId, short item) { return Count(dialId, item); }
void DGPopUpInsertItem(short dialId, short item, short pos) { InsertRow(dialId, item, pos); }
void DGPopUpDeleteItem(short dialId, short item, short pos) { DeleteRow(dialId, item, pos); }
void DGPopUpSetItemText(short dialId, short item, short pos, const GS::UniString& text) {
    if (Row* r = FindRow(dialId, item, pos)) r->text = text;
}
GS::UniString DGPopUpGetItemText(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->text : GS::UniString();
}
Int32 DGPopUpGetItemText(short dialId, short item, short pos, char* buffer, Int32 bufferSize) {
    Row* r = FindRow(dialId, item, pos);
    return r ? CopyOut(r->text, buffer, bufferSize) : -1;
}
DGUserData DGPopUpGetItemUserData(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->userData : 0;
}
void DGPopUpSetItemUserData(short dialId, short item, short pos, DGUserData value) {
    if (Row* r = FindRow(dialId, item, pos)) r->userData = value;
}
short DGPopUpGetSelected(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    // The value is the chosen row from 1. Without rows the answer is 0, whatever value the item
    // still carries.
    return it && !it->rows.empty() ? static_cast<short>(it->value) : 0;
}
void DGPopUpSelectItem(short dialId, short item, short pos) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->rows.empty()) return;
    if (pos == DG_LIST_BOTTOM) pos = static_cast<short>(it->rows.size());
    // Position 0 and positions past the end are ignored, so a pop-up with a choice cannot be
    // emptied here. Lists differ, where 0 clears the selection.
    if (pos >= 1 && pos <= static_cast<short>(it->rows.size())) it->value = pos;
}
void DGPopUpSetItemIconId(short dialId, short item, short pos, short iconId) {
    if (Row* r = FindRow(dialId, item, pos)) r->iconId = iconId;
}
short DGPopUpGetItemIconId(short dialId, short item, short pos) {
    Row* r = FindRow(dialId, item, pos);
    return r ? r->iconId : 0;
}
short DGPushMenuGetItemCount(short dialId, short item) { return Count(dialId, item); }
// Push menus keep rows and choice exactly as pop-ups do, so the pop-up functions do the work.
void DGPushMenuSelectItem(short dialId, short item, short pos) { DGPopUpSelectItem(dialId, item, pos); }
short DGPushMenuGetSelected(short dialId, short item) { return DGPopUpGetSelected(dialId, item); }

// ---- tree views -----------------------------------------------------------------------------------

Int32 DGTreeViewInsertItem(short dialId, short item, Int32 parent, Int32 insertAfter) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW) return DG_TVI_NONE;
    auto p = it->tree.find(parent);
    // The parent must exist. Parent 0 is the hidden root and gives a top-level item.
    if (p == it->tree.end()) return DG_TVI_NONE;
    Int32 after;  // the sibling the new item follows; none: it becomes the first
    if (insertAfter == DG_TVI_TOP) {
        after = DG_TVI_NONE;
    } else if (insertAfter == DG_TVI_BOTTOM) {
        // For a parent without children this is none, so the new item becomes the first as well as
        // the last.
        after = p->second.last;
    } else {
        auto s = it->tree.find(insertAfter);
        // An item can only follow a sibling, so an insertAfter under another parent is refused.
        if (insertAfter <= 0 || s == it->tree.end() || s->second.parent != parent) return DG_TVI_NONE;
        after = insertAfter;
    }
    Int32 id = it->nextTreeId++;
    TreeNode node;
    node.parent = parent;
    node.prev = after;
    TreeNode& par = it->tree[parent];
    // Takes the new item's place in the chain. With siblings 1 and 2, inserting 3 after 1 gives it
    // 1 as previous and 2 as next, and the lines below point both neighbours to 3.
    node.next = after == DG_TVI_NONE ? par.first : it->tree[after].next;
    // Where there is no neighbour on a side, the parent's first or last link takes its place. Both
    // ends must be kept right for the tree walks and for DG_TVI_BOTTOM.
    if (node.next != DG_TVI_NONE) it->tree[node.next].prev = id;
    else par.last = id;
    if (after != DG_TVI_NONE) it->tree[after].next = id;
    else par.first = id;
    it->tree.emplace(id, std::move(node));
    return id;
}

namespace {
// Removes a node and all below it, children first. It does not touch the links of siblings or
// parent, so the caller has to take the node out of its chain beforehand.
void EraseSubtree(Item& it, Int32 id) {
    auto n = it.tree.find(id);
    if (n == it.tree.end()) return;
    for (Int32 c = n->second.first; c != DG_TVI_NONE;) {
        auto child = it.tree.find(c);
        if (child == it.tree.end()) break;
        // Read before the child is erased, since the link is stored in the child.
        Int32 next = child->second.next;
        EraseSubtree(it, c);
        c = next;
    }
    it.tree.erase(id);
}
}  // namespace

void DGTreeViewDeleteItem(short dialId, short item, Int32 treeItem) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW) return;
    // Item 0 empties the tree. The root is put back at once because each insertion and walk starts
    // from it.
    if (treeItem == 0) {
        it->tree.clear();
        it->tree.emplace(0, TreeNode{});
        return;
    }
    auto n = it->tree.find(treeItem);
    if (n == it->tree.end()) return;
    // Closes the gap before anything is erased: the neighbours are joined, or the parent's first
    // and last links are moved when the item stood at an end.
    TreeNode& par = it->tree[n->second.parent];
    if (n->second.prev != DG_TVI_NONE) it->tree[n->second.prev].next = n->second.next;
    else par.first = n->second.next;
    if (n->second.next != DG_TVI_NONE) it->tree[n->second.next].prev = n->second.prev;
    else par.last = n->second.prev;
    EraseSubtree(*it, treeItem);
}

Int32 DGTreeViewGetItem(short dialId, short item, Int32 treeItem, short relation) {
    // Relations may be asked of item 0 too: its child is the first top-level item. Going along
    // DG_TVG_CHILD and DG_TVG_NEXT from there reaches the whole tree.
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW) return DG_TVI_NONE;
    auto n = it->tree.find(treeItem);
    if (n == it->tree.end()) return DG_TVI_NONE;
    switch (relation) {
    case DG_TVG_CHILD: return n->second.first;
    // A top-level item answers 0, the root, while the root itself has no parent.
    case DG_TVG_PARENT: return treeItem == 0 ? DG_TVI_NONE : n->second.parent;
    case DG_TVG_NEXT: return n->second.next;
    case DG_TVG_PREV: return n->second.prev;
    default: return DG_TVI_NONE;
    }
}

Int32 DGTreeViewGetItemCount(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    // The hidden root is an entry of the map too and is not counted.
    return it && it->type == DG_ITM_TREEVIEW ? static_cast<Int32>(it->tree.size() - 1) : 0;
}

void DGTreeViewSetItemText(short dialId, short item, Int32 treeItem, const GS::UniString& text) {
    if (TreeNode* n = FindNode(dialId, item, treeItem)) n->text = text;
}
GS::UniString DGTreeViewGetItemText(short dialId, short item, Int32 treeItem) {
    TreeNode* n = FindNode(dialId, item, treeItem);
    return n ? n->text : GS::UniString();
}
Int32 DGTreeViewGetItemText(short dialId, short item, Int32 treeItem, char* buffer, Int32 bufferSize) {
    TreeNode* n = FindNode(dialId, item, treeItem);
    return n ? CopyOut(n->text, buffer, bufferSize) : -1;
}
short DGTreeViewGetItemIconId(short dialId, short item, Int32 treeItem, short iconType) {
    TreeNode* n = FindNode(dialId, item, treeItem);
    if (n == nullptr) return 0;
    // Icons are kept by icon type, and a type not set reads as 0.
    auto i = n->icons.find(iconType);
    return i == n->icons.end() ? 0 : i->second;
}
void DGTreeViewSetItemIconId(short dialId, short item, Int32 treeItem, short iconType, short iconId) {
    if (TreeNode* n = FindNode(dialId, item, treeItem)) n->icons[iconType] = iconId;
}
DGUserData DGTreeViewGetItemUserData(short dialId, short item, Int32 treeItem) {
    TreeNode* n = FindNode(dialId, item, treeItem);
    return n ? n->userData : 0;
}
void DGTreeViewSetItemUserData(short dialId, short item, Int32 treeItem, DGUserData value) {
    if (TreeNode* n = FindNode(dialId, item, treeItem)) n->userData = value;
}
void DGTreeViewSetItemColor(short dialId, short item, Int32 treeItem, unsigned short red, unsigned short green,
                            unsigned short blue) {
    if (TreeNode* n = FindNode(dialId, item, treeItem)) {
        n->red = red;
        n->green = green;
        n->blue = blue;
    }
}
void DGTreeViewSelectItem(short dialId, short item, Int32 treeItem) {
    Item* it = FindItem(dialId, item);
    // The item is checked here because SelectTreeNode would otherwise add a node for an unknown
    // id. Whether other items stay selected depends on the subtype.
    if (it && FindNode(dialId, item, treeItem)) SelectTreeNode(*it, treeItem);
}
void DGTreeViewDeselectItem(short dialId, short item, Int32 treeItem) {
    if (TreeNode* n = FindNode(dialId, item, treeItem)) n->selected = false;
}

namespace {
// Collects selected items depth first, a parent before its children, which is the order on the
// screen and not that of the ids. Items below a collapsed parent are included.
void SelectedInOrder(const Item& it, Int32 node, std::vector<Int32>& out) {
    auto n = it.tree.find(node);
    if (n == it.tree.end()) return;
    for (Int32 c = n->second.first; c != DG_TVI_NONE;) {
        auto child = it.tree.find(c);
        if (child == it.tree.end()) break;
        if (child->second.selected) out.push_back(c);
        SelectedInOrder(it, c, out);
        c = child->second.next;
    }
}
}  // namespace

Int32 DGTreeViewGetSelCount(short dialId, short item) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW) return 0;
    Int32 n = 0;
    // The order does not matter for counting, so the map is walked directly, without the root.
    for (const auto& [id, node] : it->tree) n += (id != 0 && node.selected) ? 1 : 0;
    return n;
}

Int32 DGTreeViewGetSelItems(short dialId, short item, Int32 maxCount, Int32* items) {
    Item* it = FindItem(dialId, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW || items == nullptr || maxCount <= 0) return 0;
    std::vector<Int32> sel;
    SelectedInOrder(*it, 0, sel);
    // Copies no more than the caller has room for and returns the number copied.
    // DGTreeViewGetSelCount gives the full number for sizing the array.
    Int32 n = std::min<Int32>(maxCount, static_cast<Int32>(sel.size()));
    std::copy(sel.begin(), sel.begin() + n, items);
    return n;
}

void DGTreeViewExpandItem(short dialId, short item, Int32 treeItem) {
    // Sets the flag of this one item. Its parents are not expanded along with it, and no message
    // is sent.
    if (TreeNode* n = FindNode(dialId, item, treeItem)) n->expanded = true;
}
bool DGTreeViewIsItemExpanded(short dialId, short item, Int32 treeItem) {
    TreeNode* n = FindNode(dialId, item, treeItem);
    return n && n->expanded;
}
void DGTreeViewDisableDraw(short dialId, short item) {
    if (Item* it = FindItem(dialId, item)) ++it->drawDisabled;
}
void DGTreeViewEnableDraw(short dialId, short item) {
    // Tree views use the same nested count as lists, and it stops at zero.
    if (Item* it = FindItem(dialId, item)) it->drawDisabled = std::max(0, it->drawDisabled - 1);
}
