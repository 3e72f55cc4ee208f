#pragma once

#include "ctempdir.h"
#include "crafwriter.h"
#include "lapdata/clap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Laps written with the project's writer into a folder of their own and loaded in full, kept
// for as long as the holder lives.
class cLoadedLaps
{
public:
    const cLap* Load(const cRafWriter& w, const wxString& name)
    {
        const wxString path = m_Dir.File(name + ".raf");
        EXPECT_TRUE(w.Write(path));
        m_Laps.push_back(std::make_unique<cLap>(name));
        m_Laps.back()->Load(path);
        EXPECT_TRUE(m_Laps.back()->IsLoaded()) << m_Laps.back()->GetLoadError();
        return m_Laps.back().get();
    }
    const cTempDir& Dir() const { return m_Dir; }

private:
    cTempDir m_Dir;
    std::vector<std::unique_ptr<cLap>> m_Laps;
};
