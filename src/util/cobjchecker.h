#pragma once

#include <atomic>
#include <cstdint>

// Embedded in objects whose pointers are stored elsewhere, so that a holder can assert that the
// object it points to is still alive. The live count is atomic because laps are built on the
// loader thread and destroyed on the main thread.
//
// Each checker also carries a serial number that no other object gets during the run. An address
// can be reused by the next object; the pair of address and serial cannot, so a message that names
// an object by both can tell a closed lap from a new one that happens to sit at the same place.
class cObjChecker
{
public:
    cObjChecker();
    cObjChecker(const cObjChecker&);
    cObjChecker& operator=(const cObjChecker&) { return *this; }
    ~cObjChecker();

    bool IsValid() const;
    std::uint64_t GetSerial() const { return m_Serial; }
    static int GetCount();

private:
    void Arm();

    volatile std::uintptr_t m_Check;
    std::uint64_t m_Serial;
    static std::atomic<int> s_ObjCount;
    static std::atomic<std::uint64_t> s_NextSerial;
};
