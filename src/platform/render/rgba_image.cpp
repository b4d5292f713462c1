/*
 * Holds an image as rows of RGBA bytes, measures regions of it and writes it as PNG or binary PPM.
 * For PNG, encodePng() puts a filter byte before each row, zlibStored() wraps the rows in a zlib
 * stream, and putChunk() frames each part with its length and checksum. The two file writers
 * return an empty string on success and a message on failure.
 */
#include "platform/render/rgba_image.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <unordered_set>

namespace tv {

RgbaImage::RgbaImage(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
    // Negative sizes count as zero, and widening before the multiplication keeps large images from
    // overflowing int.
    pixels.resize(static_cast<std::size_t>(std::max(0, w)) * std::max(0, h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// Coordinates are not checked, so callers must stay inside the image. With a width of 10, pixel
// (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
glm::u8vec4 RgbaImage::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::set(int x, int y, glm::u8vec4 color) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

// The region excludes x1 and y1 and is clipped to the image. Alpha is ignored, and counting stops
// at `cap`, so a result equal to `cap` means "at least that many".
int RgbaImage::distinctColors(int x0, int y0, int x1, int y1, int cap) const {
    std::unordered_set<uint32_t> seen;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const glm::u8vec4 c = at(x, y);
            seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            if (static_cast<int>(seen.size()) >= cap)
                return cap;
        }
    return static_cast<int>(seen.size());
}

// Averages the clipped region on the 0..255 scale, leaving alpha out; a region without pixels
// gives black.
glm::vec3 RgbaImage::meanColor(int x0, int y0, int x1, int y1) const {
    glm::dvec3 sum{0};
    std::size_t n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const glm::u8vec4 c = at(x, y);
            sum += glm::dvec3(c.r, c.g, c.b);
            ++n;
        }
    return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0);
}

namespace {

uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
    // Each entry holds the result of eight single-bit steps for one byte value, so the loop below
    // can take a whole byte at a time. The table is built once, on the first call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry undoes the inversion on return, so passing an earlier result as `crc`
    // continues that checksum; the default 0 starts from all ones.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Shifting instead of copying memory gives the same byte order on every machine.
void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t typeAt = out.size();
    // Four characters are copied, leaving out the string's closing zero.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// zlib stream of uncompressed deflate blocks: no compressor needed and byte-exact.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs once even for empty input, because the stream needs a final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and a last
        // one of 4465.
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        // The lowest bit marks the final block and the next two, both zero, mean "stored"; the
        // rest pads to a whole byte.
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, unlike the big-endian
        // numbers elsewhere in a PNG.
        out.push_back(static_cast<uint8_t>(len));
        out.push_back(static_cast<uint8_t>(len >> 8));
        out.push_back(static_cast<uint8_t>(~len));
        out.push_back(static_cast<uint8_t>(~len >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which ends a zlib stream. A single byte 5 gives a = 6
    // and b = 6, stored as 0x00060006.
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<uint8_t> encodePng(const RgbaImage& image) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> raw;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Each row takes one extra byte for its filter type: a 2 by 2 image needs (8 + 1) * 2 = 18
    // bytes.
    raw.reserve((row + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter type "none"
        const auto begin = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * y);
        raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(row));
    }
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

std::string writePng(const RgbaImage& image, const std::filesystem::path& path) {
    // Checked before opening, since opening would truncate a file already at that path.
    if (image.empty())
        return "cannot write an empty image to " + path.string();
    const std::vector<uint8_t> bytes = encodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot open " + path.string() + " for writing";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file ? std::string() : "write to " + path.string() + " failed";
}

std::string writePpm(const RgbaImage& image, const std::filesystem::path& path) {
    if (image.empty())
        return "cannot write an empty image to " + path.string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return "cannot open " + path.string() + " for writing";
    file << "P6\n" << image.width << ' ' << image.height << "\n255\n";
    // PPM has no alpha, so three of every four bytes are written.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        file.write(reinterpret_cast<const char*>(&image.pixels[i]), 3);
    return file ? std::string() : "write to " + path.string() + " failed";
}

}  // namespace tv
