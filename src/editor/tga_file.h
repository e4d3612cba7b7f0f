// The image export's file: an uncompressed 16-bit true-colour TGA picture. An 18-byte header (image
// type 2, width and height as int16, 16 bits per pixel, descriptor 1: one attribute bit, origin at
// the bottom left), then the rows from the bottom one up, each pixel the picture's 5-5-5 value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kTgaHeaderBytes = 18;

// The file's bytes for a picture given top row first, `width` pixels a row without gaps; an empty
// result when a size lies outside 1..32767 or the picture holds fewer pixels.
std::vector<uint8_t> tga_file_bytes(const uint16_t* pixels, size_t pixelCount, int32_t width, int32_t height);

// Writes the picture through a temporary file renamed over the old one; on failure shows
// "Das Bild %s konnte nicht gespeichert werden." and returns false, the old file unchanged.
bool write_tga_file(const std::string& path, const uint16_t* pixels, size_t pixelCount, int32_t width, int32_t height);
