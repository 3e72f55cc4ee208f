#pragma once

#include "cmathchannel.h"
#include "cmathexpr.h"

#include <wx/arrstr.h>

#include <memory>

class cJob;
class cLap;
#include <vector>

// The user's math channels, in the order they were added. Names are unique; a channel may use
// others by name, but never in a cycle, which the library refuses when a channel is set.
class cMathLibrary
{
public:
    const std::vector<cMathChannel>& GetChannels() const { return m_Channels; }
    const cMathChannel* Find(const wxString& name) const;

    // Why the channel cannot take the place of the one named replacing (or join the library,
    // when that is empty): its name or unit, a clash of names, or what is wrong with its
    // expression. Empty when it can.
    wxString Check(const cMathChannel& channel, const wxString& replacing = wxString()) const;
    // Puts the channel in the place of the one named replacing, or at the end; the caller has
    // checked it.
    void Set(const cMathChannel& channel, const wxString& replacing = wxString());
    void Remove(const wxString& name);

    // A channel's expression compiled against the library; throws cException with the user's
    // message.
    std::unique_ptr<cMathExpr> Compile(const cMathChannel& channel) const;

    // The library as a text file of our own: comment lines beginning with '#', then one channel a
    // line as cMathChannel::ToLine writes it.
    wxString ToText() const;
    // Adds (or replaces, by name) the channels of such a text. Lines that do not parse, or whose
    // channel does not compile, are skipped; the reasons come back, one "line N: reason" each.
    wxArrayString Import(const wxString& text);
    // The library read from a text, as Import reads it, into an empty library.
    static cMathLibrary FromText(const wxString& text);

    // Every channel's values at every sample of the lap, in the library's order; empty for a
    // channel that does not compile. ref() reads the reference lap; spd is in km/h or in mph.
    // With a job, its flag is looked at before each channel (the point kChannelPoint) and between
    // blocks of samples; once the job is asked to end, what comes back is unfinished.
    std::vector<std::vector<float>> Evaluate(const cLap& lap, const cLap* reference,
                                             bool speedInMph, const cJob* job = nullptr) const;
    static constexpr const char* kChannelPoint = "math channel";

    bool operator==(const cMathLibrary& other) const { return m_Channels == other.m_Channels; }
    bool operator!=(const cMathLibrary& other) const { return !(*this == other); }

private:
    cMathExpr::Lookup Lookup() const;
    bool Compiles(const cMathChannel& channel) const;

    std::vector<cMathChannel> m_Channels;
};
