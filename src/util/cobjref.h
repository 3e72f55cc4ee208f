#pragma once

#include <cstdint>

// A lap or a view named by a queued event: its address and the serial number of its validity
// checker. The object may have been closed while the event waited, and a new one may sit at the
// same address, so a handler never follows the address: it looks for the object among those it
// holds, and only an object with both the address and the serial is the one meant.
template <class T> class cObjRef
{
public:
    cObjRef() = default;
    cObjRef(T* ptr, std::uint64_t serial) : m_Ptr(ptr), m_Serial(serial) {}

    // Only for an object the caller knows to be alive.
    static cObjRef Of(T* ptr)
    {
        return ptr == nullptr ? cObjRef() : cObjRef(ptr, ptr->m_PtrChecker.GetSerial());
    }

    bool IsNull() const { return m_Ptr == nullptr; }
    std::uint64_t GetSerial() const { return m_Serial; }
    // The address, to travel in an event; never to be followed by the receiver.
    void* GetAddress() const { return m_Ptr; }

    // The address is compared first, so that only a live candidate is ever read.
    bool Is(const T* candidate) const
    {
        return candidate != nullptr && candidate == m_Ptr &&
               candidate->m_PtrChecker.GetSerial() == m_Serial;
    }

    // The object among the candidates (pointers to T or to classes derived from it), or null
    // when it is gone.
    template <class tRange> T* FindIn(const tRange& candidates) const
    {
        for (T* candidate : candidates)
            if (Is(candidate))
                return candidate;
        return nullptr;
    }

private:
    T* m_Ptr = nullptr;
    std::uint64_t m_Serial = 0;
};
