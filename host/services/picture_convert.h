// The host's picture conversion behind 'CPIC': BMP data passes through once it is checked;
// GIF data (the library parts' preview pictures) is decoded and written as a 24-bit BMP.
// TIFF, JPEG and PICT are formats this host cannot decode, and say so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Bmp.hpp"

namespace host::pictures {

// Decodes the first image of a GIF (87a or 89a) onto its logical screen, as far as the image
// reaches into it. Pixels the image does not cover and transparent pixels are white. An
// image or canvas above 4096 by 4096 pixels is refused as too large, and so is one larger than
// its LZW data could describe (at most 4096 pixels a code), before any pixel is made; an
// image whose data ends before its last pixel is refused.
bool decode_gif(const unsigned char* data, std::size_t size, Bmp::Image* image, std::string* error);

// Converts `data` of the picture format `from` (the host's numbers: 1 BMP, 2 GIF, 3 TIFF,
// 4 JPEG, 5 PICT) into the format `to`; only BMP (1) is offered as a target.
bool convert(std::uint32_t from, const unsigned char* data, std::size_t size, std::uint32_t to,
             std::vector<unsigned char>* out, std::string* error);

}  // namespace host::pictures
