#pragma once

class cRafWriter;

// What a driver set up, in the units the lap file's header stores.
struct sSetup
{
    float frontAntiRoll = 22000.0f; // N/m
    float rearAntiRoll = 14000.0f;
    float finalDrive = 4.15f;
    float gearRatio[5] = {3.25f, 2.05f, 1.45f, 1.10f, 0.88f};
    float frontSpring = 62000.0f; // N/m at the wheel
    float rearSpring = 48000.0f;
    float frontBump = 3200.0f; // N·s/m
    float rearBump = 2800.0f;
    float frontRebound = 5200.0f;
    float rearRebound = 4400.0f;
    float frontBrake = 1100.0f; // N·m
    float rearBrake = 700.0f;
};

// A small front-wheel-drive hatchback on road tyres: enough physics to make its telemetry look
// like driving, no more. Wheels are indexed 0 front left, 1 front right, 2 rear left, 3 rear
// right; "right" quantities are positive to the car's right.
class cCarModel
{
public:
    explicit cCarModel(const sSetup& setup) : m_Setup(setup) {}

    static constexpr int kGearCount = 5;
    static constexpr double kGravity = 9.81;
    static constexpr double kMass = 1000.0;     // kg, driver included
    static constexpr double kWheelbase = 2.40;  // m
    static constexpr double kTrack = 1.40;      // m
    static constexpr double kFrontShare = 0.61; // of the static weight
    static constexpr double kCgHeight = 0.48;   // m
    static constexpr double kTyreRadius = 0.28; // m
    static constexpr double kUpshiftRpm = 6900.0;
    static constexpr double kBrakeShareFront = 0.70;

    const sSetup& GetSetup() const { return m_Setup; }

    // rad/s; gear 1 is first.
    double EngineSpeed(double speed, int gear) const;
    static double Rpm(double engineSpeed);
    // The largest force the engine can put on the road in that gear, newtons.
    double DriveForce(double speed, int gear) const;
    // The same in the best gear below the rev limit.
    double BestDriveForce(double speed) const;
    // Air drag and rolling resistance, newtons.
    static double Resistance(double speed);
    static double RollingResistance(double load);
    static double MaxBrakeForce() { return 1.15 * kMass * kGravity; }

    // Tyre loads, newtons, with the weight moved by the accelerations (m/s², forward and to the
    // right).
    static void WheelLoads(double longAccel, double latAccelRight, double loads[4]);
    static double WheelLatPos(int wheel) { return (wheel % 2 == 0 ? -0.5 : 0.5) * kTrack; }
    static double WheelLongPos(int wheel)
    {
        return wheel < 2 ? (1.0 - kFrontShare) * kWheelbase : -kFrontShare * kWheelbase;
    }
    double SpringRate(int wheel) const;
    // What the anti-roll bars' balance does to the grip in a bend of the given curvature (1/m),
    // as a factor: a front bar soft against the rear lets the front tyres bite in the slow
    // bends and makes the car nervous in the fast ones; a stiff one the other way round.
    double BalanceGrip(double curvature) const;

    // The car's name, geometry and set-up into the file header.
    void WriteSetup(cRafWriter& raf) const;

private:
    sSetup m_Setup;
};
