#pragma once

#include <map>
#include <utility>
#include <vector>

class cLap;
class cMathExpr;

// The values of math channels computed in one evaluation, by lap and by compiled channel: a
// channel that several others use, directly or through others, is computed once a lap however
// many paths lead to it. The lap and its reference lap each have their own. Within an evaluation
// a channel's values on a lap are one series: a channel used inside ref() never uses ref()
// itself (the compiler refuses it), so it does not matter which lap is the reference there.
class cMathCache
{
public:
    // Null while the channel has not been computed for the lap.
    const std::vector<float>* Find(const cLap* lap, const cMathExpr* channel) const;
    const std::vector<float>& Add(const cLap* lap, const cMathExpr* channel,
                                  std::vector<float> values);
    // The values, handed over; empty when there are none.
    std::vector<float> Take(const cLap* lap, const cMathExpr* channel);

private:
    std::map<std::pair<const cLap*, const cMathExpr*>, std::vector<float>> m_Values;
};
