#include "cobjchecker.h"

#include <wx/debug.h>

std::atomic<int> cObjChecker::s_ObjCount{0};
// Serial 0 is never handed out, so that it can stand for "nothing".
std::atomic<std::uint64_t> cObjChecker::s_NextSerial{1};

cObjChecker::cObjChecker()
{
    Arm();
}

// A copied object is a new object: it gets its own stamp and serial and counts once more.
cObjChecker::cObjChecker(const cObjChecker&)
{
    Arm();
}

void cObjChecker::Arm()
{
    ++s_ObjCount;
    m_Serial = s_NextSerial++;
    m_Check = reinterpret_cast<std::uintptr_t>(this) + 4;
}

cObjChecker::~cObjChecker()
{
    m_Check = 0;
    --s_ObjCount;
    wxASSERT(s_ObjCount >= 0);
}

bool cObjChecker::IsValid() const
{
    return m_Check == reinterpret_cast<std::uintptr_t>(this) + 4;
}

int cObjChecker::GetCount()
{
    return s_ObjCount.load();
}
