#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes track path files as the simulator lays them out.

struct sPathNode
{
    float x = 0.0f, y = 0.0f, z = 0.0f; // centre, metres; stored in units of 1/65536 m
    float dirX = 0.0f, dirY = 1.0f, dirZ = 0.0f;
    float limitLeft = -10.0f, limitRight = 10.0f; // outer limits, not read by the program
    float edgeA = -5.0f, edgeB = 5.0f;            // the drivable surface's two edges
};

class cTrackPathWriter
{
public:
    std::vector<char> Build() const;
    bool Write(const wxString& path) const;

    std::string magic = "LFSPTH";
    unsigned char byte6 = 0;
    unsigned char byte7 = 0;
    bool nodeCountSet = false;
    std::int32_t nodeCount = 0; // the node count field, when set; else the number of nodes
    std::int32_t finishIndex = 0;
    std::vector<sPathNode> nodes;

    void SetNodeCount(std::int32_t n)
    {
        nodeCountSet = true;
        nodeCount = n;
    }
};
