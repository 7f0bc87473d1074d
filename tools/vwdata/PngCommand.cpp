// vwdata png PPM PNG: turns a binary PPM (P6, as the game's frame dumps and
// the replay mode's pictures are written) into an RGB PNG, so pictures of the
// game can be kept and shown where PPM is not.
#include "vwdata/Command.h"
#include "writers/PngWriter.h"

#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

namespace vwdata {
namespace {

// The largest side taken: far above any back buffer, small enough that a
// header cannot ask for an absurd allocation.
constexpr std::uint32_t kMaxSide = 16384;

struct Ppm {
    std::uint32_t width = 0, height = 0;
    Bytes rgb;
};

class HeaderReader {
public:
    explicit HeaderReader(const Bytes& data) : m_data(data) {}

    // The next header number after whitespace and '#' comments; false when
    // there is none or it is out of range.
    bool number(std::uint32_t max, std::uint32_t& out)
    {
        skipSpace();
        std::uint64_t value = 0;
        size_t digits = 0;
        while (m_at < m_data.size() && std::isdigit(m_data[m_at])) {
            value = value * 10 + (m_data[m_at++] - '0');
            if (value > max)
                return false;
            ++digits;
        }
        out = static_cast<std::uint32_t>(value);
        return digits > 0;
    }
    // The one whitespace byte that ends the header.
    bool endOfHeader()
    {
        if (m_at >= m_data.size() || !std::isspace(m_data[m_at]))
            return false;
        ++m_at;
        return true;
    }
    size_t at() const { return m_at; }

private:
    void skipSpace()
    {
        while (m_at < m_data.size()) {
            if (m_data[m_at] == '#') {
                while (m_at < m_data.size() && m_data[m_at] != '\n')
                    ++m_at;
            } else if (std::isspace(m_data[m_at])) {
                ++m_at;
            } else {
                return;
            }
        }
    }

    const Bytes& m_data;
    size_t m_at = 2;
};

// Empty when the bytes are a P6 picture with 8-bit channels; else what is wrong.
std::string readPpm(const Bytes& data, Ppm& out)
{
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6')
        return "not a binary PPM (P6)";
    HeaderReader header(data);
    std::uint32_t maxval = 0;
    if (!header.number(kMaxSide, out.width) || !header.number(kMaxSide, out.height) || out.width == 0
        || out.height == 0)
        return "its size is missing or outside 1 to " + std::to_string(kMaxSide);
    if (!header.number(65535, maxval) || maxval != 255 || !header.endOfHeader())
        return "only 8-bit channels (maximum value 255) are taken";
    const std::uint64_t size = std::uint64_t(out.width) * out.height * 3;
    if (data.size() - header.at() != size)
        return std::to_string(out.width) + "x" + std::to_string(out.height) + " needs " + std::to_string(size)
            + " bytes of pixels, the file has " + std::to_string(data.size() - header.at());
    out.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(header.at()), data.end());
    return {};
}

int convertToPng(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vwdata png PPM PNG\n");
        return 2;
    }
    Bytes data;
    if (!readFile(argv[0], data)) {
        std::fprintf(stderr, "vwdata png: cannot read %s\n", argv[0]);
        return 1;
    }
    Ppm ppm;
    if (const std::string why = readPpm(data, ppm); !why.empty()) {
        std::fprintf(stderr, "vwdata png: %s: %s\n", argv[0], why.c_str());
        return 1;
    }
    try {
        const Bytes png = tools::writePng(ppm.width, ppm.height, ppm.rgb);
        if (!writeFile(argv[1], png.data(), png.size())) {
            std::fprintf(stderr, "vwdata png: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vwdata png: %s\n", e.what());
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar("png", &convertToPng);

} // namespace
} // namespace vwdata
