#pragma once

#include "cmathchannel.h"
#include "cmathexpr.h"

#include <wx/arrstr.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class cJob;
class cLap;

// The user's math channels, in the order they were added, each compiled once against the
// others. Names are unique without regard to case; a channel may use others by name, but never
// in a cycle. A library also holds channels that do not compile (one whose channel was deleted
// by hand in the settings, say): they keep their definitions and say why they give no values.
//
// Every change compiles again only the channels it touches: the one changed and those that use
// it, directly or through others, or that looked for its name; each of them once, taking the
// compiled expressions of the channels it uses as they are. A copy shares the compiled
// expressions, which never change.
class cMathLibrary
{
public:
    const std::vector<cMathChannel>& GetChannels() const { return m_Channels; }
    // The channel of that name in any case, or null; and its place, or -1.
    const cMathChannel* Find(const wxString& name) const;
    int FindIndex(const wxString& name) const;
    // The compiled expression of the channel at index, null when it does not compile; why not.
    const std::shared_ptr<const cMathExpr>& GetCompiled(std::size_t index) const;
    const wxString& GetProblem(std::size_t index) const;

    // Why the channel cannot take the place of the one named replacing (or join the library,
    // when that is empty): its name or unit, a clash of names, a full library, what is wrong with
    // its expression, or a channel that would fail with it. Empty when it can. Only the channel
    // and the channels it touches are compiled for it.
    wxString Check(const cMathChannel& channel, const wxString& replacing = wxString()) const;
    // Puts the channel in the place of the one named replacing, or at the end; the caller has
    // checked it.
    void Set(const cMathChannel& channel, const wxString& replacing = wxString());
    void Remove(const wxString& name);
    // The channels that use the named one, directly or through others, in the library's order.
    wxArrayString GetUsers(const wxString& name) const;

    // A channel's expression compiled against the library, as it would stand in it; throws
    // cException with the user's message.
    std::shared_ptr<const cMathExpr> Compile(const cMathChannel& channel) const;

    // For each channel, the place in before of the channel whose values it has: of the same
    // definition, using channels of the same definitions all the way down; -1 for none, and for a
    // channel that does not compile.
    std::vector<int> FindUnchanged(const cMathLibrary& before) const;

    // The library as a text file of our own: comment lines beginning with '#', then one channel a
    // line as cMathChannel::ToLine writes it.
    wxString ToText() const;
    // Adds (or replaces, by name) the channels of such a text. Lines that do not parse, whose
    // channel does not compile or would make another fail, and channels beyond kMaxChannels are
    // skipped; the reasons come back, one "line N: reason" each (the channels left out for room
    // in one line).
    wxArrayString Import(const wxString& text);
    // The same for the bytes of a file, read as UTF-8 line by line: a line that is not UTF-8 is
    // skipped as one that does not parse.
    wxArrayString ImportUtf8(const std::string& bytes);
    // The library read from a text, as Import reads it, into an empty library.
    static cMathLibrary FromText(const wxString& text);
    // The library the settings hold, which no reading loses a definition of: a channel that does
    // not compile is kept, with its problem. Only lines that are no channel (and channels beyond
    // kMaxChannels) are left out. What the user should hear of comes back in notes, one line each.
    static cMathLibrary FromSettings(const wxString& text, wxArrayString& notes);

    // Every channel's values at every sample of the lap, in the library's order; empty for a
    // channel that does not compile. Each channel is computed once, also when many use it.
    // ref() reads the reference lap; spd is in km/h or in mph. With a job, its flag is looked at
    // before each channel (the point kChannelPoint) and between blocks of samples; once the job
    // is asked to end, what comes back is unfinished.
    std::vector<std::vector<float>> Evaluate(const cLap& lap, const cLap* reference,
                                             bool speedInMph, const cJob* job = nullptr) const;
    static constexpr const char* kChannelPoint = "math channel";

    // A library holds at most this many channels: every channel costs kBytesPerSample of memory
    // for every sample of every lap loaded.
    static constexpr std::size_t kMaxChannels = 256;
    static constexpr std::size_t kBytesPerSample = sizeof(float);

    bool operator==(const cMathLibrary& other) const { return m_Channels == other.m_Channels; }
    bool operator!=(const cMathLibrary& other) const { return !(*this == other); }

private:
    struct sCompiled
    {
        std::shared_ptr<const cMathExpr> m_Expr;
        wxString m_Problem;
        // Every name the compile looked for as another channel's, in lower case, found or not:
        // a change of the channel of such a name compiles this one again.
        std::vector<std::string> m_LookedUp;
    };
    // A line of a library text: its number and its text, none when it is not UTF-8.
    struct sLine
    {
        int m_Number;
        std::optional<wxString> m_Text;
    };
    enum eState : char
    {
        STATE_CLEAN,
        STATE_DIRTY,
        STATE_COMPILING,
        STATE_DONE
    };

    static std::vector<sLine> SplitLines(const wxString& text);
    // The channels of the lines, in order; the lines that are no channel, and those of a name
    // taken by a line before, into skipped.
    static std::vector<std::pair<int, cMathChannel>> ReadChannels(const std::vector<sLine>& lines,
                                                                  wxArrayString& skipped);
    wxArrayString ImportLines(const std::vector<sLine>& lines);
    // The channels put in, replacing those of their names, while there is room; the lines that
    // found none.
    std::vector<int> Apply(const std::vector<std::pair<int, cMathChannel>>& channels);

    // Compiles the dirty channels again, and every channel that looked for the name of a dirty
    // one or of one of changed (lower case), through any number of others.
    void Recompile(std::vector<char> dirty, const std::vector<std::string>& changed);
    void CompileEntry(std::size_t index, std::vector<eState>& state,
                      std::vector<std::size_t>& compiling);
    void RebuildIndex();
    // Which channels' compiles looked for one of the names (lower case), or for the name of such
    // a channel, through any number of others: a flag for each channel.
    std::vector<char> FindUsers(const std::vector<std::string>& keys) const;
    // The names (lower case) the channel's compile looked for, and those of the channels so
    // named, through any number of others.
    std::unordered_set<std::string> FindUsed(std::size_t index) const;

    std::vector<cMathChannel> m_Channels;
    std::vector<sCompiled> m_Compiled;
    // Each channel's place by its name in lower case.
    std::unordered_map<std::string, std::size_t> m_Index;
};
