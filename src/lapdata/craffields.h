#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// The fields at the start of a lap file's header, where each lies and what the format allows of
// them. The lap reader takes them from a file's first kSize bytes before it reads the set-up; the
// lap browser reads no more than those bytes of each file, so that a folder of thousands of laps
// lists quickly. Both parse them here and refuse a file by the same checks.
class cRafFields
{
public:
    // Every field below ends before this offset: the four split times end at 188.
    static constexpr std::size_t kSize = 188;
    static constexpr int kFormatVersion = 2;
    // Many times the samples of any real lap, few enough that a damaged count cannot ask for
    // gigabytes.
    static constexpr std::int32_t kMaxBlocks = 180000;
    // The header has four slots for split times; the count says how many are used, the last
    // being the lap time.
    static constexpr int kMaxSplits = 4;

    // Where a field lies in the header and how many bytes it takes.
    struct sField
    {
        std::size_t at;
        std::size_t len;
    };
    static constexpr sField kMagic{0, 6};
    static constexpr sField kVersionByte{8, 1};
    static constexpr sField kHeaderSize{12, 2};
    static constexpr sField kBlockSize{14, 2};
    static constexpr sField kWheelBlockSize{16, 2};
    static constexpr sField kWheelBlockOffset{18, 2};
    static constexpr sField kBlockCount{20, 4};
    static constexpr sField kTrackCodeText{24, 4};
    static constexpr sField kTrackLength{28, 4};
    static constexpr sField kPlayer{32, 32};
    static constexpr sField kCar{64, 32};
    static constexpr sField kTrack{96, 32};
    static constexpr sField kConfig{128, 16};
    static constexpr sField kSimVersion{160, 8};
    static constexpr sField kDriverAids{168, 1};
    static constexpr sField kWheelCount{169, 1};
    static constexpr sField kHlvcStatus{170, 1};
    static constexpr sField kSplitCount{171, 1};
    static constexpr sField kSplitTimes{172, 4 * kMaxSplits};

    static bool IsValidBlockCount(std::int32_t count) { return count >= 1 && count <= kMaxBlocks; }
    static bool IsValidSplitCount(int count) { return count >= 1 && count <= kMaxSplits; }

    // How a text field that the end of the bytes cuts off reads.
    enum class eCutText
    {
        PARTIAL, // as far as the bytes go
        EMPTY,   // not at all: only fields wholly there are shown
    };

    // Reads the fields from the first size bytes of a file; nothing past size is read, nor past
    // kSize. A number the end cuts off reads as 0.
    cRafFields(const char* data, std::size_t size, eCutText cutText);

    // Whether the bytes hold all of a field.
    bool Holds(const sField& field) const
    {
        return field.at <= m_Size && field.len <= m_Size - field.at;
    }
    // The bytes begin a lap file of the format the program reads.
    bool IsRaf() const { return m_HasMagic && m_FormatVersion == kFormatVersion; }
    // The lap time is the split the count names, when the count is one the format allows and the
    // bytes hold that split.
    bool HasLapTime() const;
    int GetLapTime() const { return HasLapTime() ? m_SplitTimes[m_SplitCount - 1] : 0; }
    // The size of a complete file: the header and as many data blocks as the count says. A
    // shorter file was cut off; 0 when the sizes the header gives are negative.
    std::int64_t GetCompleteSize() const;
    // Why the lap reader refuses the file, in the user's words, judging by these fields alone;
    // empty when they pass every check. The checks go in the order of the fields.
    wxString GetRefusal() const;

    bool m_HasMagic = false;
    signed char m_FormatVersion = 0;
    // The layout of the data blocks.
    std::int16_t m_HeaderSize = 0;
    std::int16_t m_BlockSize = 0;
    std::int16_t m_WheelBlockSize = 0;
    std::int16_t m_WheelBlockOffset = 0;
    std::int32_t m_BlockCount = 0;
    // The configuration's code as the file has it; often empty.
    wxString m_TrackCodeText;
    float m_TrackLength = 0.0f;
    // With the simulator's escapes converted.
    wxString m_Player;
    wxString m_CarName;
    // The track and configuration as the file has them.
    wxString m_Track;
    wxString m_Config;
    // The configuration's code and name from the table (BL1R, "GP Track (reverse)"); an empty
    // code and the file's name when the table does not know them.
    wxString m_TrackCode;
    wxString m_ConfigName;
    wxString m_SimVersion;
    unsigned char m_DriverAids = 0;
    unsigned char m_WheelCount = 0;
    unsigned char m_HlvcStatus = 0;
    signed char m_SplitCount = 0;
    std::int32_t m_SplitTimes[kMaxSplits] = {};

private:
    std::size_t m_Size;
};
