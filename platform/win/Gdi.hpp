// The Windows GDI and USER drawing calls the add-on makes, as a recording layer.
//
// Every drawing context keeps, in order, a readable record of each call made on it, with
// the pen, brush, font and colours selected at that moment, so that tests can see what
// was drawn. A memory context (CreateCompatibleDC) with a bitmap selected into it also
// draws into the bitmap's real pixel buffer: filled rectangles, rounded rectangles,
// polygons, pixels and device-independent bitmaps (StretchDIBits) land there and can be
// read back with GetPixel. Text and icons are recorded, not rasterised.
//
// Handles are checked: a call with a handle that is not a live object of the right kind
// fails as GDI fails (0, FALSE or null) and is recorded as such; nothing is dereferenced
// blindly. Pixel data handed to StretchDIBits is trusted as GDI trusts it: the caller
// checks it against its own buffer first.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gsroot/GSTypes.hpp"
#include "platform/win/Windows.hpp"

using COLORREF = DWORD;
using LONG = Int32;
using WORD = UInt16;
using BYTE = UInt8;
using LPSTR = char*;
using LPARAM = Int64;
using WPARAM = UInt64;

struct HDC__;
struct HGDIOBJ__;
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HICON = HGDIOBJ;
using HANDLE = HGDIOBJ;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;  // a resource module, GSResModule as a pointer value
using HMODULE = HINSTANCE;
struct HRSRC__;
using HRSRC = HRSRC__*;
struct HWND__;
using HWND = HWND__*;

struct POINT {
    LONG x;
    LONG y;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
struct SIZE {
    LONG cx;
    LONG cy;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// System colours.
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

// DrawTextEx flags.
constexpr UINT DT_LEFT = 0;
constexpr UINT DT_CENTER = 1;
constexpr UINT DT_SINGLELINE = 32;
constexpr UINT DT_CALCRECT = 1024;

// Resource types, images and icon drawing.
constexpr UInt32 RT_ICON = 3;
constexpr UInt32 RT_GROUP_ICON = 14;
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_SHARED = 0x8000;
constexpr UINT DI_MASK = 1;
constexpr UINT DI_IMAGE = 2;
constexpr UINT DI_NORMAL = 3;

// StretchDIBits.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020u;
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr int GDI_ERROR = -1;

// Icon group resources (Windows type 14) are the resource modules' raw resources of this
// type, in files "GICN/ID.ext" of a module.
constexpr GSType ICON_GROUP_RESOURCE_TYPE = 0x4749434Eu;  // 'GICN'

// An integer resource name, as MAKEINTRESOURCEA makes it.
inline LPCSTR MAKEINTRESOURCEA(UInt32 id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }

// A resource module as a module handle, and back.
inline HINSTANCE module_handle_of(Int32 module) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(module)); }

using GRAYSTRINGPROC = BOOL (*)(HDC, LPARAM, int);

extern "C" {
// Contexts. GetDC gives a new window context (the window is not looked at); a memory
// context draws into the bitmap selected into it.
GSROOT_EXPORT HDC GetDC(HWND window);
GSROOT_EXPORT int ReleaseDC(HWND window, HDC dc);
GSROOT_EXPORT HDC CreateCompatibleDC(HDC dc);
GSROOT_EXPORT BOOL DeleteDC(HDC dc);

// Objects.
GSROOT_EXPORT HGDIOBJ GetStockObject(int which);
GSROOT_EXPORT HBRUSH CreateSolidBrush(COLORREF colour);
GSROOT_EXPORT HPEN CreatePen(int style, int width, COLORREF colour);
GSROOT_EXPORT HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
// A bitmap of width by height pixels, every pixel black (0).
GSROOT_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Selecting a bitmap into a window context fails (null).
GSROOT_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects are never deleted; deleting an object selected into a context fails.
GSROOT_EXPORT BOOL DeleteObject(HGDIOBJ object);
GSROOT_EXPORT DWORD GetSysColor(int index);

// Colours and text state.
GSROOT_EXPORT COLORREF SetBkColor(HDC dc, COLORREF colour);
GSROOT_EXPORT COLORREF GetBkColor(HDC dc);
GSROOT_EXPORT COLORREF SetTextColor(HDC dc, COLORREF colour);

// Drawing. Filled shapes use the selected brush; their outline the selected pen.
GSROOT_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
GSROOT_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
GSROOT_EXPORT BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
GSROOT_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
GSROOT_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
GSROOT_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
// Text is measured at 7 pixels per character and 13 pixels per line.
GSROOT_EXPORT int DrawTextExA(HDC dc, LPSTR text, int count, RECT* rect, UINT format, void* params);
// With no output function, `data` is the text (count 0: up to its NUL).
GSROOT_EXPORT BOOL GrayStringA(HDC dc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                               int width, int height);
GSROOT_EXPORT BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                              HBRUSH flickerFree, UINT flags);
// Draws a device-independent bitmap (1, 4, 8, 24 or 32 bits per pixel, BI_RGB, or 16/32 with
// BI_BITFIELDS) scaled into the destination; answers the number of source rows, or 0.
GSROOT_EXPORT int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                                DWORD rop);

// Resources of the platform's resource modules: the module handle is the resource module.
// An icon group resource (type 14) of the module gives an icon.
GSROOT_EXPORT HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
GSROOT_EXPORT HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags);
GSROOT_EXPORT BOOL DestroyIcon(HICON icon);
}

// What a test can ask of the recording layer.
namespace Gdi {

// A description of one object: "brush solid #E3E7E9", "brush stock 2 #808080", "pen null",
// "pen solid 1 #000000", "font 16", "bitmap 8x8", "icon 32514", "none" for a bad handle.
GSROOT_EXPORT std::string Describe(HGDIOBJ object);

struct Record {
    std::string call;           // "RoundRect", "SelectObject", "DrawTextExA", ...
    std::vector<long> args;     // numeric arguments in call order (points flattened x, y)
    std::string text;           // the text drawn or measured, where there is one
    std::string pen;            // Describe() of the selected pen at the time of the call
    std::string brush;          // of the selected brush (or the brush given to the call)
    std::string font;           // of the selected font
    COLORREF bk_colour = 0;     // the context's background colour at the time of the call
    long result = 0;            // what the call answered

    // "RoundRect(0, 0, 200, 24, 24, 24) pen=[pen null] brush=[brush solid #E3E7E9]".
    std::string ToString() const;
};

// The calls made on a context so far, oldest first.
GSROOT_EXPORT std::vector<Record> Records(HDC dc);
// The same as one text, one call a line.
GSROOT_EXPORT std::string RecordText(HDC dc);
GSROOT_EXPORT void ClearRecords(HDC dc);

// Objects created and not yet deleted (stock objects and shared icons not counted).
GSROOT_EXPORT std::size_t LiveObjectCount();
// A bitmap's pixel buffer, row 0 at the top, one COLORREF a pixel; empty for no bitmap.
GSROOT_EXPORT std::vector<COLORREF> Pixels(HBITMAP bitmap, int* width = nullptr, int* height = nullptr);
// The object selected into a context of that kind: 1 pen, 2 brush, 3 font, 4 bitmap.
GSROOT_EXPORT HGDIOBJ Selected(HDC dc, int kind);

}  // namespace Gdi
