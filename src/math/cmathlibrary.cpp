/*
 * Keeps an ordered list of named math channels and compiles them against each other, recompiling
 * after a change just the channels it can reach. Place i in m_Channels belongs to place i in
 * m_Compiled, and m_Index leads from a lower-case name to that place. Set, Remove and Apply alter
 * the list and pass the changed names to Recompile, which finds the users from the names each
 * compile looked for and runs CompileEntry on them. Check, Compile and ImportLines try a change on
 * a copy, so a refused one leaves the library as it was.
 */
#include "cmathlibrary.h"

#include "cmathcache.h"
#include "util/cexception.h"
#include "util/cjob.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace
{
// Both lines begin with '#', so ReadChannels skips them when the text of ToText is read back.
const char* const kHeader =
    "# Trackscope math channels: one a line, \"name [unit] = expression\".\n"
    "# Empty lines and lines beginning with '#' are skipped.\n";

// Names are compared without regard to case; a name is letters, digits and '_' alone.
std::string Key(const wxString& name)
{
    // "Slip_FL" and "slip_fl" both give "slip_fl". m_Index and m_LookedUp hold this form, so a
    // name has to pass through here before it is looked for in either.
    return std::string(name.Lower().utf8_str());
}

// Thrown through the compiles of a chain of channels longer than any channel may reach, up to
// the outermost, which fails with the message: the compiles in between start again later on
// their own, so that a chain of any length never nests more than that many compiles.
struct sTooDeep
{
    // Becomes the m_Problem of the outermost channel; the compiles in between drop it.
    wxString m_Message;
};

// Joins the names for a message: a, b, a gives "a -> b -> a", and an empty list gives an empty
// text.
wxString Names(const std::vector<wxString>& names)
{
    wxString text;
    for (const wxString& name : names)
        text += (text.empty() ? "" : " -> ") + name;
    return text;
}
} // namespace

// Null when there is no such channel. The pointer leads into m_Channels, so it must not be kept
// across a call that adds, removes or imports channels.
const cMathChannel* cMathLibrary::Find(const wxString& name) const
{
    const int index = FindIndex(name);
    return index >= 0 ? &m_Channels[static_cast<std::size_t>(index)] : nullptr;
}

// The place in m_Channels, or -1. It reads m_Index, which knows nothing of a channel added or
// renamed until Recompile has rebuilt it.
int cMathLibrary::FindIndex(const wxString& name) const
{
    const auto it = m_Index.find(Key(name));
    return it != m_Index.end() ? static_cast<int>(it->second) : -1;
}

// Null for a channel that did not compile; GetProblem then has the reason. The index is not
// checked.
const std::shared_ptr<const cMathExpr>& cMathLibrary::GetCompiled(std::size_t index) const
{
    return m_Compiled[index].m_Expr;
}

const wxString& cMathLibrary::GetProblem(std::size_t index) const
{
    return m_Compiled[index].m_Problem;
}

// Needed after each change of the list, as removing a channel moves those after it one place down
// and replacing one may change its name.
void cMathLibrary::RebuildIndex()
{
    m_Index.clear();
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
        m_Index.emplace(Key(m_Channels[i].GetName()), i);
}

// Marks the channels that use one of the keys, directly or through others. With b using a and c
// using b, the key "a" marks b, whose own key then marks c. A key need not name an existing
// channel, and its own channel is marked only when a cycle leads back to it.
std::vector<char> cMathLibrary::FindUsers(const std::vector<std::string>& keys) const
{
    // m_LookedUp turned round: from a name to the places of the channels that looked for it,
    // whether or not they found it.
    std::unordered_map<std::string, std::vector<std::size_t>> lookers;
    for (std::size_t i = 0; i < m_Compiled.size(); ++i)
        for (const std::string& name : m_Compiled[i].m_LookedUp)
            lookers[name].push_back(i);
    std::vector<char> found(m_Channels.size(), 0);
    std::vector<std::string> names = keys;
    while (!names.empty())
    {
        const std::string name = std::move(names.back());
        names.pop_back();
        const auto it = lookers.find(name);
        if (it == lookers.end())
            continue;
        for (const std::size_t i : it->second)
            if (!found[i])
            {
                // Each channel puts its name on the list once, when first marked, so the walk ends
                // even where channels use each other in a cycle.
                found[i] = 1;
                names.push_back(Key(m_Channels[i].GetName()));
            }
    }
    return found;
}

// The opposite direction to FindUsers: the keys of everything the channel reaches, including names
// that no channel has.
std::unordered_set<std::string> cMathLibrary::FindUsed(std::size_t index) const
{
    std::unordered_set<std::string> used;
    std::vector<std::size_t> channels{index};
    while (!channels.empty())
    {
        const std::size_t at = channels.back();
        channels.pop_back();
        // A key is followed only when newly inserted, which ends the walk in a cycle.
        for (const std::string& key : m_Compiled[at].m_LookedUp)
            if (used.insert(key).second)
            {
                const auto it = m_Index.find(key);
                if (it != m_Index.end())
                    channels.push_back(it->second);
            }
    }
    return used;
}

// dirty marks channels by place whose own text changed; changed holds names that appeared,
// vanished or got a new meaning. Both are needed, as a removed channel has no place any more but
// still has users. m_Channels and m_Compiled must already be of equal length.
void cMathLibrary::Recompile(std::vector<char> dirty, const std::vector<std::string>& changed)
{
    // First of all, as the lookups in CompileEntry go through m_Index.
    RebuildIndex();
    dirty.resize(m_Channels.size(), 0);
    std::vector<std::string> keys = changed;
    for (std::size_t i = 0; i < dirty.size(); ++i)
        if (dirty[i])
            keys.push_back(Key(m_Channels[i].GetName()));
    // This rests on the lookups of the previous compiles. They still hold for a channel whose text
    // is unchanged, and one whose text did change is dirty anyway.
    const std::vector<char> users = FindUsers(keys);
    // Clean channels keep their expression and are handed out as they are; dirty ones are compiled
    // here or, earlier, by the first channel that looks for them.
    std::vector<eState> state(m_Channels.size());
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] = dirty[i] || users[i] ? STATE_DIRTY : STATE_CLEAN;
    // One pass is enough. CompileEntry called from here leaves its channel done, so any channel
    // that a too deep chain puts back to dirty has a higher place and is still to come.
    std::vector<std::size_t> compiling;
    for (std::size_t i = 0; i < state.size(); ++i)
        if (state[i] == STATE_DIRTY)
            CompileEntry(i, state, compiling);
}

// Compiles one channel, and through the lookup first the dirty channels it uses. compiling is the
// stack of channels now being compiled, outermost first, and matches those in STATE_COMPILING. The
// result is built aside and stored only when final, with either an expression or a problem.
void cMathLibrary::CompileEntry(std::size_t index, std::vector<eState>& state,
                                std::vector<std::size_t>& compiling)
{
    state[index] = STATE_COMPILING;
    compiling.push_back(index);
    sCompiled result;
    const cMathChannel& channel = m_Channels[index];
    const auto lookup = [&](const wxString& name) -> std::shared_ptr<const cMathExpr>
    {
        // Recorded before anything can return or throw, so a name sought in vain counts too: if a
        // = b + 1 fails for want of b, adding b later makes FindUsers mark a, which is then
        // compiled again.
        const std::string key = Key(name);
        if (std::find(result.m_LookedUp.begin(), result.m_LookedUp.end(), key) ==
            result.m_LookedUp.end())
            result.m_LookedUp.push_back(key);
        const auto it = m_Index.find(key);
        if (it == m_Index.end())
            return nullptr;
        const std::size_t other = it->second;
        const wxString& otherName = m_Channels[other].GetName();
        // The channel is on the stack already, so the cycle runs from its place there to the top.
        // With x, a, b on the stack and b looking for a, the message lists a -> b -> a and leaves
        // x out.
        if (state[other] == STATE_COMPILING)
        {
            std::vector<wxString> cycle;
            for (auto at = std::find(compiling.begin(), compiling.end(), other);
                 at != compiling.end(); ++at)
                cycle.push_back(m_Channels[*at].GetName());
            cycle.push_back(otherName);
            throw cException("Math channels use each other in a cycle: " + Names(cycle));
        }
        if (state[other] == STATE_DIRTY)
        {
            // With eight channels on the stack a ninth would have to be compiled, so the chain in
            // the message has nine names. A channel that is done or clean needs no nested compile
            // and does not come this way.
            if (compiling.size() >= static_cast<std::size_t>(cMathExpr::kMaxChannelDepth))
            {
                std::vector<wxString> chain;
                for (const std::size_t at : compiling)
                    chain.push_back(m_Channels[at].GetName());
                chain.push_back(otherName);
                throw sTooDeep{wxString::Format("Math channels use each other more than %d deep: ",
                                                cMathExpr::kMaxChannelDepth) +
                               Names(chain)};
            }
            // Returns with the other channel done, or throws sTooDeep. A plain failure does not
            // come out as an exception; it is read from m_Compiled below.
            CompileEntry(other, state, compiling);
        }
        // The reason travels up one level at a time: if c uses b and b uses a broken a, the
        // problem of c names b first and then a.
        if (!m_Compiled[other].m_Expr)
            throw cException(wxString::Format("In math channel '%s': %s", otherName,
                                              m_Compiled[other].m_Problem));
        return m_Compiled[other].m_Expr;
    };
    try
    {
        result.m_Expr =
            std::make_shared<const cMathExpr>(channel.GetExpression(), lookup, channel.GetName());
    }
    catch (const cException& e)
    {
        // Syntax errors, unknown names, cycles and failing channels underneath all end here. The
        // names looked up so far stay in the result, so a change to one of them gives the channel
        // another try.
        result.m_Problem = e.GetMessage();
    }
    catch (const sTooDeep& e)
    {
        // Taken off before the test, so an empty stack means that this was the outermost compile.
        // The others rethrow without storing anything and their partial result is lost.
        compiling.pop_back();
        if (!compiling.empty())
        {
            // Compiled again later, from a chain short enough.
            state[index] = STATE_DIRTY;
            throw;
        }
        result.m_Problem = e.m_Message;
        m_Compiled[index] = std::move(result);
        state[index] = STATE_DONE;
        return;
    }
    compiling.pop_back();
    m_Compiled[index] = std::move(result);
    state[index] = STATE_DONE;
}

// Gives the user's message, or an empty text when the channel can be added or can take the place
// of replacing. The cheap tests come first, the trial compile last.
wxString cMathLibrary::Check(const cMathChannel& channel, const wxString& replacing) const
{
    wxString error = cMathChannel::CheckName(channel.GetName());
    if (error.empty())
        error = cMathChannel::CheckUnit(channel.GetUnit());
    if (!error.empty())
        return error;
    // A name in replacing that is not found counts as none, so the channel is then treated as an
    // addition.
    const int replaced = replacing.empty() ? -1 : FindIndex(replacing);
    const int existing = FindIndex(channel.GetName());
    // A channel may keep its own name, or change only the case of it, as it then finds itself.
    if (existing >= 0 && existing != replaced)
        return wxString::Format("There is a math channel '%s' already",
                                m_Channels[static_cast<std::size_t>(existing)].GetName());
    // Replacing adds nothing to the count, so it is possible in a full library.
    if (replaced < 0 && m_Channels.size() >= kMaxChannels)
        return wxString::Format("A library holds at most %d math channels", int(kMaxChannels));
    // Checked as it would stand in the library, so that a cycle through another channel shows,
    // and so does a channel that used the one replaced and cannot do without it.
    cMathLibrary trial(*this);
    trial.Set(channel, replacing);
    const std::size_t at = static_cast<std::size_t>(trial.FindIndex(channel.GetName()));
    if (!trial.m_Compiled[at].m_Expr)
        return trial.m_Compiled[at].m_Problem;
    // Set keeps every other channel in its place.
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
        if (i != at && m_Compiled[i].m_Expr && !trial.m_Compiled[i].m_Expr)
            return wxString::Format("Math channel '%s' would fail: %s", m_Channels[i].GetName(),
                                    trial.m_Compiled[i].m_Problem);
    return wxString();
}

// Takes the channel as it is, even if it does not compile; names, units and room are tested in
// Check. A replaced channel keeps its place, a new one goes to the end.
void cMathLibrary::Set(const cMathChannel& channel, const wxString& replacing)
{
    const int found = replacing.empty() ? -1 : FindIndex(replacing);
    std::vector<std::string> changed{Key(channel.GetName())};
    std::size_t index = m_Channels.size();
    if (found >= 0)
    {
        index = static_cast<std::size_t>(found);
        // The old name has to be read before the channel is overwritten. After renaming b to c,
        // the users of b must be compiled again, and so must those that looked for c in vain.
        changed.push_back(Key(m_Channels[index].GetName()));
        m_Channels[index] = channel;
    }
    else
    {
        m_Channels.push_back(channel);
        m_Compiled.emplace_back();
    }
    std::vector<char> dirty(m_Channels.size(), 0);
    dirty[index] = 1;
    Recompile(std::move(dirty), changed);
}

// The users of the channel stay in the library and are compiled again without it. An unknown name
// changes nothing.
void cMathLibrary::Remove(const wxString& name)
{
    const int found = FindIndex(name);
    if (found < 0)
        return;
    // Copied before the erase, which destroys the channel that holds the name.
    const std::string key = Key(m_Channels[static_cast<std::size_t>(found)].GetName());
    m_Channels.erase(m_Channels.begin() + found);
    m_Compiled.erase(m_Compiled.begin() + found);
    // No channel has a new text, so dirty starts empty and Recompile fills it up with zeros.
    Recompile({}, {key});
}

// Direct and indirect users, in the order of the library.
wxArrayString cMathLibrary::GetUsers(const wxString& name) const
{
    wxArrayString users;
    const std::vector<char> found = FindUsers({Key(name)});
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i])
            users.Add(m_Channels[i].GetName());
    return users;
}

// The expression of a channel as it would be in this library, which stays unchanged. If an equal
// channel is there already, its compiled expression is shared; otherwise a copy is given the
// channel. Throws cException with the problem when it does not compile.
std::shared_ptr<const cMathExpr> cMathLibrary::Compile(const cMathChannel& channel) const
{
    const int found = FindIndex(channel.GetName());
    const cMathLibrary* in = this;
    // Declared outside the branch because in may point to it until the return. The expression is
    // shared, so it outlives the copy.
    cMathLibrary trial;
    if (found < 0 || !(m_Channels[static_cast<std::size_t>(found)] == channel))
    {
        trial = *this;
        trial.Set(channel, found >= 0 ? channel.GetName() : wxString());
        in = &trial;
    }
    const sCompiled& compiled =
        in->m_Compiled[static_cast<std::size_t>(in->FindIndex(channel.GetName()))];
    if (!compiled.m_Expr)
        throw cException(compiled.m_Problem);
    return compiled.m_Expr;
}

// For each channel, the place in before of the one that computes the same, or -1. Equal text is
// not enough: if a = b * 2 stays and b changes, a counts as changed too. A channel that only moved
// is unchanged, so with before holding x, a and now a alone, the result is 1.
std::vector<int> cMathLibrary::FindUnchanged(const cMathLibrary& before) const
{
    // -1 not yet known, else the place in before or kNone.
    constexpr int kUnknown = -2;
    constexpr int kNone = -1;
    std::vector<int> same(m_Channels.size(), kUnknown);
    const std::function<int(std::size_t)> match = [&](std::size_t i) -> int
    {
        if (same[i] != kUnknown)
            return same[i];
        // Set before going deeper, so that each early return leaves its answer here and a channel
        // met again on the way down does not recurse without end.
        same[i] = kNone;
        const int j = before.FindIndex(m_Channels[i].GetName());
        if (j < 0 || !m_Compiled[i].m_Expr)
            return kNone;
        const sCompiled& old = before.m_Compiled[static_cast<std::size_t>(j)];
        if (!old.m_Expr || !(before.m_Channels[static_cast<std::size_t>(j)] == m_Channels[i]))
            return kNone;
        // The same expression object means the same values without looking further, since
        // expressions are immutable and keep those they use.
        if (old.m_Expr != m_Compiled[i].m_Expr)
            // The same text: the same names looked for, and each must mean the same.
            for (const std::string& key : m_Compiled[i].m_LookedUp)
            {
                const auto now = m_Index.find(key);
                const auto then = before.m_Index.find(key);
                // A name must be found in both libraries or in neither.
                if ((now == m_Index.end()) != (then == before.m_Index.end()))
                    return kNone;
                // The channel used must itself be unchanged and be the very one that the name led
                // to before.
                if (now != m_Index.end() && match(now->second) != static_cast<int>(then->second))
                    return kNone;
            }
        same[i] = j;
        return j;
    };
    std::vector<int> places(m_Channels.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = match(i);
    return places;
}

wxString cMathLibrary::ToText() const
{
    wxString text = kHeader;
    for (const cMathChannel& c : m_Channels)
        text += c.ToLine() + "\n";
    return text;
}

std::vector<cMathLibrary::sLine> cMathLibrary::SplitLines(const wxString& text)
{
    std::vector<sLine> lines;
    int number = 0;
    // '\0' turns off wxSplit's escape character, so a backslash before a line break does not join
    // two lines. Empty lines are kept, which keeps the numbers right.
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        lines.push_back({++number, line});
    return lines;
}

// Reads the channels with their line numbers, without compiling. Lines that cannot be read go to
// skipped with the reason. No name comes twice in the result, which Apply relies on.
std::vector<std::pair<int, cMathChannel>>
cMathLibrary::ReadChannels(const std::vector<sLine>& lines, wxArrayString& skipped)
{
    std::vector<std::pair<int, cMathChannel>> read;
    // Each name's place in read.
    std::unordered_map<std::string, std::size_t> places;
    for (const sLine& line : lines)
    {
        if (!line.m_Text)
        {
            skipped.Add(wxString::Format("line %d: not UTF-8 text", line.m_Number));
            continue;
        }
        wxString text = *line.m_Text;
        // Also takes off the carriage return of files with Windows line ends.
        text.Trim(true).Trim(false);
        if (text.empty() || text.StartsWith("#"))
            continue;
        cMathChannel channel;
        wxString error;
        if (!cMathChannel::FromLine(text, channel, error))
        {
            skipped.Add(wxString::Format("line %d: %s", line.m_Number, error));
            continue;
        }
        // A second line of a name, in any case, is one too many.
        const auto [it, added] = places.emplace(Key(channel.GetName()), read.size());
        // The first line of a name wins. The place noted is read's size before the append, so it
        // is where this channel comes to stand.
        if (added)
            read.emplace_back(line.m_Number, channel);
        else
            skipped.Add(wxString::Format("line %d: There is a math channel '%s' already",
                                         line.m_Number, read[it->second].second.GetName()));
    }
    return read;
}

// Puts all channels in and compiles once at the end, so their order does not matter. One of a
// known name replaces it in place. Returns the line numbers of those that found no room. The names
// must differ from each other, because m_Index does not show the channels added here until
// Recompile.
std::vector<int> cMathLibrary::Apply(const std::vector<std::pair<int, cMathChannel>>& channels)
{
    std::vector<char> dirty(m_Channels.size(), 0);
    std::vector<std::string> changed;
    std::vector<int> noRoom;
    for (const auto& [line, channel] : channels)
    {
        const int found = FindIndex(channel.GetName());
        changed.push_back(Key(channel.GetName()));
        if (found >= 0)
        {
            m_Channels[static_cast<std::size_t>(found)] = channel;
            dirty[static_cast<std::size_t>(found)] = 1;
        }
        else if (m_Channels.size() < kMaxChannels)
        {
            m_Channels.push_back(channel);
            m_Compiled.emplace_back();
            dirty.push_back(1);
        }
        else
            noRoom.push_back(line);
    }
    Recompile(std::move(dirty), changed);
    return noRoom;
}

wxArrayString cMathLibrary::Import(const wxString& text)
{
    return ImportLines(SplitLines(text));
}

// Decodes line by line, so bytes that are not UTF-8 cost just the line they are in, and that line
// is reported with its number.
wxArrayString cMathLibrary::ImportUtf8(const std::string& bytes)
{
    std::vector<sLine> lines;
    int number = 0;
    // The <= lets a last line without a line break count, and gives one empty line for empty input
    // or after a final break; ReadChannels skips those.
    for (std::size_t start = 0; start <= bytes.size();)
    {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::size_t length = end - start;
        const wxString line = wxString::FromUTF8(bytes.data() + start, length);
        // Anything but UTF-8 decodes to nothing.
        if (length > 0 && line.empty())
            lines.push_back({++number, std::nullopt});
        else
            lines.push_back({++number, line});
        start = end + 1;
    }
    return ImportLines(lines);
}

// Merges what compiles and returns a message for each line left out. Each round that does not
// finish takes at least one channel out of taken, so the loop ends.
wxArrayString cMathLibrary::ImportLines(const std::vector<sLine>& lines)
{
    wxArrayString skipped;
    std::vector<std::pair<int, cMathChannel>> taken = ReadChannels(lines, skipped);
    // All first, then each checked, since a channel may use one further down the file. A channel
    // that fails is left out and the others are checked again without it; one that fails because
    // another channel of the file fails waits until that one is out. A channel of the library
    // that compiled and would fail with the file's leaves out those of the file it uses.
    cMathLibrary merged;
    std::vector<int> noRoom;
    for (;;)
    {
        // Started afresh each round, so that a library channel replaced by one now left out comes
        // back with its old text.
        merged = *this;
        noRoom = merged.Apply(taken);
        const auto problem = [&merged](const cMathChannel& channel) -> const wxString&
        {
            return merged.m_Compiled[static_cast<std::size_t>(merged.FindIndex(channel.GetName()))]
                .m_Problem;
        };
        std::unordered_set<std::string> failing;
        std::vector<std::string> failingKeys;
        for (const auto& [line, channel] : taken)
        {
            // No place means the channel found no room; noRoom covers it and it does not count as
            // failing.
            const int at = merged.FindIndex(channel.GetName());
            if (at >= 0 && !merged.m_Compiled[static_cast<std::size_t>(at)].m_Expr &&
                failing.insert(Key(channel.GetName())).second)
                failingKeys.push_back(Key(channel.GetName()));
        }
        std::unordered_set<std::string> leaveOut;
        if (!failing.empty())
        {
            // Failing channels that use another failing one. With a = b and b = spdd in the file,
            // a waits and b goes; the next round tries a again, now with the library's own b if it
            // has one.
            std::unordered_set<std::string> waiting;
            for (const std::string& key : failingKeys)
            {
                const std::vector<char> users = merged.FindUsers({key});
                for (std::size_t i = 0; i < users.size(); ++i)
                {
                    const std::string user = Key(merged.m_Channels[i].GetName());
                    if (users[i] && user != key && failing.count(user))
                        waiting.insert(user);
                }
            }
            // Channels that fail only through each other, in a ring, all go.
            const bool ring = waiting.size() == failing.size();
            for (const auto& [line, channel] : taken)
            {
                const std::string key = Key(channel.GetName());
                if (failing.count(key) && (ring || !waiting.count(key)))
                {
                    leaveOut.insert(key);
                    skipped.Add(wxString::Format("line %d: %s", line, problem(channel)));
                }
            }
        }
        else
            for (std::size_t i = 0; i < m_Channels.size() && leaveOut.empty(); ++i)
            {
                // Reached once the file's own channels all compile. It looks for a library channel
                // that had an expression and has lost it, for instance because a replaced channel
                // underneath now makes its chain too deep. The loop stops at the first that leaves
                // something out, since the next round may cure the rest.
                const int at = merged.FindIndex(m_Channels[i].GetName());
                if (!m_Compiled[i].m_Expr || at < 0 ||
                    merged.m_Compiled[static_cast<std::size_t>(at)].m_Expr)
                    continue;
                const std::unordered_set<std::string> used =
                    merged.FindUsed(static_cast<std::size_t>(at));
                for (const auto& [line, channel] : taken)
                    if (used.count(Key(channel.GetName())))
                    {
                        leaveOut.insert(Key(channel.GetName()));
                        skipped.Add(wxString::Format("line %d: Math channel '%s' would fail: %s",
                                                     line, m_Channels[i].GetName(),
                                                     problem(m_Channels[i])));
                    }
            }
        if (leaveOut.empty())
            break;
        taken.erase(std::remove_if(taken.begin(), taken.end(),
                                   [&leaveOut](const auto& entry)
                                   { return leaveOut.count(Key(entry.second.GetName())) > 0; }),
                    taken.end());
    }
    *this = std::move(merged);
    // Counts from the last round only, as each channel left out earlier may have made room for
    // another.
    if (!noRoom.empty())
        skipped.Add(wxString::Format(
            "line %d: %d channel(s) from this line on were left out: a library holds at most %d",
            noRoom.front(), int(noRoom.size()), int(kMaxChannels)));
    return skipped;
}

// The messages about skipped lines are dropped here; Import returns them.
cMathLibrary cMathLibrary::FromText(const wxString& text)
{
    cMathLibrary library;
    library.Import(text);
    return library;
}

// Unlike Import, this keeps channels that do not compile, with a note on each, so that ToText
// still writes them. Only unreadable or repeated lines and those beyond the limit are lost.
cMathLibrary cMathLibrary::FromSettings(const wxString& text, wxArrayString& notes)
{
    wxArrayString skipped;
    const std::vector<std::pair<int, cMathChannel>> read = ReadChannels(SplitLines(text), skipped);
    for (const wxString& line : skipped)
        notes.Add("Math channels in the settings, " + line + ": the line is left out");
    cMathLibrary library;
    const std::vector<int> noRoom = library.Apply(read);
    if (!noRoom.empty())
        notes.Add(wxString::Format("Math channels in the settings, line %d: %d channel(s) from "
                                   "this line on are left out: a library holds at most %d",
                                   noRoom.front(), int(noRoom.size()), int(kMaxChannels)));
    for (std::size_t i = 0; i < library.m_Channels.size(); ++i)
        if (!library.m_Compiled[i].m_Expr)
            notes.Add(wxString::Format("Math channel '%s' shows no values: %s",
                                       library.m_Channels[i].GetName(),
                                       library.m_Compiled[i].m_Problem));
    return library;
}

// One series per channel, in the library's order; a channel without an expression has an empty
// one. When the job ends early, the result still has a place for every channel but is unfinished.
std::vector<std::vector<float>> cMathLibrary::Evaluate(const cLap& lap, const cLap* reference,
                                                       bool speedInMph, const cJob* job) const
{
    // One cache for all: a channel that others use is computed once, for the first that needs
    // it, and then handed to its own place.
    cMathCache cache;
    for (const sCompiled& compiled : m_Compiled)
    {
        if (job != nullptr && !job->Continue(kChannelPoint))
            break;
        if (compiled.m_Expr)
            compiled.m_Expr->Evaluate(cache, lap, reference, speedInMph, job);
    }
    // Taken out only after all channels are evaluated, as a later one may still read an earlier
    // one's series from the cache.
    std::vector<std::vector<float>> values(m_Compiled.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (m_Compiled[i].m_Expr)
            values[i] = cache.Take(&lap, m_Compiled[i].m_Expr.get());
    return values;
}
