#include "crafheader.h"

#include "lapdata/catalogue.h"
#include "util/global.h"

#include <cstdint>
#include <cstring>

namespace
{
// Offsets and widths in the header of a lap file.
constexpr std::size_t kMagicAt = 0, kMagicLen = 6;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kBlockCountAt = 20;
constexpr std::size_t kTrackLengthAt = 28;
constexpr std::size_t kPlayerAt = 32, kPlayerLen = 32;
constexpr std::size_t kCarAt = 64, kCarLen = 32;
constexpr std::size_t kTrackAt = 96, kTrackLen = 32;
constexpr std::size_t kConfigAt = 128, kConfigLen = 16;
constexpr std::size_t kWheelCountAt = 169;
constexpr std::size_t kSplitCountAt = 171;
constexpr std::size_t kSplitsAt = 172;
constexpr int kMaxSplits = 4;
constexpr std::int32_t kMaxBlocks = 180000;

// The bytes of a file's beginning; every read checks the end, so a short file reads as one whose
// missing fields are absent.
class cBytes
{
public:
    cBytes(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool Has(std::size_t at, std::size_t len) const { return at <= m_Size && len <= m_Size - at; }

    // Up to the first zero byte or the end of the field; the simulator's 8-bit code page.
    wxString Text(std::size_t at, std::size_t len) const
    {
        if (!Has(at, len))
            return wxString();
        const char* begin = m_Data + at;
        const void* zero = std::memchr(begin, 0, len);
        const std::size_t n = zero ? static_cast<const char*>(zero) - begin : len;
        return wxString(begin, wxConvISO8859_1, n);
    }

    template <typename T> bool Get(std::size_t at, T& out) const
    {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are read as stored");
        if (!Has(at, sizeof out))
            return false;
        std::memcpy(&out, m_Data + at, sizeof out);
        return true;
    }

private:
    const char* m_Data;
    std::size_t m_Size;
};
} // namespace

bool cRafHeader::Parse(const char* data, std::size_t size)
{
    const cBytes bytes(data, size);
    signed char version = 0;
    if (!bytes.Has(kMagicAt, kMagicLen) || std::memcmp(data + kMagicAt, "LFSRAF", kMagicLen) != 0 ||
        !bytes.Get(kVersionAt, version) || version != 2)
        return false;

    m_Player = bytes.Text(kPlayerAt, kPlayerLen);
    ConvertLFSText(m_Player);
    m_Car = FindCarCode(bytes.Text(kCarAt, kCarLen));
    m_Config = bytes.Text(kConfigAt, kConfigLen);
    m_Track = FindTrackCode(bytes.Text(kTrackAt, kTrackLen), m_Config);

    // The split count says where the lap time lies; a count the format does not allow would
    // point at other fields or past the header, so such a file has no lap time.
    signed char splits = 0;
    std::int32_t lapTime = 0;
    m_HasLapTime = bytes.Get(kSplitCountAt, splits) && splits >= 1 && splits <= kMaxSplits &&
                   bytes.Get(kSplitsAt + 4 * static_cast<std::size_t>(splits - 1), lapTime);
    m_LapTime = m_HasLapTime ? lapTime : 0;

    // The checks of the lap reader that the header alone settles.
    std::int32_t blocks = 0;
    float trackLength = 0.0f;
    unsigned char wheels = 0;
    m_Loadable = size >= kReadSize && bytes.Get(kBlockCountAt, blocks) && blocks >= 1 &&
                 blocks <= kMaxBlocks && bytes.Get(kTrackLengthAt, trackLength) &&
                 trackLength > 0.0f && !m_Track.empty() && bytes.Get(kWheelCountAt, wheels) &&
                 wheels == 4 && m_HasLapTime;
    return true;
}
