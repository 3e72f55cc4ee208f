#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// Writes lap files byte for byte as the simulator lays them out. Every header field is a plain
// member so that a test can set any of them, including the impossible ones.

struct sRafWheelHeader
{
    float latPos = 0.0f;  // metres, positive to the right
    float longPos = 0.0f; // metres, positive forward
    float tyreRadius = 0.3f;
    float suspRefLength = 0.1f;
    signed char tyreType = 0;
    float springStiffness = 0.0f;
    float bumpDamping = 0.0f;
    float reboundDamping = 0.0f;
    float brakeStrength = 0.0f;
};

struct sRafWheelSample
{
    float suspDeflection = 0.0f;
    float wheelAngle = 0.0f;
    float latForce = 0.0f;
    float longForce = 0.0f;
    float load = 0.0f;
    float angularSpeed = 0.0f;
    float camber = 0.0f;
    signed char tyreTemp = 0;
};

struct sRafSample
{
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float clutch = 0.0f;
    signed char gear = 1;
    float speed = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f; // metres; stored in units of 1/65536 m
    float engineSpeed = 0.0f;
    float distance = 0.0f;
    float right[3] = {1.0f, 0.0f, 0.0f}; // stored in units of 1/32767
    float fwd[3] = {0.0f, 1.0f, 0.0f};
    sRafWheelSample wheels[4]; // in the file's wheel order, like the wheel headers

    // The car at (px, py) on level ground facing the unit heading (hx, hy); its right is the
    // heading turned clockwise.
    void SetPose(double px, double py, double hx, double hy);
};

class cRafWriter
{
public:
    // A valid lap of car "XF GTI" on the track "Blackwood" GP Track with four wheels in the usual
    // order and no samples.
    cRafWriter();

    // The file's bytes. The block count field is the number of samples unless blockCount is set.
    std::vector<char> Build() const;
    bool Write(const wxString& path) const;

    std::string magic = "LFSRAF";
    signed char formatVersion = 2;
    std::int16_t headerSize = 1024;
    std::int16_t blockSize = 192;
    std::int16_t wheelBlockSize = 32;
    std::int16_t wheelBlockOffset = 64;
    bool blockCountSet = false;
    std::int32_t blockCount = 0;
    std::string trackCode;
    float trackLength = 2000.0f;
    std::string player = "Driver";
    std::string car = "XF GTI";
    std::string track = "Blackwood";
    std::string config = "GP Track";
    std::string version = "0.5Z";
    unsigned char driverAids = 0;
    unsigned char wheelCount = 4;
    unsigned char hlvc = 1;
    signed char splitCount = 1;
    std::int32_t splits[4] = {60000, 0, 0, 0};
    float rearAntiRoll = 0.0f;
    float frontAntiRoll = 0.0f;
    float finalDrive = 4.0f;
    signed char gearCount = 5;
    float gearRatio[6] = {3.2f, 2.1f, 1.5f, 1.15f, 0.9f, 0.0f};
    sRafWheelHeader wheelHeaders[4];

    std::vector<sRafSample> samples;

    void SetBlockCount(std::int32_t n)
    {
        blockCountSet = true;
        blockCount = n;
    }
};
