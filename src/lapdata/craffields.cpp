#include "craffields.h"

#include "catalogue.h"
#include "util/global.h"

#include <algorithm>
#include <cstring>

namespace
{
// The bytes of a file's beginning; every read checks the end.
class cBytes
{
public:
    cBytes(const char* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool Has(const cRafFields::sField& f) const { return f.at <= m_Size && f.len <= m_Size - f.at; }

    // Up to the first zero byte or the end of the field; the simulator's 8-bit code page.
    wxString Text(const cRafFields::sField& f, cRafFields::eCutText cut) const
    {
        if (f.at >= m_Size || (!Has(f) && cut == cRafFields::eCutText::EMPTY))
            return wxString();
        const char* begin = m_Data + f.at;
        const std::size_t len = std::min(f.len, m_Size - f.at);
        const void* zero = std::memchr(begin, 0, len);
        const std::size_t n =
            zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : len;
        return wxString(begin, wxConvISO8859_1, n);
    }

    // Fields are little-endian, as is every machine the program is built for; one the end cuts
    // off leaves out as it was.
    template <typename T> void Get(const cRafFields::sField& f, T& out, std::size_t index = 0) const
    {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "fields are read as stored");
        const cRafFields::sField element{f.at + index * sizeof out, sizeof out};
        if (Has(element))
            std::memcpy(&out, m_Data + element.at, sizeof out);
    }

private:
    const char* m_Data;
    std::size_t m_Size;
};
} // namespace

cRafFields::cRafFields(const char* data, std::size_t size, eCutText cutText)
    : m_Size(std::min(size, kSize))
{
    const cBytes bytes(data, m_Size);
    m_HasMagic = bytes.Has(kMagic) && std::memcmp(data + kMagic.at, "LFSRAF", kMagic.len) == 0;
    bytes.Get(kVersionByte, m_FormatVersion);
    bytes.Get(kHeaderSize, m_HeaderSize);
    bytes.Get(kBlockSize, m_BlockSize);
    bytes.Get(kWheelBlockSize, m_WheelBlockSize);
    bytes.Get(kWheelBlockOffset, m_WheelBlockOffset);
    bytes.Get(kBlockCount, m_BlockCount);
    m_TrackCodeText = bytes.Text(kTrackCodeText, cutText);
    bytes.Get(kTrackLength, m_TrackLength);
    m_Player = bytes.Text(kPlayer, cutText);
    ConvertLFSText(m_Player);
    m_CarName = bytes.Text(kCar, cutText);
    m_Track = bytes.Text(kTrack, cutText);
    m_Config = bytes.Text(kConfig, cutText);
    m_ConfigName = m_Config;
    m_TrackCode = FindTrackCode(m_Track, m_ConfigName);
    m_SimVersion = bytes.Text(kSimVersion, cutText);
    bytes.Get(kDriverAids, m_DriverAids);
    bytes.Get(kWheelCount, m_WheelCount);
    bytes.Get(kHlvcStatus, m_HlvcStatus);
    bytes.Get(kSplitCount, m_SplitCount);
    for (std::size_t i = 0; i < kMaxSplits; ++i)
        bytes.Get(kSplitTimes, m_SplitTimes[i], i);
}

bool cRafFields::HasLapTime() const
{
    // A count the format does not allow would point at other fields or past the header.
    if (!IsValidSplitCount(m_SplitCount))
        return false;
    const std::size_t last = static_cast<std::size_t>(m_SplitCount - 1);
    return Holds(sField{kSplitTimes.at + 4 * last, 4});
}

std::int64_t cRafFields::GetCompleteSize() const
{
    const std::int64_t size = static_cast<std::int64_t>(m_HeaderSize) +
                              static_cast<std::int64_t>(m_BlockSize) * m_BlockCount;
    return size > 0 ? size : 0;
}

wxString cRafFields::GetRefusal() const
{
    if (!m_HasMagic)
        return "Not a RAF file";
    if (m_FormatVersion != kFormatVersion)
        return wxString::Format("Unknown RAF format version (%d)",
                                static_cast<int>(m_FormatVersion));
    if (!IsValidBlockCount(m_BlockCount))
        return wxString::Format("File format error (block count = %d)",
                                static_cast<int>(m_BlockCount));
    if (m_TrackCode.empty())
        return wxString::Format("Unknown track (%s)", m_Track + m_Config);
    if (!(m_TrackLength > 0))
        return wxString::Format("Can't handle files for track %s",
                                m_TrackCodeText.empty() ? m_TrackCode : m_TrackCodeText);
    if (m_WheelCount != 4)
        return "Can only handle cars with 4 wheels";
    // The last split is the lap time; a count outside the slots would read past them.
    if (!IsValidSplitCount(m_SplitCount))
        return wxString::Format("File format error (split count = %d)",
                                static_cast<int>(m_SplitCount));
    return wxString();
}
