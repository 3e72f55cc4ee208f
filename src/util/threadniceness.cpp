/*
 * Passes the kernel's thread id where the calls take a process id; Linux then applies them to that
 * thread alone.
 */
#include "threadniceness.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

int GetThreadNiceness()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

void SetThreadNiceness(int niceness)
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), niceness);
}
#else
int GetThreadNiceness()
{
    return 0;
}

void SetThreadNiceness(int) {}
#endif
