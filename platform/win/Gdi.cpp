// The recording GDI layer: contexts keep a record of every call; memory contexts draw into
// the pixel buffer of the bitmap selected into them.
#include "platform/win/Gdi.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/gsroot/Resources.hpp"

namespace {

// Implements a set of GDI calls in memory, so that drawing code can run and its calls and pixels
// can be examined afterwards. Handles are the addresses of Object and Context entries owned by the
// maps in one process-wide State, and calls look them up there before use. Drawing calls go
// through Note, which stores the arguments and the current selections as text, and some then paint
// through Target into the selected bitmap. The Gdi functions at the end read the records, pixels
// and live object count back. The state has no lock, so calls must not run at the same time on
// several threads.
enum Kind { NoKind = 0, PenKind = 1, BrushKind = 2, FontKind = 3, BitmapKind = 4, IconKind = 5 };

// One record serves all kinds of object, and kind decides which fields have a meaning. The State's
// object map owns it; contexts hold plain pointers to it.
struct Object {
    Kind kind = NoKind;
    int stock = -1;          // stock object number, -1 for created objects
    bool null = false;       // null pen or null brush
    COLORREF colour = 0;
    int width = 0;           // pen width; bitmap width
    int height = 0;          // font height; bitmap height
    std::string face;
    std::vector<COLORREF> pixels;  // bitmap, row 0 at the top
    int icon_id = 0;
    bool shared = false;     // LR_SHARED icons are owned by the system
    // SelectObject and DeleteDC keep this count. DeleteObject refuses while it is above 0, which
    // keeps the contexts' plain pointers from dangling.
    int selections = 0;      // contexts that have it selected
};

// The drawing state of one HDC. Pen, brush and font are set from the start and are only ever
// exchanged, so drawing code reads them without a null test; bitmap stays null in a window
// context.
struct Context {
    bool memory = false;
    Object* pen = nullptr;
    Object* brush = nullptr;
    Object* font = nullptr;
    Object* bitmap = nullptr;
    COLORREF bk = RGB(255, 255, 255);
    COLORREF text = 0;
    std::vector<Gdi::Record> records;
};

// The two maps own their entries through unique_ptr, so an entry's address, which is also its
// handle, does not move when a map grows. The other pointers here refer to objects owned by the
// first map.
struct State {
    std::unordered_map<const void*, std::unique_ptr<Object>> objects;
    std::unordered_map<const void*, std::unique_ptr<Context>> contexts;
    std::array<Object*, 14> stock{};
    Object* default_bitmap = nullptr;  // the 1 by 1 bitmap of a new memory context
    std::unordered_map<std::uint64_t, Object*> shared_icons;
    std::size_t created = 0;           // live created objects (not stock, not shared)
};

// Builds the state with its stock objects on first use. It is never deleted, so handles still work
// while static objects are being destroyed at exit.
State& S() {
    static State* s = [] {
        auto* st = new State();
        auto make = [&](int n, Kind k, COLORREF c, bool null) {
            auto o = std::make_unique<Object>();
            o->kind = k;
            o->stock = n;
            o->colour = c;
            o->null = null;
            o->width = 1;
            if (k == FontKind) o->height = 13, o->face = "System";
            st->stock[std::size_t(n)] = o.get();
            st->objects.emplace(o.get(), std::move(o));
        };
        make(WHITE_BRUSH, BrushKind, RGB(255, 255, 255), false);
        make(LTGRAY_BRUSH, BrushKind, RGB(192, 192, 192), false);
        make(GRAY_BRUSH, BrushKind, RGB(128, 128, 128), false);
        make(DKGRAY_BRUSH, BrushKind, RGB(64, 64, 64), false);
        make(BLACK_BRUSH, BrushKind, RGB(0, 0, 0), false);
        make(NULL_BRUSH, BrushKind, 0, true);
        make(WHITE_PEN, PenKind, RGB(255, 255, 255), false);
        make(BLACK_PEN, PenKind, RGB(0, 0, 0), false);
        make(NULL_PEN, PenKind, 0, true);
        make(SYSTEM_FONT, FontKind, 0, false);
        auto b = std::make_unique<Object>();
        b->kind = BitmapKind;
        // Any number from 0 up marks the bitmap as stock, so DeleteObject refuses it. 100 lies
        // outside the stock array, so GetStockObject cannot return it.
        b->stock = 100;
        b->width = b->height = 1;
        b->pixels.assign(1, 0);
        st->default_bitmap = b.get();
        st->objects.emplace(b.get(), std::move(b));
        return st;
    }();
    return *s;
}

// Turns a handle into its object by looking the address up, without reading through it first. A
// null, deleted or foreign handle gives null, and so does an object of another kind when a kind is
// asked for.
Object* Obj(HGDIOBJ h, Kind kind = NoKind) {
    if (h == nullptr) return nullptr;
    auto& objects = S().objects;
    auto it = objects.find(h);
    if (it == objects.end()) return nullptr;
    if (kind != NoKind && it->second->kind != kind) return nullptr;
    return it->second.get();
}

// Finds the context the same way, so a call on a released HDC fails instead of touching freed
// memory.
Context* Ctx(HDC dc) {
    if (dc == nullptr) return nullptr;
    auto& contexts = S().contexts;
    auto it = contexts.find(dc);
    return it == contexts.end() ? nullptr : it->second.get();
}

HGDIOBJ Handle(Object* o) { return reinterpret_cast<HGDIOBJ>(o); }

// Adds an object to the map and counts it as live. Each path that erases one must take the count
// down again, as DeleteObject and DestroyIcon do.
Object* Create(Kind kind) {
    auto o = std::make_unique<Object>();
    o->kind = kind;
    Object* raw = o.get();
    S().objects.emplace(raw, std::move(o));
    ++S().created;
    return raw;
}

std::string ColourText(COLORREF c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "rgb(%u,%u,%u)", unsigned(GetRValue(c)), unsigned(GetGValue(c)),
                  unsigned(GetBValue(c)));
    return buf;
}

// Puts an object into the words used by the records: a created red pen of width 2 reads "pen solid
// 2 rgb(255,0,0)". A null pointer reads "none", so results of failed lookups can be passed
// straight in.
std::string Describe(const Object* o) {
    if (o == nullptr) return "none";
    // The default bitmap has number 100 and is left without a stock number in the text.
    std::string stock = o->stock >= 0 && o->stock < 100 ? "stock " + std::to_string(o->stock) + " " : "";
    switch (o->kind) {
    case PenKind:
        if (o->null) return "pen " + stock + "null";
        return "pen " + stock + "solid " + std::to_string(o->width) + " " + ColourText(o->colour);
    case BrushKind:
        if (o->null) return "brush " + stock + "null";
        return "brush " + stock + (stock.empty() ? "solid " : "") + ColourText(o->colour);
    case FontKind: return "font " + std::to_string(o->height) + (o->face.empty() ? "" : " " + o->face);
    case BitmapKind: return "bitmap " + std::to_string(o->width) + "x" + std::to_string(o->height);
    case IconKind: return "icon " + std::to_string(o->icon_id);
    default: return "none";
    }
}

// Appends a record of a call on the context with its current selections.
Gdi::Record& Note(Context* c, const char* call, std::vector<long> args, long result) {
    Gdi::Record r;
    r.call = call;
    r.args = std::move(args);
    // The selections are kept as text, not as pointers, so a record stays readable after its
    // objects are deleted.
    r.pen = Describe(c->pen);
    r.brush = Describe(c->brush);
    r.font = Describe(c->font);
    r.bk_colour = c->bk;
    r.result = result;
    c->records.push_back(std::move(r));
    // Callers use the reference to add text or another brush. It holds until the next record is
    // added to this context, as the vector may then move.
    return c->records.back();
}

// The pixel buffer a context draws into, or null (window contexts, the default bitmap).
Object* Target(Context* c) {
    // The default bitmap is shared by all new memory contexts, so drawing into it would show up in
    // the others.
    if (!c->memory || c->bitmap == nullptr || c->bitmap == S().default_bitmap) return nullptr;
    return c->bitmap;
}

void Plot(Object* bm, long x, long y, COLORREF colour) {
    // Points outside are dropped here, so Line can pass its points unclipped.
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return;
    bm->pixels[std::size_t(y) * std::size_t(bm->width) + std::size_t(x)] = colour;
}

// Fills the pixels whose centres the test accepts, within the clipped box.
template <typename Inside>
void FillWhere(Object* bm, long left, long top, long right, long bottom, COLORREF colour, Inside inside) {
    // Clipping first keeps the loop within the bitmap however large the box is. Right and bottom
    // are exclusive: a box from 0 to 4 fills columns 0 to 3.
    left = std::max<long>(left, 0);
    top = std::max<long>(top, 0);
    right = std::min<long>(right, bm->width);
    bottom = std::min<long>(bottom, bm->height);
    for (long y = top; y < bottom; ++y)
        for (long x = left; x < right; ++x)
            if (inside(double(x) + 0.5, double(y) + 0.5)) Plot(bm, x, y, colour);
}

// Bresenham's line, one pixel wide and with both end points drawn. From (0,0) to (3,1) it plots
// (0,0), (1,0), (2,1) and (3,1).
void Line(Object* bm, long x0, long y0, long x1, long y1, COLORREF colour) {
    long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
    long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    // The step limit bounds the time spent on far-off coordinates; a line longer than about a
    // million pixels is cut there.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        Plot(bm, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests must use the same doubled error, so it is taken before err changes. When both
        // hold, the step is diagonal.
        long e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// Tests a point against a box whose corners are quarter ellipses w wide and h high when doubled.
// The radii are held to half the box so that opposite corners cannot overlap.
bool InsideRound(double x, double y, double l, double t, double r, double b, double w, double h) {
    double rx = std::min(w / 2, (r - l) / 2), ry = std::min(h / 2, (b - t) / 2);
    if (rx <= 0 || ry <= 0) return true;
    // The point is compared with the nearest corner centre; between the corners the distance is 0
    // and it counts as inside. In a 10 by 10 box with w = h = 4, pixel (0,0) gives 0.75² + 0.75² =
    // 1.125 and is left out, while (1,0) gives 0.625 and is filled.
    double cx = x < l + rx ? l + rx : (x > r - rx ? r - rx : x);
    double cy = y < t + ry ? t + ry : (y > b - ry ? b - ry : y);
    double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
}

// Puts the value together from its lowest byte up in memory, so it works at odd addresses, which
// DIB data inside a file image often has.
UInt32 Le(const unsigned char* p, int bytes) {
    UInt32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// One channel of a bit-field pixel, scaled to 0..255.
BYTE Channel(UInt32 value, UInt32 mask) {
    // A zero mask has no lowest bit for the search below to find. For mask 0x07E0 the shift is 5
    // and max 63, so a field of 32 becomes 32 * 255 / 63 = 129.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    UInt32 max = mask >> shift;
    return BYTE(((value & mask) >> shift) * 255u / max);
}

}  // namespace

extern "C" {

// Makes a new window context on each call, whatever the window. It has no bitmap, so drawing on it
// is recorded but paints nothing.
HDC GetDC(HWND) {
    auto c = std::make_unique<Context>();
    c->pen = S().stock[BLACK_PEN];
    c->brush = S().stock[WHITE_BRUSH];
    c->font = S().stock[SYSTEM_FONT];
    HDC h = reinterpret_cast<HDC>(c.get());
    S().contexts.emplace(h, std::move(c));
    return h;
}

// Ends the context and drops its records, so they must be read before this call.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

HDC CreateCompatibleDC(HDC) {
    HDC h = GetDC(nullptr);
    // GetDC has just added this context, so the lookup cannot fail.
    Context* c = Ctx(h);
    c->memory = true;
    c->bitmap = S().default_bitmap;
    return h;
}

BOOL DeleteDC(HDC dc) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    // Gives back the counts that SelectObject added. Without this a bitmap or brush still selected
    // at this point could never be deleted.
    for (Object* o : {c->pen, c->brush, c->font, c->bitmap})
        if (o != nullptr) --o->selections;
    S().contexts.erase(dc);
    return TRUE;
}

HGDIOBJ GetStockObject(int which) {
    // Numbers inside the array for which no object was made hold null and give a null handle too.
    if (which < 0 || which >= int(S().stock.size())) return nullptr;
    return Handle(S().stock[std::size_t(which)]);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    Object* o = Create(BrushKind);
    // The top byte is cut off so that stored colours compare equal to RGB values.
    o->colour = colour & 0xFFFFFFu;
    return Handle(o);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    Object* o = Create(PenKind);
    // PS_NULL is the one style told apart; other styles are kept as solid. A width of 0 or less
    // becomes 1.
    o->null = style == PS_NULL;
    o->width = std::max(width, 1);
    o->colour = colour & 0xFFFFFFu;
    return Handle(o);
}

HFONT CreateFontA(int height, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  LPCSTR face) {
    Object* o = Create(FontKind);
    // Height and face are all that is kept of the font. The height keeps its sign, so a font asked
    // for with -12 is described as "font -12".
    o->height = height;
    o->face = face != nullptr ? face : "";
    return Handle(o);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Limits a bitmap to 2^26 pixels, such as 8192 by 8192. The product is taken in 64 bits, since
    // two large int sides would overflow.
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > (std::int64_t(1) << 26)) return nullptr;
    Object* o = Create(BitmapKind);
    o->width = width;
    o->height = height;
    o->pixels.assign(std::size_t(width) * std::size_t(height), 0);
    return Handle(o);
}

// Puts the object into the slot for its kind and returns what was there, which callers select
// again to restore the context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Context* c = Ctx(dc);
    Object* o = Obj(object);
    HGDIOBJ previous = nullptr;
    if (c != nullptr && o != nullptr) {
        Object** slot = nullptr;
        switch (o->kind) {
        case PenKind: slot = &c->pen; break;
        case BrushKind: slot = &c->brush; break;
        case FontKind: slot = &c->font; break;
        // Bitmaps go into memory contexts only. In a window context there is no slot, so nothing
        // changes and null is returned.
        case BitmapKind: slot = c->memory ? &c->bitmap : nullptr; break;
        default: break;
        }
        if (slot != nullptr) {
            previous = Handle(*slot);
            // The old object is counted down before the new one is counted up, so selecting the
            // same object twice leaves its count unchanged.
            if (*slot != nullptr) --(*slot)->selections;
            *slot = o;
            ++o->selections;
        }
    }
    // Noted after the exchange, so the record lists the new selection. A refused call is recorded
    // as well, with result 0.
    if (c != nullptr) Note(c, "SelectObject", {}, previous != nullptr).text = Describe(o);
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    Object* o = Obj(object);
    // Refused for stock objects, icons, which go through DestroyIcon, and objects still selected
    // somewhere. Callers must select the old object back first, or the object stays live and
    // counted.
    if (o == nullptr || o->stock >= 0 || o->kind == IconKind || o->selections > 0) return FALSE;
    S().objects.erase(object);
    --S().created;
    return TRUE;
}

// Fixed colours, so that output does not depend on the desktop theme. An index not listed gives 0,
// the same value as black button text.
DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return 0;
    }
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    Context* c = Ctx(dc);
    if (c == nullptr) return CLR_INVALID;
    COLORREF old = c->bk;
    c->bk = colour & 0xFFFFFFu;
    // The record shows the argument as passed and the old colour as result, while its bk field
    // already holds the new colour.
    Note(c, "SetBkColor", {long(colour)}, long(old));
    return old;
}

COLORREF GetBkColor(HDC dc) {
    Context* c = Ctx(dc);
    return c == nullptr ? CLR_INVALID : c->bk;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    Context* c = Ctx(dc);
    if (c == nullptr) return CLR_INVALID;
    COLORREF old = c->text;
    c->text = colour & 0xFFFFFFu;
    // Records have no field for the text colour, so this call's argument is where it can be seen.
    Note(c, "SetTextColor", {long(colour)}, long(old));
    return old;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Context* c = Ctx(dc);
    if (c == nullptr) return 0;
    Object* b = Obj(brush, BrushKind);
    int ok = rect != nullptr && b != nullptr;
    Gdi::Record& r = Note(c, "FillRect", rect ? std::vector<long>{rect->left, rect->top, rect->right, rect->bottom}
                                              : std::vector<long>{}, ok);
    // FillRect paints with the brush it is given, so that one replaces the selected brush in the
    // record.
    r.brush = Describe(b);
    // A null brush counts as success but leaves the pixels alone.
    if (ok && !b->null)
        if (Object* bm = Target(c))
            FillWhere(bm, rect->left, rect->top, rect->right, rect->bottom, b->colour, [](double, double) { return true; });
    return ok;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    Note(c, "Rectangle", {left, top, right, bottom}, TRUE);
    if (Object* bm = Target(c)) {
        // The fill goes first, so the outline drawn after it stays visible on the border pixels.
        if (!c->brush->null)
            FillWhere(bm, left, top, right, bottom, c->brush->colour, [](double, double) { return true; });
        if (!c->pen->null) {
            // Right and bottom are exclusive, so the outline runs along right - 1 and bottom - 1:
            // for 0, 0, 4, 3 it covers columns 0 to 3 and rows 0 to 2.
            Line(bm, left, top, right - 1, top, c->pen->colour);
            Line(bm, right - 1, top, right - 1, bottom - 1, c->pen->colour);
            Line(bm, right - 1, bottom - 1, left, bottom - 1, c->pen->colour);
            Line(bm, left, bottom - 1, left, top, c->pen->colour);
        }
    }
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    Note(c, "RoundRect", {left, top, right, bottom, width, height}, TRUE);
    if (Object* bm = Target(c)) {
        double l = left, t = top, r = right, b = bottom, w = width, h = height;
        // The corner test runs on the unclipped box, so a shape partly outside the bitmap keeps
        // its corners in the right place.
        if (!c->brush->null)
            FillWhere(bm, left, top, right, bottom, c->brush->colour,
                      [=](double x, double y) { return InsideRound(x, y, l, t, r, b, w, h); });
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    std::vector<long> args;
    // Tested before the points are read. A failed call is still recorded, with no arguments and
    // result 0.
    BOOL ok = points != nullptr && count >= 2;
    if (ok)
        for (int i = 0; i < count; ++i) args.push_back(points[i].x), args.push_back(points[i].y);
    Note(c, "Polygon", std::move(args), ok);
    if (!ok) return FALSE;
    if (Object* bm = Target(c)) {
        // The bounding box of the points limits the fill; its far sides get + 1 below because
        // FillWhere leaves right and bottom out.
        long l = points[0].x, t = points[0].y, r = l, b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min<long>(l, points[i].x), r = std::max<long>(r, points[i].x);
            t = std::min<long>(t, points[i].y), b = std::max<long>(b, points[i].y);
        }
        if (!c->brush->null)
            FillWhere(bm, l, t, r + 1, b + 1, c->brush->colour, [&](double x, double y) {
                // Even-odd rule: the point is inside when a ray to its right crosses an odd number
                // of edges. For (0,0), (4,0), (0,4) and the centre (0.5,0.5), only the slanted
                // edge is crossed, at x = 3.5, so the pixel is filled.
                bool in = false;
                for (int i = 0, j = count - 1; i < count; j = i++) {
                    double xi = points[i].x, yi = points[i].y, xj = points[j].x, yj = points[j].y;
                    // The first test passes only edges whose ends lie on different sides of y,
                    // which also rules out level edges and a division by zero.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                return in;
            });
        // Starting j at the last point draws the closing edge as well.
        if (!c->pen->null)
            for (int i = 0, j = count - 1; i < count; j = i++)
                Line(bm, points[j].x, points[j].y, points[i].x, points[i].y, c->pen->colour);
    }
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    Context* c = Ctx(dc);
    if (c == nullptr) return CLR_INVALID;
    Object* bm = Target(c);
    // Worked out before the record is made, since the record stores it. Without a paintable
    // bitmap, or outside it, the result is CLR_INVALID.
    COLORREF result = bm != nullptr && x >= 0 && y >= 0 && x < bm->width && y < bm->height ? colour & 0xFFFFFFu
                                                                                           : CLR_INVALID;
    Note(c, "SetPixel", {x, y, long(colour)}, long(result));
    if (result != CLR_INVALID) Plot(bm, x, y, result);
    return result;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    Context* c = Ctx(dc);
    // Reads the selected bitmap directly and not through Target, so the default bitmap can be read
    // too: (0,0) of a new memory context gives 0. The call is not recorded.
    if (c == nullptr || !c->memory || c->bitmap == nullptr) return CLR_INVALID;
    Object* bm = c->bitmap;
    if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return CLR_INVALID;
    return bm->pixels[std::size_t(y) * std::size_t(bm->width) + std::size_t(x)];
}

// Measures and records the text but paints no pixels. Sizes come from a fixed cell of 7 by 13, so
// they do not depend on the selected font.
int DrawTextExA(HDC dc, LPSTR text, int count, RECT* rect, UINT format, void*) {
    Context* c = Ctx(dc);
    if (c == nullptr || text == nullptr || rect == nullptr) return 0;
    // A negative count means text up to its terminating zero; otherwise the text ends at the count
    // or the zero, whichever comes first.
    std::string s = count < 0 ? std::string(text) : std::string(text, std::strlen(text) < std::size_t(count) ? std::strlen(text) : std::size_t(count));
    // Tracks the number of lines and the longest one. "ab\ncde" gives 2 lines and 3 characters, so
    // DT_CALCRECT makes the rectangle 21 wide and 26 high.
    long lines = 1, longest = 0, run = 0;
    for (char ch : s) {
        if (ch == '\n') ++lines, run = 0;
        else longest = std::max(longest, ++run);
    }
    const long height = 13 * lines;
    // Copied before DT_CALCRECT changes the rectangle, so the record shows what the caller passed
    // in.
    std::vector<long> args{rect->left, rect->top, rect->right, rect->bottom, long(format)};
    if (format & DT_CALCRECT) {
        rect->right = rect->left + LONG(7 * longest);
        rect->bottom = rect->top + LONG(height);
    }
    Note(c, "DrawTextExA", std::move(args), height).text = s;
    return int(height);
}

BOOL GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y, int width,
                 int height) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    std::string s;
    // The data is a pointer to text only when there is no output procedure. With one it is a value
    // for that procedure and must not be read as a string.
    if (output == nullptr && data != 0) {
        const char* t = reinterpret_cast<const char*>(data);
        s = count <= 0 ? std::string(t) : std::string(t, std::size_t(count));
    }
    Gdi::Record& r = Note(c, "GrayStringA", {x, y, width, height}, TRUE);
    r.text = s;
    r.brush = Describe(Obj(brush, BrushKind));
    if (output != nullptr) r.result = output(dc, data, count);
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags) {
    Context* c = Ctx(dc);
    if (c == nullptr) return FALSE;
    // An unknown icon handle is recorded as "none" with result 0, so the failed call can still be
    // found in the records. Icons are not painted.
    Object* i = Obj(icon, IconKind);
    Gdi::Record& r = Note(c, "DrawIconEx", {x, y, width, height, long(step), long(flags)}, i != nullptr);
    r.text = Describe(i);
    r.brush = Describe(Obj(flickerFree, BrushKind));
    return i != nullptr;
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    Context* c = Ctx(dc);
    if (c == nullptr) return 0;
    std::vector<long> args{xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, long(usage), long(rop)};
    // A bitmap's info header often lies 14 bytes into a file image, so it is copied out
    // rather than read in place.
    BITMAPINFOHEADER header{};
    if (info != nullptr) std::memcpy(&header, info, sizeof header);
    const BITMAPINFOHEADER* h = info != nullptr ? &header : nullptr;
    // Bit-field masks follow a 40-byte header or lie in bytes 40 to 51 of a longer one; a header
    // of 41 to 51 bytes has no room for them.
    const bool bitfields = h != nullptr && h->biCompression == BI_BITFIELDS && (h->biBitCount == 16 || h->biBitCount == 32) &&
                           (h->biSize == 40 || h->biSize >= 52);
    // All conditions are tested before any source pixel is read. The positive sizes matter below,
    // where the target sizes are divisors and a negative height is reserved for top-down bitmaps.
    const bool ok = h != nullptr && bits != nullptr && h->biSize >= 40 && h->biWidth > 0 && h->biHeight != 0 &&
                    h->biPlanes == 1 && (h->biCompression == BI_RGB || bitfields) &&
                    (h->biBitCount == 1 || h->biBitCount == 4 || h->biBitCount == 8 || h->biBitCount == 16 ||
                     h->biBitCount == 24 || h->biBitCount == 32) &&
                    srcWidth > 0 && srcHeight > 0 && destWidth > 0 && destHeight > 0 && usage == DIB_RGB_COLORS &&
                    rop == SRCCOPY;
    // Failed calls are recorded too, and the header's size and depth are added whenever a header
    // was given.
    Gdi::Record& r = Note(c, "StretchDIBits", std::move(args), ok ? srcHeight : 0);
    if (h != nullptr) r.text = "dib " + std::to_string(h->biWidth) + "x" + std::to_string(h->biHeight) + " " +
                               std::to_string(h->biBitCount) + " bpp";
    if (!ok) return 0;
    Object* bm = Target(c);
    // With nothing to paint on, a valid call still reports its rows as done, just as the painting
    // path does.
    if (bm == nullptr) return srcHeight;
    const long w = h->biWidth, rows = std::labs(long(h->biHeight));
    const bool top_down = h->biHeight < 0;
    const int bpp = h->biBitCount;
    // Rows are padded to 4 bytes: 3 pixels of 8 bits are 24 bits, (24 + 31) / 32 = 1 word, 4
    // bytes.
    const std::size_t stride = std::size_t((w * bpp + 31) / 32) * 4;
    const auto* base = static_cast<const unsigned char*>(bits);
    // Counted from the caller's pointer, not from the copied header, because the table lies behind
    // the original.
    const auto* table = reinterpret_cast<const unsigned char*>(info) + h->biSize;
    const unsigned char* masks = table;  // bit-field masks follow a 40-byte header
    // Used when the bitmap brings no masks: 5 bits a channel at 16 bits per pixel, 8 bits at 32.
    UInt32 rm = 0x7C00, gm = 0x03E0, bmask = 0x001F;
    if (bpp == 32) rm = 0xFF0000, gm = 0xFF00, bmask = 0xFF;
    if (bitfields) {
        if (h->biSize == 40) rm = Le(masks, 4), gm = Le(masks + 4, 4), bmask = Le(masks + 8, 4);
        else rm = Le(reinterpret_cast<const unsigned char*>(info) + 40, 4),
             gm = Le(reinterpret_cast<const unsigned char*>(info) + 44, 4),
             bmask = Le(reinterpret_cast<const unsigned char*>(info) + 48, 4);
    }
    // A count of 0 means a full palette, 256 colours at 8 bits.
    const long colours = h->biClrUsed != 0 ? long(h->biClrUsed) : (bpp <= 8 ? 1L << bpp : 0);
    // Returns the colour of one source pixel. Points outside the bitmap give black, so a source
    // rectangle that reaches over the edge reads no foreign memory.
    auto source = [&](long sx, long sy) -> COLORREF {  // sy counted from the top
        if (sx < 0 || sy < 0 || sx >= w || sy >= rows) return 0;
        const unsigned char* row = base + stride * std::size_t(top_down ? sy : rows - 1 - sy);
        if (bpp <= 8) {
            long bit = sx * bpp;
            // The leftmost pixel sits in the highest bits. At 1 bit, sx = 10 is in byte 1 and is
            // shifted down by 8 - 1 - 2 = 5.
            unsigned v = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
            if (long(v) >= colours) return 0;
            const unsigned char* q = table + 4 * v;
            // Table entries and 24-bit pixels are stored blue first, so the bytes are swapped into
            // RGB order.
            return RGB(q[2], q[1], q[0]);
        }
        const unsigned char* p = row + std::size_t(sx) * std::size_t(bpp / 8);
        if (bpp == 24) return RGB(p[2], p[1], p[0]);
        UInt32 v = Le(p, bpp / 8);
        return RGB(Channel(v, rm), Channel(v, gm), Channel(v, bmask));
    };
    for (long dy = 0; dy < destHeight; ++dy) {
        long ty = yDest + dy;
        if (ty < 0 || ty >= bm->height) continue;
        // Takes the nearest source row, rounding down: 2 rows stretched to 4 are read as 0, 0, 1,
        // 1. The 64-bit product keeps large sizes from overflowing.
        long sy = ySrc + long(std::int64_t(dy) * srcHeight / destHeight);
        for (long dx = 0; dx < destWidth; ++dx) {
            long tx = xDest + dx;
            if (tx < 0 || tx >= bm->width) continue;
            long sx = xSrc + long(std::int64_t(dx) * srcWidth / destWidth);
            Plot(bm, tx, ty, source(sx, sy));
        }
    }
    return srcHeight;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    const auto t = reinterpret_cast<std::uintptr_t>(type);
    // Numbered resources pass their number in the pointer itself, up to 0xFFFF. A larger value is
    // the address of a name and is not looked up.
    if (id == 0 || id > 0xFFFF || t != RT_GROUP_ICON) return nullptr;  // numbered icon groups only
    const auto mod = GSResModule(reinterpret_cast<std::intptr_t>(module));
    USize size = 0;
    const unsigned char* data = RSSearchResource(ICON_GROUP_RESOURCE_TYPE, GSResID(id), &size, mod);
    // The handle is the address of the resource's data, so it is only as good as that data.
    return data == nullptr ? nullptr : reinterpret_cast<HRSRC>(const_cast<unsigned char*>(data));
}

// Makes an icon object after checking that the module has an icon group of that number. The
// asked-for size is not used; icons are noted as 32 by 32.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int, int, UINT flags) {
    if (type != IMAGE_ICON || FindResourceA(module, name, MAKEINTRESOURCEA(RT_GROUP_ICON)) == nullptr) return nullptr;
    const auto id = int(reinterpret_cast<std::uintptr_t>(name));
    // The number fits in 16 bits, as FindResourceA has refused larger ones, so it cannot run into
    // the module part: module 2 and icon 5 give 2 * 65536 + 5 = 131077.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(reinterpret_cast<std::intptr_t>(module))) << 16) | unsigned(id);
    if (flags & LR_SHARED) {
        // Loading a shared icon again returns the same handle instead of a new object.
        auto it = S().shared_icons.find(key);
        if (it != S().shared_icons.end()) return Handle(it->second);
    }
    Object* o = Create(IconKind);
    o->icon_id = id;
    o->width = o->height = 32;
    o->shared = (flags & LR_SHARED) != 0;
    if (o->shared) {
        // Create has counted it as live, but callers do not free shared icons, so it must not look
        // like a leak.
        --S().created;  // owned by the system
        S().shared_icons[key] = o;
    }
    return Handle(o);
}

BOOL DestroyIcon(HICON icon) {
    Object* o = Obj(icon, IconKind);
    // shared_icons keeps a plain pointer to a shared icon, so erasing one here would make the next
    // load return a dead object.
    if (o == nullptr || o->shared) return FALSE;
    S().objects.erase(icon);
    --S().created;
    return TRUE;
}

}  // extern "C"

namespace Gdi {

// The leading :: picks the function for objects above; the plain name would find this one.
std::string Describe(HGDIOBJ object) { return ::Describe(Obj(object)); }

// Writes the call on one line: name, arguments, text if there is one, then the selections. The
// result is not part of the line and must be read from the record.
std::string Record::ToString() const {
    std::string s = call + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + std::to_string(args[i]);
    s += ")";
    if (!text.empty()) s += " \"" + text + "\"";
    s += " pen=[" + pen + "] brush=[" + brush + "] font=[" + font + "] bk=" + ColourText(bk_colour);
    return s;
}

// Returns a copy, which outlives ClearRecords and the context itself. An unknown or released
// context gives an empty list.
std::vector<Record> Records(HDC dc) {
    Context* c = Ctx(dc);
    return c == nullptr ? std::vector<Record>{} : c->records;
}

std::string RecordText(HDC dc) {
    std::string s;
    for (const Record& r : Records(dc)) s += r.ToString() + "\n";
    return s;
}

void ClearRecords(HDC dc) {
    // Selections and colours stay as they are, so a test can drop the set-up calls and go on
    // drawing.
    if (Context* c = Ctx(dc)) c->records.clear();
}

// Stock objects and shared icons are not counted, so an equal value before and after some drawing
// code means it freed as many objects as it made.
std::size_t LiveObjectCount() { return S().created; }

// Copies the bitmap's pixels, top row first, whether or not it is selected. A handle that is no
// bitmap sets both sizes to 0 and gives an empty list.
std::vector<COLORREF> Pixels(HBITMAP bitmap, int* width, int* height) {
    Object* o = Obj(bitmap, BitmapKind);
    if (width) *width = o ? o->width : 0;
    if (height) *height = o ? o->height : 0;
    return o ? o->pixels : std::vector<COLORREF>{};
}

HGDIOBJ Selected(HDC dc, int kind) {
    Context* c = Ctx(dc);
    if (c == nullptr) return nullptr;
    // The numbers match the Kind values of pen, brush, font and bitmap. Kind 4 gives null for a
    // window context.
    switch (kind) {
    case 1: return Handle(c->pen);
    case 2: return Handle(c->brush);
    case 3: return Handle(c->font);
    case 4: return Handle(c->bitmap);
    default: return nullptr;
    }
}

}  // namespace Gdi
