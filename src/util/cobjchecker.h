#pragma once

#include <atomic>
#include <cstdint>

// Embedded in objects whose pointers are stored elsewhere, so that a holder can assert that the
// object it points to is still alive. The live count is atomic because laps are built on the
// loader thread and destroyed on the main thread.
class cObjChecker
{
public:
    cObjChecker();
    cObjChecker(const cObjChecker&);
    cObjChecker& operator=(const cObjChecker&) { return *this; }
    ~cObjChecker();

    bool IsValid() const;
    static int GetCount();

private:
    void Arm();

    volatile std::uintptr_t m_Check;
    static std::atomic<int> s_ObjCount;
};
