// Forwards every control-program call to the installed ControlProgram.
#include "platform/cp_services.h"

namespace {
// Lets the Dos* calls be answered by a ControlProgram chosen at run time, handing its results back
// unchanged. SetControlProgram must install one before the first Dos* call, since the forwards go
// straight through this pointer.
ControlProgram* installed = nullptr;
}

ControlProgram* SetControlProgram(ControlProgram* program)
{
    // The previous program is returned, not deleted, so a caller can put it back later.
    ControlProgram* previous = installed;
    installed = program;
    return previous;
}

USHORT DosCreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize)
{
    return installed->CreateThread(start, tid, stackEnd, stackSize);
}
USHORT DosSetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id)
{
    return installed->SetPrty(scope, priorityClass, delta, id);
}
USHORT DosMemAvail(uint64_t* bytes) { return installed->MemAvail(bytes); }
USHORT DosAllocSeg(USHORT size, SEL* selector, USHORT flags) { return installed->AllocSeg(size, selector, flags); }
USHORT DosFreeSeg(SEL selector) { return installed->FreeSeg(selector); }
USHORT DosSleep(ULONG milliseconds) { return installed->Sleep(milliseconds); }
USHORT DosGetVersion(USHORT* version) { return installed->GetVersion(version); }
