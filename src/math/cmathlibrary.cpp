#include "cmathlibrary.h"

#include "util/cexception.h"
#include "util/cjob.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace
{
const char* const kHeader =
    "# Trackscope math channels: one a line, \"name [unit] = expression\".\n"
    "# Empty lines and lines beginning with '#' are skipped.\n";
} // namespace

std::vector<std::vector<float>> cMathLibrary::Evaluate(const cLap& lap, const cLap* reference,
                                                       bool speedInMph, const cJob* job) const
{
    std::vector<std::vector<float>> values(m_Channels.size());
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
    {
        if (job != nullptr && !job->Continue(kChannelPoint))
            break;
        try
        {
            values[i] = Compile(m_Channels[i])->Evaluate(lap, reference, speedInMph, job);
        }
        catch (const cException&)
        {
            // Left empty: the channel shows no values, as the dialog has said why.
        }
    }
    return values;
}

const cMathChannel* cMathLibrary::Find(const wxString& name) const
{
    for (const cMathChannel& c : m_Channels)
        if (c.GetName() == name)
            return &c;
    return nullptr;
}

wxString cMathLibrary::Check(const cMathChannel& channel, const wxString& replacing) const
{
    wxString error = cMathChannel::CheckName(channel.GetName());
    if (error.empty())
        error = cMathChannel::CheckUnit(channel.GetUnit());
    if (!error.empty())
        return error;
    if (channel.GetName() != replacing && Find(channel.GetName()))
        return wxString::Format("There is a math channel '%s' already", channel.GetName());
    // Checked as it would stand in the library, so that a cycle through another channel shows,
    // and so does a channel that used the one replaced and cannot do without it.
    cMathLibrary trial(*this);
    trial.Set(channel, replacing);
    try
    {
        trial.Compile(channel);
    }
    catch (const cException& e)
    {
        return e.GetMessage();
    }
    for (const cMathChannel& other : m_Channels)
    {
        if (other.GetName() == replacing || !trial.Find(other.GetName()) || !Compiles(other))
            continue;
        try
        {
            trial.Compile(other);
        }
        catch (const cException& e)
        {
            return wxString::Format("Math channel '%s' would fail: %s", other.GetName(),
                                    e.GetMessage());
        }
    }
    return wxString();
}

bool cMathLibrary::Compiles(const cMathChannel& channel) const
{
    try
    {
        Compile(channel);
        return true;
    }
    catch (const cException&)
    {
        return false;
    }
}

void cMathLibrary::Set(const cMathChannel& channel, const wxString& replacing)
{
    const auto it = std::find_if(m_Channels.begin(), m_Channels.end(),
                                 [&](const cMathChannel& c) { return c.GetName() == replacing; });
    if (!replacing.empty() && it != m_Channels.end())
        *it = channel;
    else
        m_Channels.push_back(channel);
}

void cMathLibrary::Remove(const wxString& name)
{
    m_Channels.erase(std::remove_if(m_Channels.begin(), m_Channels.end(),
                                    [&](const cMathChannel& c) { return c.GetName() == name; }),
                     m_Channels.end());
}

std::unique_ptr<cMathExpr> cMathLibrary::Compile(const cMathChannel& channel) const
{
    return std::make_unique<cMathExpr>(channel.GetExpression(), Lookup(), channel.GetName());
}

cMathExpr::Lookup cMathLibrary::Lookup() const
{
    // A copy: the compiled expression does not keep the lookup, but a library may change later.
    return [channels = m_Channels](const wxString& name, wxString& expression)
    {
        for (const cMathChannel& c : channels)
            if (c.GetName() == name)
            {
                expression = c.GetExpression();
                return true;
            }
        return false;
    };
}

wxString cMathLibrary::ToText() const
{
    wxString text = kHeader;
    for (const cMathChannel& c : m_Channels)
        text += c.ToLine() + "\n";
    return text;
}

wxArrayString cMathLibrary::Import(const wxString& text)
{
    wxArrayString skipped;
    std::vector<std::pair<int, cMathChannel>> read;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        wxString line = lines[n];
        line.Trim(true).Trim(false);
        if (line.empty() || line.StartsWith("#"))
            continue;
        cMathChannel channel;
        wxString error;
        if (cMathChannel::FromLine(line, channel, error))
            read.emplace_back(static_cast<int>(n + 1), channel);
        else
            skipped.Add(wxString::Format("line %d: %s", int(n + 1), error));
    }
    // All first, then each checked, since a channel may use one further down the file; a
    // channel that fails is taken out, and the others checked again without it.
    cMathLibrary merged(*this);
    for (const auto& [line, channel] : read)
        merged.Set(channel, merged.Find(channel.GetName()) ? channel.GetName() : wxString());
    for (bool removed = true; removed;)
    {
        removed = false;
        for (const auto& [line, channel] : read)
        {
            const cMathChannel* now = merged.Find(channel.GetName());
            if (!now || !(*now == channel))
                continue;
            try
            {
                merged.Compile(channel);
            }
            catch (const cException& e)
            {
                skipped.Add(wxString::Format("line %d: %s", line, e.GetMessage()));
                merged.Remove(channel.GetName());
                removed = true;
            }
        }
    }
    *this = merged;
    return skipped;
}

cMathLibrary cMathLibrary::FromText(const wxString& text)
{
    cMathLibrary library;
    library.Import(text);
    return library;
}
