#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class cLineStamps;

// Which pixels of a picture a drawing lights: what one lap draws on the XY plot, kept for the
// paints that follow and laid onto the picture in the lap's colour. Lines light the pixels
// cRasterImage's lines do. It holds a bit a pixel, each row starting a word of its own. A line
// is drawn a run of pixels at a time, each run set with a word or two: a line wider than high
// into the rows, one higher than wide into a second mask turned on its side (a row for each
// column), where its runs lie along rows too; End lays that one into the first.
class cLitMask
{
public:
    // Starts an empty mask of the size; false for an empty size, and then nothing is drawn.
    bool Begin(const wxSize& size);
    // Ends the drawing; the mask draws no more until the next Begin.
    void End();

    void Plot(int x, int y);
    void Line(int x0, int y0, int x1, int y1);
    // A line from every point to the next.
    void Polyline(const std::vector<wxPoint>& points);

    const wxSize& GetSize() const { return m_Size; }

    // Hands every word of the drawing that ended with a pixel lit, row by row, to word(index,
    // bits): bit k stands for the pixel of index index + k (counted row by row), and no bit for
    // a pixel beyond the row's end is set. A word of all ones is 64 pixels of the row.
    template <class tWord> void ForEachWord(tWord word) const
    {
        for (int y = 0; y < m_Size.y; ++y)
        {
            const std::uint64_t* const row = m_Words.data() + y * m_Stride;
            const std::size_t start = static_cast<std::size_t>(y) * m_Size.x;
            for (std::size_t w = 0; w < m_Stride; ++w)
                if (row[w] != 0)
                    word(start + w * 64, row[w]);
        }
    }

    // Hands the index (row by row) of every pixel lit by the drawing that ended, in that order,
    // to lit.
    template <class tLit> void ForEachLit(tLit lit) const
    {
        ForEachWord(
            [&lit](std::size_t first, std::uint64_t bits)
            {
                for (; bits != 0; bits &= bits - 1)
                    lit(first + static_cast<std::size_t>(__builtin_ctzll(bits)));
            });
    }

private:
    // Sets the bits first to last of the row, the word after them included in the room.
    static void SetRun(std::uint64_t* row, long long first, long long last);
    // Sets 64 bits from shift in word on for each word while count is over 64, taking 64 from
    // count each time; the word where the rest starts.
    static std::uint64_t* SetWholeWords(std::uint64_t* word, unsigned shift, long long& count);
    // A line of a drawing under way: a short one inside the picture as its pattern, any other
    // run by run.
    void DrawLine(const cLineStamps& stamps, int x0, int y0, int x1, int y1);
    // Lays the mask on its side into the rows.
    void FoldColumns();

    // The rows, m_Stride words each, and a word more, which a run at a row's end may touch.
    std::vector<std::uint64_t> m_Words;
    std::size_t m_Stride = 0;
    // While drawing, the columns as rows: m_ColumnStride words each, and a word more.
    std::vector<std::uint64_t> m_Columns;
    std::size_t m_ColumnStride = 0;
    wxSize m_Size;
    bool m_Drawing = false;
};
