/*
 * Stores each computed series under its lap and channel pointers, to be looked up, replaced or
 * moved out.
 */
#include "cmathcache.h"

const std::vector<float>* cMathCache::Find(const cLap* lap, const cMathExpr* channel) const
{
    const auto it = m_Values.find({lap, channel});
    return it != m_Values.end() ? &it->second : nullptr;
}

const std::vector<float>& cMathCache::Add(const cLap* lap, const cMathExpr* channel,
                                          std::vector<float> values)
{
    // Adding other entries to a std::map leaves this reference valid.
    std::vector<float>& kept = m_Values[{lap, channel}];
    kept = std::move(values);
    return kept;
}

std::vector<float> cMathCache::Take(const cLap* lap, const cMathExpr* channel)
{
    const auto it = m_Values.find({lap, channel});
    if (it == m_Values.end())
        return {};
    std::vector<float> values = std::move(it->second);
    // Without the erase, Find would return the emptied series as if computed.
    m_Values.erase(it);
    return values;
}
