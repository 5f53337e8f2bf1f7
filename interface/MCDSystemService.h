// The library's entry point: the process-wide system object, made on the first call.
// Make the first call from one thread before others call in.
#ifndef MCD_INTERFACE_MCDSYSTEMSERVICE_H
#define MCD_INTERFACE_MCDSYSTEMSERVICE_H

#include "IMCDSystem.h"
#include "MCDExport.h"

extern "C" {
MCD_EXPORT asam::IMCDSystem* GetMCDSystemService();
MCD_EXPORT asam::IMCDSystem* MCDSystem();
}

#endif
