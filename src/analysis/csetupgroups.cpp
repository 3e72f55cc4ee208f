#include "csetupgroups.h"

#include "lapdata/catalogue.h"
#include "lapdata/ccar.h"
#include "lapdata/physicalrange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// How a field's value is written: as the properties pane writes it.
enum eKind
{
    KIND_THOUSANDS, // springs, dampers, anti-roll bars: in thousands, to a tenth
    KIND_RATIO,     // gear ratios and the final drive, to a hundredth
    KIND_HEIGHT,    // ride height in metres, to a thousandth
    KIND_BRAKE,     // brake strength, whole
    KIND_TYRE,      // a tyre by its name
    KIND_NUMBER,    // the number of gears
};

// Six ratios are all a lap file holds.
constexpr int kStoredRatios = 6;
// The wheels of each axle, as the car's arrays index them.
constexpr int kAxleWheels[2][2] = {{0, 1}, {2, 3}};
const char* const kAxleNames[2] = {"Front", "Rear"};
const char* const kSideNames[2] = {"left", "right"};

struct sField
{
    cSetupGroups::ePart m_Part;
    wxString m_Name;
    eKind m_Kind;
    // The axle (0 front, 1 rear) and side of a wheel's field; -1 for the car's own.
    int m_Axle = -1;
    int m_Side = -1;
    float m_Value = 0.0f; // or the tyre byte, or the gear count
    // Equal to the bit: a value that is not a number equals only itself.
    bool SameValue(const sField& other) const
    {
        return std::memcmp(&m_Value, &other.m_Value, sizeof m_Value) == 0;
    }
    bool SameField(const sField& other) const
    {
        return m_Name == other.m_Name && m_Axle == other.m_Axle && m_Side == other.m_Side;
    }
};

int GearCount(const cCar& car)
{
    return std::max(0, static_cast<int>(car.m_GearCount));
}

// Every set-up field of the car, in the order of the header.
std::vector<sField> FieldsOf(const cCar& car)
{
    std::vector<sField> fields = {
        {cSetupGroups::SETUPPART_ANTIROLL, "anti-roll", KIND_THOUSANDS, 0, -1, car.m_FrontAntiRoll},
        {cSetupGroups::SETUPPART_ANTIROLL, "anti-roll", KIND_THOUSANDS, 1, -1, car.m_RearAntiRoll},
        {cSetupGroups::SETUPPART_FINALDRIVE, "Final drive", KIND_RATIO, -1, -1, car.m_FinalDrive},
        {cSetupGroups::SETUPPART_GEARS, "Gears", KIND_NUMBER, -1, -1,
         static_cast<float>(GearCount(car))}};
    for (int j = 0; j < std::min(GearCount(car), kStoredRatios); ++j)
        fields.push_back({cSetupGroups::SETUPPART_GEARS, wxString::Format("Gear %d", j + 1),
                          KIND_RATIO, -1, -1, car.m_GearRatio[j]});
    struct sWheelField
    {
        cSetupGroups::ePart part;
        const char* name;
        eKind kind;
        const float* values;
    };
    float tyres[4];
    for (int w = 0; w < 4; ++w)
        tyres[w] = car.m_TyreType[w];
    const sWheelField wheelFields[] = {
        {cSetupGroups::SETUPPART_TYRES, "tyre", KIND_TYRE, tyres},
        {cSetupGroups::SETUPPART_SPRINGS, "spring", KIND_THOUSANDS, car.m_SpringStiffness},
        {cSetupGroups::SETUPPART_BUMP, "bump damping", KIND_THOUSANDS, car.m_BumpDamping},
        {cSetupGroups::SETUPPART_REBOUND, "rebound damping", KIND_THOUSANDS, car.m_ReboundDamping},
        {cSetupGroups::SETUPPART_BRAKES, "brake strength", KIND_BRAKE, car.m_BrakeStrength},
        {cSetupGroups::SETUPPART_RIDEHEIGHT, "ride height", KIND_HEIGHT, car.m_SuspRefLength}};
    for (int axle = 0; axle < 2; ++axle)
        for (const sWheelField& field : wheelFields)
            for (int side = 0; side < 2; ++side)
                fields.push_back({field.part, field.name, field.kind, axle, side,
                                  field.values[kAxleWheels[axle][side]]});
    return fields;
}

wxString FormatValue(eKind kind, float value)
{
    if (kind == KIND_TYRE)
    {
        const int type = static_cast<int>(value);
        return type >= 0 && type < kTyreCount ? wxString(g_TyreNames[type])
                                              : wxString::Format("unknown (%d)", type);
    }
    if (!IsPhysical(value))
        return "invalid";
    switch (kind)
    {
    case KIND_THOUSANDS:
        return wxString::Format("%.1f", value * 0.001);
    case KIND_RATIO:
        return wxString::Format("%.2f", value);
    case KIND_HEIGHT:
        return wxString::Format("%.3f", value);
    case KIND_BRAKE:
        return wxString::Format("%.0f", value);
    default:
        return wxString::Format("%d", static_cast<int>(value));
    }
}

// "Front anti-roll", "Front spring" for an axle's both wheels, "Rear left tyre" for one.
wxString NameOf(const sField& field, bool bothSides)
{
    if (field.m_Axle < 0)
        return field.m_Name;
    wxString name = kAxleNames[field.m_Axle];
    if (field.m_Side >= 0 && !bothSides)
        name << " " << kSideNames[field.m_Side];
    return name + " " + field.m_Name;
}

const sField* FindField(const std::vector<sField>& fields, const sField& like)
{
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&like](const sField& f) { return f.SameField(like); });
    return it != fields.end() ? &*it : nullptr;
}

// The field's value, "none" where the car has no such field (a gear it does not have).
wxString ValueText(const sField* field)
{
    return field != nullptr ? FormatValue(field->m_Kind, field->m_Value) : wxString("none");
}

bool Changed(const sField* a, const sField* b)
{
    return a == nullptr || b == nullptr || !a->SameValue(*b);
}
} // namespace

wxString cSetupGroups::sChange::GetText() const
{
    return m_Name + " " + m_Old + wxString::FromUTF8(" \xe2\x86\x92 ") + m_New;
}

bool cSetupGroups::IsSameSetup(const cCar& a, const cCar& b)
{
    const std::vector<sField> fa = FieldsOf(a);
    const std::vector<sField> fb = FieldsOf(b);
    return fa.size() == fb.size() &&
           std::equal(fa.begin(), fa.end(), fb.begin(),
                      [](const sField& x, const sField& y) { return x.SameValue(y); });
}

std::vector<cSetupGroups::sChange> cSetupGroups::Changes(const cCar& from, const cCar& to)
{
    const std::vector<sField> before = FieldsOf(from);
    const std::vector<sField> after = FieldsOf(to);
    // The fields of either car, in order: a gear only one car has comes where its number puts it.
    std::vector<sField> all = before.size() >= after.size() ? before : after;
    std::vector<sChange> changes;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        const sField& field = all[i];
        const sField* old = FindField(before, field);
        const sField* now = FindField(after, field);
        if (!Changed(old, now))
            continue;
        // Both wheels of an axle changed alike: one change for the axle.
        if (field.m_Side == 0 && i + 1 < all.size())
        {
            const sField* oldRight = FindField(before, all[i + 1]);
            const sField* nowRight = FindField(after, all[i + 1]);
            if (!Changed(old, oldRight) && !Changed(now, nowRight))
            {
                changes.push_back(
                    {field.m_Part, NameOf(field, true), ValueText(old), ValueText(now)});
                ++i;
                continue;
            }
        }
        changes.push_back({field.m_Part, NameOf(field, false), ValueText(old), ValueText(now)});
    }
    return changes;
}

std::vector<bool> cSetupGroups::DifferingParts(const cCar& a, const cCar& b)
{
    std::vector<bool> parts(SETUPPART_COUNT, false);
    for (const sChange& change : Changes(a, b))
        parts[change.m_Part] = true;
    return parts;
}

wxString cSetupGroups::GroupName(std::size_t group)
{
    wxString name;
    for (std::size_t n = group + 1; n > 0; n = (n - 1) / 26)
        name.Prepend(wxUniChar(static_cast<int>('A' + (n - 1) % 26)));
    return name;
}

void cSetupGroups::Compute(const std::vector<const cCar*>& cars)
{
    m_GroupOf.assign(cars.size(), 0);
    m_FirstCar.clear();
    for (std::size_t c = 0; c < cars.size(); ++c)
    {
        const auto same =
            std::find_if(m_FirstCar.begin(), m_FirstCar.end(),
                         [&](std::size_t first) { return IsSameSetup(*cars[first], *cars[c]); });
        if (same == m_FirstCar.end())
        {
            m_GroupOf[c] = m_FirstCar.size();
            m_FirstCar.push_back(c);
        }
        else
            m_GroupOf[c] = static_cast<std::size_t>(same - m_FirstCar.begin());
    }
}
