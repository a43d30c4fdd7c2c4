// Pictures: the add-on's bitmap check and the host's agree on every input, and what they
// accept decodes; a GIF the host converts gives a bitmap both accept, no larger than the
// ceiling; loading and drawing a picture file of either kind reads only its own data and
// leaves no handle behind.
#include <string>

#include "api/picture_records.h"
#include "fuzz/fuzz_support.h"
#include "host/services/picture_convert.h"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/win/Bmp.hpp"
#include "platform/win/Gdi.hpp"
#include "services/image.h"

using namespace Archi_frame;

namespace {

constexpr std::size_t max_canvas_pixels = std::size_t(4096) * 4096;

void check_bitmap_checks(const unsigned char* data, std::size_t size, const char* what) {
    std::string add_on_why, host_why;
    const bool add_on = check_bitmap(data, size, nullptr, &add_on_why);
    const bool host = Bmp::CheckFile(data, size, nullptr, &host_why);
    fuzz::check(add_on == host, "the two bitmap checks agree", std::string(what) + ": add-on \"" + add_on_why +
                                                                   "\", host \"" + host_why + "\"");
    if (!host) return;
    Bmp::Image image;
    std::string why;
    fuzz::check(Bmp::Decode(data, size, &image, &why), "a checked bitmap decodes", why);
}

void draw_file(const char* name) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const Int64 handles = BMLiveHandleCount();
    Archi_image picture(name, fuzz::scratch().string() + "/");
    picture.draw(Archi_draw_record{dc, 0, 16, 16, 0, 0});
    fuzz::check(BMLiveHandleCount() == handles, "a drawn picture leaves no handle behind", name);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::started_host();
    check_bitmap_checks(data, size, "the input");
    std::vector<unsigned char> converted;
    std::string why;
    if (host::pictures::convert(api::rec::picture::Gif, data, size, api::rec::picture::Bmp, &converted, &why)) {
        check_bitmap_checks(converted.data(), converted.size(), "a converted GIF");
        Bmp::Layout layout;
        fuzz::check(Bmp::CheckFile(converted.data(), converted.size(), &layout), "a converted GIF is a bitmap");
        fuzz::check(std::size_t(layout.width) * std::size_t(layout.height) <= max_canvas_pixels,
                    "a converted GIF is no larger than the ceiling");
    }
    fuzz::put(fuzz::scratch() / "picture.bmp", data, size);
    fuzz::put(fuzz::scratch() / "picture.gif", data, size);
    draw_file("picture.bmp");
    draw_file("picture.gif");
    return 0;
}
